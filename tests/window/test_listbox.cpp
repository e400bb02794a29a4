#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QtTest>
#include <functional>
#include <stdexcept>

#include "controls/listbox.h"

namespace {

// A shown list whose viewport is exactly `width` pixels wide: no frame and
// no vertical scroll bar, so widths and positions are predictable.
struct ShownList {
    ListBox list;

    ShownList(int columns, int rows, int width = 400, int height = 300)
    {
        list.setFrameShape(QFrame::NoFrame);
        list.setVerticalScrollBarShown(false);
        list.setHorizontalScrollBarShown(false);
        list.setHasHeading(false);
        list.setColumnCount(columns);
        list.setDefaultRowHeight(20);
        for (int row = 0; row < rows; ++row) {
            QStringList cells;
            for (int column = 0; column < columns; ++column)
                cells << QStringLiteral("r%1c%2").arg(row).arg(column);
            list.addRow(cells);
        }
        list.resize(width, height);
        list.show();
    }

    bool exposed() { return QTest::qWaitForWindowExposed(&list); }

    QPoint cellPoint(int row, int column, int dx = 5, int dy = 5) const
    {
        return list.cellRect(row, column).topLeft() + QPoint(dx, dy);
    }

    // Centre of the check box the list draws in a cell.
    QPoint checkPoint(int row, int column) const
    {
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.rect = list.cellRect(row, column);
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        option.widget = &list;
        return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
    }
};

// A double click as the user makes it: press, release, then the second
// press arrives as a double-click event, and a release.
void doubleClick(QWidget* widget, const QPoint& pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
}

QStringList rowTexts(const ListBoxModel& store, int row)
{
    QStringList texts;
    for (int column = 0; column < store.columns(); ++column)
        texts << store.cell(row, column);
    return texts;
}

} // namespace

class TestListBox : public QObject {
    Q_OBJECT
private slots:
    void columnZeroSurvives();
    void columnCountChangeKeepsCells();
    void cellTexts_data();
    void cellTexts();
    void displayedTextIsCut_data();
    void displayedTextIsCut();
    void outOfRangeIsHarmless();
    void appendRowUtf8ShortAndLongRows();
    void bulkFillAnnouncesRowsOnce();
    void modelSignalsStayConsistent();
    void editsReadBackAndStayCompact();
    void randomEditsMatchReference();
    void blankRowsTakeNoCellIndex();
    void rowsOfAnyLengthMatchReference();
    void memoryFollowsTheCells();
    void rowBlocksReadAsRows();
    void numberColumns();
    void rowsWrittenInChunksReadAsRows();
    void linesReadAsTheirCells();
    void adoptedTextIsNotCopied();
    void checksAndCheckedCount();
    void cellTypesOverrideColumnTypes();
    void userToggleAndEdit();
    void editKeepsLongCellWhole_data();
    void editKeepsLongCellWhole();
    void headings();
    void columnWidths_data();
    void columnWidths();
    void columnWidthsFollowTheViewport();
    void cellClickConsumesPress();
    void cellClickPassesPress();
    void selection();
    void selectionSurvivesStructureChanges();
    void scrollPosition();
    void paintHooks();
    void currentCellMarkOnlyWithFocusRing_data();
    void currentCellMarkOnlyWithFocusRing();
};

void TestListBox::columnZeroSurvives()
{
    ListBox list;
    QCOMPARE(list.columnCount(), 1);
    list.setColumnCount(0);
    QCOMPARE(list.columnCount(), 1);
    QCOMPARE(list.store()->columnCount(), 1);
    list.setColumnCount(-5);
    QCOMPARE(list.columnCount(), 1);

    list.setColumnCount(3);
    list.addRow({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    list.setCellCheck(0, 0, true);
    list.removeAllRows();
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.lastIndex(), -1);
    QCOMPARE(list.columnCount(), 3);
    QCOMPARE(list.store()->checkedCount(), 0);

    list.setColumnCount(0);
    QCOMPARE(list.columnCount(), 1);
    list.addRow({ QStringLiteral("x") });
    QCOMPARE(list.cell(0, 0), QStringLiteral("x"));
    QVERIFY(!list.cellCheck(0, 0));
}

void TestListBox::columnCountChangeKeepsCells()
{
    ListBox list;
    list.setColumnCount(3);
    list.addRow({ QStringLiteral("a0"), QStringLiteral("b0"), QStringLiteral("c0") });
    list.addRow({ QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1") });
    list.setColumnType(2, ListBoxModel::TypeCheckBox);
    list.setCellCheck(1, 0, true);
    list.setCellCheck(1, 2, true);
    list.setHeading(1, QStringLiteral("B"));

    list.setColumnCount(5);
    QCOMPARE(rowTexts(*list.store(), 0), (QStringList { "a0", "b0", "c0", "", "" }));
    QCOMPARE(rowTexts(*list.store(), 1), (QStringList { "a1", "b1", "c1", "", "" }));
    list.setCell(0, 4, QStringLiteral("e0"));

    list.setColumnCount(2);
    QCOMPARE(rowTexts(*list.store(), 0), (QStringList { "a0", "b0" }));
    QCOMPARE(rowTexts(*list.store(), 1), (QStringList { "a1", "b1" }));
    QVERIFY(list.cellCheck(1, 0));
    QCOMPARE(list.heading(1), QStringLiteral("B"));

    // Columns that come back start empty: nothing of the dropped ones returns.
    list.setColumnCount(5);
    QCOMPARE(rowTexts(*list.store(), 0), (QStringList { "a0", "b0", "", "", "" }));
    QVERIFY(!list.cellCheck(1, 2));
    QCOMPARE(list.store()->columnType(2), int(ListBoxModel::TypeDefault));
    QCOMPARE(list.heading(2), QString());
}

void TestListBox::cellTexts_data()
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

void TestListBox::cellTexts()
{
    QFETCH(QString, text);
    ListBox list;
    list.setColumnCount(3);
    for (int row = 0; row < 3; ++row)
        list.addRow({ QStringLiteral("L%1").arg(row), QStringLiteral("M%1").arg(row),
            QStringLiteral("R%1").arg(row) });
    list.setCell(1, 1, text);
    QCOMPARE(list.cell(1, 1), text);
    QCOMPARE(list.store()->cellUtf8(1, 1), QByteArrayView(text.toUtf8()));
    QCOMPARE(list.store()->data(list.store()->index(1, 1), Qt::DisplayRole).toString(),
        text.left(ListBoxModel::kDisplayedCharacters));
    // The neighbours are untouched.
    QCOMPARE(rowTexts(*list.store(), 0), (QStringList { "L0", "M0", "R0" }));
    QCOMPARE(list.cell(1, 0), QStringLiteral("L1"));
    QCOMPARE(list.cell(1, 2), QStringLiteral("R1"));
    QCOMPARE(rowTexts(*list.store(), 2), (QStringList { "L2", "M2", "R2" }));

    list.addRow({ text, text });
    QCOMPARE(list.cell(3, 0), text);
    QCOMPARE(list.cell(3, 1), text);
    QCOMPARE(list.cell(3, 2), QString());
}

// A list shows the start of a long cell, never a half character, while the
// cell itself, as the editor, find and the records read it, stays whole.
void TestListBox::displayedTextIsCut_data()
{
    const int limit = ListBoxModel::kDisplayedCharacters;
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

void TestListBox::displayedTextIsCut()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ListBox list;
    list.setColumnCount(2);
    list.addRow({ QStringLiteral("a"), text });
    ListBoxModel* store = list.store();
    const QModelIndex index = store->index(0, 1);
    QCOMPARE(store->data(index, Qt::DisplayRole).toString(), shown);
    QCOMPARE(store->displayText(0, 1), shown);
    QCOMPARE(store->data(index, Qt::EditRole).toString(), text);
    QCOMPARE(list.cell(0, 1), text);
    QCOMPARE(store->cellUtf8(0, 1), QByteArrayView(text.toUtf8()));
}

void TestListBox::outOfRangeIsHarmless()
{
    ListBox list;
    list.setColumnCount(2);
    list.addRow({ QStringLiteral("a"), QStringLiteral("b") });
    const QList<QPoint> outside { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 2 }, { 100, 100 } };
    for (const QPoint& p : outside) {
        const int row = p.x();
        const int column = p.y();
        list.setCell(row, column, QStringLiteral("z"));
        list.setCellCheck(row, column, true);
        list.setCellType(row, column, ListBoxModel::TypeCheckBox);
        QCOMPARE(list.cell(row, column), QString());
        QVERIFY(!list.cellCheck(row, column));
        QVERIFY(list.cellRect(row, column).isEmpty());
    }
    for (int row : { -1, 1, 100 }) {
        list.setRowTag(row, 7);
        QVERIFY(!list.rowTag(row).isValid());
    }
    list.removeRow(5);
    list.removeRow(-1);
    list.setHeading(9, QStringLiteral("h"));
    QCOMPARE(list.heading(9), QString());
    QCOMPARE(rowTexts(*list.store(), 0), (QStringList { "a", "b" }));
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.store()->checkedCount(), 0);
}

void TestListBox::appendRowUtf8ShortAndLongRows()
{
    ListBoxModel store;
    store.setColumns(4);
    const QByteArrayView shortRow[] = { "1", "°C" };
    const QByteArrayView longRow[] = { "a", "b", "c", "d", "e", "f" };
    QCOMPARE(store.appendRowUtf8(shortRow, 2), 0);
    QCOMPARE(store.appendRowUtf8(longRow, 6), 1);
    QCOMPARE(store.appendRowUtf8(nullptr, 0), 2);
    QCOMPARE(store.appendRow({ QStringLiteral("x") }), 3);
    QCOMPARE(store.rows(), 4);
    QCOMPARE(rowTexts(store, 0), (QStringList { "1", "°C", "", "" }));
    QCOMPARE(rowTexts(store, 1), (QStringList { "a", "b", "c", "d" }));
    QCOMPARE(rowTexts(store, 2), (QStringList { "", "", "", "" }));
    QCOMPARE(rowTexts(store, 3), (QStringList { "x", "", "", "" }));
}

void TestListBox::bulkFillAnnouncesRowsOnce()
{
    ListBox list;
    list.setColumnCount(2);
    list.addRow({ QStringLiteral("before") });
    ListBoxModel* store = list.store();
    QSignalSpy inserted(store, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(store, &QAbstractItemModel::dataChanged);

    store->beginBulk();
    store->reserveRows(1001, 1001 * 8);
    for (int i = 0; i < 1000; ++i) {
        const QByteArray number = QByteArray::number(i);
        const QByteArrayView cells[] = { number, "µ" };
        store->appendRowUtf8(cells, 2);
    }
    // The views hear of the rows only at the end; the store already has them.
    QCOMPARE(store->rows(), 1001);
    QCOMPARE(list.rowCount(), 1001);
    QCOMPARE(store->rowCount(), 1);
    store->setCell(500, 1, QStringLiteral("edited"));
    store->setCellCheck(500, 0, true);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(changed.count(), 0);
    store->endBulk();

    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted[0][1].toInt(), 1);
    QCOMPARE(inserted[0][2].toInt(), 1000);
    QCOMPARE(store->rowCount(), 1001);
    QCOMPARE(list.cell(0, 0), QStringLiteral("before"));
    QCOMPARE(list.cell(1000, 0), QStringLiteral("999"));
    QCOMPARE(list.cell(1000, 1), QStringLiteral("µ"));
    QCOMPARE(list.cell(500, 1), QStringLiteral("edited"));
    QCOMPARE(store->checkedCount(), 1);

    // After the fill, rows are announced one by one again.
    list.addRow({ QStringLiteral("after") });
    QCOMPARE(inserted.count(), 2);
}

// Qt's model tester checks every signal and answer of the store against the
// rules the views rely on, through bulk fills and structure changes.
void TestListBox::modelSignalsStayConsistent()
{
    ListBox list;
    QAbstractItemModelTester tester(list.store(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    ListBoxModel* store = list.store();
    list.setColumnCount(3);
    list.setColumnType(0, ListBoxModel::TypeCheckBox);
    list.addRow({ QStringLiteral("a"), QStringLiteral("b") });
    store->beginBulk();
    for (int i = 0; i < 50; ++i)
        list.addRow({ QString::number(i) });
    list.insertRow(1, { QStringLiteral("inserted in bulk") });
    list.removeRow(3);
    list.addRow({ QStringLiteral("more") });
    store->endBulk();
    list.setAllChecks(true);
    list.setColumnCount(6);
    list.setColumnCount(2);
    list.insertRow(0, { QStringLiteral("top") });
    list.removeRow(list.lastIndex());
    list.setHeading(1, QStringLiteral("h"));
    list.clearHeadings();
    store->beginBulk();
    list.addRow({ QStringLiteral("x") });
    list.removeAllRows();
    list.addRow({ QStringLiteral("y") });
    store->endBulk();
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(store->rowCount(), 1);
    QCOMPARE(list.cell(0, 0), QStringLiteral("y"));
}

void TestListBox::editsReadBackAndStayCompact()
{
    ListBoxModel store;
    store.setColumns(3);
    store.appendRow({ QStringLiteral("left"), QStringLiteral("mid"), QStringLiteral("right") });
    store.appendRow({ QStringLiteral("below") });
    const QStringList edits { QStringLiteral("a much longer text than before"), QStringLiteral("short"),
        QString(), QStringLiteral("µS/cm"), QStringLiteral("µS/cm"), QStringLiteral("mg/l") };
    for (const QString& text : edits) {
        store.setCell(0, 1, text);
        QCOMPARE(store.cell(0, 1), text);
        QCOMPARE(rowTexts(store, 0), (QStringList { "left", text, "right" }));
        QCOMPARE(store.cell(1, 0), QStringLiteral("below"));
    }

    // Each edit that outgrows its cell appends; the dead text must not pile up.
    const size_t before = store.memoryBytes();
    const QString small(100, QLatin1Char('s'));
    const QString large(300, QLatin1Char('L'));
    for (int i = 0; i < 100000; ++i)
        store.setCell(0, 1, (i % 2) ? small : large);
    QCOMPARE(store.cell(0, 1), small);
    QCOMPARE(rowTexts(store, 0), (QStringList { "left", small, "right" }));
    QCOMPARE(store.cell(1, 0), QStringLiteral("below"));
    QVERIFY2(
        store.memoryBytes() < before + 8 * 1024 * 1024, QByteArray::number(qulonglong(store.memoryBytes())));
}

// Random edits, inserts, removals and checks against a plain copy, long
// enough for the arena to be compacted several times on the way.
void TestListBox::randomEditsMatchReference()
{
    QRandomGenerator random(20240611);
    ListBoxModel store;
    store.setColumns(3);
    std::vector<QStringList> texts;
    std::vector<bool> checks;
    std::vector<int> tags;
    auto randomText = [&random] {
        const int length = random.bounded(4) == 0 ? 0 : random.bounded(1, 400);
        return QString(length, QChar(random.bounded(2) ? u'é' : u'x'))
            + QString::number(random.bounded(1000));
    };
    for (int row = 0; row < 500; ++row) {
        QStringList cells { randomText(), randomText(), randomText() };
        store.appendRow(cells);
        store.setRowTag(row, row);
        texts.push_back(cells);
        checks.push_back(false);
        tags.push_back(row);
    }
    for (int step = 0; step < 40000; ++step) {
        const int action = random.bounded(100);
        const int row = random.bounded(int(texts.size()));
        if (action < 80) {
            const int column = random.bounded(3);
            const QString text = randomText();
            store.setCell(row, column, text);
            texts[size_t(row)][column] = text;
        } else if (action < 88) {
            const bool checked = random.bounded(2) == 1;
            store.setCellCheck(row, 0, checked);
            checks[size_t(row)] = checked;
        } else if (action < 94) {
            const QStringList cells { randomText(), randomText(), randomText() };
            store.insertRowAt(row, cells);
            store.setRowTag(row, 100000 + step);
            texts.insert(texts.begin() + row, cells);
            checks.insert(checks.begin() + row, false);
            tags.insert(tags.begin() + row, 100000 + step);
        } else if (texts.size() > 1) {
            store.removeRowAt(row);
            texts.erase(texts.begin() + row);
            checks.erase(checks.begin() + row);
            tags.erase(tags.begin() + row);
        }
    }
    QCOMPARE(store.rows(), int(texts.size()));
    int checkedRows = 0;
    for (int row = 0; row < store.rows(); ++row) {
        QCOMPARE(rowTexts(store, row), texts[size_t(row)]);
        QCOMPARE(store.cellCheck(row, 0), bool(checks[size_t(row)]));
        QCOMPARE(store.rowTag(row).toInt(), tags[size_t(row)]);
        checkedRows += checks[size_t(row)] ? 1 : 0;
    }
    QCOMPARE(store.checkedCount(), checkedRows);
}

// Wholly empty rows at the end keep no per-cell entries, and read, edit,
// insert, remove and change columns like any other rows.
void TestListBox::blankRowsTakeNoCellIndex()
{
    ListBoxModel store;
    store.setColumns(16);
    store.beginBulk();
    for (int row = 0; row < 5000; ++row)
        store.appendRowUtf8(nullptr, 0);
    store.appendBlankRows(5000);
    store.endBulk();
    QCOMPARE(store.rows(), 10000);
    QVERIFY(store.memoryBytes() < 10000 * 16); // well under a cell index of 8 bytes a cell
    QCOMPARE(rowTexts(store, 9999), QStringList(16, QString()));
    store.setCellCheck(9999, 0, true);
    QCOMPARE(store.checkedCount(), 1);

    // Reference copy of the expected texts for a small list.
    ListBoxModel small;
    small.setColumns(3);
    std::vector<QStringList> expected;
    auto blank = [] { return QStringList(3, QString()); };
    for (int row = 0; row < 4; ++row) {
        small.appendRowUtf8(nullptr, 0);
        expected.push_back(blank());
    }
    small.setCell(2, 1, QStringLiteral("edited"));
    expected[2][1] = QStringLiteral("edited");
    small.appendRowUtf8(nullptr, 0);
    expected.push_back(blank());
    const QByteArrayView row[] = { "a", "b" };
    small.appendRowUtf8(row, 2);
    expected.push_back({ QStringLiteral("a"), QStringLiteral("b"), QString() });
    small.appendRowUtf8(nullptr, 0);
    expected.push_back(blank());
    small.insertRowAt(6, { QStringLiteral("i") });
    expected.insert(expected.begin() + 6, { QStringLiteral("i"), QString(), QString() });
    small.appendBlankRows(2); // after rows with text
    expected.push_back(blank());
    expected.push_back(blank());
    small.removeRowAt(8); // within the blank tail
    expected.erase(expected.begin() + 8);
    small.removeRowAt(0);
    expected.erase(expected.begin());
    small.setColumns(4);
    for (QStringList& texts : expected)
        texts << QString();
    small.setCell(int(expected.size()) - 1, 3, QStringLiteral("end"));
    expected.back()[3] = QStringLiteral("end");
    QCOMPARE(small.rows(), int(expected.size()));
    for (int r = 0; r < small.rows(); ++r)
        QCOMPARE(rowTexts(small, r), expected[size_t(r)]);
}

// Rows of every length, filled through each append path and then edited,
// inserted, removed and cut or widened by column changes, read exactly as a
// plain copy with missing cells empty.
void TestListBox::rowsOfAnyLengthMatchReference()
{
    QRandomGenerator random(20261217);
    for (int round = 0; round < 8; ++round) {
        ListBoxModel store;
        int columns = 1 + random.bounded(6);
        store.setColumns(columns);
        std::vector<QStringList> texts;
        auto randomText = [&random] {
            const int kind = random.bounded(4);
            return kind == 0 ? QString()
                             : QString(random.bounded(1, 30), QChar(kind == 1 ? u'é' : u'x'))
                    + QString::number(random.bounded(100));
        };
        auto randomRow = [&](int most) {
            QStringList cells;
            const int count = random.bounded(most + 1);
            for (int c = 0; c < count; ++c)
                cells << randomText();
            return cells;
        };
        auto expected = [&](QStringList cells) {
            cells = cells.mid(0, columns);
            while (cells.size() < columns)
                cells << QString();
            return cells;
        };
        // A first stretch of rows as a file or a block would bring them:
        // some rounds with every row alike, some ragged from the start, the
        // last two as lines of an adopted text (every line as wide as the
        // list after an empty first column, or some lines short).
        const bool alike = round % 2 == 0;
        if (round >= 6) {
            QByteArray text;
            std::vector<uint32_t> starts;
            std::vector<uint32_t> ends;
            for (int row = 0; row < 300; ++row) {
                QStringList fields;
                const int count = alike ? columns - 1 : random.bounded(columns + 1);
                for (int f = 0; f < count; ++f)
                    fields << randomText();
                starts.push_back(uint32_t(text.size()));
                text += fields.join(u';').toUtf8();
                ends.push_back(uint32_t(text.size()));
                text += '\n';
                texts.push_back(expected(QStringList { QString() } + fields));
            }
            QVERIFY(store.adoptText(text));
            QVERIFY(store.adoptLines(starts, ends, ';', 1));
        }
        ListBoxModel::RowBlock block;
        for (int row = 0; row < (round >= 6 ? 0 : 300); ++row) {
            QStringList cells
                = alike ? QStringList(columns, QStringLiteral("a%1").arg(row)) : randomRow(columns + 2);
            if (round >= 4) {
                for (const QString& cell : cells)
                    block.addText(cell.toUtf8());
                block.endRow();
            } else {
                store.appendRow(cells);
            }
            texts.push_back(expected(cells));
        }
        store.appendRowBlock(block);
        for (int step = 0; step < 3000; ++step) {
            const int action = random.bounded(100);
            const int row = random.bounded(int(texts.size()));
            if (action < 50) {
                const int column = random.bounded(columns);
                const QString text = randomText();
                store.setCell(row, column, text);
                texts[size_t(row)][column] = text;
            } else if (action < 65) {
                const QStringList cells = randomRow(columns + 1);
                store.appendRow(cells);
                texts.push_back(expected(cells));
            } else if (action < 80) {
                const QStringList cells = randomRow(columns + 1);
                store.insertRowAt(row, cells);
                texts.insert(texts.begin() + row, expected(cells));
            } else if (action < 95) {
                if (texts.size() > 1) {
                    store.removeRowAt(row);
                    texts.erase(texts.begin() + row);
                }
            } else {
                columns = 1 + random.bounded(7);
                store.setColumns(columns);
                for (QStringList& cells : texts)
                    cells = expected(cells);
            }
        }
        QCOMPARE(store.rows(), int(texts.size()));
        for (int row = 0; row < store.rows(); ++row)
            QCOMPARE(rowTexts(store, row), texts[size_t(row)]);
    }
}

// One long row among many short ones costs its own cells, not as many for
// every row: a list of 3,000 one-cell rows and one row of 3,001 cells
// needs a few tens of kilobytes, where a cell index of rows x widest row
// would need 72 MB.
void TestListBox::memoryFollowsTheCells()
{
    constexpr int kRows = 3000;
    ListBoxModel store;
    store.setColumns(kRows + 1);
    store.beginBulk();
    for (int row = 0; row < kRows; ++row) {
        const QByteArray text = QByteArray::number(row);
        const QByteArrayView cell(text);
        store.appendRowUtf8(&cell, 1);
    }
    std::vector<QByteArrayView> wide(kRows + 1, QByteArrayView("w"));
    store.appendRowUtf8(wide.data(), int(wide.size()));
    store.endBulk();
    QVERIFY2(store.memoryBytes() < 256 * 1024, QByteArray::number(qulonglong(store.memoryBytes())));
    QCOMPARE(store.cell(5, 0), QStringLiteral("5"));
    QCOMPARE(store.cell(5, kRows), QString());
    QCOMPARE(store.cell(kRows, kRows), QStringLiteral("w"));

    // Filling the short rows' missing cells one by one stays linear.
    for (int column = 1; column <= kRows; ++column)
        store.setCell(7, column, QStringLiteral("f"));
    QCOMPARE(store.cell(7, kRows), QStringLiteral("f"));
    QCOMPARE(store.cell(8, 1), QString());
    QVERIFY2(store.memoryBytes() < 512 * 1024, QByteArray::number(qulonglong(store.memoryBytes())));
}

// Rows built apart as a block read as the same rows appended one by one,
// after rows already there, with text of their own or of the adopted text.
void TestListBox::rowBlocksReadAsRows()
{
    ListBoxModel one;
    ListBoxModel blocked;
    for (ListBoxModel* store : { &one, &blocked })
        store->setColumns(3);
    const QList<QStringList> rows { { "a", "b", "c" }, {}, { "", "", "" }, { "d" }, { "e", "", "f" }, {} };
    one.appendRow(rows[0]);
    blocked.appendRow(rows[0]);
    ListBoxModel::RowBlock block;
    for (int r = 1; r < rows.size(); ++r) {
        one.appendRow(rows[r]);
        for (const QString& cell : rows[r])
            block.addText(cell.toUtf8());
        block.endRow();
    }
    blocked.appendRowBlock(block);
    QCOMPARE(blocked.rows(), one.rows());
    for (int r = 0; r < one.rows(); ++r)
        QCOMPARE(rowTexts(blocked, r), rowTexts(one, r));

    // Spans of the adopted text; one that lies outside it reads as empty.
    ListBoxModel adopted;
    adopted.setColumns(2);
    QVERIFY(adopted.adoptText(QByteArray("x;yz")));
    ListBoxModel::RowBlock spans;
    spans.ownText = false;
    spans.cells = { { 0, 1 }, { 2, 2 }, { 3, 9 } };
    spans.rowEnds = { 2, 3 };
    adopted.appendRowBlock(spans);
    QCOMPARE(rowTexts(adopted, 0), (QStringList { "x", "yz" }));
    QCOMPARE(rowTexts(adopted, 1), (QStringList { "", "" }));
}

// Number columns hold whole numbers and read as their digits, however the
// rows come and go.
void TestListBox::numberColumns()
{
    ListBoxModel store;
    store.setColumns(3);
    store.setNumberColumns(1, 2);
    store.appendRow({ QStringLiteral("first"), QStringLiteral("12"), QStringLiteral("7") });
    ListBoxModel::RowBlock block;
    block.addText("second");
    block.endRow();
    block.numbers = { 1000000, 9 };
    store.appendRowBlock(block);
    store.insertRowAt(0, { QStringLiteral("top"), QStringLiteral("-3") });
    QCOMPARE(rowTexts(store, 0), (QStringList { "top", "-3", "0" }));
    QCOMPARE(rowTexts(store, 1), (QStringList { "first", "12", "7" }));
    QCOMPARE(rowTexts(store, 2), (QStringList { "second", "1000000", "9" }));
    QCOMPARE(store.cellNumber(2, 1), qint64(1000000));
    QCOMPARE(store.cellNumber(2, 0), qint64(0));
    store.removeRowAt(1);
    store.setCell(1, 2, QStringLiteral("44"));
    QCOMPARE(rowTexts(store, 1), (QStringList { "second", "1000000", "44" }));
    QCOMPARE(store.cellNumber(0, 1), qint64(-3));
}

// Rows written chunk by chunk in place read as the same rows appended one by
// one, whether the store takes them side by side (rows as wide as its rows)
// or one after the other (a store whose rows are narrower); a chunk that
// writes fewer rows than it announced leaves them empty, and a fill that
// fails adds no row.
void TestListBox::rowsWrittenInChunksReadAsRows()
{
    const QByteArray text("ab;cd;ef;gh");
    const auto span = [](uint32_t offset, uint32_t length) {
        return ListBoxModel::TextSpan { offset, length };
    };
    const auto fill = [&](size_t chunk, ListBoxModel::RowWriter& writer) {
        const int32_t numbers[] = { int32_t(100 + chunk) };
        if (chunk == 0) {
            const ListBoxModel::TextSpan first[] = { span(0, 2), span(3, 2) };
            const ListBoxModel::TextSpan second[] = { span(6, 2), span(9, 40) };
            writer.append(first, numbers);
            writer.append(second, numbers);
        } else if (chunk == 2) {
            const ListBoxModel::TextSpan only[] = { span(9, 2), span(0, 0) };
            writer.append(only, numbers);
            writer.append(only, numbers); // beyond the chunk's count: ignored
        }
    };
    const QList<QStringList> expected { { "ab", "cd", "100" }, { "ef", "", "100" }, { "gh", "", "102" } };
    for (const bool alike : { true, false }) {
        ListBoxModel store;
        store.setColumns(3);
        store.setNumberColumns(2, 1);
        QVERIFY(store.adoptText(text));
        QList<QStringList> rows;
        if (!alike) {
            const ListBoxModel::TextSpan narrow[] = { span(0, 2) };
            store.appendRowSpans(narrow, 1);
            rows << QStringList { "ab", "", "0" };
        }
        store.appendRowsInChunks({ 2, 0, 1 }, 2, fill);
        rows << expected;
        store.appendRowsInChunks({ 2 }, 2, [](size_t, ListBoxModel::RowWriter&) {});
        rows << QStringList { "", "", "0" } << QStringList { "", "", "0" };
        QCOMPARE(store.rows(), int(rows.size()));
        for (int r = 0; r < store.rows(); ++r)
            QCOMPARE(rowTexts(store, r), rows[r]);

        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
            store.appendRowsInChunks({ 1, 1 }, 2, [&](size_t chunk, ListBoxModel::RowWriter& writer) {
                if (chunk == 1)
                    throw std::runtime_error("no room");
                fill(chunk, writer);
            }));
        QCOMPARE(store.rows(), int(rows.size()));
        for (int r = 0; r < store.rows(); ++r)
            QCOMPARE(rowTexts(store, r), rows[r]);
        store.appendRowsInChunks({ 2 }, 2, fill);
        QCOMPARE(rowTexts(store, store.rows() - 1), expected[1]);
    }
}

// Rows kept as lines of the adopted text read as the cells cut from them,
// cost a few bytes a row, and keep reading the same once a change gives
// them cell entries; a store with rows, or a line outside the text, is
// refused.
void TestListBox::linesReadAsTheirCells()
{
    const QByteArray text("a;bb;;d\n;x;y;z;extra\nshort");
    const std::vector<uint32_t> starts { 0, 8, 21 };
    const std::vector<uint32_t> ends { 7, 20, 26 };
    const QList<QStringList> expected { { "", "a", "bb", "", "d" }, { "", "", "x", "y", "z" },
        { "", "short", "", "", "" } };
    ListBoxModel store;
    store.setColumns(5);
    QVERIFY(store.adoptText(text));
    QVERIFY(!store.adoptLines({ 0 }, { 400 }, ';', 1));
    QVERIFY(!store.adoptLines(starts, { 7, 20 }, ';', 1));
    QCOMPARE(store.rows(), 0);
    QVERIFY(store.adoptLines(starts, ends, ';', 1));
    QVERIFY(!store.adoptLines(starts, ends, ';', 1));
    QCOMPARE(store.rows(), 3);
    for (int r = 0; r < store.rows(); ++r)
        QCOMPARE(rowTexts(store, r), expected[r]);
    QCOMPARE(store.cellSpan(0, 2).offset, uint32_t(2));
    QVERIFY(store.memoryBytes() < size_t(text.capacity()) + 3 * 8 + 1024);

    // Moved whole into another store: the check column still works.
    ListBoxModel moved;
    moved.setColumns(5);
    QVERIFY(moved.takeRows(store));
    QCOMPARE(store.rows(), 0);
    moved.setCellCheck(1, 0, true);
    QVERIFY(moved.cellCheck(1, 0));
    for (int r = 0; r < moved.rows(); ++r)
        QCOMPARE(rowTexts(moved, r), expected[r]);

    // Whatever changes the rows first, every other cell reads as before.
    using Change = std::function<void(ListBoxModel&, QList<QStringList>&)>;
    const std::pair<const char*, Change> changes[] = {
        { "edit",
            [](ListBoxModel& m, QList<QStringList>& r) {
                m.setCell(1, 3, QStringLiteral("e"));
                r[1][3] = "e";
            } },
        { "remove",
            [](ListBoxModel& m, QList<QStringList>& r) {
                m.removeRowAt(0);
                r.removeFirst();
            } },
        { "insert",
            [](ListBoxModel& m, QList<QStringList>& r) {
                m.insertRowAt(1, { "", "new" });
                r.insert(1, { "", "new", "", "", "" });
            } },
        { "append",
            [](ListBoxModel& m, QList<QStringList>& r) {
                m.appendRow({ "", "last" });
                r.append({ "", "last", "", "", "" });
            } },
        { "blank rows",
            [](ListBoxModel& m, QList<QStringList>& r) {
                m.appendBlankRows(2);
                r.append(QStringList(5, QString()));
                r.append(QStringList(5, QString()));
            } },
        { "fewer columns",
            [](ListBoxModel& m, QList<QStringList>& r) {
                m.setColumns(3);
                for (QStringList& row : r)
                    row = row.mid(0, 3);
            } },
        { "more columns",
            [](ListBoxModel& m, QList<QStringList>& r) {
                m.setColumns(6);
                for (QStringList& row : r)
                    row << QString();
            } },
    };
    for (const auto& [name, change] : changes) {
        ListBoxModel lines;
        lines.setColumns(5);
        QVERIFY(lines.adoptText(text));
        QVERIFY(lines.adoptLines(starts, ends, ';', 1));
        QList<QStringList> rows = expected;
        change(lines, rows);
        QCOMPARE(lines.rows(), int(rows.size()));
        for (int r = 0; r < lines.rows(); ++r)
            QVERIFY2(rowTexts(lines, r) == rows[r], name);
    }
}

// Rows appended as ranges of an adopted text read those ranges; edits of
// them leave the other cells alone.
void TestListBox::adoptedTextIsNotCopied()
{
    ListBoxModel store;
    store.setColumns(3);
    const QByteArray text("x;12.5;80\ny;13.0;78");
    QVERIFY(store.adoptText(text));
    const ListBoxModel::TextSpan row0[] = { { 0, 1 }, { 2, 4 }, { 7, 2 } };
    const ListBoxModel::TextSpan row1[] = { { 10, 1 }, { 12, 4 }, { 17, 2 } };
    const ListBoxModel::TextSpan outside[] = { { 0, 0 }, { 18, 5 }, { 400, 1 } };
    store.appendRowSpans(row0, 3);
    store.appendRowSpans(row1, 3);
    store.appendRowSpans(outside, 3);
    QCOMPARE(rowTexts(store, 0), (QStringList { "x", "12.5", "80" }));
    QCOMPARE(rowTexts(store, 1), (QStringList { "y", "13.0", "78" }));
    QCOMPARE(rowTexts(store, 2), (QStringList { "", "", "" }));
    store.setCell(0, 1, QStringLiteral("9"));
    store.setCell(1, 2, QStringLiteral("longer text"));
    QCOMPARE(rowTexts(store, 0), (QStringList { "x", "9", "80" }));
    QCOMPARE(rowTexts(store, 1), (QStringList { "y", "13.0", "longer text" }));
    QCOMPARE(text, QByteArray("x;12.5;80\ny;13.0;78")); // the caller's copy is untouched
    QVERIFY(!store.adoptText(QByteArray("more")));
}

void TestListBox::checksAndCheckedCount()
{
    ListBox list;
    list.setColumnCount(3);
    list.setColumnType(0, ListBoxModel::TypeCheckBox);
    list.setColumnType(2, ListBoxModel::TypeCheckBox);
    for (int row = 0; row < 5; ++row)
        list.addRow({ QString(), QString::number(row) });
    ListBoxModel* store = list.store();
    QSignalSpy toggled(store, &ListBoxModel::checkToggled);
    QSignalSpy actions(&list, &ListBox::cellAction);

    QCOMPARE(store->checkedCount(), 0);
    list.setCellCheck(1, 0, true);
    list.setCellCheck(3, 0, true);
    list.setCellCheck(3, 0, true);
    QCOMPARE(store->checkedCount(), 2);
    list.setAllChecks(true);
    QCOMPARE(store->checkedCount(), 5);
    list.setAllChecks(false);
    QCOMPARE(store->checkedCount(), 0);
    for (int row = 0; row < 5; ++row)
        QVERIFY(!list.cellCheck(row, 0));

    // Checks move with their rows; the count follows removals.
    list.setCellCheck(3, 0, true);
    list.setCellCheck(3, 2, true);
    list.insertRow(0, { QString(), QStringLiteral("new") });
    QVERIFY(list.cellCheck(4, 0));
    QVERIFY(list.cellCheck(4, 2));
    QVERIFY(!list.cellCheck(3, 0));
    QVERIFY(!list.cellCheck(3, 2));
    list.removeRow(2);
    QVERIFY(list.cellCheck(3, 0));
    QVERIFY(list.cellCheck(3, 2));
    QCOMPARE(store->checkedCount(), 1);
    list.removeRow(3);
    QCOMPARE(store->checkedCount(), 0);
    for (int row = 0; row < list.rowCount(); ++row)
        QVERIFY(!list.cellCheck(row, 2));

    // Setting checks from code is no user action.
    QCOMPARE(toggled.count(), 0);
    QCOMPARE(actions.count(), 0);
}

void TestListBox::cellTypesOverrideColumnTypes()
{
    // The statistics layout: check boxes in column 0 of rows 4 to 10 only.
    ListBox list;
    list.setColumnCount(3);
    for (int row = 0; row < 15; ++row)
        list.addRow({ QString(), QStringLiteral("label %1").arg(row), QString() });
    for (int row = 4; row <= 10; ++row)
        list.setCellType(row, 0, ListBoxModel::TypeCheckBox);
    ListBoxModel* store = list.store();
    for (int row = 0; row < 15; ++row) {
        const QModelIndex index = store->index(row, 0);
        const bool box = row >= 4 && row <= 10;
        QCOMPARE(
            store->cellType(row, 0), box ? int(ListBoxModel::TypeCheckBox) : int(ListBoxModel::TypeDefault));
        QCOMPARE(store->data(index, Qt::CheckStateRole).isValid(), box);
        QCOMPARE(bool(store->flags(index) & Qt::ItemIsUserCheckable), box);
        QVERIFY(!store->data(store->index(row, 1), Qt::CheckStateRole).isValid());
    }
    // The views' path only ticks cells that show a box.
    QVERIFY(!store->setData(store->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(store->setData(store->index(5, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(list.cellCheck(5, 0));
    QCOMPARE(store->data(store->index(5, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // An editable column with one cell overridden back to a check box.
    list.setColumnType(2, ListBoxModel::TypeTextField);
    list.setCellType(0, 2, ListBoxModel::TypeCheckBox);
    QVERIFY(store->flags(store->index(1, 2)) & Qt::ItemIsEditable);
    QVERIFY(!(store->flags(store->index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(!(store->flags(store->index(1, 1)) & Qt::ItemIsEditable));
    list.setCellType(0, 2, ListBoxModel::TypeDefault);
    QVERIFY(store->flags(store->index(0, 2)) & Qt::ItemIsEditable);
}

void TestListBox::userToggleAndEdit()
{
    ShownList shown(3, 6);
    ListBox& list = shown.list;
    list.setColumnWidths(QStringLiteral("25, 100, *"));
    list.setColumnType(0, ListBoxModel::TypeCheckBox);
    list.setColumnType(2, ListBoxModel::TypeTextField);
    QVERIFY(shown.exposed());
    QSignalSpy toggled(list.store(), &ListBoxModel::checkToggled);
    QSignalSpy edited(list.store(), &ListBoxModel::cellEdited);
    QSignalSpy actions(&list, &ListBox::cellAction);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.checkPoint(2, 0));
    QVERIFY(list.cellCheck(2, 0));
    QCOMPARE(list.store()->checkedCount(), 1);
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(actions.count(), 1);
    QCOMPARE(actions[0][0].toInt(), 2);
    QCOMPARE(actions[0][1].toInt(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.checkPoint(2, 0));
    QVERIFY(!list.cellCheck(2, 0));
    QCOMPARE(actions.count(), 2);

    // Cells that are not editable open no editor, and say nothing about it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    list.editCell(1, 1);
    QVERIFY(!list.viewport()->findChild<QLineEdit*>());

    list.editCell(1, 2);
    auto* editor = list.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("r1c2"));
    editor->setText(QStringLiteral("µS/cm"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(list.cell(1, 2), QStringLiteral("µS/cm"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(actions.count(), 3);
    QCOMPARE(actions[2][0].toInt(), 1);
    QCOMPARE(actions[2][1].toInt(), 2);

    // A double click opens the editor too.
    QTRY_VERIFY(
        !list.viewport()->findChild<QLineEdit*>() || !list.viewport()->findChild<QLineEdit*>()->isVisible());
    QSignalSpy doubleClicks(&list, &ListBox::doubleClick);
    doubleClick(list.viewport(), shown.cellPoint(3, 2));
    editor = list.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("r3c2"));
    QCOMPARE(doubleClicks.count(), 1);
}

// The in-place editor holds the whole cell, however long, so committing it
// stores the whole cell back.
void TestListBox::editKeepsLongCellWhole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("unchanged") << QString();
    QTest::newRow("a character added at the end") << QStringLiteral("z");
}

void TestListBox::editKeepsLongCellWhole()
{
    QFETCH(QString, typed);
    const QString text = QStringLiteral("0123456789").repeated(4000); // 40,000 characters
    ShownList shown(2, 3);
    ListBox& list = shown.list;
    list.setColumnType(1, ListBoxModel::TypeTextField);
    list.setCell(1, 1, text);
    QVERIFY(shown.exposed());

    list.editCell(1, 1);
    // The commit is queued and the editor then deleted, so watch it safely.
    QPointer<QLineEdit> editor = list.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text().size(), text.size());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!editor || !editor->isVisible());
    QCOMPARE(list.cell(1, 1).size(), text.size() + typed.size());
    QCOMPARE(list.cell(1, 1), text + typed);
}

void TestListBox::headings()
{
    ListBox list;
    list.setColumnCount(3);
    list.setHeading(0, QStringLiteral("Variable"));
    list.setHeading(2, QStringLiteral("°C"));
    QCOMPARE(
        list.store()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Variable"));
    QCOMPARE(list.heading(2), QStringLiteral("°C"));
    QVERIFY(list.hasHeading());
    QVERIFY(list.verticalHeader()->isHidden());
    list.setHasHeading(false);
    QVERIFY(!list.hasHeading());
    QVERIFY(list.horizontalHeader()->isHidden());
    list.setHasHeading(true);
    QVERIFY(list.hasHeading());
    list.clearHeadings();
    QCOMPARE(list.heading(0), QString());
    QCOMPARE(list.heading(2), QString());
    QVERIFY(!list.isSortingEnabled());
}

void TestListBox::columnWidths_data()
{
    QTest::addColumn<QString>("widthTemplate");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected"); // 0 hidden, -1 the default width

    QTest::newRow("star, hidden, pixels, percent")
        << "*,0,120,20%" << 4 << 400 << QList<int> { 200, 0, 120, 80 };
    QTest::newRow("percentages fill, rest hidden")
        << "60%, 20%, 20%" << 5 << 390 << QList<int> { 234, 78, 78, 0, 0 };
    QTest::newRow("percentages fill an uneven width")
        << "60%, 20%, 20%" << 5 << 388 << QList<int> { 232, 78, 78, 0, 0 };
    QTest::newRow("left-out column takes the rest") << "195" << 2 << 390 << QList<int> { 195, 195 };
    QTest::newRow("two fixed, third the rest") << "25, 200" << 3 << 390 << QList<int> { 25, 200, 165 };
    QTest::newRow("stars share, remainder first") << "*, *, *, 0" << 4 << 100 << QList<int> { 34, 33, 33, 0 };
    QTest::newRow("export template") << "*, *, *, *, *, *, 0, 0" << 8 << 300
                                     << QList<int> { 50, 50, 50, 50, 50, 50, 0, 0 };
    QTest::newRow("fixed wider than the list") << "300, *" << 2 << 200 << QList<int> { 300, 0 };
    QTest::newRow("entries beyond the columns") << "50,50,50,50" << 2 << 400 << QList<int> { 50, 50 };
    QTest::newRow("blank entry shares") << " 10 ,  , 20% " << 3 << 200 << QList<int> { 10, 150, 40 };
    QTest::newRow("zero percent hides") << "0%, *" << 2 << 200 << QList<int> { 0, 200 };
    QTest::newRow("empty template") << "" << 3 << 400 << QList<int> { -1, -1, -1 };
}

void TestListBox::columnWidths()
{
    QFETCH(QString, widthTemplate);
    QFETCH(int, columns);
    QFETCH(int, width);
    QFETCH(QList<int>, expected);

    ShownList shown(columns, 3, width);
    ListBox& list = shown.list;
    list.setColumnWidths(widthTemplate);
    QVERIFY(shown.exposed());
    QCOMPARE(list.viewport()->width(), width);
    QCOMPARE(list.columnWidths(), widthTemplate);
    QHeaderView* header = list.horizontalHeader();
    QList<int> actual;
    for (int column = 0; column < columns; ++column) {
        if (header->isSectionHidden(column))
            actual << 0;
        else if (widthTemplate.isEmpty() && header->sectionSize(column) == header->defaultSectionSize())
            actual << -1;
        else
            actual << header->sectionSize(column);
    }
    QCOMPARE(actual, expected);
    QCOMPARE(ListBox::columnWidthsFor(widthTemplate, columns, width), expected);
}

void TestListBox::columnWidthsFollowTheViewport()
{
    ShownList shown(3, 3, 300, 200);
    ListBox& list = shown.list;
    list.setColumnWidths(QStringLiteral("50%, *"));
    QVERIFY(shown.exposed());
    QHeaderView* header = list.horizontalHeader();
    QCOMPARE(header->sectionSize(0), 150);
    QCOMPARE(header->sectionSize(1), 75);
    QCOMPARE(header->sectionSize(2), 75);

    list.resize(500, 200);
    QTRY_COMPARE(header->sectionSize(0), 250);
    QCOMPARE(header->sectionSize(1) + header->sectionSize(2), 250);

    // A vertical scroll bar narrows the viewport: the columns still fit.
    list.setVerticalScrollBarShown(true);
    for (int row = 0; row < 50; ++row)
        list.addRow({ QStringLiteral("more") });
    QTRY_VERIFY(list.verticalScrollBar()->isVisible());
    const int viewportWidth = list.viewport()->width();
    QVERIFY(viewportWidth < 500);
    QTRY_COMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), viewportWidth);

    // Columns added later follow the template too.
    list.setColumnCount(5);
    QCOMPARE(header->sectionSize(0), viewportWidth / 2);
    QCOMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3)
            + header->sectionSize(4),
        viewportWidth);
}

void TestListBox::cellClickConsumesPress()
{
    ShownList shown(3, 6);
    ListBox& list = shown.list;
    list.setColumnWidths(QStringLiteral("25, 100, *"));
    list.setColumnType(0, ListBoxModel::TypeCheckBox);
    list.setColumnType(2, ListBoxModel::TypeTextField);
    QVERIFY(shown.exposed());
    QList<QList<int>> clicks;
    bool consume = false;
    list.cellClick = [&clicks, &consume](int row, int column, int x, int y) {
        clicks.append({ row, column, x, y });
        return consume;
    };
    // One press let through first, so the view has a pressed cell that a
    // later release could wrongly complete.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.checkPoint(3, 0));
    QVERIFY(list.cellCheck(3, 0));
    list.setListIndex(-1);
    clicks.clear();
    consume = true;
    QSignalSpy changes(&list, &ListBox::change);
    QSignalSpy actions(&list, &ListBox::cellAction);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.cellPoint(2, 1, 7, 5));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks[0], (QList<int> { 2, 1, 7, 5 }));
    QCOMPARE(list.listIndex(), -1);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.checkPoint(3, 0));
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(clicks[1][0], 3);
    QCOMPARE(clicks[1][1], 0);
    QVERIFY(list.cellCheck(3, 0));

    doubleClick(list.viewport(), shown.cellPoint(4, 2));
    QVERIFY(!list.viewport()->findChild<QLineEdit*>());

    // A drag that starts on a consumed press selects nothing either.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, shown.cellPoint(1, 1));
    QMouseEvent move(QEvent::MouseMove, shown.cellPoint(4, 1),
        list.viewport()->mapToGlobal(shown.cellPoint(4, 1)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, shown.cellPoint(4, 1));

    QCOMPARE(list.selectedCount(), 0);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(actions.count(), 0);

    // A press below the last row is on no cell: no call.
    const int before = int(clicks.size());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(50, 290));
    QCOMPARE(int(clicks.size()), before);
}

void TestListBox::cellClickPassesPress()
{
    ShownList shown(3, 6);
    ListBox& list = shown.list;
    list.setColumnWidths(QStringLiteral("25, 100, *"));
    list.setColumnType(0, ListBoxModel::TypeCheckBox);
    QVERIFY(shown.exposed());
    int calls = 0;
    list.cellClick = [&calls](int, int, int, int) {
        ++calls;
        return false;
    };
    QSignalSpy changes(&list, &ListBox::change);
    QSignalSpy actions(&list, &ListBox::cellAction);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.cellPoint(2, 1));
    QCOMPARE(calls, 1);
    QCOMPARE(list.listIndex(), 2);
    QCOMPARE(changes.count(), 1);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.checkPoint(3, 0));
    QCOMPARE(calls, 2);
    QVERIFY(list.cellCheck(3, 0));
    QCOMPARE(actions.count(), 1);

    // Both presses of a double click reach the hook, each once.
    doubleClick(list.viewport(), shown.cellPoint(4, 1));
    QCOMPARE(calls, 4);
}

void TestListBox::selection()
{
    ShownList shown(2, 6);
    ListBox& list = shown.list;
    QVERIFY(shown.exposed());
    QSignalSpy changes(&list, &ListBox::change);

    QCOMPARE(list.listIndex(), -1);
    list.setListIndex(2);
    QCOMPARE(list.listIndex(), 2);
    QVERIFY(list.isSelected(2));
    QCOMPARE(changes.count(), 1);
    list.setSelected(4, true); // single selection: moves
    QCOMPARE(list.selectedRows(), (QList<int> { 4 }));
    QCOMPARE(list.listIndex(), 4);
    list.setListIndex(-1);
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(list.selectedCount(), 0);
    QCOMPARE(changes.count(), 3);
    list.setListIndex(3);
    list.setListIndex(6); // past the end clears, like -1
    QCOMPARE(list.listIndex(), -1);

    list.setSelectionKind(ListBox::MultipleSelection);
    QCOMPARE(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    list.setSelected(1, true);
    list.setSelected(3, true);
    list.setSelected(4, true);
    QCOMPARE(list.selectedRows(), (QList<int> { 1, 3, 4 }));
    QCOMPARE(list.selectedCount(), 3);
    QCOMPARE(list.listIndex(), 1); // no current row selected: the first selected one
    list.setSelected(3, false);
    QCOMPARE(list.selectedRows(), (QList<int> { 1, 4 }));

    // The user: a click, then a control-click adds a row.
    list.setListIndex(-1);
    changes.clear();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.cellPoint(0, 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, shown.cellPoint(5, 0));
    QCOMPARE(list.selectedRows(), (QList<int> { 0, 5 }));
    QCOMPARE(list.listIndex(), 5);
    QCOMPARE(changes.count(), 2);
}

void TestListBox::selectionSurvivesStructureChanges()
{
    ShownList shown(2, 6);
    ListBox& list = shown.list;
    QVERIFY(shown.exposed());
    list.setListIndex(3);
    QSignalSpy changes(&list, &ListBox::change);

    // New columns join the selected row, quietly.
    list.setColumnCount(4);
    QVERIFY(list.isSelected(3));
    QVERIFY(list.selectionModel()->isSelected(list.store()->index(3, 3)));
    list.setColumnCount(3);
    QVERIFY(list.isSelected(3));
    QCOMPARE(changes.count(), 0);

    list.insertRow(0, { QStringLiteral("new") });
    QCOMPARE(list.listIndex(), 4);
    QCOMPARE(list.cell(4, 0), QStringLiteral("r3c0"));
    list.removeRow(0);
    QCOMPARE(list.listIndex(), 3);
    QCOMPARE(changes.count(), 0);

    // Removing the selected row selects no other and is a change.
    list.removeRow(3);
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(list.selectedCount(), 0);
    QCOMPARE(changes.count(), 1);
    list.setSelectionKind(ListBox::MultipleSelection);
    list.setSelected(1, true);
    list.setSelected(2, true);
    changes.clear();
    list.removeRow(1);
    QCOMPARE(list.selectedRows(), (QList<int> { 1 }));
    QCOMPARE(changes.count(), 1);
    list.removeAllRows();
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(list.selectedCount(), 0);
    QCOMPARE(changes.count(), 2);
}

void TestListBox::scrollPosition()
{
    ShownList shown(2, 100, 300, 200);
    ListBox& list = shown.list;
    list.setVerticalScrollBarShown(true);
    list.setDefaultRowHeight(25);
    QVERIFY(shown.exposed());
    QCOMPARE(list.rowHeight(0), 25);
    QCOMPARE(list.scrollPosition(), 0);
    list.setScrollPosition(50);
    QCOMPARE(list.scrollPosition(), 50);
    QCOMPARE(list.rowAt(0), 50);
    list.setScrollPosition(0);
    QCOMPARE(list.rowAt(0), 0);

    // Straight after a fill, before any event has run.
    list.removeAllRows();
    for (int row = 0; row < 200; ++row)
        list.addRow({ QString::number(row) });
    list.setScrollPosition(120);
    QCOMPARE(list.scrollPosition(), 120);
    QCOMPARE(list.rowAt(0), 120);

    list.setColumnWidths(QStringLiteral("400, 400"));
    list.setHorizontalScrollBarShown(true);
    list.setScrollPositionX(130);
    QCOMPARE(list.scrollPositionX(), 130);
    QCOMPARE(list.columnAt(0), 0);
    QCOMPARE(list.columnViewportPosition(0), -130);
}

void TestListBox::paintHooks()
{
    ShownList shown(2, 4, 200, 200);
    ListBox& list = shown.list;
    list.setColumnWidths(QStringLiteral("100, 100"));
    list.setCell(0, 1, QStringLiteral("WWWWWW"));
    list.setCell(1, 1, QString());
    list.setCell(2, 0, QStringLiteral("WWWWWW"));
    QVERIFY(shown.exposed());

    const QColor shade(255, 0, 0);
    const QColor own(0, 0, 255);
    const QColor pen(0, 200, 0);
    int lastRowSeen = -1;
    QColor selectedPen;
    list.cellBackgroundPaint = [&](QPainter& painter, const QRect& rect, int row, int column) {
        lastRowSeen = std::max(lastRowSeen, row);
        if (row == 1 && column == 1)
            painter.fillRect(QRect(-1000, -1000, 3000, 3000), shade); // the clip keeps it to the cell
        Q_UNUSED(rect);
        return false;
    };
    list.cellTextPaint = [&](QPainter& painter, const QRect& rect, int row, int column) {
        if (row == 2 && column == 0) {
            painter.fillRect(rect, own);
            return true;
        }
        if (row == 0 && column == 1)
            painter.setPen(pen);
        if (row == 3 && column == 1)
            selectedPen = painter.pen().color();
        return false;
    };
    list.setListIndex(3);

    const QImage image = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto at = [&](int row, int column, int dx, int dy) {
        const QPoint p = list.cellRect(row, column).topLeft() + QPoint(dx, dy);
        return QColor(image.pixel(p));
    };
    // Background hook, clipped to its cell.
    QCOMPARE(at(1, 1, 90, 10), shade);
    QCOMPARE(at(1, 1, 2, 2), shade);
    QVERIFY(at(1, 0, 90, 10) != shade);
    QVERIFY(at(0, 1, 90, 10) != shade);
    QVERIFY(at(2, 1, 90, 10) != shade);
    // Text hook that draws the text itself.
    QCOMPARE(at(2, 0, 50, 10), own);
    QCOMPARE(at(2, 0, 5, 10), own);
    // Text hook that only sets the pen: the list's text comes out in it.
    const QRect textCell = list.cellRect(0, 1);
    int penPixels = 0;
    for (int y = textCell.top(); y <= textCell.bottom(); ++y) {
        for (int x = textCell.left(); x <= textCell.right(); ++x) {
            const QColor c(image.pixel(x, y));
            if (c.green() > 120 && c.red() < 100 && c.blue() < 100)
                ++penPixels;
        }
    }
    QVERIFY(penPixels > 5);
    // A selected row's text starts in the highlighted-text colour.
    QCOMPARE(selectedPen, list.palette().color(QPalette::Active, QPalette::HighlightedText));
    // The empty rows below the last one get their backgrounds too.
    QVERIFY(lastRowSeen > 3);
}

void TestListBox::currentCellMarkOnlyWithFocusRing_data()
{
    QTest::addColumn<bool>("focusRing");
    QTest::newRow("focus ring") << true;
    QTest::newRow("no focus ring") << false;
}

// With the keyboard focus on the list (reached by the keyboard), the style
// marks the current cell. A list without focus ring looks the same whether
// it has a current cell or not; with one, the mark shows.
void TestListBox::currentCellMarkOnlyWithFocusRing()
{
    QFETCH(bool, focusRing);
    ShownList shown(3, 4);
    ListBox& list = shown.list;
    list.setUseFocusRing(focusRing);
    list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    list.setAttribute(Qt::WA_KeyboardFocusChange);
    list.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list.hasFocus());

    list.selectionModel()->setCurrentIndex(list.model()->index(0, 0), QItemSelectionModel::NoUpdate);
    QVERIFY(!list.isSelected(0));
    const QImage marked = list.viewport()->grab().toImage();
    list.selectionModel()->clearCurrentIndex();
    const QImage plain = list.viewport()->grab().toImage();
    QCOMPARE(marked != plain, focusRing);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestListBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_listbox.moc"
