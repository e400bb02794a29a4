// The viewed column of the records as the graph, the value list and the
// statistics read it: the value of each record (its number, the degrees of
// its compass text, or none), and the rows of the value list.
#include <QtTest>

#include "analysis/columnvalues.h"
#include "analysis/valuetext.h"
#include "app/parallel.h"
#include "controls/liststore.h"
#include "englishtables.h"
#include "recordcolumn.h"

#include <cmath>
#include <vector>

using namespace Analysis;

namespace {

// The column of the wind direction in DAVAD records; every column reads alike.
constexpr int kColumn = 7;

// Values as texts, to every digit, "-" for a record without a value (NaN
// never equals itself, and QCOMPARE of doubles is fuzzy).
QString valueText(double v)
{
    return std::isnan(v) ? QStringLiteral("-") : QString::number(v, 'g', 17);
}

QStringList texts(const std::vector<double>& values)
{
    QStringList out;
    for (const double v : values)
        out << valueText(v);
    return out;
}

QStringList listColumn(const ListStore& list, int column)
{
    QStringList cells;
    for (int r = 0; r < list.rows(); ++r)
        cells << list.cell(r, column);
    return cells;
}

// The value list of records `first` to `last`, made as the program makes it:
// the column's values first, then the rows from them.
void makeValueList(ListStore& list, const ListStore& records, qint64 first, qint64 last, int column,
    bool compass, const QString& unit, const QStringList& months = englishMonths())
{
    list.setColumns(2);
    const std::vector<double> values = columnValues(records, column, compass, englishCompass(), first, last);
    appendValueRows(list, records, first, last, column, compass, values, unit.toUtf8(), months);
}

} // namespace

class TestColumnValues : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Parallel::setSerialChunks(0); }

    void values_data();
    void values();
    void compassTableBeyondAscii();
    void rangesAndColumns();
    void chunksKeepTheRecordsInOrder_data();
    void chunksKeepTheRecordsInOrder();
    void valueList_data();
    void valueList();
    void valueListDatesAreGetInfos();
};

void TestColumnValues::values_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("compass");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("readings and gaps") << QStringList { "4.000", "X", "1.000", "", "3.000", "n/a", "2.000",
        "X" } << false << QStringList { "4", "-", "1", "-", "3", "-", "2", "-" };
    QTest::newRow("signs, points and blanks") << QStringList { "-5.500", "+6", "7.", "  .25 " } << false
                                              << QStringList { "-5.5", "6", "7", "0.25" };
    QTest::newRow("texts are no numbers") << QStringList { "NNE", "CT", "12abc", "1e3", "1,5" } << false
                                          << QStringList { "-", "-", "-", "-", "-" };
    QTest::newRow("compass texts, in any case") << QStringList { "NNE", "X", "n", "e", "", "12.000", "NNW",
        "sSw" } << true << QStringList { "22.5", "-", "0", "90", "-", "-", "337.5", "202.5" };
    QTest::newRow("texts that are no compass point") << QStringList { QString(100, QLatin1Char('N')),
        QString::fromUtf8("NNÉ"), "NN E" } << true << QStringList { "-", "-", "-" };
}

void TestColumnValues::values()
{
    QFETCH(QStringList, cells);
    QFETCH(bool, compass);
    QFETCH(QStringList, values);
    ListStore records;
    fillRecordColumn(records, kColumn, cells);
    QCOMPARE(texts(columnValues(records, kColumn, compass, englishCompass(), 0, records.rows() - 1)), values);
    // The graph's marker reads one record the same way.
    for (qsizetype r = 0; r < cells.size(); ++r)
        QCOMPARE(valueText(cellValue(cells.at(r), compass, englishCompass()).value_or(NAN)), values.at(r));
}

void TestColumnValues::compassTableBeyondAscii()
{
    // A translation may name the points with letters beyond ASCII.
    QStringList table = englishCompass();
    table[4] = QString::fromUtf8("Ö");
    table[6] = QString::fromUtf8("SÖ");
    ListStore records;
    fillRecordColumn(records, kColumn, { QString::fromUtf8("Ö"), QString::fromUtf8("sö"), "E", "NNE" });
    QCOMPARE(
        texts(columnValues(records, kColumn, true, table, 0, 3)), (QStringList { "90", "135", "-", "22.5" }));
}

void TestColumnValues::rangesAndColumns()
{
    ListStore records;
    fillRecordColumn(records, kColumn, { "1", "2", "3", "4", "5" });
    const QStringList compass = englishCompass();
    QCOMPARE(texts(columnValues(records, kColumn, false, compass, 1, 3)), (QStringList { "2", "3", "4" }));
    // A range reaching past the records is held to them; a reversed one is empty.
    QCOMPARE(texts(columnValues(records, kColumn, false, compass, -3, 100)),
        (QStringList { "1", "2", "3", "4", "5" }));
    QVERIFY(columnValues(records, kColumn, false, compass, 3, 2).empty());
    // A column that is none of the records' gives every record no value.
    QCOMPARE(texts(columnValues(records, -1, false, compass, 0, 4)), QStringList(5, "-"));
    QCOMPARE(texts(columnValues(records, 16, false, compass, 0, 4)), QStringList(5, "-"));
    const ListStore none;
    QVERIFY(columnValues(none, kColumn, false, compass, 0, 10).empty());
}

void TestColumnValues::chunksKeepTheRecordsInOrder_data()
{
    QTest::addColumn<int>("serialChunks"); // 0: threads over the cores
    QTest::addColumn<int>("records");
    QTest::newRow("a few records in four chunks") << 4 << 11;
    QTest::newRow("records for several threads") << 0 << int(3 * Parallel::kMinimumChunkRows + 7);
}

void TestColumnValues::chunksKeepTheRecordsInOrder()
{
    // Each record's value is its row number, with a gap in every fifth, and
    // the range starts and ends inside the records: a chunk that lands in
    // the wrong place shows as a wrong number.
    QFETCH(int, serialChunks);
    QFETCH(int, records);
    Parallel::setSerialChunks(serialChunks);
    QStringList cells;
    for (int r = 0; r < records; ++r)
        cells << (r % 5 == 0 ? QStringLiteral("X") : QString::number(r));
    ListStore store;
    fillRecordColumn(store, kColumn, cells);
    const qint64 first = 2;
    const qint64 last = records - 2;
    const std::vector<double> values = columnValues(store, kColumn, false, englishCompass(), first, last);
    ListStore list;
    makeValueList(list, store, first, last, kColumn, false, QStringLiteral(" mm"));
    QCOMPARE(qint64(values.size()), last - first + 1);
    QCOMPARE(qint64(list.rows()), last - first + 1);
    for (qint64 i = 0; i <= last - first; ++i) {
        const int r = int(first + i);
        const bool gap = r % 5 == 0;
        if (gap != std::isnan(values[size_t(i)]) || (!gap && values[size_t(i)] != double(r)))
            QFAIL(qPrintable(QStringLiteral("record %1 reads %2").arg(r).arg(valueText(values[size_t(i)]))));
        const QString text = gap ? QStringLiteral("X") : QString::number(r) + QStringLiteral(" mm");
        if (list.cell(int(i), 1) != text)
            QFAIL(qPrintable(QStringLiteral("value row %1 reads %2").arg(i).arg(list.cell(int(i), 1))));
        if (i % 997 == 0)
            QCOMPARE(list.cell(int(i), 0), getInfo(store.cell(r, 3), englishMonths()));
    }
}

void TestColumnValues::valueList_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("column"); // the column read: the cells' or none (-1)
    QTest::addColumn<bool>("compass");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("numbers take the unit")
        << QStringList { "12.300", "-0.500" } << kColumn << false << QString::fromUtf8(" °C")
        << QStringList { QString::fromUtf8("12.300 °C"), QString::fromUtf8("-0.500 °C") };
    QTest::newRow("a kind without a unit keeps the blank")
        << QStringList { "7.000" } << kColumn << false << " " << QStringList { "7.000 " };
    QTest::newRow("the cell as it stands, blanks and all")
        << QStringList { " 5 " } << kColumn << false << " mm" << QStringList { " 5  mm" };
    QTest::newRow("missing readings and texts stand alone") << QStringList { "X", "", "NNE",
        "CT" } << kColumn << false << " mbar" << QStringList { "X", "", "NNE", "CT" };
    // In a compass column the unit follows what passes the numeric test, as
    // in any other column, not the compass points.
    QTest::newRow("compass column") << QStringList { "NNE", "X", "12.000" } << kColumn << true << " "
                                    << QStringList { "NNE", "X", "12.000 " };
    QTest::newRow("no viewed column")
        << QStringList { "5.000", "X" } << -1 << false << " mm" << QStringList { "", "" };
}

void TestColumnValues::valueList()
{
    QFETCH(QStringList, cells);
    QFETCH(int, column);
    QFETCH(bool, compass);
    QFETCH(QString, unit);
    QFETCH(QStringList, texts);
    ListStore records;
    fillRecordColumn(records, kColumn, cells);
    ListStore list;
    makeValueList(list, records, 0, records.rows() - 1, column, compass, unit);
    QCOMPARE(listColumn(list, 1), texts);
    QCOMPARE(listColumn(list, 0).size(), cells.size());
    QCOMPARE(list.cell(0, 0), QStringLiteral("05. Mar. 2024, 14:00"));

    // Without the column's values the number test is made per cell, alike.
    ListStore tested;
    tested.setColumns(2);
    appendValueRows(
        tested, records, 0, records.rows() - 1, column, compass, {}, unit.toUtf8(), englishMonths());
    QCOMPARE(listColumn(tested, 1), texts);
}

void TestColumnValues::valueListDatesAreGetInfos()
{
    // The value list labels many records at once without getInfo's strings;
    // its labels are getInfo's all the same, for stamps that are none too.
    const QStringList stamps { "202403051430", "202405010000", "199912312359", "202400051430", "202413051430",
        "2024AB051430", "2024 3051430", "2024-3051430", "20241.051430", "X", "", "2024030514", "20240305143",
        "202403051430999", QString::fromUtf8("2024ä3051430"), QString::fromUtf8("20240305ä430") };
    ListStore records;
    fillRecordColumn(records, kColumn, QStringList(stamps.size(), QStringLiteral("1")), stamps);
    for (const QStringList& months : { englishMonths(), englishMonths().mid(0, 3) }) {
        ListStore list;
        makeValueList(list, records, 0, records.rows() - 1, kColumn, false, QStringLiteral(" mm"), months);
        QStringList labels;
        for (const QString& stamp : stamps)
            labels << getInfo(stamp, months);
        QCOMPARE(listColumn(list, 0), labels);
    }
}

QTEST_APPLESS_MAIN(TestColumnValues)
#include "test_columnvalues.moc"
