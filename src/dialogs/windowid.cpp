#include "dialogs/windowid.h"
#include "app/app.h"
#include "app/lingua.h"
#include "app/seams.h"
#include "controls/anchors.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/idcombos.h"
#include "mainwindow/windowmain.h"
#include <QAbstractItemDelegate>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// The designed size of the window; the controls keep their distances from
// its edges as the user resizes it.
constexpr QSize kDesign(458, 291);
constexpr int L = Anchors::Left, T = Anchors::Top, R = Anchors::Right, B = Anchors::Bottom;

// Shade of every second row of the ID lists in light appearance.
const QColor kRowShade(0xF4, 0xF5, 0xF5);

// The open ID dialog; cleared as soon as it closes, so that the next
// opening makes a fresh one even before the closed one is deleted.
QPointer<windowID> s_open;

// Ends an in-place edit that is still open in `list`, keeping the text typed
// so far, as a click elsewhere would.
void commitOpenEdits(ListBox* list)
{
    QAbstractItemDelegate* delegate = list->itemDelegate();
    const ListStore* store = list->store();
    for (int row = 0; row < list->rowCount(); ++row) {
        for (int column = 0; column < list->columnCount(); ++column) {
            QWidget* editor = list->indexWidget(store->index(row, column));
            if (!editor)
                continue;
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

// The table an ID list stands for, as the user left it: its rows in list
// order, each either a row of `held` the user did not change (listed from
// row origins[r]), which keeps its place in the file and a text of it cut
// on screen stays whole there, or a row made of the list's texts (a typed
// cell was cleaned when its edit ended). The file's records that `held`
// leaves out stay in the file.
IDTable editedTable(const ListBox* list, const QList<int>& origins, const IDTable& held)
{
    IDTable table = IDTable::editsOf(held);
    for (int r = 0; r < list->rowCount(); ++r)
        table.appendRow(list->cell(r, 0), list->cell(r, 1), held, r < origins.size() ? origins[r] : -1);
    return table;
}

} // namespace

// ---------------------------------------------------------------------------
// The one dialog

windowID* windowID::instance()
{
    if (!s_open)
        new windowID(Seams::dialogParent()); // registers itself first thing
    return s_open;
}

bool windowID::showDialog()
{
    windowID* dialog = instance();
    if (dialog->isVisible()) {
        dialog->raise();
        dialog->activateWindow();
        return true;
    }
    dialog->exec();
    return true;
}

windowID* windowID::openDialog()
{
    windowID* dialog = instance();
    if (!dialog->isVisible())
        dialog->open();
    return dialog;
}

windowID::windowID(QWidget* parent)
    : QDialog(parent)
{
    s_open = this;
    setObjectName(QStringLiteral("windowID"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    SegmentedControlSite_Open(SegmentedControlSite());
    SegmentedControlUser_Open(SegmentedControlUser());
    Event_Open();
}

windowID::~windowID()
{
    if (s_open == this)
        s_open = nullptr;
}

void windowID::done(int result)
{
    if (s_open == this)
        s_open = nullptr;
    QDialog::done(result);
}

void windowID::Layout()
{
    setWindowTitle(Lingua::kManageIDs());
    resize(kDesign);
    setMinimumSize(328, 291);
    setMaximumSize(32000, 32000);
    // A dialog over its parent window, resizable, without close, minimise
    // or maximise buttons: OK and Cancel are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void windowID::CreateControls()
{
    _CreateControls0();
}

void windowID::_CreateControls0()
{
    Anchors* anchors = Anchors::on(this, kDesign);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabpanelManageIDs"));
    auto* pageUser = new QWidget;
    auto* pageSite = new QWidget;
    tabs->addTab(pageUser, Lingua::kUserID());
    tabs->addTab(pageSite, Lingua::kSiteID());
    tabs->setCurrentIndex(0);
    anchors->add(tabs, QRect(20, 20, 418, 224), L | T | R | B);

    auto makeList = [this](const char* name, QWidget* page) {
        auto* list = new ListBox(page);
        list->setObjectName(QString::fromLatin1(name));
        list->setColumnCount(2);
        list->setHasHeading(true);
        list->setHeading(0, Lingua::kDescription());
        list->setHeading(1, QStringLiteral("ID"));
        list->setColumnWidths(QStringLiteral("*,*"));
        list->setDefaultRowHeight(25);
        list->setSelectionKind(ListBox::SingleSelection);
        list->setShowGrid(true);
        list->setVerticalScrollBarShown(true);
        list->setHorizontalScrollBarShown(false);
        // Both columns take typed text. A click on a cell opens its editor
        // (the cell-click handler), and from the keyboard F2 opens the
        // current cell's; a double click or a typed letter opens none.
        list->setColumnType(0, ListStore::TypeTextField);
        list->setColumnType(1, ListStore::TypeTextField);
        list->setEditTriggers(QAbstractItemView::EditKeyPressed);
        list->setGeometry(40, 58, 378, 130);
        // What the user types is kept only as far as the preferences file
        // can hold it, so the cell shows what will be stored.
        connect(list->store(), &ListStore::cellEdited, this, [list](int row, int column) {
            list->setCell(row, column, storableText(list->cell(row, column), column));
        });
        return list;
    };
    auto makeRowButtons = [](const char* name, QWidget* page) {
        auto* buttons = new SegmentedControl(page);
        buttons->setObjectName(QString::fromLatin1(name));
        buttons->setSegments({ QStringLiteral("+"), QStringLiteral("\u2013") });
        // Push segments: a click acts and leaves no segment selected.
        for (int i = 0; i < buttons->segmentCount(); ++i) {
            buttons->segmentButton(i)->setCheckable(false);
            buttons->segmentButton(i)->setFixedWidth(37);
        }
        buttons->setGeometry(40, 200, 74, 24);
        return buttons;
    };

    ListBox* site = makeList("tableSite", pageSite);
    site->cellClick = [this, site](int row, int column, int x, int y) {
        return tableSite_CellClick(site, row, column, x, y);
    };
    connect(site, &ListBox::change, this, [this, site] { tableSite_Change(site); });
    site->cellBackgroundPaint = [this, site](QPainter& g, const QRect& cell, int row, int column) {
        return tableSite_CellBackgroundPaint(site, g, cell, row, column);
    };
    SegmentedControl* siteButtons = makeRowButtons("SegmentedControlSite", pageSite);
    connect(siteButtons, &SegmentedControl::action, this,
        [this, siteButtons](int index) { SegmentedControlSite_Action(siteButtons, index); });

    ListBox* user = makeList("tableUser", pageUser);
    user->cellClick = [this, user](int row, int column, int x, int y) {
        return tableUser_CellClick(user, row, column, x, y);
    };
    connect(user, &ListBox::change, this, [this, user] { tableUser_Change(user); });
    user->cellBackgroundPaint = [this, user](QPainter& g, const QRect& cell, int row, int column) {
        return tableUser_CellBackgroundPaint(user, g, cell, row, column);
    };
    SegmentedControl* userButtons = makeRowButtons("SegmentedControlUser", pageUser);
    connect(userButtons, &SegmentedControl::action, this,
        [this, userButtons](int index) { SegmentedControlUser_Action(userButtons, index); });

    auto* cancel = new QPushButton(Lingua::kCancel(), this);
    cancel->setObjectName(QStringLiteral("buttonCancel"));
    cancel->setAutoDefault(false);
    anchors->add(cancel, QRect(246, 256, 90, 20), R | B);
    connect(cancel, &QPushButton::clicked, this, [this] { buttonCancel_Action(); });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("buttonOK"));
    ok->setAutoDefault(false);
    ok->setDefault(true);
    anchors->add(ok, QRect(348, 256, 90, 20), R | B);
    connect(ok, &QPushButton::clicked, this, [this] { buttonOK_Action(); });

    // The pages' controls are placed in window coordinates: they follow
    // the page whenever it is laid out or shown.
    pageUser->installEventFilter(this);
    pageSite->installEventFilter(this);

    // Keyboard order: the tab panel, the current page's list and row
    // buttons, then Cancel and OK.
    QWidget* order[] = { tabs, user, userButtons->segmentButton(0), userButtons->segmentButton(1), site,
        siteButtons->segmentButton(0), siteButtons->segmentButton(1), cancel, ok };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool windowID::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched->isWidgetType()) {
        auto* page = static_cast<QWidget*>(watched);
        if (isAncestorOf(page))
            placePage(page);
    }
    return QDialog::eventFilter(watched, event);
}

void windowID::placePage(QWidget* page)
{
    ListBox* list = page->findChild<ListBox*>(QString(), Qt::FindDirectChildrenOnly);
    SegmentedControl* buttons = page->findChild<SegmentedControl*>(QString(), Qt::FindDirectChildrenOnly);
    if (!list || !buttons)
        return;
    const QPoint origin = page->mapFrom(this, QPoint(0, 0));
    // 40 from the left and right edges, 58 from the top and 103 from the
    // bottom; the row buttons 67 from the bottom, 12 under the list.
    list->setGeometry(origin.x() + 40, origin.y() + 58, qMax(0, width() - 80), qMax(0, height() - 58 - 103));
    buttons->setGeometry(origin.x() + 40, origin.y() + height() - 67 - 24, 74, 24);
}

// ---------------------------------------------------------------------------
// Controls

QTabWidget* windowID::tabpanelManageIDs() const
{
    return findChild<QTabWidget*>(QStringLiteral("tabpanelManageIDs"));
}

ListBox* windowID::tableSite() const
{
    return findChild<ListBox*>(QStringLiteral("tableSite"));
}

SegmentedControl* windowID::SegmentedControlSite() const
{
    return findChild<SegmentedControl*>(QStringLiteral("SegmentedControlSite"));
}

ListBox* windowID::tableUser() const
{
    return findChild<ListBox*>(QStringLiteral("tableUser"));
}

SegmentedControl* windowID::SegmentedControlUser() const
{
    return findChild<SegmentedControl*>(QStringLiteral("SegmentedControlUser"));
}

QPushButton* windowID::buttonCancel() const
{
    return findChild<QPushButton*>(QStringLiteral("buttonCancel"));
}

QPushButton* windowID::buttonOK() const
{
    return findChild<QPushButton*>(QStringLiteral("buttonOK"));
}

// ---------------------------------------------------------------------------
// Opening and cancelling

void windowID::Event_Open()
{
    if (!listFromFile(Listing::Opening))
        return;
    // IDs of the file that are not listed are kept in it, whatever the user
    // does here; the user learns so before editing.
    const QString notice = App::instance()->idTablesNotice();
    if (!notice.isEmpty())
        Seams::showMessage(notice);
}

bool windowID::listFromFile(Listing listing)
{
    // The file is read again for the ID tables. Graph detail and
    // anti-aliasing stay as the running program has them: the graph may be
    // holding full detail, and opening this dialog must not change the graph.
    //
    // The tables read and the lists' rows are made aside, in one step, and
    // the application and the lists take them only once all of it is made:
    // both lists are filled, or neither. Without the stored rows to show, OK
    // is off and only Cancel is left.
    App* app = App::instance();
    ListBox* lists[] = { tableUser(), tableSite() };
    struct Listed {
        IDTable tables[2];
        std::unique_ptr<ListStore> rows[2];
        QList<int> origins[2];
        ListBox::RoomToShow room;
        Preferences::FileRead read = Preferences::FileRead::Absent;
    };
    const bool built = Seams::withRoom(
        [&] {
            PreferenceValues values { app->vDetail, app->vAntiAlias, IDTable(), IDTable() };
            if (listing == Listing::Opening) {
                values.userIDs = app->aUserID;
                values.siteIDs = app->aSiteID;
            }
            Listed listed;
            listed.read = Preferences::read(values);
            listed.tables[0] = std::move(values.userIDs);
            listed.tables[1] = std::move(values.siteIDs);
            for (int t = 0; t < 2; ++t) {
                const IDTable& table = listed.tables[t];
                listed.rows[t] = std::make_unique<ListStore>();
                listed.rows[t]->configureLike(*lists[t]->store());
                listed.origins[t].reserve(table.rowCount());
                for (int i = 0; i < table.rowCount(); ++i) {
                    listed.rows[t]->appendRow({ table.shownCell(i, 0), table.shownCell(i, 1) });
                    listed.origins[t].append(i);
                }
            }
            // The views' room is made sure of while the rows are still aside.
            listed.room = ListBox::RoomToShow(qint64(listed.rows[0]->rows()) + listed.rows[1]->rows());
            return listed;
        },
        [&](Listed& listed) {
            app->aUserID = std::move(listed.tables[0]);
            app->aSiteID = std::move(listed.tables[1]);
            app->preferencesRead = listed.read;
            listed.room.release();
            for (int t = 0; t < 2; ++t) {
                // Listed again after another writer's change: the rows
                // listed before go.
                lists[t]->removeAllRows();
                lists[t]->store()->takeRows(*listed.rows[t]);
                m_origins[t] = std::move(listed.origins[t]);
            }
        });
    buttonOK()->setEnabled(built);
    return built;
}

void windowID::buttonCancel_Action()
{
    instance()->reject();
}

// ---------------------------------------------------------------------------
// The ID lists

bool windowID::tableSite_CellClick(ListBox* list, int row, int column, int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    // The editor opens once the list has taken the press and selected the
    // row: with an editor already open on the pressed cell, the list would
    // pass the press over and select nothing.
    QTimer::singleShot(0, list, [list, row, column] {
        if (row >= list->rowCount())
            return;
        list->selectionModel()->setCurrentIndex(
            list->store()->index(row, column), QItemSelectionModel::NoUpdate);
        list->editCell(row, column);
    });
    return false;
}

bool windowID::tableUser_CellClick(ListBox* list, int row, int column, int x, int y)
{
    return tableSite_CellClick(list, row, column, x, y);
}

void windowID::tableSite_Change(ListBox* list)
{
    SegmentedControlSite()->segmentButton(1)->setEnabled(list->selectedCount() > 0);
}

void windowID::tableUser_Change(ListBox* list)
{
    SegmentedControlUser()->segmentButton(1)->setEnabled(list->selectedCount() > 0);
}

bool windowID::tableSite_CellBackgroundPaint(
    ListBox* list, QPainter& g, const QRect& cell, int row, int column)
{
    Q_UNUSED(list);
    Q_UNUSED(column);
    if (row % 2 != 0 || Seams::isDarkAppearance())
        return false;
    g.fillRect(cell, kRowShade);
    return false;
}

bool windowID::tableUser_CellBackgroundPaint(
    ListBox* list, QPainter& g, const QRect& cell, int row, int column)
{
    return tableSite_CellBackgroundPaint(list, g, cell, row, column);
}

// ---------------------------------------------------------------------------
// Adding and removing rows

void windowID::SegmentedControlSite_Open(SegmentedControl* buttons)
{
    buttons->segmentButton(1)->setEnabled(false);
}

void windowID::SegmentedControlUser_Open(SegmentedControl* buttons)
{
    SegmentedControlSite_Open(buttons);
}

void windowID::SegmentedControlSite_Action(SegmentedControl* buttons, int index)
{
    Q_UNUSED(buttons);
    if (index == 0)
        addRowAndEdit(tableSite());
    else if (index == 1)
        removeSelectedRow(tableSite());
}

void windowID::SegmentedControlUser_Action(SegmentedControl* buttons, int index)
{
    Q_UNUSED(buttons);
    if (index == 0)
        addRowAndEdit(tableUser());
    else if (index == 1)
        removeSelectedRow(tableUser());
}

void windowID::addRowAndEdit(ListBox* list)
{
    // A cell still open keeps what was typed in it.
    commitOpenEdits(list);
    // A table holds no more rows than the program reads back from the file.
    if (list->rowCount() >= Preferences::kIDBounds.rows) {
        Seams::showMessage(Lingua::kIDListFull(Preferences::kIDBounds.rows));
        return;
    }
    list->addRow();
    originsOf(list).append(-1);
    const int row = list->lastIndex();
    // The new cell becomes the current one without being selected, so that
    // Tab moves on to the ID of this row.
    list->selectionModel()->setCurrentIndex(list->store()->index(row, 0), QItemSelectionModel::NoUpdate);
    list->editCell(row, 0);
}

void windowID::removeSelectedRow(ListBox* list)
{
    const int row = list->listIndex();
    if (row < 0)
        return;
    commitOpenEdits(list);
    list->removeRow(row);
    QList<int>& origins = originsOf(list);
    if (row < origins.size())
        origins.remove(row);
}

QList<int>& windowID::originsOf(const ListBox* list)
{
    return m_origins[list == tableSite() ? 1 : 0];
}

// ---------------------------------------------------------------------------
// Confirming

QString windowID::storableText(const QString& typed, int column)
{
    static const QString separator = QStringLiteral("<BREAK>");
    QString text = typed;
    // Each removal can join the text around it into something another one
    // removes ("<BREAK(>" becomes a separator once "(" is gone): clean
    // until nothing changes, so what is stored reads back identical.
    QString before;
    do {
        before = text;
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
        text.remove(separator);
        if (column == 1)
            text.remove(QLatin1Char('('));
    } while (text != before);
    // No longer than the program reads back from the file, and never cut
    // between the two halves of a character.
    return Preferences::shortened(text, Preferences::kIDBounds.textLength);
}

void windowID::buttonOK_Action()
{
    ListBox* user = tableUser();
    ListBox* site = tableSite();
    commitOpenEdits(user);
    commitOpenEdits(site);

    // The tables the lists stand for, and the main window's rows of them,
    // are made aside first. The application takes the tables only once the
    // file is written with them; when it cannot be, nothing changes and the
    // dialog stays open with the user's rows, to try again or cancel.
    App* app = App::instance();
    windowMain* main = windowMain::instance();
    IDTable users;
    IDTable sites;
    IDRows userRows;
    IDRows siteRows;
    if (!Seams::withRoom([&] {
            // Both or neither: what is made first is let go when the rest
            // finds no room.
            IDTable madeUsers = editedTable(user, m_origins[0], app->aUserID);
            IDTable madeSites = editedTable(site, m_origins[1], app->aSiteID);
            IDRows madeUserRows = makeIDRows(madeUsers);
            IDRows madeSiteRows = makeIDRows(madeSites);
            users = std::move(madeUsers);
            sites = std::move(madeSites);
            userRows = std::move(madeUserRows);
            siteRows = std::move(madeSiteRows);
        }))
        return;
    const App::SaveOutcome saved = app->saveIDTables(std::move(users), std::move(sites));
    if (!saved.saved()) {
        // The rows made for the combo boxes go before the user is told.
        userRows.reset();
        siteRows.reset();
        // Another writer changed the IDs the edits were made on: the lists
        // show the file as it now is, for the user to edit again, by the
        // time the message says so.
        if (saved.result == Preferences::SaveResult::Changed)
            listFromFile(Listing::FileAsItIs);
        Seams::showMessage(App::saveRefusal(saved, Lingua::SavedFrom::ManageIDs));
        return;
    }
    // The file may hold another writer's IDs beside the user's edits: the
    // combo boxes offer the tables as saved.
    renewIDRows(userRows, app->aUserID);
    renewIDRows(siteRows, app->aSiteID);
    putIDRows(main->cmbUser, std::move(userRows));
    putIDRows(main->cmbSite, std::move(siteRows));
    instance()->accept();
}
