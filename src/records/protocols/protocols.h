#pragma once
// The thirteen protocols: each one's record table (records/builder.h) and the
// catalogue rows its variable list shows. Each protocol lives in a file of its
// own in this folder.
#include "records/builder.h"

#include <span>

namespace Records {

struct Protocol {
    const ProtocolTable& table;
    // The catalogue rows of the protocol's variable list, in its order.
    std::span<const int> variableRows;
};

const Protocol& protocolATM();
const Protocol& protocolBP();
const Protocol& protocolCO();
const Protocol& protocolDAVAD();
const Protocol& protocolDAVSD();
const Protocol& protocolDLOG();
const Protocol& protocolPR();
const Protocol& protocolPS();
const Protocol& protocolRH();
const Protocol& protocolST();
const Protocol& protocolSWC();
const Protocol& protocolSWDO();
const Protocol& protocolSWT();

} // namespace Records
