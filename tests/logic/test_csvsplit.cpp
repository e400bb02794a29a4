/*
 * Checks how CSV bytes are cut into rows and fields, using two splitters that must agree.
 * splitCsv() gives a table with the position of each field and is compared with expected cells;
 * splitCsvLines() works in runs of a chosen size and is held against that table by
 * checkLineSplitAgrees(). A third, plain split on decoded text covers long random input. Further
 * tests read files through both file readers, try the encodings, and make sure that short lines,
 * unreadable paths and unusable delimiters give an error.
 */
#include "csvreference.h"
#include "importing/csvsplit.h"
#include "testdata.h"
#include <QtTest>

using Rows = QList<QStringList>;

namespace {

// The table as the editor list shows it: every row padded to the column count.
Rows cells(const CsvTable& table)
{
    Rows rows;
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        QStringList row;
        // Runs to the table's column count, not the row's own field count, so fieldText() is also
        // asked for fields the row doesn't have. They come back empty, which is why expected rows
        // are written with "" at the end.
        for (qsizetype k = 0; k < table.columnCount(); ++k)
            row << table.fieldText(r, k);
        rows << row;
    }
    return rows;
}

// The program's line split, which fills the editor list, agrees with the
// reference split on every row, error and line number, whatever runs of
// lines the text is cut into (runs of one byte put a border after nearly
// every line).
void checkLineSplitAgrees(const QByteArray& bytes, char delimiter)
{
    // A failed QCOMPARE in this helper returns from the helper only. The calling test goes on with
    // its next statement, though it is still reported as failed.
    const CsvSplitResult full = splitCsv(bytes, delimiter);
    for (const qsizetype chunkBytes : { qsizetype(1), qsizetype(7), qsizetype(64), kCsvChunkBytes }) {
        const CsvLinesResult split = splitCsvLines(bytes, delimiter, chunkBytes);
        QCOMPARE(split.error, full.error);
        QCOMPARE(split.errorLine, full.errorLine);
        QCOMPARE(split.encoding, full.encoding);
        const CsvLines& lines = split.lines;
        const CsvTable& table = full.table;
        QCOMPARE(lines.rowCount(), table.rowCount());
        QCOMPARE(lines.text, table.text);
        QCOMPARE(lines.columns, table.columnCount());
        // Counts the fields really present, without the padding: rows of 2 and 3 fields make 5,
        // not 6.
        QCOMPARE(lines.fields, qint64(table.fieldStart.size()));
        bool sameWidth = true;
        for (qsizetype r = 0; r < table.rowCount(); ++r) {
            // fieldStart is one list for the whole table, and rowFirstField says where a row
            // begins in it. The start of a line is thus the start of its first field.
            QCOMPARE(lines.start[size_t(r)], table.fieldStart[table.rowFirstField[size_t(r)]]);
            QCOMPARE(lines.end[size_t(r)], table.rowEnd[size_t(r)]);
            // One row with fewer fields than the table has columns is enough to make this false. A
            // table without rows, as a failed split leaves it, keeps the starting value true, and
            // the line split has to report the same.
            sameWidth = sameWidth && table.fieldCount(r) == table.columnCount();
        }
        QCOMPARE(lines.sameWidth, sameWidth);
    }
}

} // namespace

// The _data slots fill the rows for the test of the same name. Most tests end in
// checkLineSplitAgrees(), so a new row there exercises both splitters.
class TestCsvSplit : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void shortLine_data();
    void shortLine();
    void widenedRowsKeepTheirFieldCount();
    void matchesLineByLineSplit_data();
    void matchesLineByLineSplit();
    void files_data();
    void files();
    void encodings_data();
    void encodings();
    void utf16WithByteOrderMark_data();
    void utf16WithByteOrderMark();
    void unreadableFile();
    void rejectsDelimiter_data();
    void rejectsDelimiter();
};

void TestCsvSplit::split_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<Rows>("expected");

    // The change from comma to point doesn't look at what a field holds: a number with a thousands
    // point becomes 1.234.5, and the plain text a,b becomes a.b.
    QTest::newRow("semicolon turns decimal commas into points")
        << QByteArray("12,5;1.234,5;a,b\n") << ';' << Rows { { "12.5", "1.234.5", "a.b" } };
    // With a comma as delimiter the cut comes first, so no comma is left to become a point.
    QTest::newRow("comma cuts a decimal comma") << QByteArray("12,5\n") << ',' << Rows { { "12", "5" } };
    QTest::newRow("quotes are ordinary characters")
        << QByteArray("\"a,b\",c\n") << ',' << Rows { { "\"a", "b\"", "c" } };
    QTest::newRow("blanks around fields stay")
        << QByteArray(" 12 ;\t3\n") << ';' << Rows { { " 12 ", "\t3" } };
    // Four delimiters make five fields, counting the empty ones at both ends.
    QTest::newRow("empty fields count") << QByteArray(";a;;b;\n") << ';' << Rows { { "", "a", "", "b", "" } };
    QTest::newRow("first line is data, not headings")
        << QByteArray("Date,Temp\n1,2\n") << ',' << Rows { { "Date", "Temp" }, { "1", "2" } };
    // The third line raises the column count from 3 to 5. Having more fields than the lines before
    // is allowed; only having fewer is an error.
    QTest::newRow("widening leaves earlier rows short")
        << QByteArray("1,2,3\n4,5,6\n7,8,9,10,11\n") << ','
        << Rows { { "1", "2", "3", "", "" }, { "4", "5", "6", "", "" }, { "7", "8", "9", "10", "11" } };
    QTest::newRow("one field more widens by one")
        << QByteArray("a;b\nc;d;e\n") << ';' << Rows { { "a", "b", "" }, { "c", "d", "e" } };
    // A line without the delimiter is one field, and its comma still becomes a point.
    QTest::newRow("one field per line keeps the whole line")
        << QByteArray("a,b c\n1,5\n") << ';' << Rows { { "a.b c" }, { "1.5" } };
    QTest::newRow("CR LF line ends") << QByteArray("1;2\r\n3;4\r\n") << ';'
                                     << Rows { { "1", "2" }, { "3", "4" } };
    QTest::newRow("lone CR line ends")
        << QByteArray("1;2\r3;4\r") << ';' << Rows { { "1", "2" }, { "3", "4" } };
    QTest::newRow("last line without line end")
        << QByteArray("1;2\n3;4") << ';' << Rows { { "1", "2" }, { "3", "4" } };
    QTest::newRow("empty lines are passed over")
        << QByteArray("\n\n1;2\n\r\n3;4\n\n") << ';' << Rows { { "1", "2" }, { "3", "4" } };
    // Only a line with no characters at all is passed over. A single blank makes a row with one
    // field, which in a table of several columns would be a short line.
    QTest::newRow("a line of blanks is not empty")
        << QByteArray("a\n \n") << ';' << Rows { { "a" }, { " " } };
    QTest::newRow("empty file") << QByteArray() << ',' << Rows {};
    QTest::newRow("only line ends") << QByteArray("\r\n\n\r") << ',' << Rows {};
    // The literal is cut in two because a hex escape takes every hex digit that follows it:
    // written in one piece, the a would be read as part of \xbf.
    QTest::newRow("UTF-8 byte-order mark is not text") << QByteArray("\xef\xbb\xbf"
                                                                     "a;b\n")
                                                       << ';' << Rows { { "a", "b" } };
    // append() serves the same purpose here, as the digit 2 would also be taken into the escape.
    QTest::newRow("byte-order mark before a number")
        << QByteArray("\xef\xbb\xbf").append("21,5;7\n") << ';' << Rows { { "21.5", "7" } };
}

void TestCsvSplit::split()
{
    QFETCH(QByteArray, bytes);
    QFETCH(char, delimiter);
    QFETCH(Rows, expected);

    const CsvSplitResult result = splitCsv(bytes, delimiter);
    QCOMPARE(result.error, CsvError::None);
    QCOMPARE(cells(result.table), expected);
    // The bytes themselves, as the records read them: decoding drops a
    // byte-order mark that a field would still hold.
    for (qsizetype r = 0; r < result.table.rowCount(); ++r) {
        // Stops at the row's own field count. The expected row is padded to the full width, so k
        // is a valid index into it as well.
        for (qsizetype k = 0; k < result.table.fieldCount(r); ++k)
            QCOMPARE(result.table.field(r, k).toByteArray(), expected[r][k].toUtf8());
    }
    // The first expected row is as good as any other for the width, since all are padded alike.
    QCOMPARE(result.table.columnCount(), expected.isEmpty() ? 0 : expected.first().size());
    // The index holds exactly the rows' fields.
    qsizetype fields = 0;
    for (qsizetype r = 0; r < result.table.rowCount(); ++r)
        fields += result.table.fieldCount(r);
    // Padding must not be stored: for rows of 2 and 3 fields the index has 5 entries.
    QCOMPARE(qsizetype(result.table.fieldStart.size()), fields);
    checkLineSplitAgrees(bytes, delimiter);
}

void TestCsvSplit::shortLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");

    QTest::newRow("fewer fields after more") << QByteArray("1;2;3;4;5\n1;2;3\n") << 2;
    QTest::newRow("line numbers count empty lines") << QByteArray("1;2\n\n1;2\n\n3\n") << 5;
    QTest::newRow("a line of blanks is short") << QByteArray("1;2\n  \n") << 2;
    QTest::newRow("short line at the end without line end") << QByteArray("1;2\n1;2\n1") << 3;
    QTest::newRow("CR LF counts as one line end") << QByteArray("1;2\r\n\r\n1\r\n") << 3;
    QTest::newRow("lone CR counts as a line end") << QByteArray("1;2\r1;2\r\r1\r") << 4;
}

void TestCsvSplit::shortLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);

    const CsvSplitResult result = splitCsv(bytes, ';');
    QCOMPARE(result.error, CsvError::OutOfBounds);
    QCOMPARE(result.errorLine, qsizetype(line));
    // Nothing of a failed file is handed on.
    QCOMPARE(result.table.rowCount(), 0);
    // The text has to be empty along with the rows, so that a caller who overlooks the error finds
    // no half-read data.
    QVERIFY(result.table.text.isEmpty());
    checkLineSplitAgrees(bytes, ';');
}

void TestCsvSplit::widenedRowsKeepTheirFieldCount()
{
    const CsvSplitResult result = splitCsv("a;b\nc;d;e", ';');
    QCOMPARE(result.error, CsvError::None);
    QCOMPARE(result.table.fieldCount(0), 2);
    QCOMPARE(result.table.fieldCount(1), 3);
    // Row 0 has two fields in a table of three columns. Asking for its third field, for a negative
    // index or for one past the last column gives an empty view, so callers can walk all the
    // columns of a row.
    QVERIFY(result.table.field(0, 2).isEmpty());
    QVERIFY(result.table.field(0, -1).isEmpty());
    QVERIFY(result.table.field(1, 3).isEmpty());
    QCOMPARE(result.table.field(1, 2), QByteArrayView("e"));
}

// A third reading of the same rules, line by line on decoded text, to check
// the reference split, and through it the program's block-wise scanner,
// across block boundaries.
Rows splitLineByLine(const QByteArray& bytes, char delimiter)
{
    Rows rows;
    qsizetype columns = 0;
    const QString text = QString::fromUtf8(bytes);
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // A line end at the very end of the text leaves one more empty piece, which is dropped
        // here together with the blank lines.
        if (line.isEmpty())
            continue;
        // The line must be cut before commas become points; the other way round a comma delimiter
        // would find nothing to cut.
        QStringList fields = line.split(QLatin1Char(delimiter));
        for (QString& field : fields)
            field.replace(QLatin1Char(','), QLatin1Char('.'));
        // Keeps the widest count and knows no short-line error, so this split is a fair comparison
        // only for text whose field count never drops.
        columns = std::max(columns, fields.size());
        rows << fields;
    }
    for (QStringList& row : rows) {
        while (row.size() < columns)
            row << QString();
    }
    return rows;
}

void TestCsvSplit::matchesLineByLineSplit_data()
{
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<QString>("lineEnd");

    QTest::newRow("semicolon, LF") << ';' << "\n";
    QTest::newRow("semicolon, CR LF") << ';' << "\r\n";
    QTest::newRow("comma, CR LF") << ',' << "\r\n";
    QTest::newRow("comma, CR") << ',' << "\r";
}

void TestCsvSplit::matchesLineByLineSplit()
{
    QFETCH(char, delimiter);
    QFETCH(QString, lineEnd);

    // Lines whose lengths run through every position within a 64-byte block,
    // so that delimiters, commas and both bytes of a CR LF fall on block
    // edges; the field count never drops, blank lines come in between, and
    // the last line has no line end.
    QRandomGenerator random(4711);
    // The degree sign is a single token of two bytes, so it is never torn apart and the text stays
    // valid UTF-8. The fixed seed above gives the same bytes on every run.
    const QByteArrayList tokens = { "0", "7", ".", ",", ";", "a", " ", "\xc2\xb0" };
    QByteArray bytes;
    int fields = 1;
    for (int line = 0; line < 400; ++line) {
        if (random.bounded(10) == 0)
            bytes += lineEnd.toLatin1();
        // The count only ever grows. A drop would make a short line, and the split would end with
        // an error instead of a table.
        if (random.bounded(25) == 0)
            ++fields;
        for (int f = 0; f < fields; ++f) {
            if (f > 0)
                bytes += delimiter;
            const int length = random.bounded(line % 70 + 1);
            for (int i = 0; i < length; ++i) {
                const QByteArray& token = tokens[random.bounded(tokens.size())];
                // Leaves out the token that equals the delimiter, as it would add a field that
                // isn't counted. The other separator stays in: under a semicolon, commas remain
                // and have to become points.
                if (token != QByteArray(1, delimiter))
                    bytes += token;
            }
        }
        if (line + 1 < 400)
            bytes += lineEnd.toLatin1();
    }

    const CsvSplitResult result = splitCsv(bytes, delimiter);
    QCOMPARE(result.error, CsvError::None);
    const Rows expected = splitLineByLine(bytes, delimiter);
    QCOMPARE(result.table.rowCount(), expected.size());
    QCOMPARE(cells(result.table), expected);
    checkLineSplitAgrees(bytes, delimiter);
    // A short line among many, wherever the runs' borders fall.
    checkLineSplitAgrees(bytes + lineEnd.toLatin1() + "x" + lineEnd.toLatin1() + bytes, delimiter);
}

void TestCsvSplit::files_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<CsvError>("error");
    QTest::addColumn<Rows>("expected");

    QTest::newRow("semicolon, comma to point, widening")
        << "csv_semicolon_widen.csv" << ';' << CsvError::None
        << Rows { { "Date", "Temp", "RH", "" }, { "01.06.2020 10:00", "12.5", "80", "" },
               { "01.06.2020 11:00", "13.0", "78", "dry" } };
    QTest::newRow("blank lines between and after records")
        << "csv_blank_lines.csv" << ',' << CsvError::None
        << Rows { { "2024.03.15 10:00", "1", "2" }, { "2024.03.15 11:00", "3", "4" } };
    // A file with a short line gives no rows at all, not the rows before the error.
    QTest::newRow("short line") << "csv_short_line.csv" << ',' << CsvError::OutOfBounds << Rows {};
}

void TestCsvSplit::files()
{
    QFETCH(QString, file);
    QFETCH(char, delimiter);
    QFETCH(CsvError, error);
    QFETCH(Rows, expected);

    const CsvSplitResult result = readCsvFile(testDataPath(file), delimiter);
    QCOMPARE(result.error, error);
    QCOMPARE(cells(result.table), expected);
    // The bytes are read again here because checkLineSplitAgrees() takes bytes, not a path. The
    // file reader for lines is then called once more, for its error alone.
    QFile read(testDataPath(file));
    QVERIFY(read.open(QIODevice::ReadOnly));
    checkLineSplitAgrees(read.readAll(), delimiter);
    QCOMPARE(readCsvFileLines(testDataPath(file), delimiter).error, error);
}

void TestCsvSplit::encodings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<CsvEncoding>("encoding");
    QTest::addColumn<Rows>("expected");

    // The mark is removed from the first cell but doesn't alter the reported encoding, which is
    // plain Utf8.
    QTest::newRow("UTF-8 with byte-order mark")
        << "csv_utf8_bom.csv" << CsvEncoding::Utf8
        << Rows { { "Date", QStringLiteral("Temp °C") }, { "15.03.2024 10:00", "12.5" } };
    // Letters from U+00C0 up take a different first byte in UTF-8 than the
    // signs below them.
    QTest::newRow("Latin-1 falls back")
        << "csv_latin1.csv" << CsvEncoding::Latin1
        << Rows { { "Zeit", QStringLiteral("Temp °C"), QStringLiteral("Leitf. µS/cm") },
               { "15.03.2024 10:00", "12.5", "340" },
               { QStringLiteral("Zürich"), QStringLiteral("ß"), QStringLiteral("Àÿ") } };
}

void TestCsvSplit::encodings()
{
    QFETCH(QString, file);
    QFETCH(CsvEncoding, encoding);
    QFETCH(Rows, expected);

    const CsvSplitResult result = readCsvFile(testDataPath(file), ';');
    QCOMPARE(result.error, CsvError::None);
    QCOMPARE(result.encoding, encoding);
    QCOMPARE(cells(result.table), expected);
    QFile read(testDataPath(file));
    QVERIFY(read.open(QIODevice::ReadOnly));
    checkLineSplitAgrees(read.readAll(), ';');
}

void TestCsvSplit::utf16WithByteOrderMark_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("little-endian") << false;
    QTest::newRow("big-endian") << true;
}

void TestCsvSplit::utf16WithByteOrderMark()
{
    QFETCH(bool, bigEndian);
    const QString text = QStringLiteral("\uFEFFTemp °C;RH\r\n12,5;80\r\n");
    QByteArray bytes;
    for (QChar c : text) {
        // Splits each UTF-16 unit into two bytes. The leading U+FEFF becomes FF FE in
        // little-endian and FE FF in big-endian order, and that tells the splitter which order the
        // rest has.
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    const CsvSplitResult result = splitCsv(bytes, ';');
    QCOMPARE(result.error, CsvError::None);
    QCOMPARE(result.encoding, CsvEncoding::Utf16);
    // The parentheses around Rows keep the preprocessor from taking the commas inside the braces
    // as separators of macro arguments.
    QCOMPARE(cells(result.table), (Rows { { QStringLiteral("Temp °C"), "RH" }, { "12.5", "80" } }));
    checkLineSplitAgrees(bytes, ';');
}

void TestCsvSplit::unreadableFile()
{
    // A path that can't be read gives NotSupported, the same error as a refused delimiter, and
    // both file readers have to agree on it.
    QCOMPARE(readCsvFile(testDataPath("no_such_file.csv"), ',').error, CsvError::NotSupported);
    QCOMPARE(readCsvFile(QStringLiteral(MESOLYN_TEST_DATA), ',').error, CsvError::NotSupported);
    QCOMPARE(readCsvFileLines(testDataPath("no_such_file.csv"), ',').error, CsvError::NotSupported);
    QCOMPARE(readCsvFileLines(QStringLiteral(MESOLYN_TEST_DATA), ',').error, CsvError::NotSupported);
}

void TestCsvSplit::rejectsDelimiter_data()
{
    QTest::addColumn<char>("delimiter");
    QTest::newRow("LF") << '\n';
    QTest::newRow("CR") << '\r';
    // Every comma in a field becomes a point, which must not then cut it.
    QTest::newRow("point") << '.';
    // Outside ASCII, one byte may be only part of a character: the degree sign is C2 B0 in UTF-8,
    // and a cut at B0 would go through it.
    QTest::newRow("byte outside ASCII") << char(0xB0);
}

// A delimiter that cannot cut the text's lines into fields is refused, by
// both splitters, before anything is cut.
void TestCsvSplit::rejectsDelimiter()
{
    QFETCH(char, delimiter);
    // Holds every delimiter that is tried, LF, CR, point and the byte B0, so each refusal comes
    // from the delimiter itself and not from its absence in the text.
    const QByteArray bytes = QByteArray("1,5.2\xb0x\r3,5.4\xb0y\n");
    QCOMPARE(splitCsvLines(bytes, delimiter).error, CsvError::NotSupported);
    // With runs of one byte the delimiter must be refused just the same, whatever the size of the
    // runs.
    QCOMPARE(splitCsvLines(bytes, delimiter, 1).error, CsvError::NotSupported);
    QCOMPARE(splitCsv(bytes, delimiter).error, CsvError::NotSupported);
}

QTEST_APPLESS_MAIN(TestCsvSplit)
#include "test_csvsplit.moc"
