#include "importing/statusline.h"
#include "app/lingua.h"

StatusLine checkedStatusLine(const QString& protocolText, qint64 rows, qint64 checked)
{
    // The checked count runs straight into "selected", with no blank.
    return { protocolText,
        QStringLiteral(" / ") + QString::number(rows) + Lingua::kEntries() + QString::number(checked)
            + Lingua::kSelected() };
}

StatusLine emptyStatusLine(const QString& protocolText)
{
    return { protocolText, Lingua::kNoEntries() };
}
