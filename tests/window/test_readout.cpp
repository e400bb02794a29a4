// The statistics and value lists beside the graph, the date label and value
// text of a record, and the cursor and section modes.
#include "app/lingua.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/windowmain.h"
#include "recordfixture.h"
#include "statisticscases.h"
#include "testsupport.h"
#include <QComboBox>
#include <QToolButton>

namespace {

// The value column of the statistics list, rows 0 to 14.
QStringList statisticsColumn(windowMain* w)
{
    QStringList texts;
    for (int r = 0; r < 15; ++r)
        texts << w->lstStats->cell(r, 2);
    return texts;
}

QStringList valueColumn(windowMain* w, int column)
{
    QStringList texts;
    for (int r = 0; r < w->lstValues->rowCount(); ++r)
        texts << w->lstValues->cell(r, column);
    return texts;
}

// ATM records of checked editor rows with the given time stamps and air
// temperatures in °C, the user U1 and the site S9.
[[nodiscard]] bool airRecords(windowMain* w, const QStringList& temperatures, const QStringList& stamps = {})
{
    QList<QStringList> rows;
    for (int i = 0; i < temperatures.size(); ++i) {
        const QString stamp = i < stamps.size()
            ? stamps.at(i)
            : QStringLiteral("2024030514%1").arg(i % 60, 2, 10, QLatin1Char('0'));
        rows.append({ "1", stamp, temperatures.at(i) });
    }
    if (!fillEditor(w, rows))
        return false;
    w->cmbUser->setEditText(QStringLiteral("U1"));
    w->cmbSite->setEditText(QStringLiteral("S9"));
    assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
    w->sSetMode = QStringLiteral("Temperature");
    w->sUnit = QString::fromUtf8(" °C");
    w->chooseProtocol(Lingua::kProtocolATM());
    return true;
}

} // namespace

class TestReadout : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(openWindow()); }

    void init()
    {
        startTest(Start::Empty);
        w->popView->clear();
    }

    // The fifteen statistics of the viewed column after an assembly; cells
    // that hold no number are left out of every statistic.
    void statistics_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("statistics"); // empty: none shown
        QTest::addColumn<QString>("exactVariance");

        for (const StatisticsCase& c : statisticsCases()) {
            QStringList cells;
            // Written out in full, as a logger writes them: a cell with an
            // exponent is no number.
            for (double v : c.values)
                cells << QString::number(v, 'f', 3);
            QTest::newRow(c.name) << cells << c.texts << c.exactVariance;
        }
        // The first data set with gaps between its readings.
        const StatisticsCase& first = statisticsCases().first();
        QTest::newRow("missing readings left out") << QStringList { "n/a", "4", "X", "1", "", "3", "abc", "2",
            "" } << first.texts << first.exactVariance;
        QTest::newRow("two numbers among gaps")
            << QStringList { "5", "X", "7", "" } << QStringList() << QString();
    }

    void statistics()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, statistics);
        QFETCH(QString, exactVariance);
        QVERIFY(airRecords(w, cells));
        QCOMPARE(w->lstValues->rowCount(), cells.size());
        if (statistics.isEmpty()) {
            QCOMPARE(statisticsColumn(w), QStringList(15, QString()));
            QVERIFY(!w->bShowStatistics);
            QCOMPARE(w->vValues, qint64(0));
        } else {
            QCOMPARE(statisticsColumn(w), statistics);
            QVERIFY(w->bShowStatistics);
            QCOMPARE(w->vValues, qint64(statistics.at(0).toInt()));
            QCOMPARE(w->vMin, statistics.at(4).toDouble());
            QCOMPARE(w->vMedian, statistics.at(9).toDouble());
            QCOMPARE(w->vMean, statistics.at(10).toDouble());
            QCOMPARE(QString::number(w->vVariance, 'g', 17), exactVariance);
        }
    }

    // A range too small for statistics never shows those of an earlier one.
    void noStaleStatistics()
    {
        QVERIFY(airRecords(w, { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }));
        QCOMPARE(w->lstStats->cell(0, 2), QStringLiteral("10"));
        w->getStats(3, 4);
        QCOMPARE(valueColumn(w, 1), (QStringList { "4.000 °C", "5.000 °C" }));
        QCOMPARE(statisticsColumn(w), QStringList(15, QString()));
        QVERIFY(!w->bShowStatistics);
        QCOMPARE(w->vValues, qint64(0));
        QCOMPARE(w->vMax, 0.0);

        // A section of three values counts again, from its own rows.
        w->getStats(7, 9);
        QCOMPARE(w->lstStats->cell(0, 2), QStringLiteral("3"));
        QCOMPARE(w->lstStats->cell(1, 2), QStringLiteral("8"));
        QVERIFY(w->bShowStatistics);
    }

    // Empty and reversed ranges, also with no record at all.
    void emptyRanges()
    {
        QVERIFY(airRecords(w, { "1", "2", "3" }));
        w->getStats(2, 1);
        QCOMPARE(w->lstValues->rowCount(), 0);
        QVERIFY(!w->bShowStatistics);
        w->getStats(-5, 100);
        QCOMPARE(w->lstValues->rowCount(), 3);

        QVERIFY(fillEditor(w, {}));
        w->mAssembleData();
        QCOMPARE(w->lstExport->rowCount(), 0);
        QCOMPARE(w->lstValues->rowCount(), 0);
        QCOMPARE(statisticsColumn(w), QStringList(15, QString()));
    }

    // The value list: the date label, and the cell with the unit when it is
    // a number.
    void valueList()
    {
        QVERIFY(airRecords(w, { "12.3", "X", "", "-0.5" },
            { "202403051430", "202403051445", "202412312359", "202401010000" }));
        QCOMPARE(valueColumn(w, 0),
            (QStringList { "05. Mar. 2024, 14:30", "05. Mar. 2024, 14:45", "31. Dec. 2024, 23:59",
                "01. Jan. 2024, 00:00" }));
        QCOMPARE(valueColumn(w, 1), (QStringList { "12.300 °C", "X", "X", "-0.500 °C" }));
    }

    // Date labels are cut from the time stamp by position; the value list's
    // labels and getInfo's agree, also for stamps that are none.
    void dateLabels_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("month");
        QTest::newRow("stamp") << "202403051430"
                               << "05. Mar. 2024, 14:30"
                               << "Mar.";
        QTest::newRow("May has no full stop") << "202405141200"
                                              << "14. May 2024, 12:00"
                                              << "May";
        QTest::newRow("month 00") << "202400051430"
                                  << "05. n/a 2024, 14:30"
                                  << "n/a";
        QTest::newRow("month 13") << "202413051430"
                                  << "05. n/a 2024, 14:30"
                                  << "n/a";
        QTest::newRow("missing-value marker") << "X"
                                              << ". n/a X, :"
                                              << "n/a";
        QTest::newRow("empty") << ""
                               << ". n/a , :"
                               << "n/a";
        QTest::newRow("ten characters") << "2024030514"
                                        << "05. Mar. 2024, 14:"
                                        << "Mar.";
        QTest::newRow("longer than twelve") << "20240514300099"
                                            << "14. May 2024, 30:00"
                                            << "May";
        QTest::newRow("non-ASCII") << "2024\u00E43051430"
                                   << "05. n/a 2024, 14:30"
                                   << "n/a";
    }

    void dateLabels()
    {
        QFETCH(QString, stamp);
        QFETCH(QString, label);
        QFETCH(QString, month);
        QVERIFY(airRecords(w, { "1" }, { "202403051430" }));
        // Stamps that no import makes are put straight into the record.
        w->lstExport->setCell(0, 3, stamp);
        w->getStats(0, 0);
        QCOMPARE(w->lstValues->cell(0, 0), label);
        QCOMPARE(w->getInfo(0.7), label);
        QCOMPARE(w->sMonth, month);
        QCOMPARE(w->strShowYear, stamp.left(4));
        QCOMPARE(w->sMinute, stamp.mid(10, 2));
    }

    // The value text of a record: the viewed column's number and the unit
    // suffix of the value kind. The records are put straight into the list:
    // they stand for every protocol's value kinds, one cell each, and hold
    // texts no builder writes (a compass point in lower case) that are read
    // all the same.
    void valueText_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("ATM air") << "ATM"
                                 << "Temperature" << 0 << 4 << "21.500"
                                 << "21.5 °C" << 21.5;
        QTest::newRow("ATM minimum") << "ATM"
                                     << "Temperature" << 2 << 6 << "-40.000"
                                     << "-40 °C" << -40.0;
        QTest::newRow("missing reading") << "ATM"
                                         << "Temperature" << 0 << 4 << "X"
                                         << "X" << 0.0;
        QTest::newRow("RH humidity") << "RH"
                                     << "Percentage" << 0 << 7 << "71.000"
                                     << "71 %" << 71.0;
        QTest::newRow("RH wet bulb") << "RH"
                                     << "Temperature" << 2 << 6 << "10.000"
                                     << "10 °C" << 10.0;
        QTest::newRow("BP") << "BP"
                            << "Pressure" << 0 << 5 << "1013.250"
                            << "1013.25 mbar" << 1013.25;
        QTest::newRow("DAVAD direction") << "DAVAD"
                                         << "Direction" << 3 << 7 << "NNE"
                                         << "22.5° (NNE)" << 22.5;
        QTest::newRow("DAVAD direction, lower case") << "DAVAD"
                                                     << "direction" << 3 << 7 << "nnw"
                                                     << "337.5° (nnw)" << 337.5;
        QTest::newRow("DAVAD rate") << "DAVAD"
                                    << "Rate" << 6 << 12 << "2.540"
                                    << "2.54 mm/h" << 2.54;
        QTest::newRow("PR pH") << "PR"
                               << "pH" << 1 << 6 << "5.500"
                               << "5.5 (pH)" << 5.5;
        QTest::newRow("moisture has no suffix") << "DAVSD"
                                                << "Moisture" << 4 << 8 << "12.000"
                                                << "12" << 12.0;
    }

    void valueText()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, kind);
        QFETCH(int, position);
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, text);
        QFETCH(double, value);
        w->sActiveProtocol = protocol;
        w->sSetMode = kind;
        for (int i = 0; i <= position; ++i)
            w->popView->addItem(QString::number(i));
        w->popView->setCurrentIndex(position);
        QStringList record(16, QStringLiteral("X"));
        record[column] = cell;
        w->lstExport->addRow(QStringList(16, QStringLiteral("0")));
        w->lstExport->addRow(record);
        QCOMPARE(w->getValue(1.99), text);
        QCOMPARE(w->vListValue, value);
    }

    // A kind without a suffix of its own keeps the last one; a row outside
    // the records reads nothing.
    void valueTextKeepsLastSuffix()
    {
        QVERIFY(airRecords(w, { "21.5", "3" }));
        QCOMPARE(w->getValue(0), QStringLiteral("21.5 °C"));
        w->sSetMode.clear();
        QCOMPARE(w->getValue(1), QStringLiteral("3 °C"));
        QCOMPARE(w->sUnitSuffix, QStringLiteral(" °C"));
        QCOMPARE(w->getValue(-1), QStringLiteral("X"));
        QCOMPARE(w->getValue(2), QStringLiteral("X"));
        QCOMPARE(w->vListValue, 3.0);
        QCOMPARE(w->getInfo(-1), QString());
        QCOMPARE(w->getInfo(2), QString());
    }

    // Cursor mode: picking a value puts marker 1 on its record.
    void cursorMarker()
    {
        QVERIFY(airRecords(w, { "1", "2", "3", "4" }));
        w->cnvPlot->resize(800, 600);
        const qint64 width = w->cnvPlot->width();
        w->lstValues->setListIndex(1);
        QCOMPARE(w->vMarkX1, qint64(266));
        QCOMPARE(w->sMarkX1Info, QStringLiteral("05. Mar. 2024, 14:01"));
        QCOMPARE(w->sMarkX1Value, QStringLiteral("2 °C"));
        QVERIFY(w->bShowMarker);
        w->lstValues->setListIndex(3);
        QCOMPARE(w->vMarkX1, width);

        // No value picked: the marker stays where it is.
        w->lstValues->setListIndex(-1);
        QCOMPARE(w->vMarkX1, width);
        QVERIFY(w->bShowMarker);
    }

    void cursorMarkerOnASingleRecord()
    {
        QVERIFY(airRecords(w, { "7" }));
        w->vMarkX1 = 99;
        w->lstValues->setListIndex(0);
        QCOMPARE(w->vMarkX1, qint64(0));
        QCOMPARE(w->sMarkX1Value, QStringLiteral("7 °C"));
    }

    // Switching modes recomputes over all records and removes the markers;
    // in section mode no value can be picked.
    void selectionModes()
    {
        QVERIFY(airRecords(w, { "1", "2", "3", "4" }));
        w->getStats(1, 2);
        w->lstValues->setListIndex(1);
        w->bShowMarker = true;
        w->vMarkX2 = 50;

        // The segment already chosen changes nothing.
        w->segSelect_Action(int(Graph::SelectionMode::Cursor));
        QCOMPARE(w->lstValues->rowCount(), 2);
        QVERIFY(w->bShowMarker);

        w->segSelect->segmentButton(int(Graph::SelectionMode::Section))->click();
        QCOMPARE(w->selectionMode(), Graph::SelectionMode::Section);
        QCOMPARE(w->lstValues->rowCount(), 4);
        QCOMPARE(w->lstStats->cell(0, 2), QStringLiteral("4"));
        QVERIFY(!w->bShowMarker);
        QCOMPARE(w->vMarkX1, qint64(0));
        QCOMPARE(w->vMarkX2, qint64(0));
        QCOMPARE(w->lstValues->listIndex(), -1);

        QCoreApplication::processEvents();
        QTest::mouseClick(
            w->lstValues->viewport(), Qt::LeftButton, {}, w->lstValues->cellRect(2, 1).center());
        QCOMPARE(w->lstValues->listIndex(), -1);
        w->lstValues->setListIndex(2);
        QCOMPARE(w->lstValues->listIndex(), -1);
        QVERIFY(!w->bShowMarker);

        w->segSelect->segmentButton(int(Graph::SelectionMode::Cursor))->click();
        QCOMPARE(w->selectionMode(), Graph::SelectionMode::Cursor);
        QTest::mouseClick(
            w->lstValues->viewport(), Qt::LeftButton, {}, w->lstValues->cellRect(2, 1).center());
        QCOMPARE(w->lstValues->listIndex(), 2);
        QCOMPARE(w->sMarkX1Value, QStringLiteral("3 °C"));
    }

    // Rows 4 to 10 of the statistics list carry the boxes of the graph's lines.
    void statisticsBoxes()
    {
        const ListStore* model = w->lstStats->store();
        for (int row = 0; row < 15; ++row) {
            const bool box = row >= 4 && row <= 10;
            QCOMPARE(bool(model->flags(model->index(row, 0)) & Qt::ItemIsUserCheckable), box);
        }
        // A box ticked stays ticked when the records are assembled again (an
        // import clears them all, with the rest of the set-up).
        QVERIFY(airRecords(w, { "1", "2", "3" }));
        w->lstStats->setCellCheck(9, 0, true);
        w->chooseProtocol(Lingua::kProtocolATM());
        QVERIFY(w->lstStats->cellCheck(9, 0));
        QVERIFY(!w->lstStats_CellClick(9, 0, 0, 0));
    }
};

MESOLYN_TEST_MAIN(TestReadout)
#include "test_readout.moc"
