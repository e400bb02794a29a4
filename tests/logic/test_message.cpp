/*
 * Compares, character by character, the texts that records are turned into: a message framed by
 * //AA and //ZZ, tab-separated lines, and a mailto link that carries such a message as its body.
 * Records are built as lists of cells or served through a callback, and the expected strings are
 * written out by hand. A further group reads an ID out of combo box text and decides whether one
 * is set. The slots share constants and helpers but no changing state, so they can run in any
 * order.
 */
#include <QtTest>

#include "records/message.h"

#include <QRegularExpression>
#include <QUrlQuery>

using namespace Records;

namespace {

// Made of characters that the link leaves unescaped, so url.path() and the encoded link can be
// compared with it directly.
const QString kAddress = QStringLiteral("data@nuvek.example");

// Puts seven known cells in columns 0 to 6 and prefixes the site with SITE_ID:, as the expected
// messages show it. Blanks at the end of user and site are kept, because they are part of the
// value.
QStringList atmRecord(const QString& user, const QString& site, const QString& stamp, const QString& air,
    const QString& max, const QString& min)
{
    QStringList cells
        = { QStringLiteral("ATM"), user, QStringLiteral("SITE_ID:") + site, stamp, air, max, min };
    // Adds nine fillers, columns 7 to 15. With 6 as the last column they must not show up in a
    // message.
    while (cells.size() < 16)
        cells << QStringLiteral("X");
    return cells;
}

// The body as the mail program gets it back from the link.
QString decodedBody(const QUrl& url)
{
    // The default decoding of QUrlQuery leaves some escapes in place, such as %25 for a percent
    // sign, so a comparison with the plain message needs FullyDecoded.
    return QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
}

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row.
class TestMessage : public QObject {
    Q_OBJECT
private slots:
    void emptyExportList();
    void twoAirTemperatureRecords();
    void sendsColumnsUpToTheLastOnly();
    void shortRowSendsMissingValues();
    void lineBreakInACellStaysOnItsRecordLine();
    void cellAccessorSeesEveryCellOnce();

    void recordsAsTabbedText_data();
    void recordsAsTabbedText();

    void mailtoLink();
    void mailtoKeepsEveryText_data();
    void mailtoKeepsEveryText();
    void mailtoLengthLimit();

    void idFromComboText_data();
    void idFromComboText();
    void isIdSet_data();
    void isIdSet();
};

void TestMessage::emptyExportList()
{
    // The frame stays even without records. CR LF separates the lines and does not follow //ZZ.
    QCOMPARE(buildDataEntryMessage(QList<QStringList>(), 6), QStringLiteral("//AA\r\n//ZZ"));
}

void TestMessage::twoAirTemperatureRecords()
{
    // The trailing blanks of user and site come on top of the five-blank gap, so six blanks follow
    // those two values in the message.
    const QList<QStringList> records = {
        atmRecord("anna ", "ZH-01 ", "202403051430", "21.500", "X", "-3.250"),
        atmRecord("anna ", "ZH-01 ", "202403051530", "X", "24.000", "0.000"),
    };
    // The gap follows the last cell too, so a record line ends in five blanks before its CR LF. It
    // ends a field rather than standing between two.
    const QString gap(5, QLatin1Char(' '));
    const QString expected = "//AA\r\n"
                             "ATM"
        + gap + "anna " + gap + "SITE_ID:ZH-01 " + gap + "202403051430" + gap + "21.500" + gap + "X" + gap
        + "-3.250" + gap
        + "\r\n"
          "ATM"
        + gap + "anna " + gap + "SITE_ID:ZH-01 " + gap + "202403051530" + gap + "X" + gap + "24.000" + gap
        + "0.000" + gap
        + "\r\n"
          "//ZZ";
    QCOMPARE(buildDataEntryMessage(records, 6), expected);
}

void TestMessage::sendsColumnsUpToTheLastOnly()
{
    // Soil temperature sends ten fields, columns 5 and 9 among them although
    // they are hidden in the list; column 10 and later never go out.
    QStringList cells;
    // Each cell carries its column number, so a skipped or swapped column shows up in the
    // comparison.
    for (int c = 0; c < 16; ++c)
        cells << QStringLiteral("c%1").arg(c);
    // The second argument is the index of the last column, included, not a count: 9 sends ten
    // cells.
    const QString message = buildDataEntryMessage({ cells }, 9);
    const QStringList lines = message.split(QStringLiteral("\r\n"));
    // The opening line, one record and the closing line; a CR LF after //ZZ would add an empty
    // fourth part.
    QCOMPARE(lines.size(), 3);
    const QString gap(5, QLatin1Char(' '));
    QCOMPARE(lines.at(1),
        "c0" + gap + "c1" + gap + "c2" + gap + "c3" + gap + "c4" + gap + "c5" + gap + "c6" + gap + "c7" + gap
            + "c8" + gap + "c9" + gap);
    QVERIFY(!message.contains(QStringLiteral("c10")));
}

void TestMessage::shortRowSendsMissingValues()
{
    // Three cells with last column 5: columns 3, 4 and 5 go out as X, so the line still has six
    // fields and nothing is read past the end of the row.
    const QString message = buildDataEntryMessage({ QStringList { "BP", "u", "SITE_ID:s" } }, 5);
    QCOMPARE(message, QStringLiteral("//AA\r\nBP     u     SITE_ID:s     X     X     X     \r\n//ZZ"));
}

void TestMessage::lineBreakInACellStaysOnItsRecordLine()
{
    // Each line break character turns into one blank, so CR LF leaves two while a lone LF or
    // U+2028 leaves one. Left in place, they would split one record over several lines of the
    // message.
    const QList<QStringList> records = { { "ATM", QStringLiteral("an\r\nna"), QStringLiteral("SITE_ID:a\nb"),
        QString::fromUtf16(u"x\u2028y") } };
    const QString message = buildDataEntryMessage(records, 3);
    QCOMPARE(message, QStringLiteral("//AA\r\nATM     an  na     SITE_ID:a b     x y     \r\n//ZZ"));
}

void TestMessage::cellAccessorSeesEveryCellOnce()
{
    // Logs the requests in order. A cell asked for twice would add an entry and fail the test even
    // if the message text were right.
    QList<QPair<qsizetype, int>> asked;
    // This form takes the number of records, the last column and a callback: 2 and 1 give two rows
    // of two cells, read row by row.
    const QString message = buildDataEntryMessage(2, 1, [&asked](qsizetype row, int column) {
        asked.append({ row, column });
        return QStringLiteral("%1.%2").arg(row).arg(column);
    });
    QCOMPARE(message, QStringLiteral("//AA\r\n0.0     0.1     \r\n1.0     1.1     \r\n//ZZ"));
    const QList<QPair<qsizetype, int>> expected = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    QCOMPARE(asked, expected);
}

// Unlike the message, this text has separators only between cells and between lines, a bare LF as
// line break, and a list of columns instead of a last one.
void TestMessage::recordsAsTabbedText_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QString>("expected");
    const QList<QStringList> two = { atmRecord("U1 ", "S9", "202403051430", "21.500", "X", "X"),
        atmRecord("U1 ", "S9", "202403051500", "X", "X", "X") };
    QTest::newRow("no record") << QList<QStringList>() << QList<int> { 0, 1 } << QString();
    QTest::newRow("two records, the shown columns")
        << two << QList<int> { 0, 1, 2, 3, 4, 5, 6 }
        << QStringLiteral("ATM\tU1 \tSITE_ID:S9\t202403051430\t21.500\tX\tX\n"
                          "ATM\tU1 \tSITE_ID:S9\t202403051500\tX\tX\tX");
    // Columns 3, 0, 4 give stamp, ATM and air temperature in that order; 1 and 2 are left out
    // without an empty cell in their place.
    QTest::newRow("columns in the order given, a gap skipped")
        << two << QList<int> { 3, 0, 4 } << QStringLiteral("202403051430\tATM\t21.500\n202403051500\tATM\tX");
    // A tab or line break kept inside a cell would shift the cells after it, so each such
    // character becomes a blank. The third cell is a lone line separator and ends up as one blank.
    QTest::newRow("tabs and line breaks inside cells") << QList<QStringList> {
        { QStringLiteral("a\tb"), QStringLiteral("c\r\nd"), QString(QChar::LineSeparator) }
    } << QList<int> { 0, 1, 2 } << QStringLiteral("a b\tc  d\t ");
    // Two tabs around x stand for three cells; dropping the empty ones would move x into the first
    // column.
    QTest::newRow("empty cells keep their place")
        << QList<QStringList> { { QString(), QStringLiteral("x"), QString() } } << QList<int> { 0, 1, 2 }
        << QStringLiteral("\tx\t");
}

void TestMessage::recordsAsTabbedText()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, columns);
    // The Records:: prefix is needed because the slot of the same name hides the free function
    // inside this class. The same holds for the other tests that qualify their calls.
    const QString text = Records::recordsAsTabbedText(
        rows.size(), columns, [&rows](qsizetype row, int column) { return rows.at(row).at(column); });
    QTEST(text, "expected");
}

void TestMessage::mailtoLink()
{
    const QString message = QStringLiteral("//AA\r\nATM     a b     \r\n//ZZ");
    const QUrl url = buildMailtoUrl(kAddress, message);
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), kAddress);
    // Blanks must be %20, since a plus sign in a mailto link stands for itself. Slashes and the CR
    // LF are escaped as well.
    QCOMPARE(url.toEncoded(),
        QByteArray("mailto:data@nuvek.example?subject=DATA&body="
                   "%2F%2FAA%0D%0AATM%20%20%20%20%20a%20b%20%20%20%20%20%0D%0A%2F%2FZZ"));
}

// Texts with a meaning of their own in a link or a mail header. Unescaped, an ampersand would open
// another field, a hash would cut off the rest as a fragment, and 100%20 would decode to 100 and a
// blank.
void TestMessage::mailtoKeepsEveryText_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("ampersand") << "a&body=evil";
    QTest::newRow("question mark") << "who?cc=someone@example.org";
    QTest::newRow("hash") << "site#1";
    QTest::newRow("percent") << "100%20";
    QTest::newRow("plus and equals") << "a+b=c";
    QTest::newRow("line break") << "anna\r\nBcc: someone@example.org";
    QTest::newRow("degree and micro sign") << QString::fromUtf8("°C µS/cm");
}

void TestMessage::mailtoKeepsEveryText()
{
    QFETCH(QString, id);
    // Joined by hand instead of with buildDataEntryMessage(), which would turn the line break in
    // one of the rows into blanks before the link is built.
    const QString message = QStringLiteral("//AA\r\nATM     ") + id + QStringLiteral("     \r\n//ZZ");
    const QUrl url = buildMailtoUrl(kAddress, message);

    // Only the two header fields, with the texts unchanged after decoding.
    const QUrlQuery query(url);
    // An unescaped ampersand in the text would raise this count to three.
    QCOMPARE(query.queryItems().size(), 2);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject")), QStringLiteral("DATA"));
    QCOMPARE(decodedBody(url), message);
    QCOMPARE(url.path(), kAddress);

    // The body holds nothing but unreserved characters and %XX escapes with
    // upper-case hexadecimal digits.
    const QByteArray encoded = url.toEncoded();
    // The 6 is the length of "&body=". The first match is the real separator, because an ampersand
    // within the body is escaped.
    const QByteArray body = encoded.mid(encoded.indexOf("&body=") + 6);
    static const QRegularExpression allowed(QStringLiteral("^([A-Za-z0-9._~-]|%[0-9A-F]{2})*$"));
    QVERIFY2(allowed.match(QString::fromLatin1(body)).hasMatch(), body.constData());
}

// The limit is inclusive: a link of exactly kMaxMailtoLength characters passes and one more letter
// fails. For the blanks, room / 3 + 1 is the smallest count whose escapes exceed room: with room
// 100, 34 blanks take 102 characters.
void TestMessage::mailtoLengthLimit()
{
    // The link without a body gives the length of the fixed part: scheme, address and field names.
    const QByteArray empty = buildMailtoUrl(kAddress, QString()).toEncoded();
    // Letters are not escaped, so each adds exactly one character.
    const qsizetype room = kMaxMailtoLength - empty.size();
    const QUrl longest = buildMailtoUrl(kAddress, QString(room, QLatin1Char('a')));
    QCOMPARE(longest.toEncoded().size(), kMaxMailtoLength);
    QVERIFY(isMailtoLengthSendable(longest));
    QVERIFY(!isMailtoLengthSendable(buildMailtoUrl(kAddress, QString(room + 1, QLatin1Char('a')))));
    // The limit counts the encoded link: a blank takes three characters.
    QVERIFY(!isMailtoLengthSendable(buildMailtoUrl(kAddress, QString(room / 3 + 1, QLatin1Char(' ')))));
}

// The ID is everything before the first opening bracket, untrimmed. A picked row thus yields "AB12
// " with its blank, while typing AB12 yields it without.
void TestMessage::idFromComboText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::newRow("picked row keeps its trailing blank") << "AB12 (School garden)"
                                                         << "AB12 ";
    QTest::newRow("typed without bracket") << "AB12"
                                           << "AB12";
    QTest::newRow("typed with blanks") << " AB 12 "
                                       << " AB 12 ";
    QTest::newRow("first bracket counts") << "A(B)(C)"
                                          << "A";
    QTest::newRow("description only") << "(School garden)"
                                      << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMessage::idFromComboText()
{
    QFETCH(QString, text);
    QFETCH(QString, id);
    QCOMPARE(Records::idFromComboText(text), id);
}

// An ID counts as set when something other than white space stands before the first bracket. The
// test passes the whole combo text, so a description alone is not enough.
void TestMessage::isIdSet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("set");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("one blank") << " " << false;
    QTest::newRow("tab and line break") << "\t\n" << false;
    QTest::newRow("description only") << "(School garden)" << false;
    QTest::newRow("blanks and description") << "   (School garden)" << false;
    QTest::newRow("picked row") << "AB12 (School garden)" << true;
    QTest::newRow("typed") << "AB12" << true;
    QTest::newRow("typed with blanks around") << " A " << true;
}

void TestMessage::isIdSet()
{
    QFETCH(QString, text);
    QFETCH(bool, set);
    QCOMPARE(Records::isIdSet(text), set);
}

// Runs without an application object, as no test needs an event loop. The .moc include below
// supplies the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_APPLESS_MAIN(TestMessage)
#include "test_message.moc"
