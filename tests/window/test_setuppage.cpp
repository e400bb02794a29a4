// The Setup page: the date/time column check and naming, the user and
// site boxes, offset and format, the sidebar switch, and time stamps read
// by the chosen format and offset.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "importing/setupitems.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

// Drives the window's Setup page by typing, clicking and setting boxes, then reads back the
// window's fields, column headings and flags. The window is opened once and shared by every test,
// while a fresh import before each test function and each data row gives the column checks a known
// table. The stale flag bDoRefresh stays set once raised, so tests clear it before the step they
// want to observe. Changes made to the format and offset menus are made on that same shared
// window, so a test that depends on a menu sets it itself.
class TestSetupPage : public WindowTest {
    Q_OBJECT

    void setItems(QComboBox* combo, const QStringList& items, int chosen)
    {
        // Keeps the combo's signals back until the function returns. Clearing and refilling
        // changes the current index several times, and each change would otherwise reach the
        // window as if the user had picked an item.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(chosen);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openWindow());
        // The format and offset menus as the window lays them out.
        setItems(w->popFormat, dateFormatItems(), 0);
        // Index 14 is the offset "0", as menuItems checks, so the menus start on no shift and the
        // first format.
        setItems(w->popUTC, utcOffsetItems(), 14);
    }

    // Qt Test calls this before each test function and also before each row of a data-driven one,
    // so a row never sees the column texts or headings left by the row before it.
    void init()
    {
        startTest();
        // Five data columns (column count 6).
        QVERIFY(w->importCSVFile(testDataPath(QStringLiteral("csv_comma_quotes.csv")), QStringLiteral(",")));
    }

    // Pins the positions as well as the texts, because other tests here choose entries by index:
    // 14 for no offset, and 0 to 7 for the formats.
    void menuItems()
    {
        const QStringList offsets = utcOffsetItems();
        QCOMPARE(offsets.size(), 37);
        QCOMPARE(offsets.at(14), QStringLiteral("0"));
        QCOMPARE(offsets.first(), QStringLiteral("-12"));
        QCOMPARE(offsets.last(), QStringLiteral("+14"));
        QCOMPARE(offsets.at(23), QStringLiteral("+5.75"));
        const QStringList formats = dateFormatItems();
        QCOMPARE(formats.size(), 8);
        QCOMPARE(formats.first(), QStringLiteral("Year.Month.Day hour:minute"));
        QCOMPARE(formats.at(5), QStringLiteral("Day/Month/Year hour:minute"));
        QCOMPARE(formats.last(), QStringLiteral("DDMMYYYYhhmm"));
    }

    // An entry that passes is kept exactly as typed, blanks included; one that fails leaves the
    // box empty. The imported table makes 5 the highest column accepted, and 6 is already refused.
    void checkEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("not a number") << "abc"
                                      << "";
        QTest::newRow("a number and more") << "2abc"
                                           << "";
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("negative") << "-2"
                                  << "";
        QTest::newRow("the last data column") << "5"
                                              << "5";
        QTest::newRow("past the last") << "6"
                                       << "";
        QTest::newRow("a free column") << "2"
                                       << "2";
        QTest::newRow("with blanks") << " 2 "
                                     << " 2 ";
        // Column 3 is taken by the variables set up in checkEntry. The next rows show that writing
        // it as "03", "3.0" or "(3)" does not get round that.
        QTest::newRow("held by a variable") << "3"
                                            << "";
        QTest::newRow("held, with a leading zero") << "03"
                                                   << "";
        QTest::newRow("held, as a decimal") << "3.0"
                                            << "";
        QTest::newRow("the dry-bulb reference") << "(3)"
                                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void checkEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // Element 1 of a variable's row holds its column as text. One variable holds the plain
        // number and another the bracketed form, so column 3 is occupied in both spellings while 2
        // and 5 stay free.
        w->aVariables[0][1] = QStringLiteral("3");
        w->aVariables[3][1] = QStringLiteral("(3)");
        w->cmbColumn->setEditText(typed);
        w->mCheckEntry();
        QCOMPARE(w->cmbColumn->currentText(), kept);
    }

    // The import done in init has to be undone first. Without data columns even 1, the lowest
    // column number, is out of range and is cleared.
    void checkEntryBeforeAnyImport()
    {
        w->resetUI();
        w->cmbColumn->setEditText(QStringLiteral("1"));
        w->mCheckEntry();
        QCOMPARE(w->cmbColumn->currentText(), QString());
    }

    // Typing names nothing; Return, Enter or Tab checks the text and names
    // the headings, and the key still does its usual work.
    void timeColumnKeys()
    {
        QLineEdit* edit = w->cmbColumn->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("4"));
        // -1 means that no entry has been checked yet; a refused entry gives 0 instead, as the
        // Enter step below shows.
        QCOMPARE(w->vTime, qint64(-1));
        QCOMPARE(w->lstImport->heading(4), QStringLiteral("Column 4"));
        w->bDoRefresh = false;
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(w->vTime, qint64(4));
        QCOMPARE(w->lstImport->heading(4), Lingua::kTimeStamp());
        QVERIFY(w->bDoRefresh);
        QCOMPARE(w->cmbColumn->count(), 5); // Return added no row

        // Selecting the text first makes the 9 replace the 4. Column 9 is past the last one, so
        // Enter empties the box, sets vTime to 0 and gives column 4 its plain heading back.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("9"));
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(w->cmbColumn->currentText(), QString());
        QCOMPARE(w->vTime, qint64(0));
        QCOMPARE(w->lstImport->heading(4), QStringLiteral("Column 4"));

        // The box was emptied by the refused entry, so this leaves just "2" in it.
        QTest::keyClicks(edit, QStringLiteral("2"));
        // Keyboard focus moves between widgets of the active window, which the check on Tab below
        // relies on.
        w->activateWindow();
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(w->vTime, qint64(2));
        QCOMPARE(w->lstImport->heading(2), Lingua::kTimeStamp());
        QVERIFY(QApplication::focusWidget() != edit); // Tab moved on

        // A choice from the box's list.
        w->bDoRefresh = false;
        w->cmbColumn->setCurrentIndex(4);
        // Qt sends activated for a user's choice, not for setCurrentIndex, so the test sends it by
        // hand. Index 4 is the fifth entry, hence column 5 in vTime.
        emit w->cmbColumn->activated(4);
        QCOMPARE(w->vTime, qint64(5));
        QVERIFY(w->bDoRefresh);
    }

    // A key press, a pick from the list and a direct handler call must each mark the records
    // stale. The flag is cleared before each, so one that failed to set it could not hide behind
    // the one before.
    void userAndSiteMarkRecordsStale()
    {
        for (QComboBox* combo : { w->cmbUser, w->cmbSite }) {
            w->bDoRefresh = false;
            combo->lineEdit()->setFocus();
            QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace); // no text to change
            QVERIFY(w->bDoRefresh);
            w->bDoRefresh = false;
            combo->addItem(QStringLiteral("12 (Somebody)"));
            emit combo->activated(0);
            QVERIFY(w->bDoRefresh);
        }
        // The site box's handlers, under their own names.
        w->bDoRefresh = false;
        QVERIFY(!w->cmbSite_KeyDown(QStringLiteral("a")));
        QVERIFY(w->bDoRefresh);
        w->bDoRefresh = false;
        w->cmbSite_Change();
        QVERIFY(w->bDoRefresh);
    }

    // A new offset or format matters to the records only while a protocol is active. Without one
    // both flags stay as they were; with one the records become stale and the marker is hidden.
    void offsetAndFormatChanges()
    {
        for (QComboBox* menu : { w->popUTC, w->popFormat }) {
            w->sActiveProtocol.clear();
            w->bDoRefresh = false;
            w->bShowMarker = true;
            // Picks 2 when the menu stands on 1 and otherwise 1, so the index really changes.
            // Setting the index it already has would send no change signal, and the test would
            // prove nothing.
            menu->setCurrentIndex(menu->currentIndex() == 1 ? 2 : 1);
            QVERIFY(!w->bDoRefresh);
            QVERIFY(w->bShowMarker);
            w->sActiveProtocol = QStringLiteral("ATM");
            menu->setCurrentIndex(menu->currentIndex() == 1 ? 2 : 1);
            QVERIFY(w->bDoRefresh);
            QVERIFY(!w->bShowMarker);
        }
        // Leaves the shared window without an active protocol.
        w->sActiveProtocol.clear();
    }

    // Clicks the real segment buttons, there and back, so the link from segment to page is tested
    // in both directions.
    void sidebarSwitch()
    {
        QCOMPARE(w->pnlSidebar->currentIndex(), int(SidebarPage::Setup));
        QTest::mouseClick(w->segSideBar->segmentButton(int(SidebarSegment::Tools)), Qt::LeftButton);
        QCOMPARE(w->pnlSidebar->currentIndex(), int(SidebarPage::Tools));
        QTest::mouseClick(w->segSideBar->segmentButton(int(SidebarSegment::Setup)), Qt::LeftButton);
        QCOMPARE(w->pnlSidebar->currentIndex(), int(SidebarPage::Setup));
    }

    // The format and offset menus reach the parser: one row per format
    // item, the ends of the offset menu and a fractional offset. What the
    // parser makes of a cell is tested on its own.
    void parseDate_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("plain") << 0 << "0"
                               << "2024.03.15 10:45"
                               << "202403151045";
        // The offset is subtracted to reach the stamp: 5.75 hours is 5:45, and 00:10 on 1 January
        // less 5:45 is 18:25 on 31 December of the year before.
        QTest::newRow("quarter hours, the year carries back") << 0 << "+5.75"
                                                              << "2024.01.01 00:10"
                                                              << "202312311825";
        // A negative offset adds time: 23:30 plus one hour is 00:30 on the next day, here in the
        // next year.
        QTest::newRow("the year carries forward") << 1 << "-1"
                                                  << "31.12.2023 23:30"
                                                  << "202401010030";
        // A cell with a date and no time is read as midnight.
        QTest::newRow("dashes, year first") << 2 << "0"
                                            << "2024-03-15"
                                            << "202403150000";
        QTest::newRow("dashes, day first, +14") << 3 << "+14"
                                                << "01-01-2024 00:00"
                                                << "202312311000";
        // Seconds are dropped, not rounded: 10:45:59 stays 1045.
        QTest::newRow("slashes, year first") << 4 << "0"
                                             << "2024/03/15 10:45:59"
                                             << "202403151045";
        QTest::newRow("slashes, day first, -12") << 5 << "-12"
                                                 << "31/12/2024 12:00"
                                                 << "202501010000";
        QTest::newRow("fixed, year first") << 6 << "0"
                                           << "202403151045"
                                           << "202403151045";
        QTest::newRow("fixed, day first") << 7 << "0"
                                          << "150320241045"
                                          << "202403151045";
        // Index -1 is Qt's value for no current item. The cell is well formed, so the "X" comes
        // from the missing format alone.
        QTest::newRow("no format chosen") << -1 << "0"
                                          << "2024.03.15 10:45"
                                          << "X";
    }
    void parseDate()
    {
        QFETCH(int, format);
        QFETCH(QString, offset);
        QFETCH(QString, cell);
        QFETCH(QString, stamp);
        w->popFormat->setCurrentIndex(format);
        // The rows name the offset by its text and this finds its index, 23 for "+5.75". A text
        // missing from the list would give -1 and leave no offset chosen.
        w->popUTC->setCurrentIndex(utcOffsetItems().indexOf(offset));
        QCOMPARE(w->parseDate(cell), stamp);
    }

    // One or two digits count from 2000, so "24" gives 2024 and "7" gives 2007. Empty text and
    // five digits give 0, the value for no usable year.
    void yearsAndMonths()
    {
        QCOMPARE(w->checkYear(QString()), qint64(0));
        QCOMPARE(w->checkYear(QStringLiteral("12345")), qint64(0));
        QCOMPARE(w->checkYear(QStringLiteral("2024")), qint64(2024));
        QCOMPARE(w->checkYear(QStringLiteral("24")), qint64(2024));
        QCOMPARE(w->checkYear(QStringLiteral("7")), qint64(2007));
        QCOMPARE(w->getMonth(1), QStringLiteral("Jan."));
        QCOMPARE(w->getMonth(12), QStringLiteral("Dec."));
        // Months count from 1, so 0 and 13 are the nearest values outside the range on either
        // side; these and a negative number give a text instead of a failed lookup.
        for (qint64 month : { 0, 13, -1 })
            QCOMPARE(w->getMonth(month), QStringLiteral("n/a"));
    }
};

MESOLYN_TEST_MAIN(TestSetupPage)
#include "test_setuppage.moc"
