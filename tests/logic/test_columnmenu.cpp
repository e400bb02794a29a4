// The column menu's lists: which data columns the catalogue rows hold, which
// the menu offers (listed, or asked one at a time), and the menu's items as a
// list model.
#include "controls/menuitems.h"
#include "variables/freecolumns.h"
#include <QtTest>

class TestColumnMenu : public QObject {
    Q_OBJECT
private slots:
    void offeredColumns_data()
    {
        QTest::addColumn<QStringList>("held"); // the column texts of catalogue rows 0, 1, ...
        QTest::addColumn<int>("columns"); // the editor list's, the check column 0 among them
        QTest::addColumn<qint64>("timeColumn");
        QTest::addColumn<QList<int>>("offered");
        QTest::newRow("none held") << QStringList() << 6 << qint64(0) << QList<int> { 1, 2, 3, 4, 5 };
        QTest::newRow("held columns and the time column passed over")
            << QStringList { "2", "-", "4" } << 6 << qint64(3) << QList<int> { 1, 5 };
        QTest::newRow("a column named by the number it starts with")
            << QStringList { "02", "4.7", " ", "(5)" } << 7 << qint64(0) << QList<int> { 1, 3, 5, 6 };
        QTest::newRow("columns the file lacks hold nothing")
            << QStringList { "9", "0", "-3", "1e9" } << 4 << qint64(7) << QList<int> { 1, 2, 3 };
        QTest::newRow("the last column held")
            << QStringList { "5" } << 6 << qint64(-1) << QList<int> { 1, 2, 3, 4 };
        QTest::newRow("no data column") << QStringList() << 1 << qint64(0) << QList<int>();
        QTest::newRow("no column at all") << QStringList { "1" } << 0 << qint64(0) << QList<int>();
    }
    void offeredColumns()
    {
        QFETCH(QStringList, held);
        QFETCH(int, columns);
        QFETCH(qint64, timeColumn);
        QFETCH(QList<int>, offered);
        VariableTable variables;
        for (auto& row : variables)
            row[1] = QStringLiteral("-");
        for (qsizetype row = 0; row < held.size(); ++row)
            variables[size_t(row)][1] = held[row];

        const std::vector<int> listed = freeColumns(variables, columns, timeColumn);
        QCOMPARE(QList<int>(listed.begin(), listed.end()), offered);
        // Asked one column at a time, the same answer, around the file too.
        for (qint64 column = -1; column <= columns + 1; ++column)
            QCOMPARE(columnIsFree(variables, columns, timeColumn, column), offered.contains(int(column)));
    }

    // Texts first, then the numbers as texts; a separator is never chosen.
    void menuItems()
    {
        MenuItems items({ "n/a", "-", "Air", "-" }, { 1, 4, 1000000 });
        QCOMPARE(items.rowCount(), 7);
        QCOMPARE(items.texts(), (QStringList { "n/a", "-", "Air", "-", "1", "4", "1000000" }));
        for (int row = 0; row < items.rowCount(); ++row) {
            const QModelIndex index = items.index(row);
            QCOMPARE(items.data(index).toString(), items.text(row));
            const bool separator = row == 1 || row == 3;
            QCOMPARE(items.isSeparator(row), separator);
            QCOMPARE(bool(items.flags(index) & Qt::ItemIsEnabled), !separator);
            QCOMPARE(bool(items.flags(index) & Qt::ItemIsSelectable), !separator);
        }
        QCOMPARE(items.text(-1), QString());
        QCOMPARE(items.text(7), QString());
        QVERIFY(!items.data(items.index(0), Qt::DecorationRole).isValid());
        QCOMPARE(items.rowCount(items.index(0)), 0);
        // The numbers alone, or the texts alone.
        QCOMPARE(MenuItems({}, { 3 }).texts(), QStringList { "3" });
        QCOMPARE(MenuItems({ "-" }).texts(), QStringList { "-" });
    }
};

QTEST_APPLESS_MAIN(TestColumnMenu)
#include "test_columnmenu.moc"
