// Which protocols the toolbar's sphere menus offer for a set-up.
#include "variables/protocolmenus.h"
#include "app/lingua.h"
#include "app/numbers.h"
#include "variables/catalogue.h"
#include <initializer_list>

bool catalogueRowAssigned(const VariableTable& table, int row)
{
    QString text = table[size_t(row)][1];
    if (row == Catalogue::kDryBulb) {
        const qsizetype bracket = text.indexOf(QLatin1Char('('));
        if (bracket >= 0)
            text.remove(bracket, 1);
    }
    return leadingNumber(text) > 0;
}

SphereMenuItems sphereMenuItems(const VariableTable& table, qint64 timeColumn)
{
    SphereMenuItems items;
    if (timeColumn < 1)
        return items;
    const auto has = [&table](int row) { return catalogueRowAssigned(table, row); };
    const auto any = [&has](std::initializer_list<int> rows) {
        for (int row : rows) {
            if (has(row))
                return true;
        }
        return false;
    };

    if (has(0))
        items.atmosphere << Lingua::kProtocolATM();
    if (has(13))
        items.atmosphere << Lingua::kProtocolBP();
    if (has(14))
        items.atmosphere << Lingua::kProtocolCO();
    if (has(0))
        items.atmosphere << Lingua::kProtocolDAVAD();
    if (has(0) && any({ 9, 10, 11, 27, 28, 29, 30 })) {
        // Air and soil data: offered under Atmosphere and under Pedosphere.
        items.atmosphere << Lingua::kProtocolDAVSD();
        items.pedosphere << Lingua::kProtocolDAVSD();
    }
    if (any({ 5, 6, 7, 8 }))
        items.atmosphere << Lingua::kProtocolDLOG();
    if (has(31) && has(32))
        items.atmosphere << Lingua::kProtocolPR();
    if (has(32) && has(35) && has(40))
        items.atmosphere << Lingua::kProtocolPS();
    if (has(3) && has(21))
        items.atmosphere << Lingua::kProtocolRH();
    if (has(48) && any({ 52, 53, 54, 55 }))
        items.hydrosphere << Lingua::kProtocolSWC();
    if (any({ 56, 57, 58 }))
        items.hydrosphere << Lingua::kProtocolSWDO();
    if (has(59) && any({ 48, 49, 50 }))
        items.hydrosphere << Lingua::kProtocolSWT();
    if (has(47) && any({ 9, 10 }))
        items.pedosphere << Lingua::kProtocolST();
    return items;
}
