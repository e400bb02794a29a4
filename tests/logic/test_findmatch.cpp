// The six cell tests of the search and the replacement rules, without a window.
#include "app/numbers.h"
#include "editing/findmatch.h"
#include "findreference.h"
#include "testdata.h"

#include <cstring>

using Editing::FindOperator;

// Checks the cell tests and the replacement rules with data tables, each filled by a _data method
// that QTest runs before the test method of the same name. operators() puts every row through both
// cellMatches, which takes UTF-16 text, and FindTest, which is built from operator and find text
// and then fed the cell as UTF-8. numbers() takes its expectation from scanLeadingNumber instead
// of a column, so the readers are held against each other. operatorFromText() ties the operator
// texts to the enum values, and replacement() covers what is written back for a match.
class TestFindMatch : public QObject {
    Q_OBJECT
private slots:
    void operators_data();
    void operators();
    void numbers_data();
    void numbers();
    void operatorFromText();
    void replacement_data();
    void replacement();
};

void TestFindMatch::operators_data()
{
    // The operator travels as a plain int and is cast back in operators(). The column order here
    // is find before cell, the reverse of replacement_data().
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("hit");

    const int contains = int(FindOperator::Contains), containsNot = int(FindOperator::ContainsNot),
              equals = int(FindOperator::Equals), equalsNot = int(FindOperator::EqualsNot),
              less = int(FindOperator::Less), greater = int(FindOperator::Greater);

    // Letter case and blanks
    QTest::newRow("equal: same text") << equals << "abc"
                                      << "abc" << true;
    QTest::newRow("equal: other case") << equals << "abc"
                                       << "ABC" << true;
    // Blanks count for the text operators. The number operators further down ignore them around
    // the value.
    QTest::newRow("equal: trailing blank counts") << equals << "abc"
                                                  << "abc " << false;
    QTest::newRow("equal: longer text") << equals << "abc"
                                        << "abcd" << false;
    QTest::newRow("equal: empty cell") << equals << "abc"
                                       << "" << false;
    QTest::newRow("not equal: other case is equal") << equalsNot << "abc"
                                                    << "ABC" << false;
    QTest::newRow("not equal: trailing blank") << equalsNot << "abc"
                                               << "abc " << true;
    QTest::newRow("not equal: empty cell") << equalsNot << "abc"
                                           << "" << true;
    QTest::newRow("contains: inside") << contains << "a"
                                      << "Bar" << true;
    QTest::newRow("contains: upper case") << contains << "a"
                                          << "ALPHA" << true;
    QTest::newRow("contains: absent") << contains << "a"
                                      << "xyz" << false;
    QTest::newRow("contains: find longer than cell") << contains << "abc"
                                                     << "ab" << false;
    // The blank is matched like any other character: once case is ignored, "2 m" starts at the
    // second character of "12 M".
    QTest::newRow("contains: blank in find") << contains << "2 m"
                                             << "12 M" << true;
    QTest::newRow("contains: empty cell") << contains << "a"
                                          << "" << false;
    QTest::newRow("does not contain: absent") << containsNot << "a"
                                              << "xyz" << true;
    QTest::newRow("does not contain: empty cell") << containsNot << "a"
                                                  << "" << true;
    QTest::newRow("does not contain: present") << containsNot << "a"
                                               << "bAr" << false;

    // An empty find text
    QTest::newRow("empty find: equal to empty cell") << equals << ""
                                                     << "" << true;
    QTest::newRow("empty find: equal to blank") << equals << ""
                                                << " " << false;
    QTest::newRow("empty find: not equal to text") << equalsNot << ""
                                                   << "x" << true;
    QTest::newRow("empty find: not equal to empty cell") << equalsNot << ""
                                                         << "" << false;
    // The empty text is a part of every text, so "contains" hits and "does not contain" in the
    // rows below must miss.
    QTest::newRow("empty find: contained in every cell") << contains << ""
                                                         << "x" << true;
    QTest::newRow("empty find: contained in empty cell") << contains << ""
                                                         << "" << true;
    QTest::newRow("empty find: does not contain nothing") << containsNot << ""
                                                          << "x" << false;
    // An empty find text is no number. Taking it as 0 would still miss here, but the empty cell
    // row further down shows that empty must not read as 0.
    QTest::newRow("empty find: no number") << less << ""
                                           << "5" << false;

    // Numbers against texts
    QTest::newRow("less: fraction") << less << "10"
                                    << "9.5" << true;
    QTest::newRow("less: negative") << less << "10"
                                    << "-3" << true;
    QTest::newRow("less: strict") << less << "10"
                                  << "10" << false;
    // Compared as texts, "9" would sort after "10" and miss, so this row fails if the values are
    // not compared as numbers.
    QTest::newRow("less: sorts after as text") << less << "10"
                                               << "9" << true;
    QTest::newRow("less: text cell") << less << "10"
                                     << "abc" << false;
    // Reading an empty cell as 0 would make it less than 10 and produce a hit. An empty or blank
    // cell has no value and matches neither number operator.
    QTest::newRow("less: empty cell") << less << "10"
                                      << "" << false;
    QTest::newRow("less: blank cell") << less << "10"
                                      << " " << false;
    // The whole cell has to be a number. Stopping after the leading 9 would give 9 < 10 and a
    // wrong hit.
    QTest::newRow("less: number then letters") << less << "10"
                                               << "9x" << false;
    QTest::newRow("less: surrounding blanks") << less << "10"
                                              << " 9 " << true;
    // 1e1 is exactly 10, so the strict comparison misses. A reader that stopped at the 1 would
    // report a hit; the 1E2 row below shows that the exponent is really applied, as 100 > 10.
    QTest::newRow("less: exponent") << less << "10"
                                    << "1e1" << false;
    QTest::newRow("less: decimal comma is no number") << less << "10"
                                                      << "9,5" << false;
    QTest::newRow("greater: larger") << greater << "10"
                                     << "10.5" << true;
    // 10.0 and 10 differ as texts but have the same value, so neither is greater.
    QTest::newRow("greater: strict") << greater << "10"
                                     << "10.0" << false;
    QTest::newRow("greater: exponent") << greater << "10"
                                       << "1E2" << true;
    // 3e-317 is below the normal range of a double but still above zero, while 4e-33335 is too
    // small for any double and becomes 0. The hit is 0 < 3e-317, so the find value must not be
    // flushed to 0 as well.
    QTest::newRow("less: a value far below the smallest normal double is 0") << less << "3e-317"
                                                                             << "4e-33335" << true;
    // The find text must be a whole number too. With "ten" or "5kg" there is no limit to compare
    // with, and the operator misses whatever the cell holds.
    QTest::newRow("greater: find is no number") << greater << "ten"
                                                << "11" << false;
    QTest::newRow("greater: find with letters") << greater << "5kg"
                                                << "11" << false;
    // Dropping the degree sign would leave 5 > 1 and a hit, so a character outside ASCII has to
    // make the cell a text.
    QTest::newRow("greater: non-ASCII cell") << greater << "1" << QStringLiteral("5\u00B0") << false;

    // Beyond ASCII: case folding decides, also where the byte lengths differ.
    QTest::newRow("equal: umlaut case") << equals << "über" << QStringLiteral("\u00DCBER") << true;
    QTest::newRow("contains: accented")
        << contains << QStringLiteral("\u00E9") << QStringLiteral("CAF\u00C9") << true;
    // U+212A takes three bytes in UTF-8 and folds to the one byte "k". Rejecting a cell because
    // its byte length differs from the find text would lose this match.
    QTest::newRow("equal: Kelvin sign folds to k") << equals << "k" << QStringLiteral("\u212A") << true;
    // The cell folds to "ok!", so the match covers two characters but four bytes of the cell.
    QTest::newRow("contains: Kelvin sign in cell") << contains << "ok" << QStringLiteral("O\u212A!") << true;
    QTest::newRow("not equal: degree sign")
        << equalsNot << QStringLiteral("5\u00B0") << QStringLiteral("5\u00B0") << false;
}

void TestFindMatch::operators()
{
    QFETCH(int, op);
    QFETCH(QString, find);
    QFETCH(QString, cell);
    QFETCH(bool, hit);
    // The reference test and the prepared UTF-8 test the search uses agree.
    QCOMPARE(cellMatches(FindOperator(op), cell, find), hit);
    // Operator and find text are fixed at construction, and the object is then asked about a cell.
    // Note that cellMatches takes the cell before the find text.
    const Editing::FindTest test(FindOperator(op), find);
    QCOMPARE(test.matches(cell.toUtf8()), hit);
}

void TestFindMatch::numbers_data()
{
    // There is no column for the expected outcome. numbers() works it out from scanLeadingNumber,
    // so a new text can be added without deciding here whether it is a number.
    QTest::addColumn<QString>("text");
    // Each text is also the name of its row, so a failure shows the input directly. Keep the texts
    // distinct, or two rows could not be told apart.
    for (const char* text : { "12.345", "-7.021", "+5", ".5", "5.", "-.5", "0", "-0", "  3  ", "\t4", "0.1",
             "123456789012345", "1234567890123456", "0.30000000000000004", "999999999999999.9",
             "0.000000000000001", "1e3", "1E-2", "2e", "1e400", "1e-400", "3e-317", "12abc", "1.2.3", "12 34",
             "-", ".", "", " ", "e5", "--5", "5-", "0x10", "2023-01-01 00:00", "9,5" })
        QTest::newRow(text) << QString::fromUtf8(text);
    // These two get ASCII names because the row name is a narrow string, while the text itself
    // lies outside ASCII.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662");
    QTest::newRow("digit and degree sign") << QStringLiteral("5\u00B0");
}

// A text reads as a number exactly when the general number reader takes all
// of it (blanks aside), with the very same value, on both the text and the
// UTF-8 path of the search.
void TestFindMatch::numbers()
{
    QFETCH(QString, text);
    double expected = 0;
    // The result is how many characters were taken, and the value arrives through the pointer. For
    // "12abc" a count of 2 out of 5 leaves letters over, so the text is not a whole number.
    qsizetype used = scanLeadingNumber(text, &expected);
    // This must be noted before the loop moves the position. For the text " " with nothing read,
    // the loop would advance from 0 to 1, reach the end and make a blank look like a number.
    const bool scanned = used > 0;
    // Trailing spaces and tabs may follow the number. Anything else stops the loop short of the
    // end, as the second number in "12 34" does.
    while (used < text.size() && (text[used] == u' ' || text[used] == u'\t'))
        ++used;
    const bool isNumber = scanned && used == text.size();

    const std::optional<double> value = Editing::wholeNumber(text);
    QCOMPARE(value.has_value(), isNumber);
    // The bytes are compared because QCOMPARE treats doubles as equal when they are merely close,
    // and == cannot tell -0 from 0. The value may be read only when there is one, hence the
    // condition.
    if (isNumber)
        QVERIFY(std::memcmp(&*value, &expected, sizeof expected) == 0);

    const QByteArray utf8 = text.toUtf8();
    // FindTest returns no value, so a very high limit serves as a probe: a number below 1e300 hits
    // and a text that is no number misses. The probe works only for values under that limit.
    QCOMPARE(Editing::FindTest(FindOperator::Less, QStringLiteral("1e300")).matches(utf8), isNumber);
    if (isNumber) {
        // Here the same text is both the limit and the cell. If it is neither less nor greater
        // than itself, the value read from the QString and the one read from UTF-8 are equal.
        QVERIFY(!Editing::FindTest(FindOperator::Less, text).matches(utf8));
        QVERIFY(!Editing::FindTest(FindOperator::Greater, text).matches(utf8));
    }
}

void TestFindMatch::operatorFromText()
{
    const QStringList texts = Editing::findOperatorTexts();
    // The order matters as much as the wording, since the loop below uses the position in this
    // list as the enum value.
    QCOMPARE(texts,
        (QStringList { "contains", "does not contain", "is equal to", "is not equal to", "is less than",
            "is greater than" }));
    // Position 0 must give Contains and position 5 Greater. replacement_data() uses the same
    // numbers as plain ints.
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(Editing::findOperatorFromText(texts[i]), FindOperator(i));
    // Letter case is ignored, but the whole phrase is needed: "is equal" is only the beginning of
    // one and gives None, as does an empty text.
    QCOMPARE(Editing::findOperatorFromText(u"IS EQUAL TO"), FindOperator::Equals);
    QCOMPARE(Editing::findOperatorFromText(u"is equal"), FindOperator::None);
    QCOMPARE(Editing::findOperatorFromText(u""), FindOperator::None);
    // An operator that names nothing finds nothing, not even with an empty text.
    QVERIFY(!Editing::FindTest(FindOperator::None, QString()).matches(QByteArrayView()));
    QVERIFY(!cellMatches(FindOperator::None, u"", u""));
}

void TestFindMatch::replacement_data()
{
    // Operators are written as their numbers, 0 for contains up to 5 for is greater than, because
    // replacedCellText takes an int. That also allows rows with values outside the enum.
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("matchText");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("result");

    // Find-text rule (contains, is equal to)
    QTest::newRow("contains: every occurrence, any case") << 0 << "12 mm / 3 Mm"
                                                          << "mm"
                                                          << "12 mm / 3 Mm"
                                                          << "MM" << true << "12 MM / 3 MM";
    // The search goes on behind the inserted text: "a" becomes "aa", then "b" follows, giving
    // "aab". Searching the inserted text again would find a new "a" each time and never end.
    QTest::newRow("contains: no second look at the inserted text") << 0 << "ab"
                                                                   << "a"
                                                                   << "ab"
                                                                   << "aa" << true << "aab";
    QTest::newRow("equal: whole cell") << 2 << "N/A"
                                       << "n/a"
                                       << "N/A"
                                       << "0" << true << "0";
    // An empty find text occurs everywhere, yet nothing is inserted. The result still holds a
    // text, the unchanged cell, so written is true.
    QTest::newRow("contains: empty find inserts nothing") << 0 << "abc"
                                                          << ""
                                                          << "abc"
                                                          << "X" << true << "abc";
    QTest::newRow("contains: empty replacement removes") << 0 << "12mm"
                                                         << "MM"
                                                         << "12mm"
                                                         << "" << true << "12";
    // The cell no longer equals the find text "x", so it keeps its content. This counts as written
    // with the old text, not as a missing result.
    QTest::newRow("equal: find changed since the search") << 2 << "N/A"
                                                          << "x"
                                                          << "N/A"
                                                          << "0" << true << "N/A";

    // Match-text rule (the four others)
    QTest::newRow("does not contain: empty cell") << 1 << ""
                                                  << "x"
                                                  << ""
                                                  << "0" << true << "0";
    QTest::newRow("does not contain: whole text") << 1 << "12.5"
                                                  << "x"
                                                  << "12.5"
                                                  << "0" << true << "0";
    QTest::newRow("not equal: other case of match") << 3 << "ABC"
                                                    << "q"
                                                    << "abc"
                                                    << "R" << true << "R";
    QTest::newRow("less: whole number") << 4 << "-3.5"
                                        << "0"
                                        << "-3.5"
                                        << "R" << true << "R";
    // The match text "-3.5" does not occur in the present "-4", so the later edit survives even
    // though -4 is also less than 0.
    QTest::newRow("less: cell edited since the search") << 4 << "-4"
                                                        << "0"
                                                        << "-3.5"
                                                        << "R" << true << "-4";
    // The match text decides what is replaced, not the find text "5". Both 12s are exchanged,
    // though "12 / 12" as a whole is no number any more.
    QTest::newRow("greater: match inside edited cell") << 5 << "12 / 12"
                                                       << "5"
                                                       << "12"
                                                       << "9" << true << "9 / 9";
    // An empty match text fits only an empty cell. Once the cell holds "abc", nothing is inserted
    // and the new content stays.
    QTest::newRow("not equal: empty match, cell filled since") << 3 << "abc"
                                                               << "q"
                                                               << ""
                                                               << "X" << true << "abc";
    // An emptied cell is a result holding an empty text, which differs from having no result.
    QTest::newRow("not equal: empty replacement empties") << 3 << "abc"
                                                          << "q"
                                                          << "abc"
                                                          << "" << true << "";

    // No operator: nothing is written
    QTest::newRow("no operator") << -1 << "abc"
                                 << "a"
                                 << "abc"
                                 << "X" << false << "";
    // The valid numbers end at 5. The result column is not looked at in this row or the one
    // before, because written is false.
    QTest::newRow("operator beyond the six") << 6 << "abc"
                                             << "a"
                                             << "abc"
                                             << "X" << false << "";
}

void TestFindMatch::replacement()
{
    QFETCH(int, op);
    QFETCH(QString, cell);
    QFETCH(QString, find);
    QFETCH(QString, matchText);
    QFETCH(QString, replacement);
    QFETCH(bool, written);
    QFETCH(QString, result);
    const std::optional<QString> text = Editing::replacedCellText(op, cell, find, matchText, replacement);
    // A failed QCOMPARE leaves the method, so when written is true the text is known to exist
    // before it is dereferenced below.
    QCOMPARE(text.has_value(), written);
    if (written)
        QCOMPARE(*text, result);
}

MESOLYN_CORE_TEST_MAIN(TestFindMatch)
#include "test_findmatch.moc"
