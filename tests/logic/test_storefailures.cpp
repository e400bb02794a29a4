// Every change of the list store when memory runs out at any allocation on
// its way: the change is made whole, or it throws (or is refused) and the
// store reads exactly as before, and no view has heard of anything.
//
// The allocation functions of the C library are replaced in this program so
// that, once armed, every allocation after the first n fails. Each change is
// run for n = 0, 1, 2, ... until it gets through.
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <functional>
#include <stdexcept>

#include "controls/liststore.h"

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define MESOLYN_FAILING_ALLOCATIONS 1
#endif

#if MESOLYN_FAILING_ALLOCATIONS
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {

// Allocations still allowed; -1 for no limit. Once it reaches 0, every
// allocation fails, as memory that has run out stays out.
std::atomic<long> allocationsLeft { -1 };

bool refuseAllocation()
{
    long left = allocationsLeft.load(std::memory_order_relaxed);
    while (left > 0) {
        if (allocationsLeft.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
            return false;
    }
    return left == 0;
}

} // namespace

extern "C" void* malloc(size_t size)
{
    if (refuseAllocation()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    if (refuseAllocation()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* data, size_t size)
{
    if (size > 0 && refuseAllocation()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(data, size);
}
#endif

namespace {

// What a reader of the store sees.
struct Contents {
    int rows = 0;
    int columns = 0;
    QStringList cells;
    QList<bool> checks;
    QList<int> types; // column 0's cell types
    int checkedCount = 0;

    bool operator==(const Contents&) const = default;
};

[[maybe_unused]] Contents contentsOf(const ListStore& store)
{
    Contents contents;
    contents.rows = store.rows();
    contents.columns = store.columns();
    for (int row = 0; row < store.rows(); ++row) {
        for (int column = 0; column < store.columns(); ++column)
            contents.cells << store.cell(row, column);
        contents.checks << store.cellCheck(row, 0);
        contents.types << store.cellType(row, 0);
    }
    contents.checkedCount = store.checkedCount();
    return contents;
}

[[maybe_unused]] QString describe(const Contents& contents)
{
    return QStringLiteral("%1 x %2: %3; checks %4")
        .arg(contents.rows)
        .arg(contents.columns)
        .arg(contents.cells.join(QLatin1Char('|')))
        .arg(contents.checkedCount);
}

// A change refused without an exception (a view's edit).
struct Refused { };

using Build = std::function<void(ListStore&)>;
using Change = std::function<void(ListStore&)>;

// Rows alike: every row has all its cells.
void alikeRows(ListStore& store)
{
    store.setColumns(3);
    for (int row = 0; row < 6; ++row)
        store.appendRow({ QStringLiteral("a%1").arg(row), QStringLiteral("b%1").arg(row),
            QStringLiteral("c%1").arg(row) });
}

// Alike rows, then blank rows at the end.
void alikeThenBlank(ListStore& store)
{
    alikeRows(store);
    store.appendBlankRows(3);
}

// Rows of different lengths.
void raggedRows(ListStore& store)
{
    store.setColumns(4);
    store.appendRow({ QStringLiteral("one") });
    store.appendRow(
        { QStringLiteral("two"), QStringLiteral("2"), QStringLiteral("22"), QStringLiteral("222") });
    store.appendRow({ QStringLiteral("three"), QStringLiteral("3") });
    store.setCellCheck(1, 0, true);
}

// The rows of a file, kept as its lines.
void fileLines(ListStore& store)
{
    store.setColumns(4);
    QByteArray text;
    std::vector<uint32_t> starts;
    std::vector<uint32_t> ends;
    for (int row = 0; row < 5; ++row) {
        starts.push_back(uint32_t(text.size()));
        text += QByteArray::number(row) + ";12.5;" + QByteArray::number(row * 3);
        ends.push_back(uint32_t(text.size()));
        text += '\n';
    }
    QVERIFY(store.adoptLines(text, starts, ends, ';', 1));
}

} // namespace

class TestStoreFailures : public QObject {
    Q_OBJECT

private slots:
    void changeIsWholeOrNone_data();
    void changeIsWholeOrNone();
    void takingRowsNeedsNoMemory();
};

void TestStoreFailures::changeIsWholeOrNone_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<Change>("change");
    const auto cells = [](std::vector<ListStore::CellChange> changes) {
        return Change([changes](ListStore& store) { store.setCells(changes); });
    };

    QTest::newRow("cells of alike rows and of blank rows at the end")
        << Build(alikeThenBlank) << cells({ { 0, 0, "x" }, { 7, 0, "y" }, { 8, 2, "z" } });
    QTest::newRow("cells beyond short rows")
        << Build(raggedRows) << cells({ { 0, 3, "end" }, { 2, 2, "mid" }, { 1, 1, "" } });
    QTest::newRow("cells of a file's lines")
        << Build(fileLines) << cells({ { 0, 1, "first" }, { 4, 3, "last" }, { 2, 2, "12.5" } });
    QTest::newRow("a cell of alike rows")
        << Build(alikeRows)
        << Change([](ListStore& store) { store.setCell(2, 1, QStringLiteral("a longer text than before")); });
    QTest::newRow("a cell of a blank row") << Build(
        alikeThenBlank) << Change([](ListStore& store) { store.setCell(8, 2, QStringLiteral("z")); });
    QTest::newRow("a cell of a file's lines") << Build(
        fileLines) << Change([](ListStore& store) { store.setCell(3, 2, QStringLiteral("edited")); });
    // The cells are made here: Qt's lists do not survive being made
    // without memory, and the store is what is under test.
    const auto appended
        = [](QStringList cells) { return Change([cells](ListStore& store) { store.appendRow(cells); }); };
    QTest::newRow("a shorter row after alike rows")
        << Build(alikeRows) << appended({ QStringLiteral("short") });
    QTest::newRow("a row after a file's lines")
        << Build(fileLines) << appended({ QString(), QStringLiteral("9"), QStringLiteral("9.5") });
    QTest::newRow("a row removed from a file's lines")
        << Build(fileLines) << Change([](ListStore& store) { store.removeRowAt(1); });
    // The statistics list's layout: check boxes on some rows only, which
    // move up with their rows.
    QTest::newRow("a row removed from a file's lines with cell types") << Build([](ListStore& store) {
        fileLines(store);
        for (int row = 1; row <= 3; ++row)
            store.setCellType(row, 0, ListStore::TypeCheckBox);
    }) << Change([](ListStore& store) { store.removeRowAt(1); });
    QTest::newRow("blank rows after ragged rows")
        << Build(raggedRows) << Change([](ListStore& store) { store.appendBlankRows(4); });
    QTest::newRow("the first check") << Build(alikeRows)
                                     << Change([](ListStore& store) { store.setCellCheck(3, 0, true); });
    QTest::newRow("every check") << Build(fileLines)
                                 << Change([](ListStore& store) { store.setAllChecks(true); });
    QTest::newRow("fewer columns") << Build(raggedRows)
                                   << Change([](ListStore& store) { store.setColumns(2); });
    QTest::newRow("rows in chunks") << Build(raggedRows) << Change([](ListStore& store) {
        const QByteArrayView texts[] = { "p", "q", "a text of its own" };
        store.appendRows({ 3, 0, 2 }, 3, [&](size_t chunk, ListStore::RowWriter& writer) {
            const QByteArrayView row[3] = { texts[chunk % 3], texts[(chunk + 1) % 3], texts[2] };
            writer.append(row);
        });
    });
    // A view's change is refused, never thrown into the view.
    const auto throughView = [](int row, int column, QVariant value, Qt::ItemDataRole role) {
        return Change([=](ListStore& store) {
            bool set = false;
            try {
                set = store.setData(store.index(row, column), value, role);
            } catch (...) {
                throw std::logic_error("a view's change threw");
            }
            if (!set)
                throw Refused {};
        });
    };
    QTest::newRow("an edit through a view") << Build([](ListStore& store) {
        alikeRows(store);
        store.setColumnType(2, ListStore::TypeTextField);
    }) << throughView(4, 2, QStringLiteral("typed"), Qt::EditRole);
    QTest::newRow("a tick through a view") << Build([](ListStore& store) {
        alikeRows(store);
        store.setColumnType(0, ListStore::TypeCheckBox);
    }) << throughView(2, 0, int(Qt::Checked), Qt::CheckStateRole);
}

void TestStoreFailures::changeIsWholeOrNone()
{
#if !MESOLYN_FAILING_ALLOCATIONS
    QSKIP("the sanitizers keep the allocation functions to themselves");
#else
    QFETCH(Build, build);
    QFETCH(Change, change);

    // What the change gives when memory does not run out.
    ListStore whole;
    build(whole);
    change(whole);
    const Contents expected = contentsOf(whole);

    bool failedOnce = false;
    for (long allowed = 0;; ++allowed) {
        QVERIFY2(allowed < 100000, "the change never got through");
        ListStore store;
        build(store);
        const Contents before = contentsOf(store);
        int heard = 0;
        // What the views act on. (Qt's own bookkeeping between an "about
        // to" signal and the change may run out of memory too; that is not
        // the store's to prevent.)
        for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                 &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved })
            connect(&store, signal, this, [&heard] { ++heard; });
        connect(&store, &QAbstractItemModel::dataChanged, this, [&heard] { ++heard; });
        connect(&store, &QAbstractItemModel::modelReset, this, [&heard] { ++heard; });
        int refusals = 0;
        connect(&store, &ListStore::changeRefused, this, [&refusals] { ++refusals; });

        bool failed = false;
        allocationsLeft.store(allowed);
        try {
            change(store);
            allocationsLeft.store(-1);
        } catch (const std::bad_alloc&) {
            allocationsLeft.store(-1);
            failed = true;
        } catch (const std::length_error&) {
            allocationsLeft.store(-1);
            failed = true;
        } catch (const Refused&) {
            allocationsLeft.store(-1);
            failed = true;
            QVERIFY2(refusals == 1, "a refused change was not reported");
        }

        if (!failed) {
            QCOMPARE(describe(contentsOf(store)), describe(expected));
            break;
        }
        failedOnce = true;
        const Contents after = contentsOf(store);
        if (!(after == before)) {
            QCOMPARE(describe(after), describe(before));
            QFAIL(qPrintable(QStringLiteral("failed after %1 allocations, yet changed").arg(allowed)));
        }
        if (heard != 0)
            QFAIL(qPrintable(
                QStringLiteral("failed after %1 allocations, yet the views heard of a change").arg(allowed)));
    }
    QVERIFY2(failedOnce, "the change needs no memory, so this test shows nothing");
#endif
}

// Rows made aside are put in place without memory: into a store that was
// never changed before as into one that had rows, with a view's listener
// attached, so that the step after building rows aside cannot fail.
void TestStoreFailures::takingRowsNeedsNoMemory()
{
#if !MESOLYN_FAILING_ALLOCATIONS
    QSKIP("the sanitizers keep the allocation functions to themselves");
#else
    for (const bool hadRows : { false, true }) {
        ListStore store;
        if (hadRows) {
            alikeRows(store);
            store.clear();
        }
        ListStore aside;
        aside.configureLike(store);
        aside.appendRow({ QStringLiteral("made"), QStringLiteral("aside") });
        aside.appendBlankRows(2);
        const Contents expected = contentsOf(aside);
        int heard = 0;
        connect(&store, &QAbstractItemModel::rowsInserted, this, [&heard] { ++heard; });

        bool taken = false;
        allocationsLeft.store(0);
        try {
            taken = store.takeRows(aside);
            allocationsLeft.store(-1);
        } catch (...) {
            allocationsLeft.store(-1);
            QFAIL(hadRows ? "taking rows into a store that had rows needed memory"
                          : "taking rows into a new store needed memory");
        }
        QVERIFY(taken);
        QCOMPARE(heard, 1);
        QCOMPARE(describe(contentsOf(store)), describe(expected));
        QCOMPARE(aside.rows(), 0);
    }
#endif
}

QTEST_GUILESS_MAIN(TestStoreFailures)
#include "test_storefailures.moc"
