// The data-entry message and its mailto link. The message of any cell texts
// is "//AA", one line per record of the cells (line breaks made blanks) each
// followed by five blanks, and "//ZZ"; its link has exactly one recipient,
// exactly the subject and body items, and a body that decodes back to the
// message.
#include "fuzzcheck.h"
#include "records/message.h"

#include <QUrlQuery>

namespace {

QString plainMessage(const QList<QStringList>& records, int lastColumn)
{
    QString message = QStringLiteral("//AA\r\n");
    for (const QStringList& cells : records) {
        for (int column = 0; column <= lastColumn; ++column) {
            QString cell = column < cells.size() ? cells[column] : QStringLiteral("X");
            for (QChar& c : cell) {
                if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                    c = u' ';
            }
            message += cell + QStringLiteral("     ");
        }
        message += QStringLiteral("\r\n");
    }
    return message + QStringLiteral("//ZZ");
}

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

void checkMailto(const QString& address, const QString& message)
{
    const QUrl url = Records::buildMailtoUrl(address, message);
    const QByteArray encoded = url.toEncoded();
    const QByteArray head = "mailto:" + address.toUtf8() + "?";
    FUZZ_CHECK(encoded.startsWith(head));
    // Only the one "?" before the query; no fragment.
    const QByteArray query = encoded.sliced(head.size());
    FUZZ_CHECK(!query.contains('?') && !query.contains('#'));
    const QList<QByteArray> items = query.split('&');
    FUZZ_CHECK_EQUAL(items.size(), 2);
    FUZZ_CHECK_EQUAL(items[0], QByteArray("subject=DATA"));
    FUZZ_CHECK(items[1].startsWith("body="));
    const QByteArray body = items[1].sliced(5);
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == '%') {
            FUZZ_CHECK(i + 2 < body.size() && isHex(body[i + 1]) && isHex(body[i + 2]));
            i += 2;
        } else {
            FUZZ_CHECK(isUnreserved(body[i]));
        }
    }
    FUZZ_CHECK_EQUAL(QByteArray::fromPercentEncoding(body), message.toUtf8());

    // A mail program that parses the link finds the same.
    const QUrl parsed = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    FUZZ_CHECK(parsed.isValid());
    FUZZ_CHECK_EQUAL(parsed.scheme(), QStringLiteral("mailto"));
    FUZZ_CHECK_EQUAL(parsed.path(QUrl::FullyDecoded), address);
    const QUrlQuery parsedQuery(parsed);
    FUZZ_CHECK_EQUAL(parsedQuery.queryItems(QUrl::FullyDecoded).size(), 2);
    FUZZ_CHECK_EQUAL(
        parsedQuery.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("DATA"));
    // Qt's own decoder turns each byte of a noncharacter such as U+FFFF into
    // U+FFFD, although the link carries it as valid UTF-8; so take the item
    // the parser found and decode its bytes as a mail program does.
    const QString parsedBody = parsedQuery.queryItemValue(QStringLiteral("body"), QUrl::FullyEncoded);
    FUZZ_CHECK_EQUAL(QByteArray::fromPercentEncoding(parsedBody.toLatin1()), message.toUtf8());
    FUZZ_CHECK(Records::isMailtoLengthSendable(url) == (encoded.size() <= Records::kMaxMailtoLength));
}

} // namespace

// The input's texts: records cut at byte 0x1E, cells at byte 0x1F; the
// first byte chooses the last column.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int lastColumn = data[0] % 12;
    QList<QStringList> records;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    if (!bytes.isEmpty()) {
        for (const QByteArray& line : bytes.split('\x1e')) {
            QStringList cells;
            for (const QByteArray& cell : line.split('\x1f'))
                cells.append(QString::fromUtf8(cell));
            records.append(cells);
        }
    }
    const QString message = Records::buildDataEntryMessage(records, lastColumn);
    FUZZ_CHECK_EQUAL(message, plainMessage(records, lastColumn));
    for (const QString& address :
        { QStringLiteral("data@nuvek.example"), QStringLiteral("training@nuvek.example") })
        checkMailto(address, message);
    // Any cell text as the whole message: the link carries it unchanged.
    checkMailto(QStringLiteral("data@nuvek.example"), QString::fromUtf8(bytes));
    return 0;
}
