#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

#include "controls/liststore.h"
#include "procstatus.h"
#include "storescenario.h"
#include "testdata.h"

namespace {

QStringList rowTexts(const ListStore& store, int row)
{
    QStringList texts;
    for (int column = 0; column < store.columns(); ++column)
        texts << store.cell(row, column);
    return texts;
}

// Choices from a seeded random generator.
class RandomChoices : public StoreScenario::Choices {
public:
    explicit RandomChoices(quint32 seed)
        : m_random(seed)
    {
    }
    uint32_t next(uint32_t bound) override { return bound <= 1 ? 0 : m_random.bounded(bound); }

private:
    QRandomGenerator m_random;
};

// A file of `rows` lines of `fields` fields cut at ';', as adoptLines takes it.
struct File {
    QByteArray text;
    std::vector<uint32_t> starts;
    std::vector<uint32_t> ends;

    File(int rows, int fields, const QByteArray& field = "12.5")
    {
        for (int row = 0; row < rows; ++row) {
            starts.push_back(uint32_t(text.size()));
            for (int k = 0; k < fields; ++k) {
                if (k > 0)
                    text += ';';
                text += field;
            }
            ends.push_back(uint32_t(text.size()));
            text += '\n';
        }
    }
    bool adoptInto(ListStore& store, int firstColumn = 1) const
    {
        return store.adoptLines(text, starts, ends, ';', firstColumn);
    }
};

} // namespace

class TestListStore : public QObject {
    Q_OBJECT
private slots:
    void randomChangesMatchPlainRows_data();
    void randomChangesMatchPlainRows();
    void cellTexts_data();
    void cellTexts();
    void displayedTextIsCut_data();
    void displayedTextIsCut();
    void outOfRangeIsHarmless();
    void columnCountChangeKeepsCells();
    void fewerColumnsNeedNoRoomForTheDropped();
    void columnsTakenInOneStep_data();
    void columnsTakenInOneStep();
    void linesCostTheirSpansOnly();
    void wideOrLongFilesGetCells();
    void blankRowsTakeNoCellIndex();
    void memoryFollowsTheCells();
    void editsStayCompact();
    void manyCellsAtOnceOrNone();
    void largeChunkTextsStayWhereTheyAre();
    void numberColumns();
    void chunksAnnounceOnceAndFailWhole();
    void matchesKeepTheirTextsWithoutCopies();
    void clearingLetsTheTextGo();
    void checksAndCheckedCount();
    void cellTypesOverrideColumnTypes();
};

// Every form the rows can start in, through every kind of change, read back
// against plain rows after each step, with Qt's model tester checking every
// signal the views rely on.
void TestListStore::randomChangesMatchPlainRows_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<quint32>("seed");
    for (int form = 0; form < StoreScenario::kForms; ++form) {
        for (const quint32 seed : { 1u, 2u, 3u })
            QTest::addRow("%s, seed %u", StoreScenario::formName(StoreScenario::Form(form)), seed)
                << form << (seed * 7919u + quint32(form));
    }
}

void TestListStore::randomChangesMatchPlainRows()
{
    QFETCH(int, form);
    QFETCH(quint32, seed);
    RandomChoices choices(seed);
    StoreScenario::Run run(choices);
    QAbstractItemModelTester tester(&run.store(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    run.start(StoreScenario::Form(form));
    QCOMPARE(run.mismatch(), QString());
    for (int step = 0; step < 300; ++step) {
        run.step();
        const QString mismatch = run.mismatch();
        if (!mismatch.isEmpty())
            QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(mismatch)));
    }
}

void TestListStore::cellTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << QStringLiteral("12.345");
    QTest::newRow("degrees") << QStringLiteral("°C");
    QTest::newRow("micro") << QStringLiteral("µS/cm");
    QTest::newRow("wide") << QStringLiteral("気温 🌡");
    QTest::newRow("blank") << QStringLiteral(" ");
    QTest::newRow("long") << QString(5000, QLatin1Char('x'));
}

void TestListStore::cellTexts()
{
    QFETCH(QString, text);
    ListStore store;
    store.setColumns(3);
    for (int row = 0; row < 3; ++row)
        store.appendRow({ QStringLiteral("L%1").arg(row), QStringLiteral("M%1").arg(row),
            QStringLiteral("R%1").arg(row) });
    store.setCell(1, 1, text);
    QCOMPARE(store.cell(1, 1), text);
    QCOMPARE(store.cellUtf8(1, 1), QByteArrayView(text.toUtf8()));
    QCOMPARE(store.data(store.index(1, 1), Qt::DisplayRole).toString(),
        text.left(ListStore::kDisplayedCharacters));
    // The neighbours are untouched.
    QCOMPARE(rowTexts(store, 0), (QStringList { "L0", "M0", "R0" }));
    QCOMPARE(rowTexts(store, 1), (QStringList { "L1", text, "R1" }));
    QCOMPARE(rowTexts(store, 2), (QStringList { "L2", "M2", "R2" }));

    store.appendRow({ text, text });
    QCOMPARE(rowTexts(store, 3), (QStringList { text, text, QString() }));
}

// A list shows the start of a long cell, never a half character, while the
// cell itself, as the editor, find and the records read it, stays whole.
void TestListStore::displayedTextIsCut_data()
{
    const int limit = ListStore::kDisplayedCharacters;
    const QString thermometer = QStringLiteral("🌡"); // two UTF-16 halves
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("at the limit") << QString(limit, QLatin1Char('x')) << QString(limit, QLatin1Char('x'));
    QTest::newRow("one past") << QString(limit + 1, QLatin1Char('x')) << QString(limit, QLatin1Char('x'));
    QTest::newRow("more bytes than the limit, fewer characters")
        << QString(limit / 2, QChar(0x6C17)) << QString(limit / 2, QChar(0x6C17));
    QTest::newRow("two-byte characters") << QString(limit + 10, QChar(0xE9)) << QString(limit, QChar(0xE9));
    const QString before = QString(limit - 1, QLatin1Char('x'));
    QTest::newRow("a character in two halves at the cut")
        << before + thermometer + QStringLiteral("end") << before;
    QTest::newRow("a megabyte") << QStringLiteral("lorem ipsum ").repeated(90000)
                                << QStringLiteral("lorem ipsum ").repeated(90000).left(limit);
}

void TestListStore::displayedTextIsCut()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ListStore store;
    store.setColumns(2);
    store.appendRow({ QStringLiteral("a"), text });
    const QModelIndex index = store.index(0, 1);
    QCOMPARE(store.data(index, Qt::DisplayRole).toString(), shown);
    QCOMPARE(store.displayText(0, 1), shown);
    QCOMPARE(store.data(index, Qt::EditRole).toString(), text);
    QCOMPARE(store.cell(0, 1), text);
}

void TestListStore::outOfRangeIsHarmless()
{
    ListStore store;
    QCOMPARE(store.columns(), 1);
    store.setColumns(0);
    QCOMPARE(store.columns(), 1);
    store.setColumns(2);
    store.appendRow({ QStringLiteral("a"), QStringLiteral("b") });
    for (const auto& [row, column] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 2 }, { 100, 100 } }) {
        store.setCell(row, column, QStringLiteral("z"));
        store.setCellCheck(row, column, true);
        store.setCellType(row, column, ListStore::TypeCheckBox);
        QCOMPARE(store.cell(row, column), QString());
        QVERIFY(!store.cellCheck(row, column));
        QVERIFY(!store.data(store.index(row, column), Qt::DisplayRole).isValid());
    }
    store.removeRowAt(5);
    store.removeRowAt(-1);
    store.setHeading(9, QStringLiteral("h"));
    QCOMPARE(store.heading(9), QString());
    QCOMPARE(rowTexts(store, 0), (QStringList { "a", "b" }));
    QCOMPARE(store.rows(), 1);
    QCOMPARE(store.checkedCount(), 0);
}

void TestListStore::columnCountChangeKeepsCells()
{
    ListStore store;
    store.setColumns(3);
    store.appendRow({ QStringLiteral("a0"), QStringLiteral("b0"), QStringLiteral("c0") });
    store.appendRow({ QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1") });
    store.setColumnType(2, ListStore::TypeTextField);
    store.setCellCheck(1, 0, true);
    store.setHeading(1, QStringLiteral("B"));

    store.setColumns(5);
    QCOMPARE(rowTexts(store, 0), (QStringList { "a0", "b0", "c0", "", "" }));
    store.setCell(0, 4, QStringLiteral("e0"));
    store.setColumns(2);
    QCOMPARE(rowTexts(store, 0), (QStringList { "a0", "b0" }));
    QCOMPARE(rowTexts(store, 1), (QStringList { "a1", "b1" }));
    QVERIFY(store.cellCheck(1, 0));
    QCOMPARE(store.heading(1), QStringLiteral("B"));

    // Columns that come back start empty: nothing of the dropped ones returns.
    store.setColumns(5);
    QCOMPARE(rowTexts(store, 0), (QStringList { "a0", "b0", "", "", "" }));
    QCOMPARE(store.columnType(2), int(ListStore::TypeDefault));
    QCOMPARE(store.heading(2), QString());
}

// A list of a very wide file cut to one column, as the window does before
// it takes the next file, needs no memory for the columns it drops: under a
// limit with room for a few headings only, the cut goes through.
void TestListStore::fewerColumnsNeedNoRoomForTheDropped()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves far more address space than any limit this test sets");
#endif
    constexpr int kWide = 1000000;
    ListStore store;
    store.setColumns(kWide);
    store.setHeading(0, QStringLiteral("kept"));
    store.setColumnType(0, ListStore::TypeCheckBox);
    const long used = statusKb("VmSize:");
    QVERIFY(used > 0);
    QVERIFY(limitAddressSpace(rlim_t(used) * 1024 + (rlim_t(4) << 20)));
    bool cut = false;
    try {
        store.setColumns(1);
        cut = true;
    } catch (const std::bad_alloc&) {
    }
    limitAddressSpace(RLIM_INFINITY);
    QVERIFY(cut);
    QCOMPARE(store.columns(), 1);
    QCOMPARE(store.heading(0), QStringLiteral("kept"));
    QCOMPARE(store.columnType(0), int(ListStore::TypeCheckBox));
}

// Columns made aside come in one step, more, fewer or as many as before:
// the views hear of them once, with every heading and type already there,
// and the store holds exactly the columns given. A store with rows, or a
// set that is not whole, is refused and nothing changes.
void TestListStore::columnsTakenInOneStep_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::newRow("more") << 5 << 1 << 0;
    QTest::newRow("fewer") << 2 << 0 << 1;
    QTest::newRow("as many") << 3 << 0 << 0;
    QTest::newRow("one") << 1 << 0 << 1;
}
void TestListStore::columnsTakenInOneStep()
{
    QFETCH(int, columns);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    ListStore store;
    QAbstractItemModelTester tester(&store, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store.setColumns(3);
    store.setHeading(1, QStringLiteral("old"));
    store.setColumnType(2, ListStore::TypeTextField);

    ListStore::Columns set;
    for (int k = 0; k < columns; ++k) {
        set.headings.push_back(QStringLiteral("H%1").arg(k));
        // A check box is for column 0 only: asked for elsewhere, it is none.
        set.types.push_back(k % 2 == 0 ? int(ListStore::TypeCheckBox) : int(ListStore::TypeTextField));
    }
    QSignalSpy insertedSpy(&store, &QAbstractItemModel::columnsInserted);
    QSignalSpy removedSpy(&store, &QAbstractItemModel::columnsRemoved);
    QSignalSpy headingSpy(&store, &QAbstractItemModel::headerDataChanged);
    // Every heading is there by the time the views hear of new columns.
    QStringList headingsWhenAnnounced;
    connect(&store, &QAbstractItemModel::columnsInserted, &store, [&] {
        for (int k = 0; k < store.columns(); ++k)
            headingsWhenAnnounced << store.heading(k);
    });
    QVERIFY(store.takeColumns(set));

    QCOMPARE(store.columns(), columns);
    QCOMPARE(insertedSpy.size(), inserted);
    QCOMPARE(removedSpy.size(), removed);
    QStringList headings;
    for (int k = 0; k < columns; ++k) {
        headings << QStringLiteral("H%1").arg(k);
        const int type = k == 0 ? int(ListStore::TypeCheckBox)
            : k % 2 == 0        ? int(ListStore::TypeDefault)
                                : int(ListStore::TypeTextField);
        QCOMPARE(store.columnType(k), type);
        QCOMPARE(store.headerData(k, Qt::Horizontal, Qt::DisplayRole).toString(), headings.last());
    }
    if (inserted > 0)
        QCOMPARE(headingsWhenAnnounced, headings);
    // The columns that stay are told of their new headings.
    QCOMPARE(headingSpy.size(), 1);
    QCOMPARE(headingSpy.at(0).at(1).toInt(), 0);
    QCOMPARE(headingSpy.at(0).at(2).toInt(), std::min(3, columns) - 1);
    // What the store had is given back in the set.
    QCOMPARE(set.headings.size(), size_t(3));
    QCOMPARE(set.headings.at(1), QStringLiteral("old"));

    // Rows come afterwards as into any store of that many columns.
    QStringList row;
    for (int k = 0; k < columns; ++k)
        row << QStringLiteral("c%1").arg(k);
    store.appendRow(row);
    QCOMPARE(rowTexts(store, 0), row);

    // Refused: a store with rows, a set without columns, and a set whose
    // headings and types differ in number.
    ListStore::Columns refused[3];
    refused[0].headings = { QStringLiteral("A"), QStringLiteral("B") };
    refused[0].types = { 0, 0 };
    refused[2].headings = { QStringLiteral("A"), QStringLiteral("B") };
    refused[2].types = { 0 };
    insertedSpy.clear();
    removedSpy.clear();
    headingSpy.clear();
    for (ListStore::Columns& columnsRefused : refused) {
        QVERIFY(!store.takeColumns(columnsRefused));
        QCOMPARE(store.columns(), columns);
        QCOMPARE(store.heading(columns - 1), headings.last());
    }
    QCOMPARE(insertedSpy.size() + removedSpy.size() + headingSpy.size(), 0);
    store.clear();
    QVERIFY(!store.takeColumns(refused[1]));
    QVERIFY(!store.takeColumns(refused[2]));
    QCOMPARE(store.columns(), columns);
}

// Rows kept as lines cost the lines' two offsets a row beside the file's
// text, whatever their cells; reading them cuts the line; a change turns
// them into cells without changing what any cell reads.
void TestListStore::linesCostTheirSpansOnly()
{
    const File file(20000, 8);
    ListStore store;
    store.setColumns(9);
    QVERIFY(!store.adoptLines(file.text, { 0 }, { uint32_t(file.text.size()) + 1 }, ';', 1));
    QVERIFY(!store.adoptLines(file.text, file.starts, { 7 }, ';', 1));
    QCOMPARE(store.rows(), 0);
    QVERIFY(file.adoptInto(store));
    QVERIFY(!file.adoptInto(store)); // only into a store without rows
    QCOMPARE(store.rows(), 20000);
    QVERIFY2(store.memoryBytes() < size_t(file.text.capacity()) + 20000 * 8 + 4096,
        QByteArray::number(qulonglong(store.memoryBytes())));
    QCOMPARE(store.cell(19999, 0), QString());
    QCOMPARE(store.cell(19999, 8), QStringLiteral("12.5"));
    // Number columns can only be set on a store without rows: asking
    // changes nothing, and the lines stay lines.
    const size_t before = store.memoryBytes();
    store.setNumberColumns(1, 2);
    QCOMPARE(store.memoryBytes(), before);
    QCOMPARE(store.cellNumber(0, 1), qint64(0));

    store.setCell(5, 3, QStringLiteral("edited"));
    QCOMPARE(store.cell(5, 3), QStringLiteral("edited"));
    QCOMPARE(rowTexts(store, 6), (QStringList { "" } + QStringList(8, QStringLiteral("12.5"))));
    QVERIFY(store.memoryBytes() > before); // an entry a cell now
}

// Wide files and files with a long line get an entry per cell of each line
// at once; a line of many fields among short ones costs its own cells.
void TestListStore::wideOrLongFilesGetCells()
{
    const File wide(3, ListStore::kLineColumns + 1, "w");
    ListStore store;
    store.setColumns(ListStore::kLineColumns + 2);
    QVERIFY(wide.adoptInto(store));
    QCOMPARE(store.cell(2, ListStore::kLineColumns + 1), QStringLiteral("w"));
    QCOMPARE(store.cell(2, 0), QString());

    // 3,000 lines of one field, one line of 3,001: some hundred kilobytes
    // (the headings of 3,002 columns among them), where rows x widest row
    // would need 72 MB.
    File ragged(3000, 1, "1");
    ragged.starts.push_back(uint32_t(ragged.text.size()));
    ragged.text += QByteArray("x;").repeated(3000) + "x";
    ragged.ends.push_back(uint32_t(ragged.text.size()));
    ListStore mixed;
    mixed.setColumns(3002);
    QVERIFY(ragged.adoptInto(mixed));
    QCOMPARE(mixed.rows(), 3001);
    QVERIFY2(mixed.memoryBytes() < size_t(ragged.text.capacity()) + 256 * 1024,
        QByteArray::number(qulonglong(mixed.memoryBytes())));
    QCOMPARE(mixed.cell(5, 1), QStringLiteral("1"));
    QCOMPARE(mixed.cell(5, 2), QString());
    QCOMPARE(mixed.cell(3000, 3001), QStringLiteral("x"));
}

// Wholly empty rows at the end keep no per-cell entries.
void TestListStore::blankRowsTakeNoCellIndex()
{
    ListStore store;
    store.setColumns(16);
    store.appendBlankRows(10000);
    QCOMPARE(store.rows(), 10000);
    QVERIFY(store.memoryBytes() < 10000 * 16); // well under a cell index of 8 bytes a cell
    QCOMPARE(rowTexts(store, 9999), QStringList(16, QString()));
    store.setCellCheck(9999, 0, true);
    QCOMPARE(store.checkedCount(), 1);
}

// One long row among many short ones costs its own cells; filling a short
// row's missing cells one by one stays linear.
void TestListStore::memoryFollowsTheCells()
{
    constexpr int kRows = 3000;
    ListStore store;
    store.setColumns(kRows + 1);
    for (int row = 0; row < kRows; ++row)
        store.appendRow({ QString::number(row) });
    store.appendRow(QStringList(kRows + 1, QStringLiteral("w")));
    QVERIFY2(store.memoryBytes() < 256 * 1024, QByteArray::number(qulonglong(store.memoryBytes())));
    QCOMPARE(store.cell(5, 0), QStringLiteral("5"));
    QCOMPARE(store.cell(5, kRows), QString());
    QCOMPARE(store.cell(kRows, kRows), QStringLiteral("w"));
    for (int column = 1; column <= kRows; ++column)
        store.setCell(7, column, QStringLiteral("f"));
    QCOMPARE(store.cell(7, kRows), QStringLiteral("f"));
    QCOMPARE(store.cell(8, 1), QString());
    QVERIFY2(store.memoryBytes() < 512 * 1024, QByteArray::number(qulonglong(store.memoryBytes())));
}

// Each edit that outgrows its cell appends; the dead text must not pile up.
void TestListStore::editsStayCompact()
{
    ListStore store;
    store.setColumns(3);
    store.appendRow({ QStringLiteral("left"), QStringLiteral("mid"), QStringLiteral("right") });
    store.appendRow({ QStringLiteral("below") });
    const size_t before = store.memoryBytes();
    const QString small(100, QLatin1Char('s'));
    const QString large(300, QLatin1Char('L'));
    for (int i = 0; i < 100000; ++i)
        store.setCell(0, 1, (i % 2) ? small : large);
    QCOMPARE(rowTexts(store, 0), (QStringList { "left", small, "right" }));
    QCOMPARE(store.cell(1, 0), QStringLiteral("below"));
    QVERIFY2(
        store.memoryBytes() < before + 8 * 1024 * 1024, QByteArray::number(qulonglong(store.memoryBytes())));
}

// Many cells change at once, or, when their texts do not fit, none; the
// views hear of them once.
void TestListStore::manyCellsAtOnceOrNone()
{
    const File file(100, 3);
    ListStore store;
    store.setColumns(4);
    QVERIFY(file.adoptInto(store));
    QSignalSpy changed(&store, &QAbstractItemModel::dataChanged);
    const std::vector<ListStore::CellChange> changes { { 2, 1, "a" }, { 50, 3, "µ" }, { 99, 2, "" },
        { 2, 1, "last" }, { 100, 1, "outside" } };
    store.setCells(changes);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rowTexts(store, 2), (QStringList { "", "last", "12.5", "12.5" }));
    QCOMPARE(store.cell(50, 3), QStringLiteral("µ"));
    QCOMPARE(store.cell(99, 2), QString());
    QCOMPARE(store.rows(), 100);

    // Room for some of the texts but not for all: none is written, even
    // where squeezing the text out would make room for most.
    store.setTextLimit(qint64(std::numeric_limits<uint32_t>::max()) - store.textRoom() + 20);
    const std::vector<ListStore::CellChange> tooMany { { 3, 1, QByteArray(15, 'x') },
        { 4, 1, QByteArray(15, 'y') }, { 5, 1, QByteArray(1000, 'z') } };
    QVERIFY_THROWS_EXCEPTION(std::length_error, store.setCells(tooMany));
    QCOMPARE(changed.count(), 1);
    for (const int row : { 3, 4, 5 })
        QCOMPARE(rowTexts(store, row), (QStringList { "", "12.5", "12.5", "12.5" }));
    // Squeezed, the text has room for texts that replace others of their size.
    std::vector<ListStore::CellChange> fitting;
    for (int row = 0; row < 100; ++row)
        fitting.push_back(ListStore::CellChange { row, 2, "99.5" });
    store.setCells(fitting);
    QCOMPARE(store.cell(77, 2), QStringLiteral("99.5"));
    QCOMPARE(store.cell(77, 1), QStringLiteral("12.5"));
}

// Rows written in chunks with much text of their own keep each chunk's text
// where it was written, as a part of the store's text; they read, change,
// share and squeeze like any other rows.
void TestListStore::largeChunkTextsStayWhereTheyAre()
{
    const auto textOf = [](int row, int column) {
        return QString(500 + (row * 7 + column) % 900, QChar(u'a' + (row + column) % 26))
            + QString::number(row);
    };
    ListStore store;
    store.setColumns(3);
    store.appendRow({ QStringLiteral("first"), QStringLiteral("row") });
    std::vector<QStringList> plain { { "first", "row", "" } };
    const std::vector<size_t> chunks { 400, 0, 500 };
    store.appendRows(
        chunks, 3,
        [&](size_t chunk, ListStore::RowWriter& writer) {
            const int firstRow = chunk == 0 ? 1 : 401;
            for (int row = firstRow; row < firstRow + int(chunks[chunk]); ++row) {
                const QByteArray cells[]
                    = { textOf(row, 0).toUtf8(), textOf(row, 1).toUtf8(), textOf(row, 2).toUtf8() };
                const QByteArrayView views[] = { cells[0], cells[1], cells[2] };
                writer.append(views);
            }
        },
        100);
    for (int row = 1; row <= 900; ++row)
        plain.push_back({ textOf(row, 0), textOf(row, 1), textOf(row, 2) });
    QVERIFY(store.sharedTextBytes() > 1000000); // the chunks' texts, not copied into one
    const auto same = [&] {
        if (store.rows() != int(plain.size()))
            return false;
        for (int row = 0; row < store.rows(); ++row) {
            if (rowTexts(store, row) != plain[size_t(row)])
                return false;
        }
        return true;
    };
    QVERIFY(same());

    ListStore matches;
    matches.setColumns(1);
    QVERIFY(matches.shareText(store));
    matches.appendRows({ 2 }, 1, [&](size_t, ListStore::RowWriter& writer) {
        for (const int row : { 0, 700 }) {
            const QByteArrayView cell = store.cellUtf8(row, 1);
            writer.append(&cell);
        }
    });
    QCOMPARE(matches.memoryBytes() - matches.sharedTextBytes() < 4096, true);

    // Edits, shorter and longer, rows gone and come, until the text is
    // squeezed out more than once.
    for (int step = 0; step < 4000; ++step) {
        const int row = (step * 37) % int(plain.size());
        const int column = step % 3;
        const QString text = step % 5 == 0 ? QString() : textOf(step, column).left(step % 1200);
        store.setCell(row, column, text);
        plain[size_t(row)][column] = text;
        if (step % 500 == 0) {
            store.removeRowAt(row);
            plain.erase(plain.begin() + row);
            store.appendRow({ textOf(step, 0) });
            plain.push_back({ textOf(step, 0), QString(), QString() });
        }
    }
    QVERIFY(same());
    QCOMPARE(matches.cell(0, 0), QStringLiteral("row"));
    QCOMPARE(matches.cell(1, 0), textOf(700, 1));
}

// Number columns hold whole numbers and read as their digits, however the
// rows come and go.
void TestListStore::numberColumns()
{
    ListStore store;
    store.setColumns(3);
    store.setNumberColumns(1, 2);
    store.appendRow({ QStringLiteral("top"), QStringLiteral("-3") });
    store.appendRow({ QStringLiteral("first"), QStringLiteral("12"), QStringLiteral("7") });
    store.appendRows({ 1 }, 1, [](size_t, ListStore::RowWriter& writer) {
        const QByteArrayView cell("second");
        const int32_t numbers[] = { 1000000, 9 };
        writer.append(&cell, numbers);
    });
    QCOMPARE(rowTexts(store, 0), (QStringList { "top", "-3", "0" }));
    QCOMPARE(rowTexts(store, 1), (QStringList { "first", "12", "7" }));
    QCOMPARE(rowTexts(store, 2), (QStringList { "second", "1000000", "9" }));
    QCOMPARE(store.cellNumber(2, 1), qint64(1000000));
    QCOMPARE(store.cellNumber(2, 0), qint64(0));
    QVERIFY(store.cellUtf8(2, 1).isEmpty()); // no bytes: read through cell() or cellNumber()
    store.removeRowAt(1);
    store.setCell(1, 2, QStringLiteral("44"));
    QCOMPARE(rowTexts(store, 1), (QStringList { "second", "1000000", "44" }));
    QCOMPARE(store.cellNumber(0, 1), qint64(-3));
}

// Rows written in chunks are announced once, at the end; a fill that fails
// or asks for more text than the store can address adds no row and tells the
// views nothing.
void TestListStore::chunksAnnounceOnceAndFailWhole()
{
    ListStore store;
    store.setColumns(2);
    store.appendRow({ QStringLiteral("before") });
    QSignalSpy inserted(&store, &QAbstractItemModel::rowsAboutToBeInserted);
    store.appendRows({ 500, 0, 500 }, 2, [](size_t chunk, ListStore::RowWriter& writer) {
        for (int i = 0; i < 500; ++i) {
            const QByteArray number = QByteArray::number(int(chunk) * 1000 + i);
            const QByteArrayView cells[] = { number, "µ" };
            writer.append(cells);
        }
    });
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(store.rows(), 1001);
    QCOMPARE(rowTexts(store, 1000), (QStringList { "2499", "µ" }));

    store.setTextLimit(qint64(1) << 20);
    const QString last = store.cell(1000, 0);
    QVERIFY_THROWS_EXCEPTION(
        std::length_error, store.appendRows({ 2 }, 2, [](size_t, ListStore::RowWriter& writer) {
            const QByteArray big(8 << 20, 'b');
            const QByteArrayView cells[] = { big, big };
            writer.append(cells);
        }));
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error, store.appendRows({ 1, 1 }, 2, [](size_t chunk, ListStore::RowWriter& writer) {
            const QByteArrayView cells[] = { "x", "y" };
            writer.append(cells);
            if (chunk == 1)
                throw std::runtime_error("no room");
        }));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(store.rows(), 1001);
    QCOMPARE(store.cell(1000, 0), last);
}

// The match list shares the editor's file text: its matches read the texts
// they were given whatever the editor does later, and an edit of the editor
// never copies that text (it writes only its own).
void TestListStore::matchesKeepTheirTextsWithoutCopies()
{
    // 64 MB of lines of two fields.
    const File file(16384, 2, QByteArray(2000, 'f'));
    ListStore editor;
    editor.setColumns(3);
    QVERIFY(file.adoptInto(editor));
    editor.setCell(0, 1, QStringLiteral("own")); // the rows get their cells now

    ListStore matches;
    matches.setColumns(3);
    matches.setNumberColumns(1, 2);
    QVERIFY(matches.shareText(editor));
    matches.appendRows({ 2 }, 1, [&](size_t, ListStore::RowWriter& writer) {
        for (const int row : { 0, 7 }) {
            const QByteArrayView cell = editor.cellUtf8(row, 1);
            const int32_t place[2] = { row, 1 };
            writer.append(&cell, place);
        }
    });
    QCOMPARE(matches.sharedTextBytes(), editor.sharedTextBytes());
    QVERIFY(matches.memoryBytes() - matches.sharedTextBytes() < 4096);

    const long before = statusKb("VmRSS:");
    editor.setCell(7, 1, QStringLiteral("replaced"));
    editor.setCell(8, 2, QStringLiteral("longer than before ").repeated(200));
    editor.removeRowAt(3);
    const long grownKb = statusKb("VmRSS:") - before;
    QVERIFY2(grownKb < 16 * 1024, QByteArray::number(qlonglong(grownKb)));
    QCOMPARE(matches.cell(0, 0), QStringLiteral("own"));
    QCOMPARE(matches.cell(1, 0), QString(2000, QLatin1Char('f')));
    QCOMPARE(editor.cell(6, 1), QStringLiteral("replaced"));
}

// Clearing a store lets its text go, with rows or without: a match list
// that shared the editor's text and found nothing holds none of it.
void TestListStore::clearingLetsTheTextGo()
{
    const File file(1000, 2);
    ListStore editor;
    editor.setColumns(3);
    QVERIFY(file.adoptInto(editor));
    ListStore matches;
    matches.setColumns(3);
    QVERIFY(matches.shareText(editor));
    QVERIFY(matches.sharedTextBytes() > 0);
    matches.clear();
    QCOMPARE(matches.sharedTextBytes(), size_t(0));
    editor.clear();
    QCOMPARE(editor.sharedTextBytes(), size_t(0));
    QVERIFY(editor.memoryBytes() < 1024);
}

void TestListStore::checksAndCheckedCount()
{
    ListStore store;
    store.setColumns(3);
    store.setColumnType(0, ListStore::TypeCheckBox);
    store.setColumnType(2, ListStore::TypeCheckBox); // check boxes live in column 0 only
    QCOMPARE(store.columnType(2), int(ListStore::TypeDefault));
    for (int row = 0; row < 5; ++row)
        store.appendRow({ QString(), QString::number(row) });
    QSignalSpy toggled(&store, &ListStore::checkToggled);

    store.setCellCheck(1, 0, true);
    store.setCellCheck(3, 0, true);
    store.setCellCheck(3, 0, true);
    QCOMPARE(store.checkedCount(), 2);
    store.setAllChecks(true);
    QCOMPARE(store.checkedCount(), 5);
    store.setAllChecks(false);
    QCOMPARE(store.checkedCount(), 0);

    // Checks move with their rows; the count follows removals.
    store.setCellCheck(3, 0, true);
    store.removeRowAt(1);
    QVERIFY(store.cellCheck(2, 0));
    QVERIFY(!store.cellCheck(3, 0));
    QCOMPARE(store.checkedCount(), 1);
    store.removeRowAt(2);
    QCOMPARE(store.checkedCount(), 0);
    QCOMPARE(toggled.count(), 0); // code's changes are no user action

    // The views' path is the user's: it announces the toggle.
    QVERIFY(store.setData(store.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(store.checkedCount(), 1);
}

void TestListStore::cellTypesOverrideColumnTypes()
{
    // The statistics layout: check boxes in column 0 of rows 4 to 10 only.
    ListStore store;
    store.setColumns(3);
    for (int row = 0; row < 15; ++row)
        store.appendRow({ QString(), QStringLiteral("label %1").arg(row), QString() });
    for (int row = 4; row <= 10; ++row)
        store.setCellType(row, 0, ListStore::TypeCheckBox);
    for (int row = 0; row < 15; ++row) {
        const QModelIndex index = store.index(row, 0);
        const bool box = row >= 4 && row <= 10;
        QCOMPARE(store.cellType(row, 0), box ? int(ListStore::TypeCheckBox) : int(ListStore::TypeDefault));
        QCOMPARE(store.data(index, Qt::CheckStateRole).isValid(), box);
        QCOMPARE(bool(store.flags(index) & Qt::ItemIsUserCheckable), box);
    }
    QVERIFY(!store.setData(store.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(store.setData(store.index(5, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(store.cellCheck(5, 0));

    // An editable column; a check box asked for outside column 0 is
    // refused, and the cell stays editable.
    store.setColumnType(2, ListStore::TypeTextField);
    store.setCellType(0, 2, ListStore::TypeCheckBox);
    QCOMPARE(store.cellType(0, 2), int(ListStore::TypeDefault));
    QVERIFY(store.flags(store.index(0, 2)) & Qt::ItemIsEditable);
    QVERIFY(store.setData(store.index(1, 2), QStringLiteral("typed"), Qt::EditRole));
    QCOMPARE(store.cell(1, 2), QStringLiteral("typed"));
    QVERIFY(!store.setData(store.index(1, 1), QStringLiteral("typed"), Qt::EditRole));
    // A cell of an editable column set to a check box in column 0.
    store.setColumnType(0, ListStore::TypeTextField);
    QVERIFY(store.flags(store.index(3, 0)) & Qt::ItemIsEditable);
    QVERIFY(!(store.flags(store.index(5, 0)) & Qt::ItemIsEditable));

    // A removed row's type goes with it and the later rows' types move up;
    // the default type takes a cell's own away.
    store.removeRowAt(4);
    store.removeRowAt(12);
    store.setCellType(9, 0, ListStore::TypeDefault);
    for (int row = 0; row < 13; ++row) {
        const bool box = row >= 4 && row <= 8;
        QCOMPARE(store.cellType(row, 0), box ? int(ListStore::TypeCheckBox) : int(ListStore::TypeDefault));
    }
    QVERIFY(store.cellCheck(4, 0));
}

MESOLYN_CORE_TEST_MAIN(TestListStore)
#include "test_liststore.moc"
