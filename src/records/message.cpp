/*
 * Turns record cells into text for mail or clipboard and reads IDs out of combo texts. Both
 * message builders end in the callback version, whose result buildMailtoUrl() wraps into a link;
 * isMailtoLengthSendable() then measures that finished link. The functions share no state.
 */
#include "records/message.h"

#include <QUrlQuery>

namespace Records {

namespace {

const QLatin1String kFieldGap("     "); // five blanks after every field
const QLatin1String kLineEnd("\r\n");

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

void appendField(QString& message, const QString& text)
{
    // Breaks are replaced one for one, so a CR LF pair inside a cell becomes two blanks.
    for (const QChar c : text)
        message.append(isLineBreak(c) ? QLatin1Char(' ') : c);
    message.append(kFieldGap);
}

} // namespace

QString buildDataEntryMessage(
    qsizetype rowCount, int lastColumn, const std::function<QString(qsizetype row, int column)>& cell)
{
    QString message = QStringLiteral("//AA");
    message.append(kLineEnd);
    for (qsizetype row = 0; row < rowCount; ++row) {
        // The bound is inclusive: lastColumn 6 sends seven fields per record.
        for (int column = 0; column <= lastColumn; ++column)
            appendField(message, cell(row, column));
        message.append(kLineEnd);
    }
    message.append(QLatin1String("//ZZ"));
    return message;
}

QString buildDataEntryMessage(const QList<QStringList>& records, int lastColumn)
{
    return buildDataEntryMessage(records.size(), lastColumn, [&records](qsizetype row, int column) {
        const QStringList& cells = records.at(row);
        // With lastColumn 4, a row of three cells gets "X" for columns 3 and 4. A cell that exists
        // but is empty stays empty and sends only its gap.
        return column < cells.size() ? cells.at(column) : QStringLiteral("X");
    });
}

QString recordsAsTabbedText(qsizetype rowCount, const QList<int>& columns,
    const std::function<QString(qsizetype row, int column)>& cell)
{
    QString text;
    for (qsizetype row = 0; row < rowCount; ++row) {
        // Separators go before every row but the first, so the text has no trailing LF and zero
        // rows give an empty text.
        if (row > 0)
            text.append(QLatin1Char('\n'));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text.append(QLatin1Char('\t'));
            for (const QChar c : cell(row, columns.at(i)))
                text.append(isLineBreak(c) || c == QLatin1Char('\t') ? QLatin1Char(' ') : c);
        }
    }
    return text;
}

QUrl buildMailtoUrl(const QString& address, const QString& message)
{
    // The query is given to QUrlQuery already encoded: handing it the plain
    // texts would leave "+", "/" and "?" as they are, and some mail programs
    // read a bare "+" as a blank.
    QString query = QStringLiteral("subject=");
    query.append(QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("DATA"))));
    query.append(QLatin1String("&body="));
    // Percent-encoding leaves pure ASCII, so fromLatin1() loses nothing.
    query.append(QString::fromLatin1(QUrl::toPercentEncoding(message)));

    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    url.setQuery(QUrlQuery(query));
    return url;
}

bool isMailtoLengthSendable(const QUrl& url)
{
    // Encoding lengthens the text: a blank becomes "%20", so each field gap alone counts 15
    // characters.
    return url.toEncoded().size() <= kMaxMailtoLength;
}

QString idFromComboText(QStringView comboText)
{
    const qsizetype paren = comboText.indexOf(QLatin1Char('('));
    return (paren < 0 ? comboText : comboText.first(paren)).toString();
}

bool isIdSet(QStringView comboText)
{
    const qsizetype paren = comboText.indexOf(QLatin1Char('('));
    // This must cut at the same place as idFromComboText(), or the check would judge a different
    // ID from the one recorded.
    const QStringView id = paren < 0 ? comboText : comboText.first(paren);
    for (const QChar c : id) {
        if (!c.isSpace())
            return true;
    }
    return false;
}

} // namespace Records
