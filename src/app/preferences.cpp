#include "app/preferences.h"
#include "app/numbers.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

QString IDTable::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    return column == 0 ? m_rows[row].description : m_rows[row].id;
}

void IDTable::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount())
        return;
    (column == 0 ? m_rows[row].description : m_rows[row].id) = text;
}

void IDTable::resize(int n)
{
    m_rows.resize(qMax(0, n));
}

namespace {

const QString kSeparator = QStringLiteral("<BREAK>");

// A number record: the whole-number part of the leading number, or the
// replacement when it lies outside the range (or outside 64 bits, or even
// outside a double).
qint64 rangedNumber(const QString& field, qint64 low, qint64 high, qint64 replacement)
{
    const std::optional<qint64> n = truncToInt64(leadingNumberOrInfinity(field));
    if (!n || *n < low || *n > high)
        return replacement;
    return *n;
}

void addRow(IDTable& table, int& counter, const QStringList& fields)
{
    table.resize(counter + 1);
    table.setCell(counter, 0, fields[1]);
    table.setCell(counter, 1, fields[2]);
    ++counter;
}

} // namespace

namespace Preferences {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/NuvekMesolyn");
}

void apply(const QString& text, PreferenceValues& values)
{
    int users = 0;
    int sites = 0;
    // Lines end at LF, CR LF or a lone CR, so no field read keeps a CR that
    // a write would turn into a line end of its own.
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QString line = text.sliced(start, end - start);
        const bool crLf = end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n';
        start = end + (crLf ? 2 : 1);
        const QStringList fields = line.split(kSeparator);
        const QString& key = fields[0];
        if (key.compare(QLatin1String("User-ID"), Qt::CaseInsensitive) == 0) {
            if (fields.size() >= 3)
                addRow(values.userIDs, users, fields);
        } else if (key.compare(QLatin1String("Site-ID"), Qt::CaseInsensitive) == 0) {
            if (fields.size() >= 3)
                addRow(values.siteIDs, sites, fields);
        } else if (key.compare(QLatin1String("Precision"), Qt::CaseInsensitive) == 0) {
            if (fields.size() >= 2)
                values.detail = rangedNumber(fields[1], 0, 100, 50);
        } else if (key.compare(QLatin1String("AntiAlias"), Qt::CaseInsensitive) == 0) {
            if (fields.size() >= 2)
                values.antiAlias = rangedNumber(fields[1], 0, 2, 1);
        }
    }
}

QString render(const PreferenceValues& values)
{
    QString text;
    const QString eol = QStringLiteral("\n");
    text += QStringLiteral("Precision") + kSeparator + QString::number(values.detail) + eol;
    text += QStringLiteral("AntiAlias") + kSeparator + QString::number(values.antiAlias) + eol;
    for (int r = 0; r < values.userIDs.rowCount(); ++r)
        text += QStringLiteral("User-ID") + kSeparator + values.userIDs.cell(r, 0) + kSeparator + values.userIDs.cell(r, 1) + eol;
    for (int r = 0; r < values.siteIDs.rowCount(); ++r)
        text += QStringLiteral("Site-ID") + kSeparator + values.siteIDs.cell(r, 0) + kSeparator + values.siteIDs.cell(r, 1) + eol;
    return text;
}

void read(PreferenceValues& values)
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    apply(QString::fromUtf8(file.readAll()), values);
}

bool write(const PreferenceValues& values)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(render(values).toUtf8());
    return file.commit();
}

} // namespace Preferences
