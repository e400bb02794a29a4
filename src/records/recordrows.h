#pragma once
// The data-entry records of the checked editor rows, one a row, built side
// by side on the processor's cores straight into the export list's store.
#include "records/builder.h"

#include <QByteArray>

class ListStore;

namespace Records {

// What every record has but its protocol fields.
struct RecordHeader {
    QByteArray protocol; // the protocol code (column 0)
    QByteArray user; // the user ID (column 1)
    QByteArray site; // "SITE_ID:" and the site ID (column 2)
    int timeColumn = -1; // the editor column of the date and time; -1 for none
    int dateFormat = 0; // the chosen date format's index
    double utcOffset = 0.0; // hours added to make the time UTC
};

// Appends to `records` (a store of RecordCells::kColumns columns) one record
// for every checked row of `editor`, in row order: the header's fields, the
// time stamp (the missing-value marker where the row has no usable date)
// and the protocol fields `builder` fills. Throws, with nothing appended,
// when the records do not fit in memory.
void appendRecords(
    const ListStore& editor, const RecordBuilder& builder, const RecordHeader& header, ListStore& records);

} // namespace Records
