// The record builders of the PR, ST, DLOG, SWT, SWDO, SWC, DAVAD, DAVSD, PS
// and CO protocols: for each, a small fixture and a table of assignments
// with every cell of the records they give, the headings, the column-width
// template and the number of columns sent; then one protocol per sphere
// chosen from its sphere menu, through to the data-entry message.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "recordfixture.h"
#include "records/message.h"
#include "testsupport.h"
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Catalogue assignments: {row, Column cell, Attribute}.
using Assignments = QList<QStringList>;

// What a builder sets besides the cells.
struct Layout {
    // Position 0 belongs to column 4, because columns 0 to 3 carry the record header, which is the
    // same for each protocol.
    QStringList headings; // columns 4 to the last sent column
    // There is one entry for each of the 16 columns: "*" for a visible column, "0" for a hidden
    // one. The template is compared as text, so its blanks and commas count too.
    QString widths;
    // A zero-based index, which the window keeps in vVariables. The number of headings is
    // therefore lastColumn - 3; for PR that is 7 - 3 = 4.
    int lastColumn;
};

const Layout kLayoutPR { { "Rain amount", "Days of accumulation", "pH", "Instrument" },
    "*, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0", 7 };
// Columns 5 and 9 have width 0 and an empty heading but lie within the sent range. A column can
// thus be hidden and still be sent, so lastColumn can't be worked out from the widths alone.
const Layout kLayoutST { { "Sample (1 - 11)", "", "Soil temperature (5 cm) [°C]",
                             "Soil temperature (10 cm) [°C]", "Instrument", "" },
    "*, *, *, *, *, 0, *, *, *, 0, 0, 0, 0, 0, 0, 0", 9 };
const Layout kLayoutDLOG { { "UTC", "Channel 1 [°C]", "Channel 2 [°C]", "Channel 3 [°C]", "Channel 4 [°C]" },
    "*, *, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0", 8 };
const Layout kLayoutSWT { { "Water source state", "Water temperature (Sample 1) [°C]",
                              "Water temperature (Sample 2) [°C]", "Water temperature (Sample 3) [°C]",
                              "Instrument" },
    "*, *, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0", 8 };
const Layout kLayoutSWDO { { "Dissolved oxygen (Sample 1) [mg/l]", "Dissolved oxygen (Sample 2) [mg/l]",
                               "Dissolved oxygen (Sample 3) [mg/l]" },
    "*, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0", 6 };
const Layout kLayoutSWC { { "Water temperature [°C]", "Conductivity (1) [µS/cm]", "Conductivity (2) [µS/cm]",
                              "Conductivity (3) [µS/cm]", "Conductivity (Standard solution) [µS/cm]" },
    "*, *, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0", 8 };
// Columns 9 and 10, the maximum wind direction and the wind run, are shown and sent, but no
// catalogue row in the tests fills them; they stay "X".
const Layout kLayoutDAVAD { { "Air temperature [°C]", "Relative Humidity [%]", "Average wind speed [m/s]",
                                "Average Wind Direction", "Maximum windspeed [m/s]", "Maximum Wind Direction",
                                "Wind run", "Rainfall [mm]", "Rainfall rate [mm/h]",
                                "Barometric Pressure [mbar]" },
    "*, *, *, *, *, *, *, *, *, *, *, *, *, *, 0, 0", 13 };
const Layout kLayoutDAVSD { { "Air temperature [°C]", "Soil temperature (5 cm) [°C]",
                                "Soil temperature (10 cm) [°C]", "Soil temperature (50 cm) [°C]",
                                "Soil moisture (10 cm)", "Soil moisture (30 cm)", "Soil moisture (60 cm)",
                                "Soil moisture (90 cm)" },
    "*, *, *, *, *, *, *, *, *, *, *, *, 0, 0, 0, 0", 11 };
// The only layout here that uses all 16 columns, so its records get no "X" padding after the last
// field.
const Layout kLayoutPS { { "Days of accumulation", "New snow (Sample 1) [mm]", "New snow (Sample 2) [mm]",
                             "New snow (Sample 3) [mm]", "Daily liquid equivalent [mm]", "New snow (pH)",
                             "Snowpack (Sample 1) [mm]", "Snowpack (Sample 2) [mm]",
                             "Snowpack (Sample 3) [mm]", "Snowpack rain equivalent [mm]", "Snowpack (pH)",
                             "Instrument (pH)" },
    "*, *, *, *, *, *, *, *, *, *, *, *, *, *, *, *", 15 };
const Layout kLayoutCO { { "Cloud cover", "Obscurations", "Cloud type", "Contrails", "Short lived Contrails",
                             "Persistant spreading contrails", "Persistant non spreading contrails",
                             "Contrail cover" },
    "*, *, *, *, *, *, *, *, *, *, *, *, 0, 0, 0, 0", 11 };

// The columns of the test table shared by every protocol.
void addColumns()
{
    // Assignments is an alias of QList<QStringList>, so both table columns have one type. Swapped
    // lists would compile and fail only when the test runs.
    QTest::addColumn<Assignments>("assignments");
    QTest::addColumn<QList<QStringList>>("fields"); // columns 4 to the last sent, one list per record
}

} // namespace

// Lets a Layout be stored in the test table of layoutWithoutRecords. The macro specializes a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Layout)

class TestProtocols : public WindowTest {
    Q_OBJECT

    // Loads the fixture, applies the assignments, chooses the protocol and
    // compares the layout and every cell of every record: the header fields
    // of the checked rows, the protocol fields, and "X" in the columns that
    // are not sent.
    void checkProtocol(const QString& fixture, const QString& caption, const Layout& layout)
    {
        // QFETCH reads the data row of the test function that called this helper. A failed check
        // returns from the helper only, which is enough as long as the call is the last statement
        // of each caller.
        QFETCH(Assignments, assignments);
        QFETCH(QList<QStringList>, fields);

        QVERIFY(fillEditorFromFixture(w, fixture));
        // The record keeps the user text up to the parenthesis, with the blank before it: "U1
        // (Alice)" becomes "U1 ". The site gets a prefix and becomes "SITE_ID:S9".
        w->cmbUser->setEditText(QStringLiteral("U1 (Alice)"));
        w->cmbSite->setEditText(QStringLiteral("S9"));
        // The assignments have to be in place before chooseProtocol(), since the records are read
        // right after that call with no further rebuild.
        for (const QStringList& a : assignments)
            assign(w, a.at(0).toInt(), a.at(1), a.at(2));
        w->chooseProtocol(caption);

        const QString code = Lingua::protocolCode(caption);
        QCOMPARE(w->sActiveProtocol, code);
        // QCOMPARE wants the same type on both sides, hence the cast to the type of vVariables.
        QCOMPARE(w->vVariables, qint64(layout.lastColumn));
        QCOMPARE(w->lstExport->columnWidths(), layout.widths);
        // Checks the expected layout itself before the loop indexes it. With too few headings,
        // at(c - 4) would run past the end of the list.
        QCOMPARE(layout.headings.size(), layout.lastColumn - 3);
        for (int c = 4; c <= layout.lastColumn; ++c)
            QCOMPARE(w->lstExport->heading(c), layout.headings.at(c - 4));

        // The time stamps are taken from the editor, not from the table, so the expected records
        // follow the checks and the order of the editor rows.
        QStringList stamps;
        for (int i = 0; i < w->lstImport->rowCount(); ++i) {
            if (w->lstImport->cellCheck(i, 0))
                stamps << w->lstImport->cell(i, 1);
        }
        const QList<QStringList> rows = exportRows(w);
        // Both counts have to match before the loop: one list comes from the table and the other
        // from the editor, and both are indexed with r.
        QCOMPARE(rows.size(), fields.size());
        QCOMPARE(rows.size(), stamps.size());
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(fields.at(r).size(), layout.lastColumn - 3);
            // These are columns 0 to 3: protocol code, user, site and time stamp. The row's fields
            // follow from column 4.
            QStringList expected { code, QStringLiteral("U1 "), QStringLiteral("SITE_ID:S9"), stamps.at(r) };
            expected << fields.at(r);
            // Fills up to the 16 columns of the list. An SWDO record has 4 + 3 = 7 cells of its
            // own and gets nine times "X".
            while (expected.size() < 16)
                expected << QStringLiteral("X");
            QCOMPARE(rows.at(r), expected);
        }
    }

private slots:
    void initTestCase() { QVERIFY(openWindow()); }

    void init()
    {
        startTest(Start::Empty);
        w->pnlMode->setCurrentIndex(int(ViewMode::Editor));
        w->popView->clear();
    }

    // Rain amount converted to mm, days and pH as read, the instrument code
    // in every record.
    void precipitationLiquid_data()
    {
        addColumns();
        // The rain readings are 1.5, none, -2 and 2, so cm gives 15, "X", -20 and 20. Negative
        // rain and a pH of 15 pass through, because the builder converts values without checking
        // their range.
        QTest::newRow("rain in cm, pH paper")
            << Assignments { { "31", "2", "cm" }, { "32", "3", "d " }, { "33", "4", " " },
                   { "34", " ", "PP" } }
            << QList<QStringList> { { "15.000", "3.000", "6.800", "PP" }, { "X", "0.000", "X", "PP" },
                   { "-20.000", "2.900", "15.000", "PP" }, { "20.000", "X", "X", "PP" } };
        // The column cell "2.9" is cut to column 2, not rounded to 3: the results are the same
        // readings times 25.4, for example 1.5 in = 38.1 mm.
        QTest::newRow("rain in inches, column cell 2.9")
            << Assignments { { "31", "2.9", "in" }, { "34", " ", "M" } }
            << QList<QStringList> { { "38.100", "X", "X", "M" }, { "X", "X", "X", "M" },
                   { "-50.800", "X", "X", "M" }, { "50.800", "X", "X", "M" } };
        // Units are matched without regard to case, so "MM" leaves 1.5 as it is. Row 34 is not
        // assigned here, and PR then sends "X" as the instrument, whereas ST and SWT have default
        // codes of their own.
        QTest::newRow("unit in capitals")
            << Assignments { { "31", "2", "MM" } }
            << QList<QStringList> { { "1.500", "X", "X", "X" }, { "X", "X", "X", "X" },
                   { "-2.000", "X", "X", "X" }, { "2.000", "X", "X", "X" } };
        // A unit no converter knows and a blank instrument code give "X".
        QTest::newRow("unknown unit, blank code")
            << Assignments { { "31", "2", "ft" }, { "33", "4", " " }, { "34", " ", " " } }
            << QList<QStringList> { { "X", "X", "6.800", "X" }, { "X", "X", "X", "X" },
                   { "X", "X", "15.000", "X" }, { "X", "X", "X", "X" } };
    }
    void precipitationLiquid() { checkProtocol("protocol_pr.csv", Lingua::kProtocolPR(), kLayoutPR); }

    // The sample number as typed, the soil temperatures in °C, the
    // instrument code, and the two hidden columns that are sent as "X".
    void soilTemperature_data()
    {
        addColumns();
        // The sample numbers "3", "3.0" and "12" stay as typed, while temperatures are written
        // with three decimals. In °F, 50 becomes 10 and -40 stays -40.
        QTest::newRow("°C and °F, Dial Soil")
            << Assignments { { "47", "2", " " }, { "9", "3", "°C" }, { "10", "4", "°F" },
                   { "46", " ", "DL" } }
            << QList<QStringList> { { "3", "X", "21.500", "21.500", "DL", "X" },
                   { "3.0", "X", "-3.200", "10.000", "DL", "X" }, { "12", "X", "X", "X", "DL", "X" },
                   { "X", "X", "0.000", "-40.000", "DL", "X" } };
        // Column 3 is read as kelvin here, so its 21.5 gives 21.5 - 273.15 = -251.65. The reading
        // -3.2 gives -276.35, which is below absolute zero and still passes. Without an assignment
        // for row 46 the instrument is "DG".
        QTest::newRow("K, lower-case k, default instrument")
            << Assignments { { "9", "5", "K" }, { "10", "3", "k" } }
            << QList<QStringList> { { "X", "X", "21.500", "-251.650", "DG", "X" },
                   { "X", "X", "X", "-276.350", "DG", "X" }, { "X", "X", "0.000", "X", "DG", "X" },
                   { "X", "X", "X", "-273.150", "DG", "X" } };
        // "C" without the degree sign is no known unit, so the reading becomes "X", while the
        // sample number needs no unit and stays. An instrument code that is set but empty gives
        // "X", not the default "DG".
        QTest::newRow("unknown unit, empty code")
            << Assignments { { "47", "2", " " }, { "9", "3", "C" }, { "46", " ", "" } }
            << QList<QStringList> { { "3", "X", "X", "X", "X", "X" }, { "3.0", "X", "X", "X", "X", "X" },
                   { "12", "X", "X", "X", "X", "X" }, { "X", "X", "X", "X", "X", "X" } };
    }
    void soilTemperature() { checkProtocol("protocol_st.csv", Lingua::kProtocolST(), kLayoutST); }

    // "0" in the UTC field, each channel from its own unit.
    void dataLoggers_data()
    {
        addColumns();
        // Rows 7 and 8 both read column 4 with different units: 300 gives 26.85 from K and 300
        // from °C. The unit thus belongs to the catalogue row and not to the column.
        QTest::newRow("four units, two channels on one column")
            << Assignments { { "5", "2", "°F" }, { "6", "3", "°C" }, { "7", "4", "K" }, { "8", "4", "°C" } }
            << QList<QStringList> { { "0", "20.000", "-12.500", "26.850", "300.000" },
                   { "0", "-40.000", "X", "X", "X" }, { "0", "X", "0.000", "0.000", "273.150" } };
        // The UTC field is "0" in each record, even when no channel has a value.
        QTest::newRow("unknown unit, nothing else assigned")
            << Assignments { { "5", "2", "F" } }
            << QList<QStringList> { { "0", "X", "X", "X", "X" }, { "0", "X", "X", "X", "X" },
                   { "0", "X", "X", "X", "X" } };
    }
    void dataLoggers() { checkProtocol("protocol_dlog.csv", Lingua::kProtocolDLOG(), kLayoutDLOG); }

    // The water source state as typed, three samples each from its own unit.
    void surfaceWaterTemperature_data()
    {
        addColumns();
        // The state "2.50" keeps its trailing zero because it is copied as text. The samples are
        // converted one by one: 50 °F gives 10, 273.15 K gives 0, and -4 °C stays.
        QTest::newRow("three units, probe")
            << Assignments { { "59", "2", " " }, { "48", "3", "°F" }, { "49", "4", "K" }, { "50", "5", "°C" },
                   { "51", " ", "P" } }
            << QList<QStringList> { { "2.50", "10.000", "0.000", "-4.000", "P" },
                   { "3", "X", "X", "20.000", "P" }, { "X", "20.000", "-273.150", "X", "P" } };
        // Column 3 again, now in kelvin with a lower-case unit: 50 gives 50 - 273.15 = -223.15.
        // With row 51 left alone the instrument is "T"; the blank code in the next case gives "X"
        // instead.
        QTest::newRow("one sample, default instrument")
            << Assignments { { "48", "3", "k" } }
            << QList<QStringList> { { "X", "-223.150", "X", "X", "T" }, { "X", "X", "X", "X", "T" },
                   { "X", "-205.150", "X", "X", "T" } };
        QTest::newRow("unknown unit, blank code")
            << Assignments { { "48", "3", "F" }, { "51", " ", " " } }
            << QList<QStringList> { { "X", "X", "X", "X", "X" }, { "X", "X", "X", "X", "X" },
                   { "X", "X", "X", "X", "X" } };
    }
    void surfaceWaterTemperature() { checkProtocol("protocol_swt.csv", Lingua::kProtocolSWT(), kLayoutSWT); }

    // The readings as read, whatever the Attribute says.
    void dissolvedOxygen_data()
    {
        addColumns();
        // Row 57 carries "g/l" and its 8 is still sent as 8.000, so for this protocol the
        // Attribute neither converts a reading nor rejects it.
        QTest::newRow("three samples")
            << Assignments { { "56", "2", "mg/l" }, { "57", "3", "g/l" }, { "58", "4", "" } }
            << QList<QStringList> { { "7.500", "8.000", "-2.500" }, { "X", "X", "0.000" },
                   { "245.500", "X", "12.000" } };
        // "3.9" is cut to column 3, which gives the same 8.000 as sample 2 above.
        QTest::newRow("only sample 2")
            << Assignments { { "57", "3.9", "mg/l" } }
            << QList<QStringList> { { "X", "8.000", "X" }, { "X", "X", "X" }, { "X", "X", "X" } };
    }
    void dissolvedOxygen() { checkProtocol("protocol_swdo.csv", Lingua::kProtocolSWDO(), kLayoutSWDO); }

    // The water temperature in °C, the conductivities as read.
    void conductivity_data()
    {
        addColumns();
        // Only the water temperature is converted: 68 °F gives 20, and 293.15 °F gives 261.15 * 5
        // / 9 = 145.083.
        QTest::newRow("°F and four conductivities")
            << Assignments { { "48", "2", "°F" }, { "52", "3", "µS/cm" }, { "53", "4", "µS/cm" },
                   { "54", "5", "µS/cm" }, { "55", "6", "µS/cm" } }
            << QList<QStringList> { { "20.000", "245.500", "-3.000", "100.000", "1413.000" },
                   { "145.083", "X", "X", "0.000", "1413.000" }, { "-6.667", "X", "7.000", "X", "X" } };
        // The same readings taken as kelvin: 293.15 now gives 20. The unit "mS/m" on the standard
        // solution leaves 1413 unchanged, since conductivities are not converted.
        QTest::newRow("K, standard solution only")
            << Assignments { { "48", "2", "K" }, { "55", "6", "mS/m" } }
            << QList<QStringList> { { "-205.150", "X", "X", "X", "1413.000" },
                   { "20.000", "X", "X", "X", "1413.000" }, { "-253.150", "X", "X", "X", "X" } };
        QTest::newRow("unknown unit") << Assignments { { "48", "2", "C" } }
                                      << QList<QStringList> { { "X", "X", "X", "X", "X" },
                                             { "X", "X", "X", "X", "X" }, { "X", "X", "X", "X", "X" } };
    }
    void conductivity() { checkProtocol("protocol_swc.csv", Lingua::kProtocolSWC(), kLayoutSWC); }

    // Converted readings, the compass text of the direction, and the two
    // fields without a reading.
    void weatherStationAir_data()
    {
        addColumns();
        // Humidity and wind direction have no alternative units in this table, so the first two
        // cases share these assignments and add their own to them.
        const Assignments columns { { "21", "3", "%" }, { "23", "5", "°" } };
        // Each field has its own target unit: 36 km/h gives 10 m/s, 10 mph gives 4.47 m/s, 2.5 in
        // gives 63.5 mm, 1.5 cm/h gives 15 mm/h and 100 torr gives 133.322 mbar. The last two
        // records differ only in the compass text, NNW against N.
        QTest::newRow("°F, km/h, mph, in, cm/h, torr")
            << (Assignments { { "0", "2", "°F" }, { "22", "4", "km/h" }, { "24", "6", "mph" },
                    { "25", "7", "in" }, { "26", "8", "cm/h" }, { "13", "9", "torr" } }
                   + columns)
            << QList<QStringList> {
                   { "20.000", "85.000", "10.000", "N", "4.470", "X", "X", "63.500", "15.000", "133.322" },
                   { "145.083", "0.000", "0.000", "NNE", "4.470", "X", "X", "38.100", "20.000", "1.333" },
                   { "-20.000", "X", "X", "X", "X", "X", "X", "0.000", "-50.000", "1350.889" },
                   { "X", "105.000", "2.778", "X", "X", "X", "X", "38.100", "30.000", "1333.224" },
                   { "-6.667", "50.000", "1.389", "NNW", "2.235", "X", "X", "25.400", "10.000", "1333.224" },
                   { "-6.667", "50.000", "1.389", "N", "2.235", "X", "X", "25.400", "10.000", "1333.224" },
               };
        // The same columns with other units, so each converter meets the same readings again: 36
        // m/s stays 36, 2.5 cm gives 25 mm, and 100 hPa stays 100, because one hPa is one mbar. A
        // humidity of 105 passes unchanged in both cases.
        QTest::newRow("K, m/s, cm, mm/h, hPa")
            << (Assignments { { "0", "2", "K" }, { "22", "4", "m/s" }, { "24", "6", "m/s" },
                    { "25", "7", "cm" }, { "26", "8", "mm/h" }, { "13", "9", "hPa" } }
                   + columns)
            << QList<QStringList> {
                   { "-205.150", "85.000", "36.000", "N", "10.000", "X", "X", "25.000", "1.500", "100.000" },
                   { "20.000", "0.000", "0.000", "NNE", "10.000", "X", "X", "15.000", "2.000", "1.000" },
                   { "-277.150", "X", "X", "X", "X", "X", "X", "0.000", "-5.000", "1013.250" },
                   { "X", "105.000", "10.000", "X", "X", "X", "X", "15.000", "3.000", "1000.000" },
                   { "-253.150", "50.000", "5.000", "NNW", "5.000", "X", "X", "10.000", "1.000", "1000.000" },
                   { "-253.150", "50.000", "5.000", "N", "5.000", "X", "X", "10.000", "1.000", "1000.000" },
               };
        // An unknown unit affects only its own field: the rain turns to "X" in each record, while
        // the pressure beside it is still sent.
        QTest::newRow("unknown rain unit, pressure in mbar")
            << Assignments { { "25", "7", "ft" }, { "13", "9", "mbar" } }
            << QList<QStringList> { { "X", "X", "X", "X", "X", "X", "X", "X", "X", "100.000" },
                   { "X", "X", "X", "X", "X", "X", "X", "X", "X", "1.000" },
                   { "X", "X", "X", "X", "X", "X", "X", "X", "X", "1013.250" },
                   { "X", "X", "X", "X", "X", "X", "X", "X", "X", "1000.000" },
                   { "X", "X", "X", "X", "X", "X", "X", "X", "X", "1000.000" },
                   { "X", "X", "X", "X", "X", "X", "X", "X", "X", "1000.000" } };
    }
    void weatherStationAir() { checkProtocol("protocol_davad.csv", Lingua::kProtocolDAVAD(), kLayoutDAVAD); }

    // Four temperatures each from its own unit, the moistures as read.
    void weatherStationAirAndSoil_data()
    {
        addColumns();
        // The units are mixed on purpose within one record: 12.5 °C stays, 212 °F gives 100, 50 °F
        // gives 10 and 300 K gives 26.85. The four moistures are only formatted to three decimals,
        // even when negative.
        QTest::newRow("°C, °F, °F, K")
            << Assignments { { "0", "2", "°C" }, { "9", "3", "°F" }, { "10", "4", "°F" }, { "11", "5", "K" },
                   { "27", "6", " " }, { "28", "7", " " }, { "29", "8", " " }, { "30", "9", " " } }
            << QList<QStringList> { { "12.500", "100.000", "10.000", "26.850", "25.000", "30.000", "0.000",
                                        "-1.000" },
                   { "-40.000", "-19.556", "X", "X", "X", "X", "12.500", "40.000" },
                   { "300.000", "-17.778", "20.000", "0.000", "X", "5.000", "6.000", "7.000" } };
        // Column 2 is now read in °F: 12.5 gives -19.5 * 5 / 9 = -10.833 and 300 gives 148.889,
        // while -40 is the same in both scales.
        QTest::newRow("air in °F, 50 cm in k, one moisture")
            << Assignments { { "0", "2", "°F" }, { "11", "5", "k" }, { "27", "6", " " } }
            << QList<QStringList> { { "-10.833", "X", "X", "26.850", "25.000", "X", "X", "X" },
                   { "-40.000", "X", "X", "X", "X", "X", "X", "X" },
                   { "148.889", "X", "X", "0.000", "X", "X", "X", "X" } };
        QTest::newRow("unknown unit")
            << Assignments { { "0", "2", "C" } }
            << QList<QStringList> { { "X", "X", "X", "X", "X", "X", "X", "X" },
                   { "X", "X", "X", "X", "X", "X", "X", "X" }, { "X", "X", "X", "X", "X", "X", "X", "X" } };
    }
    void weatherStationAirAndSoil()
    {
        checkProtocol("protocol_davsd.csv", Lingua::kProtocolDAVSD(), kLayoutDAVSD);
    }

    // Samples and equivalents in mm each from its own unit, days and pH as
    // read, the instrument code last.
    void precipitationSnow_data()
    {
        addColumns();
        // All lengths end in mm whatever the case of the unit: 2.5 cm gives 25, 0.5 "IN" gives
        // 12.7 and 3 "Cm" gives 30. The instrument comes from row 34, the row PR uses too, and
        // goes last, in column 15.
        QTest::newRow("mixed length units, pH paper")
            << Assignments { { "32", "2", "d " }, { "35", "3", "cm" }, { "36", "4", "in" },
                   { "37", "5", "mm" }, { "38", "6", "IN" }, { "39", "7", " " }, { "40", "8", "mm" },
                   { "41", "9", "cm" }, { "42", "10", "in" }, { "43", "11", "Cm" }, { "44", "12", " " },
                   { "34", " ", "PP" } }
            << QList<QStringList> { { "3.000", "25.000", "25.400", "4.000", "12.700", "6.800", "-1.000",
                                        "100.000", "508.000", "30.000", "5.500", "PP" },
                   { "X", "X", "X", "1.500", "X", "X", "0.000", "X", "50.800", "X", "X", "PP" },
                   { "2.900", "0.000", "0.000", "0.000", "0.000", "7.000", "1.000", "10.000", "25.400",
                       "10.000", "7.000", "PP" } };
        QTest::newRow("only the instrument, unknown unit")
            << Assignments { { "35", "3", "ft" }, { "34", " ", "PP" } }
            << QList<QStringList> { { "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "PP" },
                   { "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "PP" },
                   { "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "PP" } };
        // Without an assignment for row 34 the instrument is "X", as for PR. The reading -1 mm is
        // sent as it is.
        QTest::newRow("one snowpack sample, default instrument")
            << Assignments { { "40", "8", "mm" } }
            << QList<QStringList> { { "X", "X", "X", "X", "X", "X", "-1.000", "X", "X", "X", "X", "X" },
                   { "X", "X", "X", "X", "X", "X", "0.000", "X", "X", "X", "X", "X" },
                   { "X", "X", "X", "X", "X", "X", "1.000", "X", "X", "X", "X", "X" } };
    }
    void precipitationSnow() { checkProtocol("protocol_ps.csv", Lingua::kProtocolPS(), kLayoutPS); }

    // Texts as typed; the contrail marker and fields only once a contrail
    // row has a column.
    void cloudObservation_data()
    {
        addColumns();
        // Seven catalogue rows give eight fields: the "CT" marker in column 7 has no row of its
        // own. A cell holding one blank is sent as that blank, while an empty one gives "X".
        QTest::newRow("every row assigned")
            << Assignments { { "14", "2", " " }, { "15", "3", " " }, { "16", "4", " " }, { "17", "5", " " },
                   { "18", "6", " " }, { "19", "7", " " }, { "20", "8", "%" } }
            << QList<QStringList> { { "7", "fog", "Ci", "CT", "3", "0", "1", "25" },
                   { " ", "X", "Cu", "CT", "X", "2", "X", "X" },
                   { "overcast", "n/a", "X", "CT", "x", "X", "X", "X" } };
        // With rows 17 to 20 all unassigned, the marker and the four contrail fields stay "X" in
        // each record.
        QTest::newRow("no contrail row assigned")
            << Assignments { { "14", "2", " " }, { "15", "3", " " }, { "16", "4", " " } }
            << QList<QStringList> { { "7", "fog", "Ci", "X", "X", "X", "X", "X" },
                   { " ", "X", "Cu", "X", "X", "X", "X", "X" },
                   { "overcast", "n/a", "X", "X", "X", "X", "X", "X" } };
        // One assigned contrail row is enough for the marker, and it depends on the assignment and
        // not on the reading: the third record has "CT" although its cell is empty.
        QTest::newRow("only persistent spreading contrails")
            << Assignments { { "18", "6", " " } }
            << QList<QStringList> { { "X", "X", "X", "CT", "X", "0", "X", "X" },
                   { "X", "X", "X", "CT", "X", "2", "X", "X" }, { "X", "X", "X", "CT", "X", "X", "X", "X" } };
        // A Column cell that is not "-" opens the contrail group even when
        // it names no column; columns outside the editor list give "X".
        QTest::newRow("columns outside the list, empty contrail column")
            << Assignments { { "14", "99", " " }, { "15", "-3", " " }, { "16", "4", " " }, { "20", "", "%" } }
            << QList<QStringList> { { "X", "X", "Ci", "CT", "X", "X", "X", "X" },
                   { "X", "X", "Cu", "CT", "X", "X", "X", "X" },
                   { "X", "X", "X", "CT", "X", "X", "X", "X" } };
    }
    void cloudObservation() { checkProtocol("protocol_co.csv", Lingua::kProtocolCO(), kLayoutCO); }

    // No editor row checked: the layout is set all the same, and no record.
    void layoutWithoutRecords_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Layout>("layout");
        QTest::newRow("PR") << Lingua::kProtocolPR() << kLayoutPR;
        QTest::newRow("ST") << Lingua::kProtocolST() << kLayoutST;
        QTest::newRow("DLOG") << Lingua::kProtocolDLOG() << kLayoutDLOG;
        QTest::newRow("SWT") << Lingua::kProtocolSWT() << kLayoutSWT;
        QTest::newRow("SWDO") << Lingua::kProtocolSWDO() << kLayoutSWDO;
        QTest::newRow("SWC") << Lingua::kProtocolSWC() << kLayoutSWC;
        QTest::newRow("DAVAD") << Lingua::kProtocolDAVAD() << kLayoutDAVAD;
        QTest::newRow("DAVSD") << Lingua::kProtocolDAVSD() << kLayoutDAVSD;
        QTest::newRow("PS") << Lingua::kProtocolPS() << kLayoutPS;
        QTest::newRow("CO") << Lingua::kProtocolCO() << kLayoutCO;
    }
    void layoutWithoutRecords()
    {
        QFETCH(QString, caption);
        QFETCH(Layout, layout);
        // Any fixture would do for all ten protocols, since none of its rows stays checked and no
        // reading reaches a record.
        QVERIFY(fillEditorFromFixture(w, QStringLiteral("protocol_dlog.csv")));
        w->lstImport->setAllChecks(false);
        w->chooseProtocol(caption);
        QCOMPARE(w->lstExport->rowCount(), 0);
        // The layout must not depend on there being records: the column count, widths and headings
        // are the same as in the tests with data.
        QCOMPARE(w->vVariables, qint64(layout.lastColumn));
        QCOMPARE(w->lstExport->columnWidths(), layout.widths);
        for (int c = 4; c <= layout.lastColumn; ++c)
            QCOMPARE(w->lstExport->heading(c), layout.headings.at(c - 4));
    }

    // One protocol from each sphere menu: a fixture imported as a file, its
    // columns assigned, the protocol picked from the menu, and the message.
    void sphereMenuToMessage_data()
    {
        QTest::addColumn<QString>("fixture");
        // These column cells have to be whole numbers, because the test adds 1 to them with
        // toInt(); a text like "2.9" would turn into column 1.
        QTest::addColumn<Assignments>("assignments"); // columns of the fixture's data, as for the other tests
        QTest::addColumn<QString>("sphere");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<QStringList>>("lines"); // the cells of each message line

        // The import checks every row, the fixture's unchecked one too.
        const QStringList header { "U1 ", "SITE_ID:S9" };
        auto davad = [&header](const char* stamp, QStringList fields) {
            return QStringList { "DAVAD" } + header + QStringList { stamp } + fields;
        };
        // The 06:30 line is the fixture's unchecked row, which weatherStationAir leaves out. Its
        // readings are 9 throughout: 9 °F gives -12.778, 9 mph gives 4.023 and 9 torr gives
        // 11.999. That makes seven lines here against six records there.
        QTest::newRow("Atmosphere: DAVAD")
            << "protocol_davad.csv"
            << Assignments { { "0", "2", "°F" }, { "23", "5", "°" }, { "24", "6", "mph" },
                   { "13", "9", "torr" } }
            << "buttonAtmosphere" << Lingua::kProtocolDAVAD()
            << QList<QStringList> {
                   davad("202405010600", { "20.000", "X", "X", "N", "4.470", "X", "X", "X", "X", "133.322" }),
                   davad("202405010630", { "-12.778", "X", "X", "N", "4.023", "X", "X", "X", "X", "11.999" }),
                   davad(
                       "202405010700", { "145.083", "X", "X", "NNE", "4.470", "X", "X", "X", "X", "1.333" }),
                   davad("202405010730", { "-20.000", "X", "X", "X", "X", "X", "X", "X", "X", "1350.889" }),
                   davad("202405010800", { "X", "X", "X", "X", "X", "X", "X", "X", "X", "1333.224" }),
                   davad("202405010830",
                       { "-6.667", "X", "X", "NNW", "2.235", "X", "X", "X", "X", "1333.224" }),
                   davad(
                       "202405010900", { "-6.667", "X", "X", "N", "2.235", "X", "X", "X", "X", "1333.224" }),
               };
        auto swdo = [&header](const char* stamp, QStringList fields) {
            return QStringList { "SWDO" } + header + QStringList { stamp } + fields;
        };
        // Row 56 alone is enough for the menu to offer SWDO. The samples without a column are
        // still sent, as "X", so each line keeps its seven cells.
        QTest::newRow("Hydrosphere: SWDO")
            << "protocol_swdo.csv" << Assignments { { "56", "2", "mg/l" } } << "buttonHydrosphere"
            << Lingua::kProtocolSWDO()
            << QList<QStringList> { swdo("202405010600", { "7.500", "X", "X" }),
                   swdo("202405010630", { "9.000", "X", "X" }), swdo("202405010700", { "X", "X", "X" }),
                   swdo("202405010730", { "245.500", "X", "X" }) };
        auto st = [&header](const char* stamp, QStringList fields) {
            return QStringList { "ST" } + header + QStringList { stamp } + fields;
        };
        // Rows 47 and 9 make ST ready here. The two hidden columns appear in the message as "X",
        // the second and the last field, and the instrument is the default "DG".
        QTest::newRow("Pedosphere: ST")
            << "protocol_st.csv" << Assignments { { "47", "2", " " }, { "9", "3", "°C" } }
            << "buttonPedosphere" << Lingua::kProtocolST()
            << QList<QStringList> { st("202405010600", { "3", "X", "21.500", "X", "DG", "X" }),
                   st("202405010630", { "9", "X", "9.000", "X", "DG", "X" }),
                   st("202405010700", { "3.0", "X", "-3.200", "X", "DG", "X" }),
                   st("202405010730", { "12", "X", "X", "X", "DG", "X" }),
                   st("202405010800", { "X", "X", "0.000", "X", "DG", "X" }) };
    }
    void sphereMenuToMessage()
    {
        QFETCH(QString, fixture);
        QFETCH(Assignments, assignments);
        QFETCH(QString, sphere);
        QFETCH(QString, caption);
        QFETCH(QList<QStringList>, lines);

        // Unlike fillEditorFromFixture(), this goes through the import, which treats the fixture's
        // check flag as ordinary data. The flag lands in column 1 and moves each later column up
        // by one.
        QVERIFY(w->importCSVFile(testDataPath(fixture), QStringLiteral(",")));
        w->cmbUser->setEditText(QStringLiteral("U1 (Alice)"));
        w->cmbSite->setEditText(QStringLiteral("S9"));
        w->popFormat->setCurrentIndex(int(DateFormat::YYYYMMDDhhmm));
        w->popUTC->setCurrentIndex(14);
        // The time stamp is in column 2, behind the flag column. vTime is set along with the text,
        // because the sphere menus stay empty unless it is at least 1.
        w->cmbColumn->setEditText(QStringLiteral("2"));
        w->vTime = 2;
        // A data column "2" in the table thus becomes "3" in the catalogue.
        for (const QStringList& a : assignments)
            assign(w, a.at(0).toInt(), QString::number(a.at(1).toInt() + 1),
                a.at(2)); // after the check-flag column
        // This has to follow the assignments and vTime, since the menus are filled from their
        // state at the time of this call.
        w->initProtocolMenu();

        // The button is looked up by its object name, so the text in the sphere column has to
        // equal that name exactly.
        auto* button = w->tlbMain->findChild<QToolButton*>(sphere);
        QVERIFY(button);
        QVERIFY(button->menu());
        // Stays null when the sphere does not offer the protocol; the check after the loop then
        // fails with the caption as its message.
        QAction* chosen = nullptr;
        for (QAction* action : button->menu()->actions()) {
            if (action->text() == caption)
                chosen = action;
        }
        QVERIFY2(chosen, qPrintable(caption));
        // Triggering the action takes the same path as a click in the menu, so the connection from
        // the entry to the choice of protocol is tested as well.
        chosen->trigger();
        QCOMPARE(w->sActiveProtocol, Lingua::protocolCode(caption));

        // Every sent cell is followed by five blanks, every line by CR LF.
        QString message = QStringLiteral("//AA\r\n");
        // join() puts the blanks only between cells, so the last cell gets its five here. After
        // the user cell "U1 " there are six blanks in all, one of them its own.
        for (const QStringList& line : lines)
            message += line.join(QStringLiteral("     ")) + QStringLiteral("     \r\n");
        // The closing mark has no line end after it, unlike the opening one.
        message += QStringLiteral("//ZZ");
        // The records are 16 cells wide, but vVariables stops the message at the last sent column:
        // an SWDO line ends after column 6 and the "X" padding behind it is left out.
        QCOMPARE(Records::buildDataEntryMessage(exportRows(w), int(w->vVariables)), message);
    }
};

MESOLYN_TEST_MAIN(TestProtocols)
#include "test_protocols.moc"
