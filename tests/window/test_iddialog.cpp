// The ID dialog: opening from the preferences file, editing, adding and
// removing rows in both lists, OK and Cancel, and what reaches the file and
// the main window's user and site combo boxes.
#include "app/app.h"
#include "app/lingua.h"
#include "app/preferences.h"
#include "app/writerlock.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "dialogs/windowid.h"
#include "dialogs/windowprefs.h"
#include "mainwindow/idcombos.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <functional>
#include <malloc.h>
#include <memory>
#include <new>
#include <optional>
#include <sys/stat.h>

namespace {

const QString kStored = QStringLiteral("Precision<BREAK>60\n"
                                       "AntiAlias<BREAK>2\n"
                                       "User-ID<BREAK>Anna<BREAK>U1\n"
                                       "User-ID<BREAK>Bert<BREAK>U2\n"
                                       "User-ID<BREAK>Cleo<BREAK>U3\n"
                                       "Site-ID<BREAK>Pond<BREAK>S1\n");

void writePreferences(const QString& text)
{
    QFile file(Preferences::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QString readPreferences()
{
    QFile file(Preferences::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList comboRows(const QComboBox* combo)
{
    QStringList rows;
    for (int i = 0; i < combo->count(); ++i)
        rows << combo->itemText(i);
    return rows;
}

QStringList listRows(const ListBox* list)
{
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r)
        rows << list->cell(r, 0) + QLatin1Char('|') + list->cell(r, 1);
    return rows;
}

QStringList tableRows(const IDTable& table)
{
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows << table.cell(r, 0) + QLatin1Char('|') + table.cell(r, 1);
    return rows;
}

// The in-place editor open in a list, or nullptr.
QLineEdit* openEditor(const ListBox* list)
{
    for (QLineEdit* editor : list->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// The cell the open editor of a list belongs to, as "row,column".
QString editedCell(const ListBox* list)
{
    QLineEdit* editor = openEditor(list);
    if (!editor)
        return QStringLiteral("none");
    for (int r = 0; r < list->rowCount(); ++r)
        for (int c = 0; c < list->columnCount(); ++c)
            if (list->indexWidget(list->store()->index(r, c)) == editor)
                return QStringLiteral("%1,%2").arg(r).arg(c);
    return QStringLiteral("unknown");
}

void clickCell(ListBox* list, int row, int column)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(row, column).center());
}

// A file of `users` user IDs and one site, numbered from 1.
QString numberedIDs(int users)
{
    QString lines;
    for (int n = 1; n <= users; ++n)
        lines += QStringLiteral("User-ID<BREAK>User number %1<BREAK>U%1\n").arg(n);
    return lines + QStringLiteral("Site-ID<BREAK>Pond<BREAK>S1\n");
}

// What a second writer of the preferences file (another program, or the
// program run a second time) does while the ID dialog is open.
enum class SecondWriter {
    ChangesTheEditedID,
    ChangesTheEditedIDInPlace, // at the same size, its time put back
    RemovesEveryUser,
    ChangesAnotherListedID,
    AppendsAnIDNotListed,
    ChangesTheSettings,
    Touches,
};

bool minusEnabled(const SegmentedControl* buttons)
{
    return buttons->segmentButton(1)->isEnabled();
}

} // namespace

Q_DECLARE_METATYPE(SecondWriter)
Q_DECLARE_METATYPE(Lingua::GoneWith)

class TestIDDialog : public WindowTest {
    Q_OBJECT

    windowID* open()
    {
        windowID* dialog = windowID::openDialog();
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("the ID dialog did not become active");
        return dialog;
    }

    // Types `text` into the open editor of `list` and ends the edit with `key`.
    static void typeAndEnd(ListBox* list, const QString& text, Qt::Key key)
    {
        QLineEdit* editor = openEditor(list);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
    }

    // Clicks a cell, types `typed` into its editor and ends with Return, as
    // a user would; true when the cell then shows `shown`.
    static bool editCell(ListBox* list, int row, int column, const QString& typed, const QString& shown)
    {
        [&] {
            clickCell(list, row, column);
            QTRY_COMPARE(editedCell(list), QStringLiteral("%1,%2").arg(row).arg(column));
            typeAndEnd(list, typed, Qt::Key_Return);
            QTRY_COMPARE(list->cell(row, column), shown);
        }();
        return !QTest::currentTestFailed();
    }

private slots:
    void initTestCase() { QVERIFY(openWindow()); }

    void init()
    {
        startTest();
        QDir(Preferences::filePath()).removeRecursively();
        QFile::remove(Preferences::filePath());
        QDir().mkpath(QFileInfo(Preferences::filePath()).absolutePath());
        App* app = App::instance();
        app->aUserID = IDTable();
        app->aSiteID = IDTable();
        app->vDetail = 50;
        app->vAntiAlias = 1;
        app->vTmpDetail = 50;
        w->chkMaximumDetails->setChecked(false);
        w->cmbUser->clear();
        w->cmbSite->clear();
    }

    void cleanup()
    {
        // A dialog left open by a failing test must not carry over.
        if (windowID* dialog = findOpenDialog())
            dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir(Preferences::filePath()).removeRecursively();
        QFile::remove(Preferences::filePath());
    }

    void frameAndControls();
    void manageIDsCommandRunsTheDialog();
    void controlsFollowTheWindowSize_data();
    void controlsFollowTheWindowSize();
    void opensWithTheStoredRows();
    void openingKeepsGraphSettings();
    void cellClickEditsThatCell();
    void f2EditsTheCurrentCell();
    void addEditRemoveAndConfirm();
    void removingEveryRowStoresNone();
    void editStillOpenIsStoredByOK();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void typedSeparatorsRoundTrip_data();
    void typedSeparatorsRoundTrip();
    void unwritableFileIsReported();
    void refusedOKLetsGoFirst();
    void storedRowsAreWrittenBackAsRead();
    void idsBeyondWhatIsHeld_data();
    void idsBeyondWhatIsHeld();
    void overLongTextsAreListedCut();
    void okAfterAnotherWriter_data();
    void okAfterAnotherWriter();
    void okWithoutEditKeepsAnotherWritersRemoval_data();
    void okWithoutEditKeepsAnotherWritersRemoval();
    void okWithTheFileMovedAway_data();
    void okWithTheFileMovedAway();
    void okWhileAnotherWriterSaves();
    void okWithTheLockPathInTheWay();
    void noRoomChangesNothing();
    void noRowBeyondWhatIsHeld();
    void okWritesTheConfirmedGraphSettings();
    void combosFilledBothOrNeither();
    void rowShading();

private:
    // The main window's combo boxes as start-up fills them.
    void fillCombos()
    {
        fillIDRows(w->cmbUser, App::instance()->aUserID, w->cmbSite, App::instance()->aSiteID);
    }

    static windowID* findOpenDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<windowID*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
};

void TestIDDialog::frameAndControls()
{
    windowID* dialog = open();
    QCOMPARE(windowID::instance(), dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Manage IDs"));
    QCOMPARE(dialog->size(), QSize(458, 291));
    QCOMPARE(dialog->minimumSize(), QSize(328, 291));
    QCOMPARE(dialog->maximumSize(), QSize(32000, 32000));
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(
        !(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(dialog->parentWidget(), w);

    // Each accessor finds its control by its own name, the same one each time.
    QCOMPARE(dialog->tableUser(), dialog->tableUser());
    QCOMPARE(dialog->tableUser()->objectName(), QStringLiteral("tableUser"));
    QCOMPARE(dialog->tableSite()->objectName(), QStringLiteral("tableSite"));
    QCOMPARE(dialog->SegmentedControlUser()->objectName(), QStringLiteral("SegmentedControlUser"));
    QCOMPARE(dialog->SegmentedControlSite()->objectName(), QStringLiteral("SegmentedControlSite"));
    QCOMPARE(dialog->tabpanelManageIDs()->objectName(), QStringLiteral("tabpanelManageIDs"));

    QTabWidget* tabs = dialog->tabpanelManageIDs();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("User"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Site"));
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(tabs->widget(0)->isAncestorOf(dialog->tableUser()));
    QVERIFY(tabs->widget(0)->isAncestorOf(dialog->SegmentedControlUser()));
    QVERIFY(tabs->widget(1)->isAncestorOf(dialog->tableSite()));
    QVERIFY(tabs->widget(1)->isAncestorOf(dialog->SegmentedControlSite()));
    QVERIFY(dialog->tableUser()->isVisible());
    QVERIFY(!dialog->tableSite()->isVisible());

    for (ListBox* list : { dialog->tableUser(), dialog->tableSite() }) {
        QCOMPARE(list->columnCount(), 2);
        QVERIFY(list->hasHeading());
        QCOMPARE(list->heading(0), QStringLiteral("Description"));
        QCOMPARE(list->heading(1), QStringLiteral("ID"));
        QCOMPARE(list->rowCount(), 0);
    }
    for (SegmentedControl* buttons : { dialog->SegmentedControlUser(), dialog->SegmentedControlSite() }) {
        QCOMPARE(buttons->segmentCount(), 2);
        QCOMPARE(buttons->segmentTitle(0), QStringLiteral("+"));
        QCOMPARE(buttons->segmentTitle(1), QStringLiteral("\u2013"));
    }
    QCOMPARE(dialog->buttonCancel()->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog->buttonOK()->text(), QStringLiteral("OK"));
    QVERIFY(dialog->buttonOK()->isDefault());
    QVERIFY(!dialog->buttonCancel()->isDefault());

    // A second opening while it is open shows the same dialog.
    QCOMPARE(windowID::openDialog(), dialog);
    QVERIFY(windowID::showDialog());
    QCOMPARE(windowID::instance(), dialog);
}

void TestIDDialog::manageIDsCommandRunsTheDialog()
{
    writePreferences(kStored);
    QPointer<windowID> seen;
    bool modal = false;
    QTimer::singleShot(0, this, [&] {
        seen = windowID::instance();
        modal = seen->isModal() && seen->isVisible();
        seen->tableSite()->setListIndex(0);
        seen->SegmentedControlSite()->segmentButton(1)->click();
        QTest::mouseClick(seen->buttonOK(), Qt::LeftButton);
    });
    QVERIFY(windowID::showDialog());
    QVERIFY(modal);
    QCOMPARE(App::instance()->aSiteID.rowCount(), 0);
    QCOMPARE(w->cmbUser->count(), 3);
    QVERIFY(!readPreferences().contains(QStringLiteral("Site-ID")));
    // The closed dialog is gone; the next command makes a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(seen.isNull());
}

void TestIDDialog::controlsFollowTheWindowSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("list");
    QTest::addColumn<QRect>("rowButtons");
    QTest::addColumn<QRect>("cancel");
    QTest::addColumn<QRect>("ok");
    QTest::newRow("designed") << QSize(458, 291) << QRect(40, 58, 378, 130) << QRect(40, 200, 74, 24)
                              << QRect(246, 256, 90, 20) << QRect(348, 256, 90, 20);
    QTest::newRow("smallest") << QSize(328, 291) << QRect(40, 58, 248, 130) << QRect(40, 200, 74, 24)
                              << QRect(116, 256, 90, 20) << QRect(218, 256, 90, 20);
    QTest::newRow("larger") << QSize(558, 391) << QRect(40, 58, 478, 230) << QRect(40, 300, 74, 24)
                            << QRect(346, 356, 90, 20) << QRect(448, 356, 90, 20);
    QTest::newRow("below the minimum") << QSize(200, 100) << QRect(40, 58, 248, 130) << QRect(40, 200, 74, 24)
                                       << QRect(116, 256, 90, 20) << QRect(218, 256, 90, 20);
}

void TestIDDialog::controlsFollowTheWindowSize()
{
    QFETCH(QSize, size);
    QFETCH(QRect, list);
    QFETCH(QRect, rowButtons);
    QFETCH(QRect, cancel);
    QFETCH(QRect, ok);
    windowID* dialog = open();
    dialog->resize(size);
    // Both pages, the one shown after a resize included.
    for (int page : { 1, 0 }) {
        dialog->tabpanelManageIDs()->setCurrentIndex(page);
        ListBox* table = page == 0 ? dialog->tableUser() : dialog->tableSite();
        SegmentedControl* buttons
            = page == 0 ? dialog->SegmentedControlUser() : dialog->SegmentedControlSite();
        QTRY_COMPARE(QRect(table->mapTo(dialog, QPoint(0, 0)), table->size()), list);
        QCOMPARE(QRect(buttons->mapTo(dialog, QPoint(0, 0)), buttons->size()), rowButtons);
    }
    QCOMPARE(dialog->buttonCancel()->geometry(), cancel);
    QCOMPARE(dialog->buttonOK()->geometry(), ok);
}

void TestIDDialog::opensWithTheStoredRows()
{
    writePreferences(kStored);
    windowID* dialog = open();
    App* app = App::instance();
    const QStringList users { QStringLiteral("Anna|U1"), QStringLiteral("Bert|U2"),
        QStringLiteral("Cleo|U3") };
    QCOMPARE(listRows(dialog->tableUser()), users);
    QCOMPARE(listRows(dialog->tableSite()), QStringList { QStringLiteral("Pond|S1") });
    QCOMPARE(tableRows(app->aUserID), users);
    // Opening refills no combo box: only OK does.
    QCOMPARE(w->cmbUser->count(), 0);

    // Nothing selected: both minus segments are off, both plus segments on.
    QCOMPARE(dialog->tableUser()->selectedCount(), 0);
    QCOMPARE(dialog->tableSite()->selectedCount(), 0);
    for (SegmentedControl* buttons : { dialog->SegmentedControlUser(), dialog->SegmentedControlSite() }) {
        QVERIFY(buttons->segmentButton(0)->isEnabled());
        QVERIFY(!minusEnabled(buttons));
    }

    // Another opening while it is open fills nothing twice.
    writePreferences(kStored + QStringLiteral("User-ID<BREAK>Dora<BREAK>U4\n"));
    QCOMPARE(windowID::openDialog(), dialog);
    QCOMPARE(dialog->tableUser()->rowCount(), 3);
}

void TestIDDialog::openingKeepsGraphSettings()
{
    // The graph holds full detail; the file has other values for both settings.
    App* app = App::instance();
    app->vTmpDetail = 30;
    app->vDetail = 100;
    app->vAntiAlias = 0;
    w->chkMaximumDetails->setChecked(true);
    writePreferences(kStored);
    windowID* dialog = open();
    QCOMPARE(app->vDetail, 100);
    QCOMPARE(app->vAntiAlias, 0);
    QCOMPARE(app->vTmpDetail, 30);
    QVERIFY(w->chkMaximumDetails->isChecked());
    QCOMPARE(dialog->tableUser()->rowCount(), 3);
}

void TestIDDialog::cellClickEditsThatCell()
{
    writePreferences(kStored);
    windowID* dialog = open();
    ListBox* user = dialog->tableUser();
    ListBox* site = dialog->tableSite();

    // The ID cell of the third row: that cell opens, and the row is selected.
    clickCell(user, 2, 1);
    QTRY_COMPARE(editedCell(user), QStringLiteral("2,1"));
    QCOMPARE(user->selectedRows(), QList<int> { 2 });
    QVERIFY(minusEnabled(dialog->SegmentedControlUser()));
    QVERIFY(!minusEnabled(dialog->SegmentedControlSite()));
    QCOMPARE(site->selectedCount(), 0);

    // Return ends the edit and leaves the dialog open.
    typeAndEnd(user, QStringLiteral("U9"), Qt::Key_Return);
    QTRY_COMPARE(user->cell(2, 1), QStringLiteral("U9"));
    QTRY_COMPARE(editedCell(user), QStringLiteral("none"));
    QVERIFY(dialog->isVisible());
    QCOMPARE(windowID::instance(), dialog);

    // The description of the row already selected opens too.
    clickCell(user, 2, 0);
    QTRY_COMPARE(editedCell(user), QStringLiteral("2,0"));
    QTest::keyClick(openEditor(user), Qt::Key_Escape);
    QTRY_COMPARE(editedCell(user), QStringLiteral("none"));
    QVERIFY(dialog->isVisible());

    // Below the last row, and on the heading, nothing opens.
    QTest::mouseClick(user->viewport(), Qt::LeftButton, {}, QPoint(20, user->viewport()->height() - 5));
    QTest::mouseClick(user->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QCoreApplication::processEvents();
    QCOMPARE(editedCell(user), QStringLiteral("none"));
    QCOMPARE(site->rowCount(), 1);
}

void TestIDDialog::f2EditsTheCurrentCell()
{
    writePreferences(kStored);
    windowID* dialog = open();
    ListBox* user = dialog->tableUser();
    ListBox* site = dialog->tableSite();
    user->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(user->hasFocus());

    // The arrows make the second row's ID the current cell; F2 opens it.
    QTest::keyClick(user, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(user, Qt::Key_Down);
    QTest::keyClick(user, Qt::Key_Right);
    QCOMPARE(user->currentIndex(), user->store()->index(1, 1));
    QCOMPARE(editedCell(user), QStringLiteral("none"));
    QTest::keyClick(user, Qt::Key_F2);
    QCOMPARE(editedCell(user), QStringLiteral("1,1"));
    typeAndEnd(user, QStringLiteral("U7"), Qt::Key_Return);
    QTRY_COMPARE(editedCell(user), QStringLiteral("none"));
    QCOMPARE(user->cell(1, 1), QStringLiteral("U7"));
    QVERIFY(dialog->isVisible());

    // Back on the list, F2 opens the current cell again, and Escape leaves
    // it unchanged. Other keys open nothing: typing in the list starts no edit.
    QTRY_VERIFY(user->hasFocus());
    QTest::keyClick(user, Qt::Key_Left);
    QTest::keyClicks(user, QStringLiteral("b "));
    QCOMPARE(editedCell(user), QStringLiteral("none"));
    QTest::keyClick(user, Qt::Key_F2);
    QCOMPARE(editedCell(user), QStringLiteral("1,0"));
    QTest::keyClicks(openEditor(user), QStringLiteral("zz"));
    QTest::keyClick(openEditor(user), Qt::Key_Escape);
    QTRY_COMPARE(editedCell(user), QStringLiteral("none"));
    QCOMPARE(user->cell(1, 0), QStringLiteral("Bert"));
    QVERIFY(dialog->isVisible());

    // The same in the site list, whose first cell is current as the
    // keyboard enters it.
    dialog->tabpanelManageIDs()->setCurrentIndex(1);
    QTRY_VERIFY(site->isVisible());
    site->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(site->hasFocus());
    QTest::keyClick(site, Qt::Key_F2);
    QCOMPARE(editedCell(site), QStringLiteral("0,0"));
    typeAndEnd(site, QStringLiteral("Lake"), Qt::Key_Return);
    QTRY_COMPARE(site->cell(0, 0), QStringLiteral("Lake"));

    QTest::mouseClick(dialog->buttonOK(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(tableRows(App::instance()->aUserID),
        (QStringList { QStringLiteral("Anna|U1"), QStringLiteral("Bert|U7"), QStringLiteral("Cleo|U3") }));
    QCOMPARE(tableRows(App::instance()->aSiteID), QStringList { QStringLiteral("Lake|S1") });
}

void TestIDDialog::addEditRemoveAndConfirm()
{
    writePreferences(QStringLiteral("Precision<BREAK>60\nAntiAlias<BREAK>2\nUser-ID<BREAK>Old<BREAK>U0\n"));
    // What the user chose in the main window before stays chosen.
    w->cmbUser->setEditText(QStringLiteral("U0 (Old)"));
    windowID* dialog = open();
    ListBox* user = dialog->tableUser();
    ListBox* site = dialog->tableSite();
    SegmentedControl* userButtons = dialog->SegmentedControlUser();
    SegmentedControl* siteButtons = dialog->SegmentedControlSite();

    // Plus appends an empty row and opens its description; Tab goes on to its ID.
    QTest::mouseClick(userButtons->segmentButton(0), Qt::LeftButton);
    QCOMPARE(user->rowCount(), 2);
    QCOMPARE(editedCell(user), QStringLiteral("1,0"));
    QCOMPARE(user->selectedCount(), 0);
    QVERIFY(!userButtons->isSelected(0));
    typeAndEnd(user, QStringLiteral("Anna"), Qt::Key_Tab);
    QTRY_COMPARE(editedCell(user), QStringLiteral("1,1"));
    typeAndEnd(user, QStringLiteral("U1"), Qt::Key_Return);
    QTRY_COMPARE(listRows(user), (QStringList { QStringLiteral("Old|U0"), QStringLiteral("Anna|U1") }));

    // Tab selected the row it moved to; the site list's work leaves that be.
    const bool userMinus = minusEnabled(userButtons);
    QCOMPARE(userMinus, user->selectedCount() > 0);

    // Three rows in the site list, each added with plus.
    dialog->tabpanelManageIDs()->setCurrentIndex(1);
    QTRY_VERIFY(site->isVisible());
    const QStringList siteTexts[] = { { QStringLiteral("Pond"), QStringLiteral("S1") },
        { QStringLiteral("Brook"), QStringLiteral("S2") }, { QStringLiteral("Well"), QStringLiteral("S3") } };
    for (const QStringList& texts : siteTexts) {
        QTest::mouseClick(siteButtons->segmentButton(0), Qt::LeftButton);
        QTRY_COMPARE(editedCell(site), QStringLiteral("%1,0").arg(site->lastIndex()));
        typeAndEnd(site, texts[0], Qt::Key_Tab);
        QTRY_COMPARE(editedCell(site), QStringLiteral("%1,1").arg(site->lastIndex()));
        typeAndEnd(site, texts[1], Qt::Key_Return);
        QTRY_COMPARE(editedCell(site), QStringLiteral("none"));
    }
    QCOMPARE(user->rowCount(), 2);

    // Edit the middle one, then remove it with minus.
    QVERIFY(editCell(site, 1, 0, QStringLiteral("River"), QStringLiteral("River")));
    QVERIFY(minusEnabled(siteButtons));
    QCOMPARE(minusEnabled(userButtons), userMinus);
    QTest::mouseClick(siteButtons->segmentButton(1), Qt::LeftButton);
    QCOMPARE(listRows(site), (QStringList { QStringLiteral("Pond|S1"), QStringLiteral("Well|S3") }));
    QCOMPARE(site->selectedCount(), 0);
    QVERIFY(!minusEnabled(siteButtons));
    // Minus with nothing selected removes nothing.
    QTest::mouseClick(siteButtons->segmentButton(1), Qt::LeftButton);
    siteButtons->segmentButton(1)->click();
    QCOMPARE(site->rowCount(), 2);

    // Remove the old user row and confirm.
    dialog->tabpanelManageIDs()->setCurrentIndex(0);
    QTRY_VERIFY(user->isVisible());
    user->setListIndex(0);
    QVERIFY(minusEnabled(userButtons));
    QTest::mouseClick(userButtons->segmentButton(1), Qt::LeftButton);
    QCOMPARE(listRows(user), QStringList { QStringLiteral("Anna|U1") });

    QTest::mouseClick(dialog->buttonOK(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // The file's settings stay.
    QCOMPARE(readPreferences(),
        QStringLiteral("Precision<BREAK>60\nAntiAlias<BREAK>2\n"
                       "User-ID<BREAK>Anna<BREAK>U1\n"
                       "Site-ID<BREAK>Pond<BREAK>S1\nSite-ID<BREAK>Well<BREAK>S3\n"));
    App* app = App::instance();
    QCOMPARE(tableRows(app->aUserID), QStringList { QStringLiteral("Anna|U1") });
    QCOMPARE(tableRows(app->aSiteID), (QStringList { QStringLiteral("Pond|S1"), QStringLiteral("Well|S3") }));
    QCOMPARE(comboRows(w->cmbUser), QStringList { QStringLiteral("U1 (Anna)") });
    QCOMPARE(
        comboRows(w->cmbSite), (QStringList { QStringLiteral("S1 (Pond)"), QStringLiteral("S3 (Well)") }));
    QCOMPARE(w->cmbUser->currentText(), QStringLiteral("U0 (Old)"));
    QCOMPARE(w->cmbSite->currentText(), QString());
    QVERIFY(shownMessages().isEmpty());

    // The next opening is a new dialog with the stored rows.
    QPointer<windowID> closed = dialog;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
    windowID* next = open();
    QCOMPARE(listRows(next->tableUser()), QStringList { QStringLiteral("Anna|U1") });
    QCOMPARE(next->tableSite()->rowCount(), 2);
}

void TestIDDialog::removingEveryRowStoresNone()
{
    writePreferences(kStored);
    w->cmbUser->addItem(QStringLiteral("U1 (Anna)"));
    windowID* dialog = open();
    for (auto [list, buttons] : { std::pair { dialog->tableUser(), dialog->SegmentedControlUser() },
             std::pair { dialog->tableSite(), dialog->SegmentedControlSite() } }) {
        while (list->rowCount() > 0) {
            list->setListIndex(0);
            buttons->segmentButton(1)->click();
        }
    }
    // Return, outside a cell editor, presses OK.
    QTest::keyClick(dialog->tableUser(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(readPreferences(), QStringLiteral("Precision<BREAK>60\nAntiAlias<BREAK>2\n"));
    QCOMPARE(App::instance()->aUserID.rowCount(), 0);
    QCOMPARE(App::instance()->aSiteID.rowCount(), 0);
    QCOMPARE(w->cmbUser->count(), 0);
    QCOMPARE(w->cmbSite->count(), 0);
}

void TestIDDialog::editStillOpenIsStoredByOK()
{
    windowID* dialog = open();
    ListBox* user = dialog->tableUser();
    // An empty row, never typed into, is stored as such.
    dialog->SegmentedControlUser()->segmentButton(0)->click();
    dialog->SegmentedControlUser()->segmentButton(0)->click();
    QCOMPARE(editedCell(user), QStringLiteral("1,0"));
    QLineEdit* editor = openEditor(user);
    QTest::keyClicks(editor, QStringLiteral("Anna"));
    // OK pressed from the keyboard: the editor is still open when it runs.
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(
        tableRows(App::instance()->aUserID), (QStringList { QStringLiteral("|"), QStringLiteral("Anna|") }));
    QCOMPARE(comboRows(w->cmbUser), (QStringList { QStringLiteral(" ()"), QStringLiteral(" (Anna)") }));
    QVERIFY(readPreferences().endsWith(QStringLiteral("User-ID<BREAK><BREAK>\nUser-ID<BREAK>Anna<BREAK>\n")));
}

void TestIDDialog::cancelStoresNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

void TestIDDialog::cancelStoresNothing()
{
    QFETCH(bool, escape);
    writePreferences(kStored);
    App::instance()->getPreferences();
    fillCombos();
    const QStringList usersBefore = comboRows(w->cmbUser);

    windowID* dialog = open();
    // Followed past its end: its address alone may be given to the next one.
    const QPointer<windowID> first(dialog);
    ListBox* user = dialog->tableUser();
    dialog->SegmentedControlUser()->segmentButton(0)->click();
    typeAndEnd(user, QStringLiteral("Dora"), Qt::Key_Return);
    QTRY_COMPARE(user->cell(3, 0), QStringLiteral("Dora"));
    user->setListIndex(0);
    dialog->SegmentedControlUser()->segmentButton(1)->click();
    QVERIFY(editCell(user, 0, 1, QStringLiteral("X"), QStringLiteral("X")));
    dialog->tabpanelManageIDs()->setCurrentIndex(1);
    dialog->SegmentedControlSite()->segmentButton(0)->click();

    if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog->buttonCancel(), Qt::LeftButton);
    QVERIFY(!first || !first->isVisible());
    QCOMPARE(readPreferences(), kStored);
    QCOMPARE(App::instance()->aUserID.rowCount(), 3);
    QCOMPARE(App::instance()->aSiteID.rowCount(), 1);
    QCOMPARE(comboRows(w->cmbUser), usersBefore);

    // The cancelled dialog is freed, and the next is a new one.
    QTRY_VERIFY(first.isNull());
    windowID* next = open();
    QCOMPARE(listRows(next->tableUser()),
        (QStringList { QStringLiteral("Anna|U1"), QStringLiteral("Bert|U2"), QStringLiteral("Cleo|U3") }));
    QCOMPARE(next->tableSite()->rowCount(), 1);
}

void TestIDDialog::typedSeparatorsRoundTrip_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("storedDescription");
    QTest::addColumn<QString>("storedId");
    QTest::newRow("plain") << "Anna Berg"
                           << "U1"
                           << "Anna Berg"
                           << "U1";
    QTest::newRow("blanks kept") << " Anna "
                                 << " U1 "
                                 << " Anna "
                                 << " U1 ";
    QTest::newRow("separator") << "An<BREAK>na"
                               << "U<BREAK>1"
                               << "Anna"
                               << "U1";
    QTest::newRow("separator rebuilt by removal") << "<BRE<BREAK>AK>x"
                                                  << "1<<BREAK>BREAK>"
                                                  << "x"
                                                  << "1";
    QTest::newRow("separator in other case kept") << "a<break>b"
                                                  << "u<Break>1"
                                                  << "a<break>b"
                                                  << "u<Break>1";
    QTest::newRow("line breaks") << "An\nna\r"
                                 << "U\r\n1"
                                 << "Anna"
                                 << "U1";
    QTest::newRow("brackets") << "Anna (school)"
                              << "U(1)"
                              << "Anna (school)"
                              << "U1)";
    QTest::newRow("bracket inside a separator") << "x<BREAK(>y"
                                                << "AB<BREAK(>12"
                                                << "x<BREAK(>y"
                                                << "AB12";
    QTest::newRow("separator halves at the field ends") << "x<BREAK"
                                                        << "BREAK>y"
                                                        << "x<BREAK"
                                                        << "BREAK>y";
    QTest::newRow("non-ASCII") << QStringLiteral("Zoë Müller") << QStringLiteral("Ü–1")
                               << QStringLiteral("Zoë Müller") << QStringLiteral("Ü–1");
    // No text longer than the file reads back, and no character cut in two.
    const qsizetype longest = Preferences::kIDBounds.textLength;
    const QString full(longest, QLatin1Char('d'));
    QTest::newRow("longest text") << full << QString(longest, QLatin1Char('i')) << full
                                  << QString(longest, QLatin1Char('i'));
    QTest::newRow("longer text cut") << full + QStringLiteral("more") << QStringLiteral("U1<BREAK>") + full
                                     << full << QStringLiteral("U1") + full.left(longest - 2);
    QTest::newRow("cut before a character of two code units")
        << QString(longest - 1, QLatin1Char('d')) + QStringLiteral("\U0001F600") << QStringLiteral("U1")
        << QString(longest - 1, QLatin1Char('d')) << QStringLiteral("U1");
}

void TestIDDialog::typedSeparatorsRoundTrip()
{
    QFETCH(QString, description);
    QFETCH(QString, id);
    QFETCH(QString, storedDescription);
    QFETCH(QString, storedId);
    windowID* dialog = open();
    ListBox* site = dialog->tableSite();
    dialog->tabpanelManageIDs()->setCurrentIndex(1);
    QTRY_VERIFY(site->isVisible());
    dialog->SegmentedControlSite()->segmentButton(0)->click();
    // Committed edits show the stored text at once; setText stands in for a
    // paste, which is how line breaks get into a line editor.
    QVERIFY(openEditor(site));
    openEditor(site)->setText(description);
    QTest::keyClick(openEditor(site), Qt::Key_Tab);
    QTRY_COMPARE(editedCell(site), QStringLiteral("0,1"));
    QVERIFY(openEditor(site));
    openEditor(site)->setText(id);
    QTest::keyClick(openEditor(site), Qt::Key_Return);
    QTRY_COMPARE(site->cell(0, 1), storedId);
    QCOMPARE(site->cell(0, 0), storedDescription);
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());

    // The file gives back exactly what was stored, and the combo row gives
    // back the ID as the text before its first "(".
    PreferenceValues read;
    Preferences::read(read);
    QCOMPARE(tableRows(read.siteIDs), QStringList { storedDescription + QLatin1Char('|') + storedId });
    QCOMPARE(tableRows(read.siteIDs), tableRows(App::instance()->aSiteID));
    const QString row = w->cmbSite->itemText(0);
    QCOMPARE(row, storedId + QStringLiteral(" (") + storedDescription + QLatin1Char(')'));
    QCOMPARE(row.left(row.indexOf(QLatin1Char('('))), storedId + QLatin1Char(' '));
    QCOMPARE(readPreferences().count(QLatin1Char('\n')), 3);
}

void TestIDDialog::unwritableFileIsReported()
{
    writePreferences(kStored);
    App::instance()->getPreferences();
    fillCombos();
    windowID* dialog = open();
    dialog->SegmentedControlUser()->segmentButton(0)->click();
    typeAndEnd(dialog->tableUser(), QStringLiteral("Dora"), Qt::Key_Return);
    QTRY_COMPARE(dialog->tableUser()->cell(3, 0), QStringLiteral("Dora"));

    // The file's place is taken by a folder: it cannot be written.
    QVERIFY(QFile::remove(Preferences::filePath()));
    QVERIFY(QDir().mkpath(Preferences::filePath()));
    dialog->buttonOK()->click();
    QCOMPARE(shownMessages(), QStringList { Lingua::kPreferencesUnwritable(Preferences::filePath()) });
    QVERIFY(dialog->isVisible());
    QCOMPARE(windowID::instance(), dialog);
    QCOMPARE(dialog->tableUser()->rowCount(), 4);
    // Nothing else took the new rows.
    QCOMPARE(App::instance()->aUserID.rowCount(), 3);
    QCOMPARE(w->cmbUser->count(), 3);

    // Once the file can be written again, OK stores the rows.
    QVERIFY(QDir(Preferences::filePath()).removeRecursively());
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(shownMessages().size(), 1);
    QCOMPARE(App::instance()->aUserID.rowCount(), 4);
    QCOMPARE(comboRows(w->cmbUser).last(), QStringLiteral(" (Dora)"));
    QVERIFY(readPreferences().contains(QStringLiteral("User-ID<BREAK>Dora<BREAK>\nSite-ID")));
}

// A refused OK lets go of the combo-box rows it made before the user is
// told, so that the message box has their memory.
void TestIDDialog::refusedOKLetsGoFirst()
{
    // 10,000 users of 1,000-character descriptions: 20 MB of combo rows.
    const QString description(Preferences::kIDBounds.textLength, QLatin1Char('d'));
    QString users;
    for (int n = 1; n <= Preferences::kIDBounds.rows; ++n)
        users += QStringLiteral("User-ID<BREAK>%1<BREAK>U%2\n").arg(description).arg(n);
    writePreferences(users);
    windowID* dialog = open();
    QCOMPARE(dialog->tableUser()->rowCount(), Preferences::kIDBounds.rows);

    // The file's place is taken by a folder: it cannot be written.
    QVERIFY(QFile::remove(Preferences::filePath()));
    QVERIFY(QDir().mkpath(Preferences::filePath()));
    const std::function<void(const QString&)> recordMessages = Seams::messageHook;
    const auto restore = qScopeGuard([&recordMessages] { Seams::messageHook = recordMessages; });
    size_t inUseAtMessage = 0;
    Seams::messageHook = [&](const QString& text) {
        inUseAtMessage = mallinfo2().uordblks;
        recordMessages(text);
    };
    const size_t inUseBefore = mallinfo2().uordblks;
    dialog->buttonOK()->click();
    QCOMPARE(shownMessages(), QStringList { Lingua::kPreferencesUnwritable(Preferences::filePath()) });
    QVERIFY(dialog->isVisible());
    const qint64 grown = qint64(inUseAtMessage) - qint64(inUseBefore);
    QVERIFY2(grown < 4 * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes still held").arg(grown)));
}

// Rows read from the file go back exactly as read, also when they hold
// what the dialog would not let the user type; only an edited cell is
// cleaned.
void TestIDDialog::storedRowsAreWrittenBackAsRead()
{
    const QString stored = QStringLiteral("Precision<BREAK>50\n"
                                          "AntiAlias<BREAK>1\n"
                                          "User-ID<BREAK>Anna (school)<BREAK>U(1)\n"
                                          "User-ID<BREAK>Bert<BREAK>U2\n"
                                          "Site-ID<BREAK>Pond<BREAK>S(2\n");
    writePreferences(stored);
    windowID* dialog = open();
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(readPreferences(), stored);
    QCOMPARE(comboRows(w->cmbUser), (QStringList { "U(1) (Anna (school))", "U2 (Bert)" }));
    QCOMPARE(comboRows(w->cmbSite), QStringList { "S(2 (Pond)" });

    dialog = open();
    ListBox* user = dialog->tableUser();
    QVERIFY(editCell(user, 1, 1, QStringLiteral("U(7"), QStringLiteral("U7")));
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(
        readPreferences(), QString(stored).replace(QStringLiteral("<BREAK>U2"), QStringLiteral("<BREAK>U7")));
}

// A file with more user IDs than the program holds: the dialog lists those
// held and says how many of each kind, and that the rest stay in the file,
// when it opens. OK keeps every user ID of the file that is not listed,
// whatever the user does to those listed: the listed rows as edited come
// first, the others after them.
void TestIDDialog::idsBeyondWhatIsHeld_data()
{
    QTest::addColumn<int>("editedTab"); // -1 for none
    QTest::addColumn<bool>("remove"); // the row is removed rather than edited
    QTest::newRow("nothing changed") << -1 << false;
    QTest::newRow("a site changed") << 1 << false;
    QTest::newRow("a user changed") << 0 << false;
    QTest::newRow("a user removed") << 0 << true;
}

void TestIDDialog::idsBeyondWhatIsHeld()
{
    QFETCH(int, editedTab);
    QFETCH(bool, remove);
    const int held = Preferences::kIDBounds.rows;
    QString users;
    for (int n = 1; n <= held + 500; ++n)
        users += QStringLiteral("User-ID<BREAK>User number %1<BREAK>U%1\n").arg(n);
    const QString numbers = QStringLiteral("Precision<BREAK>50\nAntiAlias<BREAK>1\n");
    const QString site = QStringLiteral("Site-ID<BREAK>Pond<BREAK>S1\n");
    writePreferences(numbers + users + site);

    windowID* dialog = open();
    QCOMPARE(shownMessages(), QStringList { Lingua::kIDsPartlyListed(held, held + 500, 1, 1) });
    ListBox* lists[] = { dialog->tableUser(), dialog->tableSite() };
    QCOMPARE(lists[0]->rowCount(), held);
    QCOMPARE(lists[0]->cell(held - 1, 1), QStringLiteral("U%1").arg(held));
    if (editedTab >= 0) {
        ListBox* list = lists[editedTab];
        dialog->tabpanelManageIDs()->setCurrentIndex(editedTab);
        QTRY_VERIFY(list->isVisible());
        if (remove) {
            list->setListIndex(4);
            (editedTab == 0 ? dialog->SegmentedControlUser() : dialog->SegmentedControlSite())
                ->segmentButton(1)
                ->click();
        } else {
            QVERIFY(editCell(list, 0, 0, QStringLiteral("Changed"), QStringLiteral("Changed")));
        }
    }
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());

    QString storedUsers = users;
    if (editedTab == 0 && remove)
        storedUsers.remove(QStringLiteral("User-ID<BREAK>User number 5<BREAK>U5\n"));
    else if (editedTab == 0)
        storedUsers.replace(QStringLiteral("User number 1<BREAK>"), QStringLiteral("Changed<BREAK>"));
    const QString storedSite = editedTab == 1 ? QStringLiteral("Site-ID<BREAK>Changed<BREAK>S1\n") : site;
    QCOMPARE(readPreferences(), numbers + storedUsers + storedSite);
    QCOMPARE(shownMessages().size(), 1);
    // The main window offers what the program now holds: the first IDs of
    // the file as it now is.
    QCOMPARE(w->cmbUser->count(), held);
    QCOMPARE(comboRows(w->cmbUser).last(),
        QStringLiteral("U%1 (User number %1)").arg(editedTab == 0 && remove ? held + 1 : held));
    QVERIFY(!App::instance()->holdsAllIDs());

    // The next opening lists the first IDs of the file as it now is.
    dialog = open();
    QCOMPARE(dialog->tableUser()->rowCount(), held);
    QCOMPARE(dialog->tableUser()->cell(held - 1, 1), QStringLiteral("U%1").arg(remove ? held + 1 : held));
}

// A description or an ID longer than the program holds: its row is listed
// in its place, the text cut on screen and ending in "…", in the dialog and
// in the main window's combo box. Its line stays whole in the file until
// the user changes that row, and a field of it the user does not change
// stays whole after.
void TestIDDialog::overLongTextsAreListedCut()
{
    const qsizetype longest = Preferences::kIDBounds.textLength;
    const QString longDescription = QString(longest + 1, QLatin1Char('X')) + QStringLiteral("-0");
    const QString longID = QStringLiteral("U") + QString(longest + 500, QLatin1Char('9'));
    const QString stored = QStringLiteral("Precision<BREAK>50\nAntiAlias<BREAK>1\n"
                                          "User-ID<BREAK>Anna<BREAK>U1\n")
        + QStringLiteral("User-ID<BREAK>%1<BREAK>U2\n").arg(longDescription)
        + QStringLiteral("User-ID<BREAK>Cleo<BREAK>%1\n").arg(longID)
        + QStringLiteral("User-ID<BREAK>Dora<BREAK>U4\n");
    writePreferences(stored);
    windowID* dialog = open();
    QVERIFY(shownMessages().isEmpty());
    ListBox* user = dialog->tableUser();
    // Cut, and marked so within the bound.
    const auto shownCut = [longest](const QString& text) { return text.left(longest - 1) + QChar(0x2026); };
    const QString cutDescription = shownCut(longDescription);
    const QString cutID = shownCut(longID);
    QCOMPARE(listRows(user),
        (QStringList { "Anna|U1", cutDescription + "|U2", "Cleo|" + cutID, QStringLiteral("Dora|U4") }));

    // OK with another row changed: the long lines stay whole.
    QVERIFY(editCell(user, 3, 1, QStringLiteral("U7"), QStringLiteral("U7")));
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(
        readPreferences(), QString(stored).replace(QStringLiteral("<BREAK>U4"), QStringLiteral("<BREAK>U7")));
    QCOMPARE(comboRows(w->cmbUser),
        (QStringList {
            "U1 (Anna)", "U2 (" + cutDescription + ")", cutID + " (Cleo)", QStringLiteral("U7 (Dora)") }));

    // Only the ID of the long description's row changed, and only the
    // description of the long ID's row: each field not changed stays whole.
    dialog = open();
    user = dialog->tableUser();
    QVERIFY(editCell(user, 1, 1, QStringLiteral("NEWID"), QStringLiteral("NEWID")));
    QVERIFY(editCell(user, 2, 0, QStringLiteral("Clea"), QStringLiteral("Clea")));
    // Its cut ID opened for typing and closed as it was is no change.
    QVERIFY(editCell(user, 2, 1, QString(), cutID));
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(readPreferences(),
        QStringLiteral("Precision<BREAK>50\nAntiAlias<BREAK>1\nUser-ID<BREAK>Anna<BREAK>U1\n")
            + QStringLiteral("User-ID<BREAK>%1<BREAK>NEWID\n").arg(longDescription)
            + QStringLiteral("User-ID<BREAK>Clea<BREAK>%1\n").arg(longID)
            + QStringLiteral("User-ID<BREAK>Dora<BREAK>U7\n"));

    // The cut text itself typed over: stored as typed.
    dialog = open();
    user = dialog->tableUser();
    QCOMPARE(listRows(user).at(1), cutDescription + QStringLiteral("|NEWID"));
    QVERIFY(editCell(user, 1, 0, QStringLiteral("Short"), QStringLiteral("Short")));
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(readPreferences().contains(QStringLiteral("\nUser-ID<BREAK>Short<BREAK>NEWID\n")));
    QVERIFY(readPreferences().contains(QStringLiteral("<BREAK>%1\n").arg(longID)));
}

// Another writer changes the file while the dialog is open. OK applies the
// user's edit to the file as it now stands, and keeps everything else as
// that writer left it, its settings too; when that writer changed (even in
// place, at the same size, with its time put back) or removed the row the
// user edited, OK is refused with words that say why, nothing is written,
// and the dialog lists the file as it is, for the user to edit again.
void TestIDDialog::okAfterAnotherWriter_data()
{
    QTest::addColumn<int>("users");
    QTest::addColumn<SecondWriter>("second");
    QTest::addColumn<bool>("refused");
    const int many = Preferences::kIDBounds.rows + 500;
    QTest::newRow("the edited ID changed") << 3 << SecondWriter::ChangesTheEditedID << true;
    QTest::newRow("the edited ID changed, IDs beyond the list")
        << many << SecondWriter::ChangesTheEditedID << true;
    QTest::newRow("the edited ID changed in place, its time put back")
        << 3 << SecondWriter::ChangesTheEditedIDInPlace << true;
    QTest::newRow("every user removed") << 300 << SecondWriter::RemovesEveryUser << true;
    QTest::newRow("another listed ID changed") << 3 << SecondWriter::ChangesAnotherListedID << false;
    QTest::newRow("another listed ID changed, IDs beyond the list")
        << many << SecondWriter::ChangesAnotherListedID << false;
    QTest::newRow("an ID appended to a table listed whole")
        << 300 << SecondWriter::AppendsAnIDNotListed << false;
    QTest::newRow("an ID appended beyond the list") << many << SecondWriter::AppendsAnIDNotListed << false;
    QTest::newRow("the settings changed") << 3 << SecondWriter::ChangesTheSettings << false;
    QTest::newRow("the settings changed, IDs beyond the list")
        << many << SecondWriter::ChangesTheSettings << false;
    QTest::newRow("touched, IDs beyond the list") << many << SecondWriter::Touches << false;
    QTest::newRow("touched") << 3 << SecondWriter::Touches << false;
}

void TestIDDialog::okAfterAnotherWriter()
{
    QFETCH(int, users);
    QFETCH(SecondWriter, second);
    QFETCH(bool, refused);
    const QString numbers = QStringLiteral("Precision<BREAK>50\nAntiAlias<BREAK>1\n");
    const QString ids = numberedIDs(users);
    writePreferences(numbers + ids);
    windowID* dialog = open();
    shownMessages().clear();
    ListBox* user = dialog->tableUser();
    QVERIFY(editCell(user, 0, 0, QStringLiteral("Changed"), QStringLiteral("Changed")));

    QString theirNumbers = numbers;
    QString theirs = ids;
    // The file as OK leaves it: theirs with the edit, each kind's records
    // together, users first, as the program writes them.
    QString kept;
    switch (second) {
    case SecondWriter::ChangesTheEditedID:
        theirs.replace(QStringLiteral("<BREAK>U1\n"), QStringLiteral("<BREAK>B1\n"));
        break;
    case SecondWriter::ChangesTheEditedIDInPlace:
        theirs.replace(QStringLiteral("<BREAK>U1\n"), QStringLiteral("<BREAK>V1\n"));
        QVERIFY(changeInPlace(Preferences::filePath(), "<BREAK>U1\n", "<BREAK>V1\n"));
        break;
    case SecondWriter::RemovesEveryUser:
        theirs = QStringLiteral("Site-ID<BREAK>Pond<BREAK>S1\n");
        break;
    case SecondWriter::ChangesAnotherListedID:
        theirs.replace(QStringLiteral("<BREAK>U2\n"), QStringLiteral("<BREAK>B2\n"));
        break;
    case SecondWriter::AppendsAnIDNotListed:
        theirs += QStringLiteral("User-ID<BREAK>appended<BREAK>APPENDED\n");
        kept = QString(ids).replace(
            QStringLiteral("Site-ID"), QStringLiteral("User-ID<BREAK>appended<BREAK>APPENDED\nSite-ID"));
        break;
    case SecondWriter::ChangesTheSettings:
        theirNumbers = QStringLiteral("Precision<BREAK>77\nAntiAlias<BREAK>2\n");
        break;
    case SecondWriter::Touches: {
        QFile file(Preferences::filePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(
            file.fileTime(QFileDevice::FileModificationTime).addSecs(10), QFileDevice::FileModificationTime));
        break;
    }
    }
    if (second != SecondWriter::Touches && second != SecondWriter::ChangesTheEditedIDInPlace)
        writePreferences(theirNumbers + theirs);
    const QString before = readPreferences();

    // What the list shows as the user reads the message.
    const std::function<void(const QString&)> recordMessages = Seams::messageHook;
    const auto restore = qScopeGuard([&recordMessages] { Seams::messageHook = recordMessages; });
    QString listedAtMessage;
    Seams::messageHook = [&](const QString& text) {
        listedAtMessage = user->rowCount() > 0 ? user->cell(0, 0) : QString();
        recordMessages(text);
    };
    dialog->buttonOK()->click();
    if (refused) {
        QCOMPARE(shownMessages(), QStringList { Lingua::kPreferencesChanged() });
        QCOMPARE(listedAtMessage, second == SecondWriter::RemovesEveryUser ? QString() : "User number 1");
        QCOMPARE(readPreferences(), before);
        QVERIFY(dialog->isVisible());
        // The lists show the file as it is: the other writer's IDs, not the
        // edit that was refused.
        if (second == SecondWriter::RemovesEveryUser) {
            QCOMPARE(user->rowCount(), 0);
            dialog->buttonCancel()->click();
            QCOMPARE(readPreferences(), before);
            return;
        }
        QCOMPARE(user->cell(0, 0), QStringLiteral("User number 1"));
        QCOMPARE(user->cell(0, 1), second == SecondWriter::ChangesTheEditedID ? QStringLiteral("B1") : "V1");
        QCOMPARE(user->rowCount(), qMin(users, int(Preferences::kIDBounds.rows)));
        // Edited again, the edit is saved on top of the other writer's.
        QVERIFY(editCell(user, 0, 0, QStringLiteral("Changed"), QStringLiteral("Changed")));
        dialog->buttonOK()->click();
    }
    QVERIFY(!dialog->isVisible());
    QCOMPARE(shownMessages().size(), refused ? 1 : 0);
    if (kept.isEmpty())
        kept = theirs;
    QCOMPARE(readPreferences(),
        theirNumbers
            + kept.replace(QStringLiteral("User number 1<BREAK>"), QStringLiteral("Changed<BREAK>")));
    // The main window offers the IDs as saved: the other writer's with the
    // user's edit.
    const QStringList offered = comboRows(windowMain::instance()->cmbUser);
    QCOMPARE(offered.size(),
        qMin(users + (second == SecondWriter::AppendsAnIDNotListed), int(Preferences::kIDBounds.rows)));
    const QString firstID = second == SecondWriter::ChangesTheEditedID ? QStringLiteral("B1")
        : second == SecondWriter::ChangesTheEditedIDInPlace            ? QStringLiteral("V1")
                                                                       : QStringLiteral("U1");
    QCOMPARE(offered.value(0), firstID + QStringLiteral(" (Changed)"));
    if (second == SecondWriter::ChangesAnotherListedID)
        QCOMPARE(offered.value(1), QStringLiteral("B2 (User number 2)"));
    if (second == SecondWriter::AppendsAnIDNotListed && users < Preferences::kIDBounds.rows)
        QCOMPARE(offered.last(), QStringLiteral("APPENDED (appended)"));
}

// With no edit, OK writes the file as it stands: another writer's removal
// of every ID of a kind stays, with no message.
void TestIDDialog::okWithoutEditKeepsAnotherWritersRemoval_data()
{
    QTest::addColumn<int>("users");
    QTest::newRow("300 users listed") << 300;
    QTest::newRow("10,500 users, 10,000 listed") << Preferences::kIDBounds.rows + 500;
}

void TestIDDialog::okWithoutEditKeepsAnotherWritersRemoval()
{
    QFETCH(int, users);
    const QString numbers = QStringLiteral("Precision<BREAK>50\nAntiAlias<BREAK>1\n");
    writePreferences(numbers + numberedIDs(users));
    windowID* dialog = open();
    shownMessages().clear();
    const QString theirs = numbers + QStringLiteral("Site-ID<BREAK>Pond<BREAK>S1\n");
    writePreferences(theirs);
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(shownMessages(), QStringList());
    QCOMPARE(readPreferences(), theirs);
    QCOMPARE(App::instance()->aUserID.rowCount(), 0);
}

// The file moved away while the dialog holds part of it: OK does not write
// the part held as if it were the file. The user is told what went with
// the file (IDs not listed, the ends of texts listed cut) and how to save
// what is listed: OK in Manage IDs again, which then saves the IDs as
// listed, a cut text as far as it is held, never the mark that shows it cut.
void TestIDDialog::okWithTheFileMovedAway_data()
{
    QTest::addColumn<int>("users");
    QTest::addColumn<bool>("longTexts");
    QTest::addColumn<Lingua::GoneWith>("gone");
    const int many = Preferences::kIDBounds.rows + 40000;
    QTest::newRow("IDs not listed") << many << false << Lingua::GoneWith::UnlistedIDs;
    QTest::newRow("long texts listed cut") << 300 << true << Lingua::GoneWith::CutTextEnds;
    QTest::newRow("both") << many << true << Lingua::GoneWith::Both;
}

void TestIDDialog::okWithTheFileMovedAway()
{
    QFETCH(int, users);
    QFETCH(bool, longTexts);
    QFETCH(Lingua::GoneWith, gone);
    const qsizetype longest = Preferences::kIDBounds.textLength;
    const QString longDescription = QString(longest + 1, QLatin1Char('X')) + QStringLiteral("-0");
    const QString longID = QStringLiteral("U") + QString(longest + 500, QLatin1Char('9'));
    QString ids = numberedIDs(users);
    if (longTexts) {
        ids.replace(QStringLiteral("User number 2<BREAK>"), longDescription + QStringLiteral("<BREAK>"));
        ids.replace(QStringLiteral("<BREAK>U3\n"), QStringLiteral("<BREAK>") + longID + QStringLiteral("\n"));
    }
    writePreferences(QStringLiteral("Precision<BREAK>50\nAntiAlias<BREAK>1\n") + ids);
    windowID* dialog = open();
    shownMessages().clear();
    const QString moved = Preferences::filePath() + QStringLiteral(".moved");
    QFile::remove(moved);
    QVERIFY(QFile::rename(Preferences::filePath(), moved));

    dialog->buttonOK()->click();
    QCOMPARE(shownMessages(), QStringList { Lingua::kPreferencesGone(gone, Lingua::SavedFrom::ManageIDs) });
    QVERIFY(shownMessages().first().contains(QStringLiteral("click OK in Manage IDs again")));
    QVERIFY(dialog->isVisible());
    QVERIFY(!QFileInfo::exists(Preferences::filePath()));

    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(shownMessages().size(), 1);
    const QString stored = readPreferences();
    const int held = qMin(users, int(Preferences::kIDBounds.rows));
    QCOMPARE(stored.count(QStringLiteral("User-ID")), held);
    QVERIFY(stored.endsWith(
        QStringLiteral("User-ID<BREAK>User number %1<BREAK>U%1\nSite-ID<BREAK>Pond<BREAK>S1\n").arg(held)));
    QVERIFY(!stored.contains(QChar(0x2026)));
    if (longTexts) {
        QVERIFY(stored.contains(
            QStringLiteral("\nUser-ID<BREAK>%1<BREAK>U2\n").arg(longDescription.left(longest))));
        QVERIFY(stored.contains(
            QStringLiteral("\nUser-ID<BREAK>User number 3<BREAK>%1\n").arg(longID.left(longest))));
    }
    QFile::remove(moved);
}

// Another writer is saving the file: OK waits for it, showing that the
// program is busy, and is told when it does not finish in time; nothing is
// written, the dialog stays open with the user's edits, and OK goes through
// once the other writer is done, also when it lets go during the wait.
void TestIDDialog::okWhileAnotherWriterSaves()
{
    writePreferences(kStored);
    windowID* dialog = open();
    ListBox* user = dialog->tableUser();
    QVERIFY(editCell(user, 0, 1, QStringLiteral("U9"), QStringLiteral("U9")));
    const auto restore = qScopeGuard([] {
        Preferences::lockWaitMs = 5000;
        Preferences::beforeWriteHook = nullptr;
    });
    Preferences::lockWaitMs = 100;
    auto theirs = std::make_unique<WriterLock>(Preferences::lockFilePath());
    QCOMPARE(theirs->acquire(0), WriterLock::Outcome::Held);

    dialog->buttonOK()->click();
    QCOMPARE(shownMessages(), QStringList { Lingua::kPreferencesBusy() });
    QCOMPARE(readPreferences(), kStored);
    QVERIFY(dialog->isVisible());
    QCOMPARE(user->cell(0, 1), QStringLiteral("U9"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // The other writer lets go while OK waits: the wait shows, and the
    // save goes through.
    Preferences::lockWaitMs = 20000;
    std::optional<Qt::CursorShape> cursorWhileSaving;
    Preferences::beforeWriteHook = [&] {
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorWhileSaving = cursor->shape();
    };
    std::unique_ptr<QThread> letGo(QThread::create([&theirs] {
        QThread::msleep(300);
        theirs->release();
    }));
    letGo->start();
    dialog->buttonOK()->click();
    QVERIFY(letGo->wait(20000));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(cursorWhileSaving, Qt::WaitCursor);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(readPreferences().contains(QStringLiteral("User-ID<BREAK>Anna<BREAK>U9\n")));
}

// Something that is not a lock file where the lock file goes (a named
// pipe here, which a program that opened it to read it would wait on for
// ever): OK is refused at once, with the path and what to do, and nothing
// is written.
void TestIDDialog::okWithTheLockPathInTheWay()
{
    writePreferences(kStored);
    windowID* dialog = open();
    ListBox* user = dialog->tableUser();
    QVERIFY(editCell(user, 0, 1, QStringLiteral("U9"), QStringLiteral("U9")));
    const QString lock = Preferences::lockFilePath();
    QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0);
    const auto removeLock = qScopeGuard([&lock] { QFile::remove(lock); });

    dialog->buttonOK()->click();
    QCOMPARE(shownMessages(), QStringList { Lingua::kPreferencesLockInTheWay(lock) });
    QVERIFY(shownMessages().first().contains(lock));
    QCOMPARE(readPreferences(), kStored);
    QVERIFY(dialog->isVisible());

    QVERIFY(QFile::remove(lock));
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(readPreferences().contains(QStringLiteral("User-ID<BREAK>Anna<BREAK>U9\n")));
}

// No room part way through opening or OK: the dialog and the application
// either take all that was made or change nothing, and a refusal never
// comes while the application's tables, the lists, the combo boxes or the
// file hold anything new. Each step that may run out is made to, in turn.
void TestIDDialog::noRoomChangesNothing()
{
    App* app = App::instance();
    // The file holds another user than the application read before.
    const QString stored = kStored + QStringLiteral("User-ID<BREAK>Dora<BREAK>U4\n");

    // What the application, the dialog and the main window hold whenever a
    // refusal is shown.
    struct Seen {
        QStringList users;
        int listed;
        QStringList combo;
        QString file;
    };
    QList<Seen> seen;
    const std::function<void(const QString&)> recordMessages = Seams::messageHook;
    const auto restore = qScopeGuard([&recordMessages] {
        Seams::messageHook = recordMessages;
        Seams::tableAllocationHook = nullptr;
    });
    Seams::messageHook = [&](const QString& text) {
        recordMessages(text);
        const windowID* dialog = w->findChild<windowID*>();
        seen.append({ tableRows(app->aUserID), dialog ? dialog->tableUser()->rowCount() : -1,
            comboRows(w->cmbUser), readPreferences() });
    };
    // The k-th step that makes something in proportion to the rows runs
    // out of memory.
    const auto failOnStep = [](int k) {
        auto steps = std::make_shared<int>(0);
        Seams::tableAllocationHook = [steps, k] {
            if (++*steps == k)
                throw std::bad_alloc();
        };
    };

    bool openingRefused = false;
    bool okRefused = false;
    for (int k = 1; k <= 3; ++k) {
        writePreferences(kStored);
        QVERIFY(app->getPreferences());
        fillCombos();
        const QStringList usersBefore = tableRows(app->aUserID);
        const QStringList combosBefore = comboRows(w->cmbUser);
        writePreferences(stored);

        // Opening: listed and read, or neither.
        seen.clear();
        failOnStep(k);
        windowID* dialog = windowID::instance();
        Seams::tableAllocationHook = nullptr;
        const bool listed = dialog->tableUser()->rowCount() > 0;
        openingRefused = openingRefused || !listed;
        QCOMPARE(dialog->buttonOK()->isEnabled(), listed);
        QCOMPARE(tableRows(app->aUserID), listed ? listRows(dialog->tableUser()) : usersBefore);
        for (const Seen& s : seen) {
            QCOMPARE(s.users, usersBefore);
            QCOMPARE(s.listed, 0);
        }
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // OK with a row added: stored everywhere, or nowhere.
        dialog = open();
        const QStringList opened = tableRows(app->aUserID);
        QCOMPARE(opened.size(), 4);
        dialog->SegmentedControlUser()->segmentButton(0)->click();
        typeAndEnd(dialog->tableUser(), QStringLiteral("Emil"), Qt::Key_Return);
        QTRY_COMPARE(dialog->tableUser()->cell(4, 0), QStringLiteral("Emil"));
        seen.clear();
        failOnStep(k);
        dialog->buttonOK()->click();
        Seams::tableAllocationHook = nullptr;
        for (const Seen& s : seen) {
            QCOMPARE(s.users, opened);
            QCOMPARE(s.combo, combosBefore);
            QCOMPARE(s.file, stored);
        }
        if (dialog->isVisible()) {
            okRefused = true;
            QVERIFY(!seen.isEmpty());
            QCOMPARE(tableRows(app->aUserID), opened);
            QCOMPARE(comboRows(w->cmbUser), combosBefore);
            QCOMPARE(readPreferences(), stored);
            dialog->reject();
        } else {
            QCOMPARE(tableRows(app->aUserID).size(), 5);
            QCOMPARE(comboRows(w->cmbUser).size(), 5);
            QVERIFY(readPreferences().endsWith(
                QStringLiteral("User-ID<BREAK>Emil<BREAK>\nSite-ID<BREAK>Pond<BREAK>S1\n")));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(openingRefused && okRefused);
}

// A table as long as the program holds takes no further row: plus says so.
void TestIDDialog::noRowBeyondWhatIsHeld()
{
    QString users;
    for (int n = 1; n <= Preferences::kIDBounds.rows; ++n)
        users += QStringLiteral("User-ID<BREAK>User number %1<BREAK>U%1\n").arg(n);
    writePreferences(users);
    windowID* dialog = open();
    QVERIFY(shownMessages().isEmpty());
    ListBox* user = dialog->tableUser();
    dialog->SegmentedControlUser()->segmentButton(0)->click();
    QCOMPARE(shownMessages(), QStringList { Lingua::kIDListFull(Preferences::kIDBounds.rows) });
    QCOMPARE(user->rowCount(), Preferences::kIDBounds.rows);
    QVERIFY(!openEditor(user));
    // The site table has room.
    dialog->tabpanelManageIDs()->setCurrentIndex(1);
    QTRY_VERIFY(dialog->tableSite()->isVisible());
    dialog->SegmentedControlSite()->segmentButton(0)->click();
    QCOMPARE(dialog->tableSite()->rowCount(), 1);
    QCOMPARE(shownMessages().size(), 1);
}

// The preferences file keeps the graph settings last confirmed: OK here
// writes neither the unconfirmed preview of an open Preferences dialog nor
// the 100 that the full-detail box forces.
void TestIDDialog::okWritesTheConfirmedGraphSettings()
{
    writePreferences(kStored);
    App* app = App::instance();
    app->getPreferences();
    const QString confirmed = QStringLiteral("Precision<BREAK>60\nAntiAlias<BREAK>2\n");

    windowPrefs::showDialog();
    windowPrefs* prefs = windowPrefs::instance();
    prefs->SliderDetail->setValue(90);
    prefs->radiobuttonAntiAlias(0)->click();
    QCOMPARE(app->vDetail, 90);
    windowID* dialog = open();
    dialog->buttonOK()->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(readPreferences().startsWith(confirmed));
    QCOMPARE(app->vDetail, 90);
    QCOMPARE(app->vAntiAlias, 0);
    prefs->buttonCancel->click();
    QCOMPARE(app->vDetail, 60);
    QCOMPARE(app->vAntiAlias, 2);
    QVERIFY(readPreferences().startsWith(confirmed));

    // The full-detail box, also checked while Preferences previews.
    w->chkMaximumDetails->setEnabled(true);
    w->chkMaximumDetails->click();
    QCOMPARE(app->vDetail, 100);
    open()->buttonOK()->click();
    QVERIFY(readPreferences().startsWith(confirmed));
    w->chkMaximumDetails->click();
    windowPrefs::showDialog();
    prefs = windowPrefs::instance();
    prefs->SliderDetail->setValue(20);
    w->chkMaximumDetails->click();
    open()->buttonOK()->click();
    QVERIFY(readPreferences().startsWith(confirmed));
    w->chkMaximumDetails->click();
    prefs->buttonOK->click();
    QVERIFY(readPreferences().startsWith(QStringLiteral("Precision<BREAK>20\nAntiAlias<BREAK>2\n")));
    QCOMPARE(app->vDetail, 20);
}

void TestIDDialog::rowShading()
{
    windowID* dialog = open();
    ListBox* user = dialog->tableUser();
    auto shadeOf = [&](int row, int column) {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter g(&image);
        const bool result = dialog->tableUser_CellBackgroundPaint(user, g, QRect(0, 0, 10, 10), row, column);
        g.end();
        return std::pair { result, image.pixelColor(5, 5) };
    };
    const QColor shade(0xF4, 0xF5, 0xF5);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 2; ++column) {
            const auto [result, colour] = shadeOf(row, column);
            QVERIFY(!result);
            QCOMPARE(colour, row % 2 == 0 ? shade : QColor(Qt::black));
        }
    }
    // Rows below the last one follow the same rule; dark appearance shades none.
    QCOMPARE(shadeOf(40, 1).second, shade);
    Seams::darkAppearanceOverride = true;
    QCOMPARE(shadeOf(0, 0), (std::pair { false, QColor(Qt::black) }));
    Seams::darkAppearanceOverride.reset();
}

// The start fills the user and the site combo boxes together: when memory
// runs out on the way, both keep the rows they had and one refusal is told,
// never one box filled and the other not.
void TestIDDialog::combosFilledBothOrNeither()
{
    writePreferences(QString());
    App* app = App::instance();
    app->getPreferences();
    fillCombos();
    writePreferences(kStored);
    app->getPreferences();
    const auto restore = qScopeGuard([] { Seams::tableAllocationHook = nullptr; });
    for (int failing = 1; failing <= 2; ++failing) {
        shownMessages().clear();
        int calls = 0;
        Seams::tableAllocationHook = [&calls, failing] {
            if (++calls == failing)
                throw std::bad_alloc();
        };
        fillCombos();
        Seams::tableAllocationHook = nullptr;
        const bool usersFilled = !comboRows(w->cmbUser).isEmpty();
        const bool sitesFilled = !comboRows(w->cmbSite).isEmpty();
        QCOMPARE(usersFilled, sitesFilled);
        QCOMPARE(shownMessages().isEmpty(), usersFilled);
        if (usersFilled)
            break;
    }
    QCOMPARE(comboRows(w->cmbSite), QStringList { QStringLiteral("S1 (Pond)") });
}

MESOLYN_TEST_MAIN(TestIDDialog)
#include "test_iddialog.moc"
