/*
 * Checks that a preset comes back unchanged from reading and writing, that input which does not
 * fit is turned away with the number of the offending line, and that a refused save leaves the old
 * file alone. Many cases start from one stored file: savedPreset builds in memory what it holds,
 * and savedWith gives its bytes with a line exchanged, so that a case can differ from a good file
 * in one place. catalogueRules supplies the attribute check for each row that the parser needs.
 * The data-driven tests take their cases from the function of the same name ending in _data, which
 * QtTest runs first.
 */
#include "testdata.h"
#include "variables/attributemenus.h"
#include "variables/presetfile.h"
#include <QtTest>

namespace {

// The context key of each catalogue row, as the catalogue defaults give them.
QString contextKeyOfRow(int row)
{
    // Two separate runs of rows share the temperature menu, so row 49 gives the same key as row 0.
    if ((row >= 0 && row <= 11) || (row >= 48 && row <= 50))
        return QStringLiteral("contextTemp");
    switch (row) {
    case 12:
        return QStringLiteral("contextReportedPressure");
    case 13:
        return QStringLiteral("contextPressure");
    case 22:
    case 24:
        return QStringLiteral("contextWindSpeed");
    case 25:
    case 31:
    case 35:
    case 36:
    case 37:
    case 38:
    case 40:
    case 41:
    case 42:
    case 43:
        return QStringLiteral("contextLength");
    case 26:
        return QStringLiteral("contextSpeed");
    case 34:
        return QStringLiteral("contextInstrumentPH");
    case 45:
        return QStringLiteral("contextInstrumentRH");
    case 46:
        return QStringLiteral("contextInstrumentST");
    case 51:
        return QStringLiteral("contextInstrumentTempWater");
    // An empty key stands for a row without a menu, where attributeFitsRow takes free text. Row
    // 60, the spare row after the 60 of the catalogue, ends up here too.
    default:
        return QString();
    }
}

PresetRules catalogueRules()
{
    PresetRules rules;
    // The parser hands over a row number, and the menus are looked up by key, so the lambda
    // translates first. It captures nothing and may outlive this function; the temporary key lives
    // until the call has returned.
    rules.attributeFits
        = [](int row, QStringView attribute) { return attributeFitsRow(contextKeyOfRow(row), attribute); };
    return rules;
}

QByteArray fixture(const QString& name)
{
    QFile file(testDataPath(name));
    // A helper cannot fail a single test, so a missing file ends the whole run. Returning empty
    // bytes instead would show up as puzzling parse errors.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The set-up that preset_saved.cnf and preset_latin1.cnf hold: the catalogue
// defaults with a few rows assigned.
Preset savedPreset()
{
    Preset p;
    p.user = QStringLiteral("U123 (Anna Müller)");
    p.site = QStringLiteral("S9 (Bachufer)");
    p.timeColumn = QStringLiteral("1");
    p.offsetIndex = 22;
    p.formatIndex = 1;
    for (int row = 0; row < 60; ++row) {
        // These five rows hold an option and not a column of the file, so their column text is a
        // blank where the other rows have a dash.
        const bool option = row == 12 || row == 34 || row == 45 || row == 46 || row == 51;
        QString attribute = QStringLiteral(" ");
        // A row with a menu starts on its first code: °C for row 0, hPa for row 13. The rows
        // tested by number below have no menu, so the empty list lets them through to their fixed
        // unit.
        const QStringList codes = attributeCodes(contextKeyOfRow(row));
        if (!codes.isEmpty())
            attribute = codes.first();
        else if (row == 20 || row == 21)
            attribute = QStringLiteral("%");
        else if (row == 23)
            attribute = QStringLiteral("°");
        else if (row == 32)
            attribute = QStringLiteral("d ");
        else if (row >= 52 && row <= 55)
            attribute = QStringLiteral("µS/cm");
        else if (row >= 56 && row <= 58)
            attribute = QStringLiteral("mg/l");
        p.variables.append(PresetVariable { option ? QStringLiteral(" ") : QStringLiteral("-"), attribute });
    }
    // Rows 0, 21 and 52 change just their column, while rows 1 and 13 also leave the first code of
    // their menu. Row 46 keeps its blank column and moves from DG to O. The highest column used is
    // 6, which columnsBeyondTheFile relies on.
    p.variables[0] = { "2", QStringLiteral("°C") };
    p.variables[1] = { "3", QStringLiteral("°F") };
    p.variables[3] = { "(2)", QStringLiteral("°C") };
    p.variables[13] = { "4", "torr" };
    p.variables[21] = { "5", "%" };
    p.variables[46] = { " ", "O" };
    p.variables[52] = { "6", QStringLiteral("µS/cm") };
    return p;
}

// preset_saved.cnf with line `number` (from 1) replaced by `replacement`
// lines (none removes it); number past the end appends.
QByteArray savedWith(int number, const QByteArrayList& replacement)
{
    QByteArrayList lines = fixture(QStringLiteral("preset_saved.cnf")).split('\n');
    lines.removeLast(); // after the last line end
    for (QByteArray& line : lines)
        line.chop(1); // the CR
    // The stored file has 65 lines. Number 66 therefore removes nothing and adds at the end, and
    // savedWith(99, {}) gives the file unchanged.
    if (number <= lines.size())
        lines.removeAt(number - 1);
    // Inserting backwards at one index keeps the order. With number 66 and two items, the second
    // goes to index 65 first and the first is then put before it.
    for (qsizetype i = replacement.size() - 1; i >= 0; --i)
        lines.insert(std::min<qsizetype>(number - 1, lines.size()), replacement[i]);
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

} // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data is not a
// test of its own but fills the table for its namesake.
class TestPresetFile : public QObject {
    Q_OBJECT
private slots:
    void savedAndReadBackIdentical();
    void latin1FileOfOlderVersions();
    void userTextStartingWithByteOrderMark();
    void accepted_data();
    void accepted();
    void rejected_data();
    void rejected();
    void columnsBeyondTheFile_data();
    void columnsBeyondTheFile();
    void unreadableFile();
    void unstorableTextIsNotWritten_data();
    void unstorableTextIsNotWritten();
    void failedSaveReportsFailure();
    void attributeMenus();
};

void TestPresetFile::savedAndReadBackIdentical()
{
    const PresetReadResult read = readPreset(testDataPath("preset_saved.cnf"), catalogueRules());
    QCOMPARE(read.error, PresetError::None);
    // This comparison has to come before the round trip: a reader and a writer that made matching
    // mistakes would still reproduce the bytes.
    QCOMPARE(read.preset, savedPreset());

    QTemporaryDir dir;
    const QString path = dir.filePath("Presets.cnf");
    QVERIFY(writePreset(path, read.preset));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // 65 lines, UTF-8, CR LF after every line: byte for byte the fixture.
    QCOMPARE(written.readAll(), fixture("preset_saved.cnf"));

    const PresetReadResult again = readPreset(path, catalogueRules());
    QCOMPARE(again.error, PresetError::None);
    QCOMPARE(again.preset, read.preset);
}

void TestPresetFile::latin1FileOfOlderVersions()
{
    // Latin-1 stores ° and µ as the single bytes B0 and B5, which are not valid UTF-8 on their
    // own. readPreset is not told the encoding, so it has to find it from the content.
    const PresetReadResult read = readPreset(testDataPath("preset_latin1.cnf"), catalogueRules());
    QCOMPARE(read.error, PresetError::None);
    QCOMPARE(read.preset, savedPreset());
    QCOMPARE(read.preset.variables[1].attribute, QStringLiteral("°F"));
    QCOMPARE(read.preset.variables[52].attribute, QStringLiteral("µS/cm"));
}

// The reader drops one byte-order mark at the start of a file; a user text
// that starts with U+FEFF itself (a file starting with two marks) is saved
// so that it reads back whole.
void TestPresetFile::userTextStartingWithByteOrderMark()
{
    // Rules without an attribute check are enough here, since the five set-up lines bring no
    // variables.
    const PresetReadResult read
        = parsePreset(QByteArray("\xef\xbb\xbf\xef\xbb\xbfU1\r\ns\r\n1\r\n14\r\n0\r\n"), PresetRules());
    QCOMPARE(read.error, PresetError::None);
    QCOMPARE(read.preset.user, QString(QChar(0xFEFF)) + QStringLiteral("U1"));

    // Written without a further mark, the text's own U+FEFF would come first in the file, and the
    // reader would drop it and return plain U1.
    const std::optional<QByteArray> bytes = presetBytes(read.preset);
    QVERIFY(bytes);
    const PresetReadResult again = parsePreset(*bytes, PresetRules());
    QCOMPARE(again.error, PresetError::None);
    QCOMPARE(again.preset, read.preset);
}

void TestPresetFile::accepted_data()
{
    // The cases stream their values in this order. A row of -1 means that no variable is compared.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("variables");
    QTest::addColumn<int>("row");
    QTest::addColumn<PresetVariable>("variable");

    const PresetVariable row0 { "2", QStringLiteral("°C") };
    QTest::newRow("set-up lines only")
        << QByteArray("u\r\ns\r\n1\r\n14\r\n0\r\n") << 14 << 0 << 0 << -1 << PresetVariable {};
    QTest::newRow("set-up lines only, last without line end")
        << QByteArray("u\r\ns\r\n1\r\n14\r\n0") << 14 << 0 << 0 << -1 << PresetVariable {};
    // The literal is broken after \xb0 because a hex escape swallows the hex digits that follow,
    // and C is one. Other literals break before C and F for the same reason, but not before X or
    // S.
    QTest::newRow("ten variable lines") << QByteArray("u\ns\n1\n14\n0\n")
            + QByteArray("-;\xc2\xb0"
                         "C\n")
                  .repeated(10) << 14 << 0
                                        << 10 << 9 << PresetVariable { "-", QStringLiteral("°C") };
    QTest::newRow("61st line lands in the spare row")
        << savedWith(66, { "-;" }) << 22 << 1 << 61 << 60 << PresetVariable { "-", "" };
    QTest::newRow("third field is ignored") << savedWith(6,
        { "2;\xc2\xb0"
          "C;extra" }) << 22 << 1 << 60 << 0 << row0;
    // Both fields may be empty on row 14. On row 0, which has a menu, an empty attribute is
    // refused in rejected_data.
    QTest::newRow("separator alone on a row without a menu")
        << savedWith(6 + 14, { ";" }) << 22 << 1 << 60 << 14 << PresetVariable { "", "" };
    // Letter case does not matter for the match, but the text is kept as written: HPA does not
    // become hPa.
    QTest::newRow("code in other letter case")
        << savedWith(6 + 13, { "4;HPA" }) << 22 << 1 << 60 << 13 << PresetVariable { "4", "HPA" };
    QTest::newRow("no offset item chosen") << savedWith(4, { "-1" }) << -1 << 1 << 60 << 0 << row0;
    QTest::newRow("offset index is cut toward zero")
        << savedWith(4, { "14.9" }) << 14 << 1 << 60 << 0 << row0;
    QTest::newRow("last offset item") << savedWith(4, { "36" }) << 36 << 1 << 60 << 0 << row0;
    // Text that is no number counts as 0 here, whereas a number outside the menu, such as 8 or -5,
    // is refused.
    QTest::newRow("format line without a number") << savedWith(5, { "abc" }) << 22 << 0 << 60 << 0 << row0;
    QTest::newRow("last format item") << savedWith(5, { "7" }) << 22 << 7 << 60 << 0 << row0;
    QTest::newRow("LF line ends") << savedWith(99, {}).replace("\r\n", "\n") << 22 << 1 << 60 << 0 << row0;
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xef\xbb\xbf") + savedWith(99, {}) << 22 << 1 << 60 << 0 << row0;
    // The program itself saves a time column that a variable holds too (a
    // typed column never confirmed with Return), so it must open again.
    QTest::newRow("time column held by a variable")
        << savedWith(3, { "3" }) << 22 << 1 << 60 << 1 << PresetVariable { "3", QStringLiteral("°F") };
    // Read as numbers, 02 is column 2, which row 0 holds. In the next case 1.0 likewise equals
    // time column 1. Neither is an error, and the variable keeps its text 1.0.
    QTest::newRow("time column 02 against column 2") << savedWith(3, { "02" }) << 22 << 1 << 60 << 0 << row0;
    QTest::newRow("variable column 1.0 against time column 1") << savedWith(6 + 30,
        { "1.0;\xc2\xb0"
          "C" }) << 22 << 1 << 60 << 30 << PresetVariable { "1.0", QStringLiteral("°C") };
}

void TestPresetFile::accepted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, offset);
    QFETCH(int, format);
    QFETCH(int, variables);
    QFETCH(int, row);
    QFETCH(PresetVariable, variable);

    const PresetReadResult read = parsePreset(bytes, catalogueRules());
    QCOMPARE(read.error, PresetError::None);
    QCOMPARE(read.preset.offsetIndex, offset);
    QCOMPARE(read.preset.formatIndex, format);
    QCOMPARE(read.preset.variables.size(), variables);
    if (row >= 0)
        QCOMPARE(read.preset.variables.at(row), variable);
}

void TestPresetFile::rejected_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");

    QTest::newRow("empty file") << QByteArray() << 1;
    QTest::newRow("four lines") << QByteArray("u\r\ns\r\n1\r\n14\r\n") << 5;
    QTest::newRow("variable line without separator") << savedWith(6, { "2" }) << 6;
    QTest::newRow("empty variable line") << savedWith(30, { "" }) << 30;
    QTest::newRow("empty line after the last") << savedWith(66, { "" }) << 66;
    QTest::newRow("62 variable lines") << savedWith(66, { "-;", "-;" }) << 67;
    QTest::newRow("offset past the menu") << savedWith(4, { "37" }) << 4;
    QTest::newRow("offset below -1") << savedWith(4, { "-2" }) << 4;
    // Converting a double this large to a 64-bit integer is undefined in C++, so its range has to
    // be judged before the conversion.
    QTest::newRow("offset beyond 64 bits") << savedWith(4, { "1e30" }) << 4;
    QTest::newRow("format past the menu") << savedWith(5, { "8" }) << 5;
    QTest::newRow("format below -1") << savedWith(5, { "-5" }) << 5;
    QTest::newRow("unit its menu does not offer") << savedWith(6, { "2;\xc2\xb0X" }) << 6;
    QTest::newRow("unit of another menu") << savedWith(6 + 13, { "4;mm" }) << 19;
    QTest::newRow("option its menu does not offer") << savedWith(6 + 12, { " ;3" }) << 18;
    QTest::newRow("unit with a blank after it") << savedWith(6,
        { "2;\xc2\xb0"
          "C " }) << 6;
    QTest::newRow("empty unit") << savedWith(6, { "2;" }) << 6;
    QTest::newRow("negative column") << savedWith(7,
        { "-3;\xc2\xb0"
          "F" }) << 7;
    QTest::newRow("column beyond 64 bits") << savedWith(7,
        { "1e30;\xc2\xb0"
          "F" }) << 7;
    QTest::newRow("negative time column") << savedWith(3, { "-1" }) << 3;
    // The first five lines of this file pass as set-up lines, so the refusal comes at the first
    // variable line.
    QTest::newRow("measurement file opened by mistake") << fixture("preset_csv.cnf") << 6;
}

void TestPresetFile::rejected()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);

    const PresetReadResult read = parsePreset(bytes, catalogueRules());
    QCOMPARE(read.error, PresetError::OutOfBounds);
    QCOMPARE(read.errorLine, line);
    // Nothing of a file that does not fit is handed on.
    QCOMPARE(read.preset, Preset());
}

void TestPresetFile::columnsBeyondTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fits");

    // Seven columns: the check column and data columns 1 to 6.
    QTest::newRow("every column within") << savedWith(99, {}) << true;
    // With seven columns the indices run from 0 to 6, so 7 is the first outside. The fraction 6.9
    // below is cut to 6 and fits.
    QTest::newRow("variable on the column after the last") << savedWith(7,
        { "7;\xc2\xb0"
          "F" }) << false;
    QTest::newRow("time column after the last") << savedWith(3, { "7" }) << false;
    QTest::newRow("fraction of the last column") << savedWith(6 + 52, { "6.9;\xc2\xb5S/cm" }) << true;
}

void TestPresetFile::columnsBeyondTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fits);

    PresetRules rules = catalogueRules();
    rules.columnCount = 7;
    QCOMPARE(parsePreset(bytes, rules).error, fits ? PresetError::None : PresetError::OutOfBounds);
}

void TestPresetFile::unreadableFile()
{
    // A path that gives no readable file is told apart from content that does not fit, which is
    // OutOfBounds in the tests above.
    QCOMPARE(
        readPreset(testDataPath("no_such_preset.cnf"), catalogueRules()).error, PresetError::NotSupported);
    QCOMPARE(
        readPreset(QStringLiteral(MESOLYN_TEST_DATA), catalogueRules()).error, PresetError::NotSupported);
}

void TestPresetFile::unstorableTextIsNotWritten_data()
{
    QTest::addColumn<Preset>("preset");

    Preset p = savedPreset();
    // Written as it stands, this would become two lines and push each later line down by one. The
    // preset is rebuilt before each further case, so that one obstacle at a time is tested.
    p.user = QStringLiteral("U1\nU2");
    QTest::newRow("line end in the user") << p;
    p = savedPreset();
    p.site = QStringLiteral("S1\r");
    QTest::newRow("line end in the site") << p;
    p = savedPreset();
    // In the file this would give 2;3;°C, which reads back as column 2 with attribute 3 and the
    // unit as an ignored third field.
    p.variables[0].column = QStringLiteral("2;3");
    QTest::newRow("separator in a column") << p;
    p = savedPreset();
    p.variables[5].attribute = QStringLiteral("a;b");
    QTest::newRow("separator in an attribute") << p;
    p = savedPreset();
    // Two more on top of 60 give 62, one above the 61 that the reader takes.
    p.variables.append(PresetVariable { "-", "" });
    p.variables.append(PresetVariable { "-", "" });
    QTest::newRow("62 variables") << p;
}

void TestPresetFile::unstorableTextIsNotWritten()
{
    QFETCH(Preset, preset);

    QVERIFY(!presetBytes(preset));
    QTemporaryDir dir;
    const QString path = dir.filePath("Presets.cnf");
    {
        // The inner block destroys the QFile, which flushes and closes it, before writePreset
        // works on the same path.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old preset\r\n");
    }
    // The refusal must come before the target is emptied, or the user would lose the old preset to
    // a failed save.
    QVERIFY(!writePreset(path, preset));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old preset\r\n"));
}

void TestPresetFile::failedSaveReportsFailure()
{
    QTemporaryDir dir;
    QVERIFY(!writePreset(dir.filePath("no/such/folder/Presets.cnf"), savedPreset()));
}

void TestPresetFile::attributeMenus()
{
    // The leading :: is needed because this slot has the same name as the free function and hides
    // it. contextKeyOfRow also returns ten different keys.
    QCOMPARE(::attributeMenus().size(), 10);
    QCOMPARE(
        attributeCodes(u"contextTemp"), (QStringList { QStringLiteral("°C"), QStringLiteral("°F"), "K" }));
    QCOMPARE(attributeCodes(u"CONTEXTPRESSURE"), (QStringList { "hPa", "mbar", "atm", "torr" }));
    const QStringList soil = attributeCodes(u"contextInstrumentST");
    QCOMPARE(soil.size(), 9);
    QCOMPARE(soil.first(), "DG");
    QCOMPARE(soil.last(), "U");
    QVERIFY(attributeCodes(u"").isEmpty());
    // Keys match in any letter case but are not trimmed, so a trailing blank finds no menu.
    QVERIFY(attributeCodes(u"contextTemp ").isEmpty());

    QVERIFY(attributeOffered(u"contextPressure", u"hpa"));
    QVERIFY(!attributeOffered(u"contextPressure", u"mm"));
    QVERIFY(!attributeOffered(u"contextLength", u"m"));
    // An empty key accepts any text, whereas a row with a menu takes just its own codes: DG
    // belongs to the ST menu and not to RH.
    QVERIFY(attributeFitsRow(u"", QStringLiteral("µS/cm")));
    QVERIFY(!attributeFitsRow(u"contextInstrumentRH", u"DG"));
    QVERIFY(attributeFitsRow(u"contextInstrumentST", u"D"));
}

// The tests need no window, so this main creates a QCoreApplication. The moc file is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPresetFile)
#include "test_presetfile.moc"
