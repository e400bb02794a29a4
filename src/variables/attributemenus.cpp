/*
 * Holds the codes of the attribute menus and answers whether a code belongs to a context key.
 * Every question goes through attributeCodes, which searches one shared constant list, so key
 * matching has a single rule. The window's menus in assignment.cpp keep their own item texts, and
 * the code in brackets there has to agree with the code here.
 */
#include "variables/attributemenus.h"

#include <algorithm>

const QList<AttributeMenu>& attributeMenus()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<AttributeMenu> menus = {
        { QStringLiteral("contextTemp"),
            { QStringLiteral("°C"), QStringLiteral("°F"), QStringLiteral("K") } },
        { QStringLiteral("contextPressure"),
            { QStringLiteral("hPa"), QStringLiteral("mbar"), QStringLiteral("atm"),
                QStringLiteral("torr") } },
        { QStringLiteral("contextLength"),
            { QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("in") } },
        { QStringLiteral("contextSpeed"),
            { QStringLiteral("mm/h"), QStringLiteral("cm/h"), QStringLiteral("in/h") } },
        { QStringLiteral("contextWindSpeed"),
            { QStringLiteral("m/s"), QStringLiteral("km/h"), QStringLiteral("mph") } },
        { QStringLiteral("contextReportedPressure"), { QStringLiteral("1"), QStringLiteral("2") } },
        { QStringLiteral("contextInstrumentPH"),
            { QStringLiteral("X"), QStringLiteral("PP"), QStringLiteral("M") } },
        { QStringLiteral("contextInstrumentTempWater"), { QStringLiteral("T"), QStringLiteral("P") } },
        { QStringLiteral("contextInstrumentRH"), { QStringLiteral("D"), QStringLiteral("S") } },
        { QStringLiteral("contextInstrumentST"),
            { QStringLiteral("DG"), QStringLiteral("DL"), QStringLiteral("O"), QStringLiteral("DS"),
                QStringLiteral("DM"), QStringLiteral("D"), QStringLiteral("H"), QStringLiteral("N"),
                QStringLiteral("U") } },
    };
    return menus;
}

QStringList attributeCodes(QStringView contextKey)
{
    for (const AttributeMenu& menu : attributeMenus()) {
        // Returning at the first match means a repeated key would never be reached.
        if (contextKey.compare(menu.contextKey, Qt::CaseInsensitive) == 0)
            return menu.codes;
    }
    return {};
}

bool attributeOffered(QStringView contextKey, QStringView code)
{
    const QStringList codes = attributeCodes(contextKey);
    // Whole codes are compared, so "D" does not match "DG" by its beginning, while "k" matches
    // "K".
    return std::any_of(codes.begin(), codes.end(),
        [code](const QString& offered) { return code.compare(offered, Qt::CaseInsensitive) == 0; });
}

bool attributeFitsRow(QStringView contextKey, QStringView attribute)
{
    // An unknown key yields no codes either and therefore accepts any text, just like an empty
    // key.
    return attributeCodes(contextKey).isEmpty() || attributeOffered(contextKey, attribute);
}
