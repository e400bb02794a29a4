// Creation of the main window's fifty-two controls, in a fixed order: each
// with its name and kind, on its page, in its designed place with its locked
// edges and its place in the keyboard order, and with its texts, items and
// first state. Places are given in the coordinates of the window's content
// area as designed at 744 x 704 points; a locked edge keeps its designed
// distance to the same edge of the page (or content area) that holds the
// control, so the sidebar's controls always move with the sidebar.
//
// No handler is connected here: the window connects its controls' events
// once all of them exist, so nothing set during creation reaches a handler.
#include "app/lingua.h"
#include "app/pictures.h"
#include "controls/anchors.h"
#include "controls/canvas.h"
#include "controls/controlarray.h"
#include "controls/elidinglabel.h"
#include "controls/listbox.h"
#include "controls/longcombobox.h"
#include "controls/pagepanel.h"
#include "controls/segmentedcontrol.h"
#include "editing/findmatch.h"
#include "importing/setupitems.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {
constexpr QSize kDesign(744, 704);
constexpr int L = Anchors::Left, T = Anchors::Top, R = Anchors::Right, B = Anchors::Bottom;
// The dynamic property that holds a control's place in the keyboard order
// among the controls of its page.
constexpr char kTabIndex[] = "TabIndex";
// The status line's left edge: the context bar's margin, and the gap it
// keeps after the caption of a check box beside it.
constexpr int kStatusMargin = 9;
constexpr int kStatusGap = 8;

// Where a control stands: the page panel and page that hold it (no panel:
// the content area itself), its designed rectangle in content coordinates,
// its locked edges and its place in the keyboard order of that page.
struct Place {
    QStackedWidget* panel;
    int page;
    QRect rect;
    int locks;
    int tabIndex;
};

void makeCaption(QLabel* label, const QString& text)
{
    // Field captions: right-aligned, so that the text ends 12 points before
    // the field, and drawn on the page's own background.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void makeHeading(QLabel* label, const QString& text, bool transparent)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAutoFillBackground(!transparent);
}

// A combo box takes typed text. Its list holds only what the program puts
// in it: Return adds nothing by itself, and typing completes nothing.
void makeComboBox(QComboBox* combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
}

// A popup menu offers a fixed choice of items, `selected` chosen at first
// (none without items).
void makePopupMenu(QComboBox* popup, const QStringList& items = {}, int selected = 0)
{
    popup->setEditable(false);
    popup->addItems(items);
    popup->setCurrentIndex(items.isEmpty() ? -1 : selected);
}

struct ListDesign {
    int columns;
    QString widths;
    bool heading;
    int rowHeight;
    bool border;
    bool multipleSelection;
    bool verticalScrollBar;
    bool horizontalScrollBar;
};

void makeList(ListBox* list, const ListDesign& d)
{
    list->setColumnCount(d.columns);
    list->setColumnWidths(d.widths);
    list->setHasHeading(d.heading);
    list->setDefaultRowHeight(d.rowHeight);
    list->setFrameShape(d.border ? QFrame::StyledPanel : QFrame::NoFrame);
    list->setSelectionKind(d.multipleSelection ? ListBox::MultipleSelection : ListBox::SingleSelection);
    list->setVerticalScrollBarShown(d.verticalScrollBar);
    list->setHorizontalScrollBarShown(d.horizontalScrollBar);
}
} // namespace

// Makes the controls for a window: puts each on its page, anchors it and
// enters array members under their array's name and index.
class LayoutBuilder {
public:
    explicit LayoutBuilder(windowMain* window)
        : w(window)
    {
    }

    // A plain control of class C under `name`, at `place`. Extra arguments
    // go to C's constructor before the parent.
    template <class C, class... Args> C* add(const char* name, const Place& place, Args&&... args)
    {
        auto* control = new C(std::forward<Args>(args)..., hostOf(place));
        control->setObjectName(QString::fromLatin1(name));
        anchor(control, place);
        return control;
    }

    // A member of a control array, constructed with its index and entered
    // in `registry` under that index.
    template <class C, class Base>
    C* addMember(const char* array, int index, std::map<int, Base*>& registry, const Place& place)
    {
        auto* member = new C(index, hostOf(place));
        member->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(array)).arg(index));
        registry[index] = member;
        anchor(member, place);
        return member;
    }
    lblUIMember* lblUI(int index, const Place& place)
    {
        return addMember<lblUIMember>("lblUI", index, w->m_lblUI, place);
    }
    lblCategoryMember* lblCategory(int index, const Place& place)
    {
        return addMember<lblCategoryMember>("lblCategory", index, w->m_lblCategory, place);
    }
    sepSidebarMember* sepSidebar(int index, const Place& place)
    {
        return addMember<sepSidebarMember>("sepSidebar", index, w->m_sepSidebar, place);
    }

    // Sets the keyboard order: the controls of each page in the order of
    // their tab indexes, a page panel's pages in its place among the
    // controls of the page that holds it.
    void applyTabOrder()
    {
        QList<QWidget*> chain;
        collectTabChain(w->content(), chain);
        for (qsizetype i = 0; i + 1 < chain.size(); ++i)
            QWidget::setTabOrder(chain[i], chain[i + 1]);
    }

private:
    QWidget* hostOf(const Place& place) const
    {
        return place.panel ? place.panel->widget(place.page) : w->content();
    }

    // The designed rectangle of a page panel in content coordinates.
    QRect contentRectOf(const QWidget* panel) const
    {
        QWidget* host = panel->parentWidget();
        const QRect rect = Anchors::of(host)->designRect(panel);
        if (host == w->content())
            return rect;
        return rect.translated(contentRectOf(host->parentWidget()).topLeft());
    }

    void anchor(QWidget* control, const Place& place)
    {
        control->setProperty(kTabIndex, place.tabIndex);
        if (!place.panel) {
            Anchors::on(w->content(), kDesign)->add(control, place.rect, place.locks);
            return;
        }
        const QRect panelRect = contentRectOf(place.panel);
        Anchors::on(hostOf(place), panelRect.size())
            ->add(control, place.rect.translated(-panelRect.topLeft()), place.locks);
    }

    static void collectTabChain(QWidget* host, QList<QWidget*>& chain)
    {
        QList<QWidget*> controls;
        for (QWidget* child : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->property(kTabIndex).isValid())
                controls << child;
        std::stable_sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) {
            return a->property(kTabIndex).toInt() < b->property(kTabIndex).toInt();
        });
        for (QWidget* control : controls) {
            if (auto* panel = qobject_cast<QStackedWidget*>(control)) {
                for (int page = 0; page < panel->count(); ++page)
                    collectTabChain(panel->widget(page), chain);
            } else if (auto* segments = qobject_cast<SegmentedControl*>(control)) {
                for (int i = 0; i < segments->segmentCount(); ++i)
                    chain << segments->segmentButton(i);
            } else if (control->focusPolicy() & Qt::TabFocus) {
                chain << control;
            }
        }
    }

    windowMain* w;
};

void windowMain::setControlTopAndHeight(QWidget* control, int top, int height)
{
    QWidget* host = control->parentWidget();
    const int hostTop = host->mapTo(m_content, QPoint(0, 0)).y();
    QRect rect = control->geometry();
    rect.moveTop(top - hostTop);
    rect.setHeight(height);
    if (Anchors* anchors = Anchors::of(host))
        anchors->setActualRect(control, rect);
    else
        control->setGeometry(rect);
}

void windowMain::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    LayoutBuilder(this).applyTabOrder();
    // Connecting fills the protocol filter; the variable list then opens on
    // the full catalogue.
    connectHandlers();
    lstVariables_Open();
}

// The toolbar, the three views, and the sidebar's Setup page and the top of
// its Tools page.
void windowMain::_CreateControls0()
{
    LayoutBuilder make(this);

    tlbMain = new toolbarWindowMain(this);
    addToolBar(tlbMain);

    // The views: page 0 Editor, 1 Graph, 2 Preview.
    pnlMode = make.add<PagePanel>(
        "pnlMode", { nullptr, 0, { 0, -1, 744, 670 }, L | T | R | B, 12 }, QStringLiteral("pnlMode"), 3);

    lstExport = make.add<ListBox>("lstExport", { pnlMode, 2, { 0, -1, 744, 670 }, L | T | R | B, 3 });
    makeList(lstExport, { 16, QString(), false, 25, false, true, false, false });
    lstExport->setUseFocusRing(false);

    cnvPlot = make.add<PlotCanvas>("cnvPlot", { pnlMode, 1, { 0, -1, 314, 670 }, L | T | R | B, 0 });
    cnvPlot->setFocusPolicy(Qt::NoFocus);

    // The editor list has only its check column until a file is imported.
    lstImport = make.add<ListBox>("lstImport", { pnlMode, 0, { 0, 0, 314, 669 }, L | T | R | B, 0 });
    makeList(lstImport, { 0, QString(), false, 25, false, true, true, true });

    // The sidebar: page 0 empty (no data), 1 Setup, 2 Tools.
    pnlSidebar = make.add<PagePanel>(
        "pnlSidebar", { pnlMode, 0, { 314, 35, 430, 634 }, T | R | B, 4 }, QStringLiteral("pnlSidebar"), 3);

    lstMatches = make.add<ListBox>("lstMatches", { pnlSidebar, 2, { 334, 306, 390, 311 }, T | R | B, 31 });
    // Column 0 the matched text; columns 1 and 2 the editor row and column, unseen.
    makeList(lstMatches, { 3, QStringLiteral("100%, 0%, 0%"), false, 30, true, false, true, false });

    btnReplace = make.add<QPushButton>("btnReplace", { pnlSidebar, 2, { 334, 629, 190, 20 }, R | B, 32 });
    btnReplace->setText(Lingua::kReplace());
    btnReplace->setAutoDefault(false);
    btnReplace->setEnabled(false);

    btnReplaceAll
        = make.add<QPushButton>("btnReplaceAll", { pnlSidebar, 2, { 534, 629, 190, 20 }, R | B, 33 });
    btnReplaceAll->setText(Lingua::kReplaceAll());
    btnReplaceAll->setAutoDefault(false);
    btnReplaceAll->setEnabled(false);

    // Setup page, protocol section: the catalogue rows in "Variable",
    // "Column" and "Attribute", then the context key and the catalogue index
    // in two columns of no width.
    lstVariables
        = make.add<ListBox>("lstVariables", { pnlSidebar, 1, { 334, 338, 390, 311 }, T | R | B, 29 });
    makeList(lstVariables, { 5, QStringLiteral("60%, 20%, 20%"), true, 30, true, false, true, false });
    lstVariables->setHeading(0, Lingua::kVariable());
    lstVariables->setHeading(1, Lingua::kColumn());
    lstVariables->setHeading(2, Lingua::kAttribute());
    lstVariables->setHeading(3, QString());
    lstVariables->setHeading(4, QString());

    popProtocol = make.add<QComboBox>("popProtocol", { pnlSidebar, 1, { 334, 306, 390, 20 }, T | R, 30 });
    makePopupMenu(popProtocol);

    // Setup page, ID section.
    makeCaption(make.lblUI(2, { pnlSidebar, 1, { 334, 101, 121, 20 }, T | R, 32 }), Lingua::kSiteID());
    makeCaption(make.lblUI(1, { pnlSidebar, 1, { 334, 71, 121, 20 }, L | T, 33 }), Lingua::kUserID());
    make.sepSidebar(0, { pnlSidebar, 1, { 334, 134, 390, 4 }, L | T, 35 });
    cmbUser = make.add<QComboBox>("cmbUser", { pnlSidebar, 1, { 467, 71, 257, 20 }, T | R, 36 });
    makeComboBox(cmbUser);
    cmbSite = make.add<QComboBox>("cmbSite", { pnlSidebar, 1, { 467, 101, 257, 20 }, T | R, 37 });
    makeComboBox(cmbSite);
    makeHeading(
        make.lblCategory(0, { pnlSidebar, 1, { 334, 41, 121, 20 }, L | T, 38 }), QStringLiteral("ID"), false);

    // Setup page, date and time section.
    makeHeading(make.lblCategory(1, { pnlSidebar, 1, { 334, 141, 121, 20 }, L | T, 39 }),
        Lingua::kTimeStamp(), false);
    cmbColumn = make.add<LongComboBox>("cmbColumn", { pnlSidebar, 1, { 467, 170, 257, 22 }, T | R, 40 });
    makeComboBox(cmbColumn);
    makeCaption(make.lblUI(6, { pnlSidebar, 1, { 334, 171, 121, 20 }, L | T, 41 }), Lingua::kColumn());

    // Hours ahead of (+) or behind (-) UTC. Presets store the item's index,
    // so the items and their order never change.
    popUTC = make.add<QComboBox>("popUTC", { pnlSidebar, 1, { 467, 202, 257, 20 }, T | R, 42 });
    makePopupMenu(popUTC, utcOffsetItems(), 14);
    makeCaption(make.lblUI(4, { pnlSidebar, 1, { 334, 201, 121, 20 }, T | R, 43 }), QStringLiteral("UTC"));

    // The date layouts, recognised by their texts; presets store the index.
    popFormat = make.add<QComboBox>("popFormat", { pnlSidebar, 1, { 467, 232, 257, 20 }, T | R, 44 });
    makePopupMenu(popFormat, dateFormatItems(), 0);
    makeCaption(make.lblUI(5, { pnlSidebar, 1, { 334, 231, 121, 20 }, T | R, 45 }), Lingua::kDateFormat());

    make.sepSidebar(1, { pnlSidebar, 1, { 334, 264, 390, 4 }, L | T, 46 });
    makeHeading(
        make.lblCategory(2, { pnlSidebar, 1, { 334, 274, 121, 20 }, L | T, 47 }), Lingua::kProtocol(), false);

    // Tools page, find and replace section.
    makeHeading(make.lblCategory(3, { pnlSidebar, 2, { 334, 41, 239, 20 }, T | R, 34 }),
        Lingua::kFindReplace(), false);
    makeCaption(make.lblUI(9, { pnlSidebar, 2, { 334, 71, 121, 20 }, T | R, 35 }), Lingua::kFind());
    makeCaption(make.lblUI(10, { pnlSidebar, 2, { 334, 101, 121, 20 }, T | R, 36 }), Lingua::kReplace());
    cmbFind = make.add<QComboBox>("cmbFind", { pnlSidebar, 2, { 467, 71, 257, 20 }, T | R, 37 });
    makeComboBox(cmbFind);
}

// The rest of the Tools page, the Setup/Tools switch, the Graph page's
// lists, the context bar under the views and the status line.
void windowMain::_CreateControls1()
{
    LayoutBuilder make(this);

    cmbReplace = make.add<QComboBox>("cmbReplace", { pnlSidebar, 2, { 467, 101, 257, 20 }, T | R, 38 });
    makeComboBox(cmbReplace);

    btnReset = make.add<QPushButton>("btnReset", { pnlSidebar, 2, { 467, 130, 257, 20 }, T | R, 39 });
    btnReset->setText(Lingua::kReset());
    btnReset->setAutoDefault(false);
    btnReset->setEnabled(false);

    // Tools page, filter section.
    make.sepSidebar(2, { pnlSidebar, 2, { 334, 161, 390, 4 }, T | R, 42 });
    makeHeading(
        make.lblCategory(4, { pnlSidebar, 2, { 334, 172, 121, 20 }, T | R, 43 }), Lingua::kFilter(), false);
    makeCaption(make.lblUI(18, { pnlSidebar, 2, { 334, 201, 121, 20 }, T | R, 44 }), Lingua::kColumn());
    makeCaption(make.lblUI(12, { pnlSidebar, 2, { 334, 231, 121, 20 }, T | R, 45 }), Lingua::kCell());
    // "All" and the editor's column headings arrive with the data.
    popColumn = make.add<LongComboBox>("popColumn", { pnlSidebar, 2, { 467, 202, 257, 20 }, T | R, 46 });
    makePopupMenu(popColumn);
    // The search numbers the operators by their place in this list.
    popOperator = make.add<QComboBox>("popOperator", { pnlSidebar, 2, { 467, 232, 257, 20 }, T | R, 47 });
    makePopupMenu(popOperator, Editing::findOperatorTexts(), 0);
    make.sepSidebar(3, { pnlSidebar, 2, { 334, 264, 390, 4 }, T | R, 48 });
    makeHeading(
        make.lblCategory(5, { pnlSidebar, 2, { 334, 274, 121, 20 }, T | R, 49 }), Lingua::kMatches(), false);

    // The switch between the sidebar's Setup and Tools pages, above the
    // sidebar; disabled with neither half chosen until a file is imported.
    segSideBar = make.add<SegmentedControl>("segSideBar", { pnlMode, 0, { 321, 9, 408, 24 }, T | R, 5 });
    segSideBar->setSegments({ Lingua::kSetup(), Lingua::kTools() });
    segSideBar->setEnabled(false);

    // Graph page: the value list under the splitter, the splitter, the two
    // headings and the statistics list.
    lstValues = make.add<ListBox>("lstValues", { pnlMode, 1, { 334, 478, 390, 171 }, T | R | B, 10 });
    makeList(lstValues, { 2, QStringLiteral("195"), true, 30, true, false, true, false });
    lstValues->setUseFocusRing(false);
    lstValues->setHeading(0, Lingua::kTimeStamp());
    lstValues->setHeading(1, Lingua::kValue());

    sepSlider = make.add<SplitterBar>("sepSlider", { pnlMode, 1, { 334, 421, 390, 30 }, T | R, 11 });

    makeHeading(
        make.lblCategory(6, { pnlMode, 1, { 334, 10, 204, 20 }, T | R, 13 }), Lingua::kStatistics(), false);
    // This heading overlaps the splitter's band, which shows through it.
    makeHeading(
        make.lblCategory(7, { pnlMode, 1, { 334, 446, 204, 20 }, T | R, 12 }), Lingua::kMeasurement(), true);

    // Fifteen fixed rows: column 1 names the statistic, column 2 takes its
    // value, column 0 of rows 4 to 10 the box that draws it in the graph.
    lstStats = make.add<ListBox>("lstStats", { pnlMode, 1, { 334, 42, 390, 377 }, T | R, 14 });
    makeList(lstStats, { 3, QStringLiteral("25, 200"), false, 25, true, false, true, false });
    lstStats->setUseFocusRing(false);
    for (const QString& label : { Lingua::kNumber(), Lingua::kStartValue(), Lingua::kEndValue(),
             Lingua::kSum(), Lingua::kMinimum(), Lingua::kMaximum(), Lingua::kLowerQuartile(),
             Lingua::kUpperQuartile(), Lingua::kIQR(), Lingua::kMedian(), Lingua::kMean(), Lingua::kRange(),
             Lingua::kAverageDeviation(), Lingua::kStandardDeviation(), Lingua::kVariance() })
        lstStats->addRow({ QString(), label, QString() });

    // The context bar at the bottom left: the same page as the views.
    pnlContext = make.add<PagePanel>(
        "pnlContext", { nullptr, 0, { 0, 671, 515, 33 }, L | B, 22 }, QStringLiteral("pnlContext"), 3);
    pnlContext->setAutoFillBackground(true);

    // Cursor mode (segment 0, chosen) and section mode (segment 1).
    segSelect = make.add<SegmentedControl>("segSelect", { pnlContext, 1, { 5, 675, 73, 24 }, L | B, 3 });
    segSelect->setSegments({ QString(), QString() });
    segSelect->setSegmentIcon(int(Graph::SelectionMode::Cursor), icoCursor());
    segSelect->setSegmentIcon(int(Graph::SelectionMode::Section), icoSection());
    segSelect->setSelected(int(Graph::SelectionMode::Cursor), true);
    segSelect->setEnabled(false);

    chkMarkUnmark = make.add<QCheckBox>("chkMarkUnmark", { pnlContext, 0, { 9, 676, 312, 20 }, L | T, 0 });
    chkMarkUnmark->setText(Lingua::kMarkUnmark());
    chkMarkUnmark->setChecked(true);
    chkMarkUnmark->setEnabled(false);

    popView = make.add<QComboBox>("popView", { pnlContext, 1, { 90, 677, 231, 20 }, L | B, 4 });
    makePopupMenu(popView);
    popView->setEnabled(false);

    chkMaximumDetails
        = make.add<QCheckBox>("chkMaximumDetails", { pnlContext, 1, { 329, 676, 183, 20 }, L | B, 5 });
    chkMaximumDetails->setText(Lingua::kMaximumDetails());
    chkMaximumDetails->setChecked(false);
    chkMaximumDetails->setEnabled(false);

    // The status line keeps 11 points to the right edge; its left edge
    // follows the view (placeStatusLine), so it never covers a box, and a
    // text longer than its room loses its middle.
    lblStatus = make.add<ElidingLabel>(
        "lblStatus", { nullptr, 0, { kStatusMargin, 675, 733 - kStatusMargin, 20 }, L | R | B, 23 });
    lblStatus->setText(QStringLiteral("Untitled"));
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeStatusLine();
}

void windowMain::placeStatusLine()
{
    Anchors* anchors = Anchors::of(m_content);
    if (!anchors || !lblStatus || !pnlContext)
        return;
    int left = kStatusMargin;
    if (QWidget* page = pnlContext->currentWidget()) {
        for (QCheckBox* box : page->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (box->isHidden())
                continue;
            box->ensurePolished();
            const int captionEnd = box->mapTo(m_content, QPoint(0, 0)).x() + box->sizeHint().width();
            left = std::max(left, captionEnd + kStatusGap);
        }
    }
    // The left edge is locked, so its designed place is where it stands.
    QRect design = anchors->designRect(lblStatus);
    if (design.left() == left)
        return;
    design.setLeft(left);
    anchors->setDesignRect(lblStatus, design);
}
