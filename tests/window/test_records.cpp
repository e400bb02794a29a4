// Record assembly: choosing a protocol turns every checked editor row into
// one data-entry record, with header fields and the ATM, RH or BP fields
// converted from the units the catalogue names.
#include "app/lingua.h"
#include "app/seams.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "recordfixture.h"
#include "records/builder.h"
#include "testsupport.h"
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Catalogue assignments: {row, Column cell, Attribute}.
using Assignments = QList<QStringList>;

// Each assignment must hold three entries, because QStringList::at() has no fallback for a missing
// index. The row text goes through toInt(), which yields 0 for text that is no number, so a
// mistyped row would silently change catalogue row 0.
void applyAssignments(windowMain* w, const Assignments& assignments)
{
    for (const QStringList& a : assignments)
        assign(w, a.at(0).toInt(), a.at(1), a.at(2));
}

// The header fields of the four checked fixture rows.
const QStringList kStamps { "202403051430", "202403051500", "202403051515", "202403051545" };

} // namespace

// Qt Test calls the private slots: initTestCase() once, init() before each test function and again
// before each data row, and a slot with the suffix _data to supply the rows of its namesake. The
// tests drive one shared window, so a test should rely only on state that init() or its own body
// sets.
class TestRecords : public WindowTest {
    Q_OBJECT

private slots:
    // The window is opened once for the whole run. If this check fails, Qt Test runs none of the
    // test functions.
    void initTestCase() { QVERIFY(openWindow()); }

    // Builds the common starting state anew, so changed checks, catalogue cells or combo texts of
    // one data row do not reach the next. A failed check in here makes Qt Test skip the test
    // function that would follow.
    void init()
    {
        startTest(Start::Empty);
        // The Editor view is the neutral start: an assembly enables the Send button only in the
        // Preview, so tests about that button switch the view themselves.
        w->pnlMode->setCurrentIndex(int(ViewMode::Editor));
        w->popView->clear();
        QVERIFY(fillEditorFromFixture(w, QStringLiteral("records_mixed.csv")));
        // The user carries a description in brackets and the site does not, so records() covers
        // both forms: "U1 " keeps the blank before the bracket, "S9" stays whole.
        w->cmbUser->setEditText(QStringLiteral("U1 (Alice)"));
        w->cmbSite->setEditText(QStringLiteral("S9"));
        // Cleared last, so that messages raised while the fixture loads are not counted against
        // the test.
        shownMessages().clear();
    }

    // Every cell of the records, the headings, the template and vVariables.
    void records_data()
    {
        QTest::addColumn<QString>("caption");
        // The names and types given to addColumn() must match the QFETCH lines of records()
        // exactly, since Qt Test looks the values up by name and checks the type at run time.
        QTest::addColumn<Assignments>("assignments");
        // Columns 0 to 3 hold the protocol, user, site and time stamp, which records() builds
        // itself; only the protocol's own fields are listed here.
        QTest::addColumn<QList<QStringList>>("fields"); // columns 4 to vVariables, one list per record
        QTest::addColumn<QStringList>("headings"); // columns 4 to vVariables
        // Sixteen entries, one per list column: "*" up to lastColumn and "0" after it. With
        // lastColumn 6 that makes seven "*" and nine "0".
        QTest::addColumn<QString>("widths");
        QTest::addColumn<int>("lastColumn");

        // Air in °C, maximum in °F, minimum in K: all arrive in °C. Empty
        // and non-numeric cells and unchecked rows give nothing.
        QTest::newRow("ATM") << Lingua::kProtocolATM()
                             << Assignments { { "0", "2", "°C" }, { "1", "3", "°F" }, { "2", "4", "K" } }
                             << QList<QStringList> { { "21.500", "21.111", "26.850" },
                                    { "X", "-40.000", "0.250" }, { "X", "-17.778", "X" },
                                    { "0.000", "0.000", "0.000" } }
                             << QStringList { "Air temperature [°C]", "Maximum temperature [°C]",
                                    "Minimum temperatur [°C]" }
                             << "*, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0" << 6;

        // The instrument in every record; dry bulb in K, wet bulb in °F,
        // the humidity as read, also out of range.
        QTest::newRow("RH") << Lingua::kProtocolRH()
                            << Assignments { { "45", " ", "S" }, { "3", "5", "K" }, { "4", "6", "°F" },
                                   { "21", "7", "%" } }
                            << QList<QStringList> { { "S", "-251.650", "-7.778", "71.000" },
                                   { "S", "21.000", "10.000", "105.000" }, { "S", "X", "X", "-2.000" },
                                   { "S", "-273.150", "0.000", "0.000" } }
                            << QStringList { "Instrument", "Dry bulb temperature [°C]",
                                   "Wet bulb temperature [°C]", "Relative Humidity [%]" }
                            << "*, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0" << 7;

        // The two kinds of field differ when nothing is assigned: the instrument falls back on the
        // attribute the catalogue starts with, "D", while the numeric fields have no source column
        // and give "X".
        QTest::newRow("RH with nothing assigned")
            << Lingua::kProtocolRH() << Assignments {}
            << QList<QStringList> { { "D", "X", "X", "X" }, { "D", "X", "X", "X" }, { "D", "X", "X", "X" },
                   { "D", "X", "X", "X" } }
            << QStringList { "Instrument", "Dry bulb temperature [°C]", "Wet bulb temperature [°C]",
                   "Relative Humidity [%]" }
            << "*, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0" << 7;

        // The reported kind in every record, also where the pressure is missing.
        QTest::newRow("BP") << Lingua::kProtocolBP()
                            << Assignments { { "12", " ", "2" }, { "13", "8", "hPa" } }
                            << QList<QStringList> { { "2", "1013.250" }, { "2", "998.700" }, { "2", "X" },
                                   { "2", "1.000" } }
                            << QStringList { "Reported pressure", "Barometric Pressure [mbar]" }
                            << "*, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0" << 5;

        // One torr is about 1.33322 mbar, so 1013.25 becomes 1350.889 and 1 becomes 1.333. Row 12
        // is left alone here, so the reported kind is its starting attribute "1" instead of the
        // "2" assigned in the case before.
        QTest::newRow("BP in torr") << Lingua::kProtocolBP() << Assignments { { "13", "8", "torr" } }
                                    << QList<QStringList> { { "1", "1350.889" }, { "1", "1331.490" },
                                           { "1", "X" }, { "1", "1.333" } }
                                    << QStringList { "Reported pressure", "Barometric Pressure [mbar]" }
                                    << "*, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0" << 5;
    }

    void records()
    {
        QFETCH(QString, caption);
        QFETCH(Assignments, assignments);
        QFETCH(QList<QStringList>, fields);
        QFETCH(QStringList, headings);
        QFETCH(QString, widths);
        QFETCH(int, lastColumn);

        // The catalogue has to be complete before the protocol is chosen, because chooseProtocol()
        // assembles the records at once from the columns and units it finds there.
        applyAssignments(w, assignments);
        w->chooseProtocol(caption);

        // The caption is what the user sees; the window stores the short code, and the same code
        // stands in column 0 of every record.
        const QString code = Lingua::protocolCode(caption);
        QCOMPARE(w->sActiveProtocol, code);
        // QCOMPARE wants the same type on both sides, hence the cast of the int column to qint64.
        QCOMPARE(w->vVariables, qint64(lastColumn));
        QCOMPARE(w->lstExport->columnWidths(), widths);
        QCOMPARE(w->lstExport->heading(0), QStringLiteral("Protocol"));
        QCOMPARE(w->lstExport->heading(1), QStringLiteral("User"));
        QCOMPARE(w->lstExport->heading(2), QStringLiteral("Site"));
        QCOMPARE(w->lstExport->heading(3), QStringLiteral("Date / Time"));
        for (int c = 4; c <= lastColumn; ++c)
            QCOMPARE(w->lstExport->heading(c), headings.at(c - 4));

        const QList<QStringList> rows = exportRows(w);
        // The sizes are compared first because a failed QCOMPARE leaves the function, which keeps
        // the at() calls in the loop below within range.
        QCOMPARE(rows.size(), fields.size());
        // For the first ATM record the editor holds 70 in column 3, read as °F: (70 - 32) * 5 / 9
        // = 21.111. Numeric fields are written with three decimals, also when the value is whole,
        // as in "0.000".
        for (int r = 0; r < rows.size(); ++r) {
            QStringList expected { code, QStringLiteral("U1 "), QStringLiteral("SITE_ID:S9"), kStamps.at(r) };
            expected << fields.at(r);
            // A record always spans the sixteen columns, and those beyond the protocol's last
            // field hold "X", not an empty text. An ATM record has 4 + 3 = 7 filled columns, so
            // nine are added here.
            while (expected.size() < 16)
                expected << QStringLiteral("X");
            QCOMPARE(rows.at(r), expected);
        }
    }

    // Unit texts are compared ignoring case and trimming nothing; a unit no
    // converter knows leaves "X" instead of a made-up 0.
    void unitTexts_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("field"); // first record, air temperature 21.5
        QTest::newRow("°C") << "°C"
                            << "21.500";
        QTest::newRow("lower-case °c") << "°c"
                                       << "21.500";
        // (21.5 - 32) * 5 / 9 = -5.833; the lower-case case below must give the same.
        QTest::newRow("upper-case °F") << "°F"
                                       << "-5.833";
        QTest::newRow("lower-case °f") << "°f"
                                       << "-5.833";
        // 21.5 - 273.15 = -251.650. A physically senseless result is still written, as no range
        // check applies to the converted value.
        QTest::newRow("lower-case k") << "k"
                                      << "-251.650";
        QTest::newRow("unknown unit") << "Pa"
                                      << "X";
        QTest::newRow("empty unit") << ""
                                    << "X";
        QTest::newRow("blank before the unit") << " °C"
                                               << "X";
    }

    void unitTexts()
    {
        QFETCH(QString, unit);
        QFETCH(QString, field);
        // Only the unit varies; column 2 stays assigned throughout, so an "X" in the first record
        // can come only from the unit.
        assign(w, 0, QStringLiteral("2"), unit);
        w->chooseProtocol(Lingua::kProtocolATM());
        QCOMPARE(w->lstExport->cell(0, 4), field);
        // The third record's air cell is empty: no value whatever the unit.
        QCOMPARE(w->lstExport->cell(1, 4), QStringLiteral("X"));
    }

    // The number at the start of a Column cell names the editor column.
    void columnCells_data()
    {
        QTest::addColumn<QString>("columnCell");
        QTest::addColumn<QString>("field"); // first record, air temperature
        QTest::newRow("column 2") << "2"
                                  << "21.500";
        // The fraction is dropped, not rounded: rounding 2.9 would read column 3 and give "70.000"
        // from the same editor row.
        QTest::newRow("fraction is cut") << "2.9"
                                         << "21.500";
        // "-" is the mark for a catalogue row without a column.
        QTest::newRow("unassigned") << "-"
                                    << "X";
        QTest::newRow("no number") << "abc"
                                   << "X";
        QTest::newRow("empty") << ""
                               << "X";
        QTest::newRow("negative") << "-3"
                                  << "X";
        // A column number past the last one in the file must be caught as well, since the
        // assignment may not fit the file that is loaded.
        QTest::newRow("beyond the file") << "99"
                                         << "X";
        // This text parses as a number but lies far outside the range of int. It has to be
        // rejected while still a double, because converting such a value to int is undefined in
        // C++.
        QTest::newRow("huge") << "1e300"
                              << "X";
    }

    void columnCells()
    {
        QFETCH(QString, columnCell);
        QFETCH(QString, field);
        assign(w, 0, columnCell, QStringLiteral("°C"));
        w->chooseProtocol(Lingua::kProtocolATM());
        // A bad Column cell blanks one field but drops no record: the four checked rows still give
        // four records.
        QCOMPARE(w->lstExport->rowCount(), 4);
        QCOMPARE(w->lstExport->cell(0, 4), field);
    }

    // Two catalogue rows may share an editor column. Each converts the raw 21.5 with its own unit,
    // so converting for one field must not alter the stored reading used by the other.
    void sameColumnTwice()
    {
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        assign(w, 1, QStringLiteral("2"), QStringLiteral("°F"));
        w->chooseProtocol(Lingua::kProtocolATM());
        QCOMPARE(w->lstExport->cell(0, 4), QStringLiteral("21.500"));
        QCOMPARE(w->lstExport->cell(0, 5), QStringLiteral("-5.833"));
    }

    // "(n)" in the dry-bulb row reads the air temperature's column, and its
    // readings are in the air temperature's unit.
    void dryBulbReference_data()
    {
        QTest::addColumn<QString>("airColumn");
        QTest::addColumn<QString>("airUnit");
        QTest::addColumn<QString>("dryColumn");
        QTest::addColumn<QString>("dryUnit");
        QTest::addColumn<QString>("field"); // first record, dry bulb
        // The editor holds 21.5 in column 2. With the air unit °F this gives -5.833; had the
        // dry-bulb row's own °C been used, the result would be 21.500.
        QTest::newRow("reference takes the air unit") << "2"
                                                      << "°F"
                                                      << "(2)"
                                                      << "°C"
                                                      << "-5.833";
        // The counterpart: the K of the dry-bulb row is ignored, otherwise the result would be
        // -251.650.
        QTest::newRow("reference in °C") << "2"
                                         << "°C"
                                         << "(2)"
                                         << "K"
                                         << "21.500";
        // The reference copies the air row's state, so a reference to "-" is as unassigned as the
        // air row itself.
        QTest::newRow("reference to an unassigned air row") << "-"
                                                            << "°C"
                                                            << "(-)"
                                                            << "°C"
                                                            << "X";
        // Without brackets the row stands alone: 21.5 in column 5 read as K gives -251.650,
        // although the air row is set to °F.
        QTest::newRow("own column keeps its own unit") << "2"
                                                       << "°F"
                                                       << "5"
                                                       << "K"
                                                       << "-251.650";
    }

    void dryBulbReference()
    {
        QFETCH(QString, airColumn);
        QFETCH(QString, airUnit);
        QFETCH(QString, dryColumn);
        QFETCH(QString, dryUnit);
        QFETCH(QString, field);
        // Catalogue row 0 is the air temperature and row 3 the dry bulb. The RH protocol has no
        // air field of its own, yet row 0 still matters through the reference.
        assign(w, 0, airColumn, airUnit);
        assign(w, 3, dryColumn, dryUnit);
        w->chooseProtocol(Lingua::kProtocolRH());
        // Column 4 holds the instrument in an RH record, so the dry bulb is in column 5.
        QCOMPARE(w->lstExport->cell(0, 5), field);
    }

    // The IDs are the combo texts before their first "(", as they stand.
    void headerFields_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("userField");
        QTest::addColumn<QString>("siteField");
        // The blank before the bracket belongs to the ID, as the text is cut but not trimmed.
        QTest::newRow("picked rows") << "U1 (Alice)"
                                     << "S9 (Hill)"
                                     << "U1 "
                                     << "SITE_ID:S9 ";
        QTest::newRow("typed") << "U1"
                               << "S9"
                               << "U1"
                               << "SITE_ID:S9";
        // An empty site still gets its "SITE_ID:" prefix, while an empty user leaves an empty
        // field, not "X".
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "SITE_ID:";
        // A text that starts with the bracket leaves nothing, and with several brackets the first
        // one decides: "S (a) (b)" is cut to "S ".
        QTest::newRow("only a description") << "(Alice)"
                                            << "S (a) (b)"
                                            << ""
                                            << "SITE_ID:S ";
        // These characters have a meaning in web addresses; the record must hold them unescaped.
        QTest::newRow("special characters") << "a&b?c=d"
                                            << "x#y"
                                            << "a&b?c=d"
                                            << "SITE_ID:x#y";
    }

    void headerFields()
    {
        QFETCH(QString, user);
        QFETCH(QString, site);
        QFETCH(QString, userField);
        QFETCH(QString, siteField);
        w->cmbUser->setEditText(user);
        w->cmbSite->setEditText(site);
        w->chooseProtocol(Lingua::kProtocolATM());
        QCOMPARE(w->lstExport->rowCount(), 4);
        // The header is the same in every record, so all four are checked, not just the first.
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(w->lstExport->cell(r, 1), userField);
            QCOMPARE(w->lstExport->cell(r, 2), siteField);
        }
    }

    // No checked row: an empty but enabled list, the builder's layout set all
    // the same, and empty statistics.
    void noCheckedRows()
    {
        // The fixture stays loaded; only the checks go, so the empty result comes from the
        // selection and not from an empty editor.
        w->lstImport->setAllChecks(false);
        w->pnlMode->setCurrentIndex(int(ViewMode::Preview));
        // Disabled beforehand, so that finding it enabled later proves the assembly did it, even
        // with no records to show.
        w->tlbMain->buttonSend->setEnabled(false);
        w->chooseProtocol(Lingua::kProtocolBP());
        QCOMPARE(w->lstExport->rowCount(), 0);
        QVERIFY(w->lstExport->isEnabled());
        QVERIFY(w->lstExport->hasHeading());
        // The layout comes from the protocol's table and not from the records, so it is complete
        // with zero rows.
        QCOMPARE(w->vVariables, qint64(5));
        QCOMPARE(w->lstExport->heading(5), QStringLiteral("Barometric Pressure [mbar]"));
        QVERIFY(w->tlbMain->buttonSend->isEnabled());
        QCOMPARE(w->lstValues->rowCount(), 0);
        QVERIFY(!w->bShowStatistics);
        QVERIFY(!w->bDoRefresh);
    }

    // A code without a builder gives records with header fields only and
    // leaves the last builder's layout.
    void unknownProtocol()
    {
        // A known protocol comes first so that there is a layout to leave behind; the checks on
        // heading and widths below depend on it.
        w->chooseProtocol(Lingua::kProtocolATM());
        // The code is set directly because chooseProtocol() takes a caption and derives the code
        // from it.
        w->sActiveProtocol = QStringLiteral("XYZ");
        w->mAssembleData();
        QCOMPARE(w->lstExport->rowCount(), 4);
        QCOMPARE(w->lstExport->cell(0, 0), QStringLiteral("XYZ"));
        QCOMPARE(w->lstExport->cell(0, 3), kStamps.at(0));
        // The ATM fields must not linger: the records are made anew with "X" from column 4 on,
        // while vVariables, headings and widths keep their ATM values.
        for (int c = 4; c < 16; ++c)
            QCOMPARE(w->lstExport->cell(0, c), QStringLiteral("X"));
        QCOMPARE(w->vVariables, qint64(6));
        QCOMPARE(w->lstExport->heading(4), QStringLiteral("Air temperature [°C]"));
        QCOMPARE(
            w->lstExport->columnWidths(), QStringLiteral("*, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0"));
    }

    // What a choice of protocol leaves behind, and that assembling again
    // changes nothing.
    void choosingAProtocol()
    {
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        // Marker state is set to non-default values so that the reset by chooseProtocol() can be
        // seen.
        w->vMarkX1 = 40;
        w->vMarkX2 = 80;
        w->bShowMarker = true;
        QVERIFY(!w->segSelect->isEnabled());
        w->chooseProtocol(Lingua::kProtocolATM());
        QCOMPARE(w->sActiveProtocol, QStringLiteral("ATM"));
        QVERIFY(w->lblStatus->text().startsWith(Lingua::kProtocolATM()));
        QVERIFY(w->segSelect->isEnabled());
        QCOMPARE(w->vMarkX1, qint64(0));
        QCOMPARE(w->vMarkX2, qint64(0));
        QVERIFY(!w->bShowMarker);
        QVERIFY(!w->bDoRefresh);
        QVERIFY(w->lstExport->isEnabled());
        QVERIFY(w->lstExport->hasHeading());

        // The rows are kept and compared as a whole after a second assembly. If the list were not
        // emptied first, four more records would be appended and the comparison would fail.
        const QList<QStringList> first = exportRows(w);
        w->mAssembleData();
        QCOMPARE(exportRows(w), first);
    }

    // The Send button is enabled by an assembly only while the Preview shows.
    void sendButton()
    {
        // Starts disabled, so the Graph step shows that an assembly leaves it untouched and the
        // Preview step that it switches it on.
        w->tlbMain->buttonSend->setEnabled(false);
        w->pnlMode->setCurrentIndex(int(ViewMode::Graph));
        w->chooseProtocol(Lingua::kProtocolATM());
        QVERIFY(!w->tlbMain->buttonSend->isEnabled());
        w->pnlMode->setCurrentIndex(int(ViewMode::Preview));
        // Calls the assembly directly: the protocol is already active and changing the view is not
        // the step under test.
        w->mAssembleData();
        QVERIFY(w->tlbMain->buttonSend->isEnabled());
    }

    // A stale list is rebuilt on view only while a protocol is active.
    void refreshOutputList()
    {
        // Until then the list keeps the import's empty row per line.
        w->bDoRefresh = true;
        // No protocol is active yet, so the call must do nothing and keep the flag set; clearing
        // it would lose the pending rebuild.
        w->refreshOutputList();
        QVERIFY(w->bDoRefresh);
        // Six rows stand for all six editor lines, checked or not. Their cells are empty texts,
        // which tells them apart from assembled records with "X".
        QCOMPARE(exportRows(w), QList<QStringList>(6, QStringList(w->lstExport->columnCount(), QString())));

        w->chooseProtocol(Lingua::kProtocolATM());
        // Row 1 is unchecked in the fixture. Checking it raises the record count from 4 to 5 and
        // gives visible proof of the rebuild.
        w->lstImport->setCellCheck(1, 0, true);
        w->bDoRefresh = true;
        w->refreshOutputList();
        QVERIFY(!w->bDoRefresh);
        QCOMPARE(w->lstExport->rowCount(), 5);
        // Records follow the editor order: the new one of 14:45 lands between 14:30 and 15:00 and
        // is not added at the end.
        QCOMPARE(w->lstExport->cell(1, 3), QStringLiteral("202403051445"));
    }

    // The field kinds the remaining protocols build on, through a table of
    // one field of each kind.
    void fieldKinds()
    {
        using Records::FieldKind;
        // Static storage is needed because the constexpr table below refers to this array, and the
        // address of an automatic variable is no constant expression. A null heading, as for "pH",
        // leaves the suffix as the whole heading.
        static constexpr Records::FieldSpec fields[] = {
            { 4, Lingua::kCloudCover, u8"", FieldKind::Text, 0 },
            { 5, nullptr, u8"pH", FieldKind::NumericText, 1 },
            { 6, Lingua::kContrails, u8"", FieldKind::Fixed, -1, nullptr, u8"CT" },
            { 7, Lingua::kWindDirectionAverage, u8"", FieldKind::Compass, 2 },
            { 8, Lingua::kWindRun, u8"", FieldKind::HeadingOnly },
            { 9, Lingua::kRelativeHumidity, u8" [%]", FieldKind::Numeric, 21 },
            { 10, Lingua::kInstrument, u8"", FieldKind::Option, 45 },
        };
        static constexpr Records::ProtocolTable table { "TEST", fields,
            "*, *, *, *, *, *, *, *, *, *, *, 0, 0, 0, 0, 0", 10 };
        // The units of rows 0 to 2 play no part here: Text and NumericText copy the cell as it
        // stands, and Compass reads degrees.
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        assign(w, 1, QStringLiteral("5"), QStringLiteral("°C"));
        assign(w, 2, QStringLiteral("3"), QStringLiteral("°C"));
        assign(w, 21, QStringLiteral("7"), QStringLiteral("%"));

        // mBuildRecords() sets the headings and vVariables at once but writes no record; the
        // builder it returns fills one record per call to fill().
        const Records::RecordBuilder builder = w->mBuildRecords(table);
        QCOMPARE(w->vVariables, qint64(10));
        QCOMPARE(w->lstExport->heading(5), QStringLiteral("pH"));
        QCOMPARE(w->lstExport->heading(8), Lingua::kWindRun());
        QCOMPARE(w->lstExport->heading(9), QStringLiteral("Relative Humidity [%]"));

        // Editor rows 0, 2 and 3 of the fixture: 21.5 / empty / "n/a" in
        // column 2, 21.5 / 294.15 / "21.5abc" in column 5, 70 / -40 / 0
        // degrees in column 3.
        const QList<QStringList> expected {
            { "21.5", "21.5", "CT", "ENE", "X", "71.000", "D" },
            { "X", "294.15", "CT", "X", "X", "105.000", "D" },
            { "n/a", "X", "CT", "N", "X", "-2.000", "D" },
        };
        // fill() takes the row number in the editor, not a record number, so the unchecked row 1
        // has to be left out by hand.
        const int editorRows[] = { 0, 2, 3 };
        for (int i = 0; i < 3; ++i) {
            // A new record for each row, since unwritten cells are expected to read "X" and not
            // the value of the row before.
            Records::RecordCells record;
            builder.fill(*w->lstImport->store(), editorRows[i], record);
            QStringList cells;
            for (int c = 4; c <= 10; ++c)
                cells << QString::fromUtf8(record.cell(c));
            QCOMPARE(cells, expected.at(i));
            // The builder writes only the table's columns. The protocol code in column 0 is set
            // elsewhere, so it still holds "X" here, as do the unused columns 11 and 15.
            for (int c : { 0, 11, 15 })
                QCOMPARE(QString::fromUtf8(record.cell(c)), QStringLiteral("X"));
        }
    }

    // Gated fields follow the Column cells of the gate rows for the whole
    // build; a heading can join two texts; an empty or blank option code is
    // written as "X".
    void gatesSubheadingsAndBlankOptions_data()
    {
        QTest::addColumn<QString>("gateColumn"); // Column cell of catalogue row 17, the gate row
        QTest::addColumn<QString>("option"); // Attribute of catalogue row 45
        QTest::addColumn<QStringList>("cells"); // columns 4 to 6 of the first record
        // "-" in the gate row shuts the gate, so the fixed text "CT" is replaced by "X"; the
        // fields that are not gated stay filled.
        QTest::newRow("gate shut") << "-"
                                   << "S" << QStringList { "21.5", "X", "S" };
        QTest::newRow("gate open") << "5"
                                   << "S" << QStringList { "21.5", "CT", "S" };
        // A gate needs no valid column number to open: an empty cell opens it too, although the
        // same text would give a numeric field no value.
        QTest::newRow("gate opened by a text") << ""
                                               << "S" << QStringList { "21.5", "CT", "S" };
        QTest::newRow("empty code") << "-"
                                    << "" << QStringList { "21.5", "X", "X" };
        // Blanks and tabs count as an empty code, so the record never carries an invisible option.
        QTest::newRow("blank code") << "-"
                                    << " \t" << QStringList { "21.5", "X", "X" };
    }

    void gatesSubheadingsAndBlankOptions()
    {
        using Records::FieldKind;
        // The first heading is joined from four parts in order: heading, its suffix " (",
        // subheading and its suffix " 1)", giving "Water temperature (Sample 1)".
        static constexpr Records::FieldSpec fields[] = {
            { .column = 4,
                .heading = Lingua::kTemperatureWater,
                .headingSuffix = u8" (",
                .kind = FieldKind::Text,
                .catalogueRow = 0,
                .subheading = Lingua::kSample,
                .subheadingSuffix = u8" 1)",
                .gated = false },
            { .column = 5,
                .heading = Lingua::kContrails,
                .kind = FieldKind::Fixed,
                .fixedText = u8"CT",
                .gated = true },
            { 6, Lingua::kInstrument, u8"", FieldKind::Option, 45 },
        };
        // Static for the same reason as the fields: the constexpr table refers to it.
        static constexpr int gateRows[] = { 17 };
        static constexpr Records::ProtocolTable table { "TEST", fields,
            "*, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0", 6, gateRows };
        QFETCH(QString, gateColumn);
        QFETCH(QString, option);
        QFETCH(QStringList, cells);
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        assign(w, 17, gateColumn, QStringLiteral(" "));
        // An option takes its code from the Attribute cell; the blank Column cell has no influence
        // on it.
        assign(w, 45, QStringLiteral(" "), option);

        // The gate is read while the builder is made, so all catalogue cells must be assigned
        // before this call.
        const Records::RecordBuilder builder = w->mBuildRecords(table);
        QCOMPARE(w->lstExport->heading(4), QStringLiteral("Water temperature (Sample 1)"));
        // The heading of a gated field is set even when the gate is shut; only the cell changes.
        QCOMPARE(w->lstExport->heading(5), QStringLiteral("Contrails"));
        Records::RecordCells record;
        builder.fill(*w->lstImport->store(), 0, record);
        QStringList actual;
        for (int c = 4; c <= 6; ++c)
            actual << QString::fromUtf8(record.cell(c));
        QCOMPARE(actual, cells);
    }

    // The window's converters use the compass table it filled when it opened.
    void windowConverters()
    {
        // Each of the sixteen compass points covers 22.5 degrees, so N ends at 11.25 and 12 is
        // already NNE.
        QCOMPARE(w->convertWindDirection(12), QStringLiteral("NNE"));
        // Directions a little over 360 still count as N: its sector ends at 360 + 11.25 = 371.25.
        // So 371 is accepted, while 372 is refused and not wrapped round to NNE.
        QCOMPARE(w->convertWindDirection(371), QStringLiteral("N"));
        QCOMPARE(w->convertWindDirection(372), QStringLiteral("X"));
        QCOMPARE(w->convertWindDirection(-12), QStringLiteral("X"));
        QCOMPARE(w->convertDegree(QStringLiteral("nnw")), 337.5);
        // Text that is no compass point gives 0, the same number as north, so a caller cannot tell
        // the two apart by the result.
        QCOMPARE(w->convertDegree(QStringLiteral("X")), 0.0);
        QCOMPARE(w->convertTemperature(-49.9, QStringLiteral("°f")), std::optional<double>(-45.5));
        // An unknown unit gives an empty optional, which is how the records come to hold "X"
        // instead of a number.
        QCOMPARE(w->convertPressure(1000, QStringLiteral("Pa")), std::optional<double>());
        QCOMPARE(w->convertLength(2, QStringLiteral("in")), std::optional<double>(50.8));
        // 36 km/h / 3.6 = 10 m/s; the unit is matched without regard to case.
        QCOMPARE(w->convertWindSpeed(36, QStringLiteral("KM/H")), std::optional<double>(10.0));
        QCOMPARE(w->convertRate(1, QStringLiteral("cm/h")), std::optional<double>(10.0));
    }

    // Light appearance: dark stripes; dark appearance: the list's own
    // background. The text colour follows the column in both.
    void exportPainting_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("row");
        QTest::addColumn<QColor>("background"); // invalid: nothing painted
        QTest::newRow("light, even row") << false << 0 << QColor(0x38, 0x3A, 0x3B);
        QTest::newRow("light, odd row") << false << 1 << QColor(0x2E, 0x30, 0x31);
        QTest::newRow("dark") << true << 0 << QColor();
    }

    void exportPainting()
    {
        QFETCH(bool, dark);
        QFETCH(int, row);
        QFETCH(QColor, background);
        Seams::darkAppearanceOverride = dark;
        QImage image(10, 10, QImage::Format_RGB32);
        // A colour unlike either stripe, so an untouched image can be told from a painted one.
        const QColor blank(0x12, 0x34, 0x56);
        image.fill(blank);
        {
            // The enclosing block ends this painter before the pixel is read and before the next
            // painter opens, as an image takes only one active painter at a time.
            QPainter g(&image);
            QVERIFY(!w->lstExport_CellBackgroundPaint(g, image.rect(), row, 3));
        }
        // Reset before the comparison, because a failing QCOMPARE leaves the function at once and
        // the global override would carry over into later tests.
        Seams::darkAppearanceOverride.reset();
        QCOMPARE(image.pixelColor(5, 5), background.isValid() ? background : blank);

        const QColor textColours[] = { QColor(0xFF, 0x93, 0x00), QColor(0xF8, 0xBA, 0x00),
            QColor(0xFA, 0xE2, 0x32), QColor(0xFF, 0xFC, 0x66), QColor(0xFF, 0xFF, 0xFF) };
        QPainter g(&image);
        for (int column = 0; column < 16; ++column) {
            QVERIFY(!w->lstExport_CellTextPaint(g, image.rect(), row, column));
            // The handler sets the pen of the painter it is given. Columns 0 to 3 have a colour
            // each, and from column 4 on the last one, white, applies.
            QCOMPARE(g.pen().color(), textColours[std::min(column, 4)]);
        }
    }

    // A click on a record neither selects nor edits it.
    void exportClickIsSwallowed()
    {
        w->chooseProtocol(Lingua::kProtocolATM());
        w->pnlMode->setCurrentIndex(int(ViewMode::Preview));
        // Lets pending layout and show events run first, so that cellRect() reports where the cell
        // really is.
        QCoreApplication::processEvents();
        const QRect cell = w->lstExport->cellRect(1, 4);
        // Sent to the viewport and not to the list itself, since the viewport is the widget that
        // receives the mouse events of a scroll area.
        QTest::mouseClick(w->lstExport->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w->lstExport->selectedCount(), 0);
    }
};

MESOLYN_TEST_MAIN(TestRecords)
#include "test_records.moc"
