// Creation of the main window's controls, each with its name and kind, on
// its page and in its designed place (the design is 744 x 704 points).
#include "app/lingua.h"
#include "app/pictures.h"
#include "controls/anchors.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <map>

namespace {
constexpr QSize kDesign(744, 704);
constexpr int L = Anchors::Left, T = Anchors::Top, R = Anchors::Right, B = Anchors::Bottom;

// The designed rectangle (content coordinates) of each page panel.
std::map<const QStackedWidget*, QRect> g_panelRects;

template <class W>
W* make(const char* name, QWidget* parent)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QStackedWidget* makePanel(const char* name, QWidget* content, QRect rect, int pages)
{
    auto* panel = make<QStackedWidget>(name, content);
    for (int i = 0; i < pages; ++i) {
        auto* page = new QWidget(panel);
        page->setObjectName(QStringLiteral("%1Page%2").arg(QString::fromLatin1(name)).arg(i));
        panel->addWidget(page);
    }
    g_panelRects[panel] = rect;
    return panel;
}
} // namespace

// Places a control on a page of a panel (or on the content area when `panel`
// is null) at a rectangle given in content coordinates.
static void place(QWidget* content, QWidget* control, QStackedWidget* panel, int page, QRect rect, int locks)
{
    if (!panel) {
        control->setParent(content);
        Anchors::on(content, kDesign)->add(control, rect, locks);
        return;
    }
    const QRect panelDesign = g_panelRects[panel];
    QWidget* host = panel->widget(page);
    control->setParent(host);
    Anchors::on(host, panelDesign.size())->add(control, rect.translated(-panelDesign.topLeft()), locks);
}

void windowMain::setControlTopAndHeight(QWidget* control, int top, int height)
{
    QWidget* host = control->parentWidget();
    const int hostTop = host->mapTo(m_content, QPoint(0, 0)).y();
    QRect rect = control->geometry();
    rect.moveTop(top - hostTop);
    rect.setHeight(height);
    if (auto* anchors = host->findChild<Anchors*>(QString(), Qt::FindDirectChildrenOnly))
        anchors->setActualRect(control, rect);
    else
        control->setGeometry(rect);
}

void windowMain::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    connectHandlers();
    // The variable list opens on the full catalogue.
    resetVariables(59);
}

void windowMain::_CreateControls0()
{
    QWidget* c = m_content;
    tlbMain = new toolbarWindowMain(this);
    addToolBar(tlbMain);

    pnlMode = makePanel("pnlMode", c, QRect(0, 0, 744, 669), 3);
    place(c, pnlMode, nullptr, 0, QRect(0, 0, 744, 669), L | T | R | B);
    lstExport = make<ListBox>("lstExport", c);
    place(c, lstExport, pnlMode, 2, QRect(0, 0, 744, 669), L | T | R | B);
    lstExport->setColumnCount(16);
    cnvPlot = make<PlotCanvas>("cnvPlot", c);
    place(c, cnvPlot, pnlMode, 1, QRect(0, 0, 314, 669), L | T | R | B);
    lstImport = make<ListBox>("lstImport", c);
    place(c, lstImport, pnlMode, 0, QRect(0, 0, 314, 669), L | T | R | B);
    lstImport->setSelectionKind(ListBox::MultipleSelection);

    pnlSidebar = makePanel("pnlSidebar", c, QRect(315, 0, 429, 669), 3);
    place(c, pnlSidebar, pnlMode, 0, QRect(315, 0, 429, 669), T | R | B);
    lstMatches = make<ListBox>("lstMatches", c);
    place(c, lstMatches, pnlSidebar, 2, QRect(334, 420, 390, 200), L | T | R | B);
    btnReplace = make<QPushButton>("btnReplace", c);
    btnReplace->setText(Lingua::kReplace());
    place(c, btnReplace, pnlSidebar, 2, QRect(334, 630, 120, 24), T | R);
    btnReplaceAll = make<QPushButton>("btnReplaceAll", c);
    btnReplaceAll->setText(Lingua::kReplaceAll());
    place(c, btnReplaceAll, pnlSidebar, 2, QRect(464, 630, 120, 24), T | R);
    lstVariables = make<ListBox>("lstVariables", c);
    place(c, lstVariables, pnlSidebar, 1, QRect(334, 330, 390, 320), T | R | B);
    lstVariables->setColumnCount(5);
    lstVariables->setHasHeading(true);
    lstVariables->setHeading(0, Lingua::kVariable());
    lstVariables->setHeading(1, Lingua::kColumn());
    lstVariables->setHeading(2, Lingua::kAttribute());
    lstVariables->setColumnWidths(QStringLiteral("60%, 20%, 20%"));
    popProtocol = make<QComboBox>("popProtocol", c);
    place(c, popProtocol, pnlSidebar, 1, QRect(334, 296, 390, 24), T | R);
    popProtocol->addItem(Lingua::kAll());

    const int labelIndexes0[] = { 2, 1 };
    for (int i : labelIndexes0) {
        auto* label = new QLabel(c);
        label->setObjectName(QStringLiteral("lblUI(%1)").arg(i));
        m_lblUI[i] = label;
    }
    lblUI(1)->setText(Lingua::kUserID());
    lblUI(2)->setText(Lingua::kSiteID());
    place(c, lblUI(1), pnlSidebar, 1, QRect(334, 42, 80, 20), T | R);
    place(c, lblUI(2), pnlSidebar, 1, QRect(334, 74, 80, 20), T | R);
    cmbUser = make<QComboBox>("cmbUser", c);
    cmbUser->setEditable(true);
    place(c, cmbUser, pnlSidebar, 1, QRect(420, 40, 304, 24), T | R);
    cmbSite = make<QComboBox>("cmbSite", c);
    cmbSite->setEditable(true);
    place(c, cmbSite, pnlSidebar, 1, QRect(420, 72, 304, 24), T | R);
    for (int i = 0; i < 4; ++i) {
        auto* sep = new QFrame(c);
        sep->setObjectName(QStringLiteral("sepSidebar(%1)").arg(i));
        sep->setFrameShape(QFrame::HLine);
        m_sepSidebar[i] = sep;
    }
    place(c, sepSidebar(0), pnlSidebar, 1, QRect(334, 104, 390, 4), T | R);
    place(c, sepSidebar(1), pnlSidebar, 1, QRect(334, 254, 390, 4), T | R);
    place(c, sepSidebar(2), pnlSidebar, 2, QRect(334, 150, 390, 4), T | R);
    place(c, sepSidebar(3), pnlSidebar, 2, QRect(334, 300, 390, 4), T | R);
    for (int i = 0; i < 8; ++i) {
        auto* label = new QLabel(c);
        label->setObjectName(QStringLiteral("lblCategory(%1)").arg(i));
        m_lblCategory[i] = label;
    }
    lblCategory(0)->setText(QStringLiteral("ID"));
    lblCategory(1)->setText(Lingua::kTimeStamp());
    lblCategory(2)->setText(Lingua::kProtocol());
    lblCategory(3)->setText(Lingua::kFindReplace());
    place(c, lblCategory(0), pnlSidebar, 1, QRect(334, 10, 204, 20), T | R);
    place(c, lblCategory(1), pnlSidebar, 1, QRect(334, 116, 204, 20), T | R);
    place(c, lblCategory(2), pnlSidebar, 1, QRect(334, 266, 204, 20), T | R);
    place(c, lblCategory(3), pnlSidebar, 2, QRect(334, 10, 204, 20), T | R);
    cmbColumn = make<QComboBox>("cmbColumn", c);
    cmbColumn->setEditable(true);
    place(c, cmbColumn, pnlSidebar, 1, QRect(420, 146, 304, 24), T | R);
    const int labelIndexes1[] = { 6, 4, 5, 9, 10 };
    for (int i : labelIndexes1) {
        auto* label = new QLabel(c);
        label->setObjectName(QStringLiteral("lblUI(%1)").arg(i));
        m_lblUI[i] = label;
    }
    lblUI(6)->setText(Lingua::kColumn());
    lblUI(4)->setText(QStringLiteral("UTC"));
    lblUI(5)->setText(Lingua::kDateFormat());
    lblUI(9)->setText(Lingua::kFind());
    lblUI(10)->setText(Lingua::kReplace());
    place(c, lblUI(6), pnlSidebar, 1, QRect(334, 148, 80, 20), T | R);
    place(c, lblUI(4), pnlSidebar, 1, QRect(334, 180, 80, 20), T | R);
    place(c, lblUI(5), pnlSidebar, 1, QRect(334, 212, 80, 20), T | R);
    place(c, lblUI(9), pnlSidebar, 2, QRect(334, 42, 80, 20), T | R);
    place(c, lblUI(10), pnlSidebar, 2, QRect(334, 74, 80, 20), T | R);
    popUTC = make<QComboBox>("popUTC", c);
    for (int i = 0; i < 40; ++i)
        popUTC->addItem(QString::number(i - 14));
    popUTC->setCurrentIndex(14);
    place(c, popUTC, pnlSidebar, 1, QRect(420, 178, 304, 24), T | R);
    popFormat = make<QComboBox>("popFormat", c);
    popFormat->addItem(Lingua::kDateFormat());
    place(c, popFormat, pnlSidebar, 1, QRect(420, 210, 304, 24), T | R);
    cmbFind = make<QComboBox>("cmbFind", c);
    cmbFind->setEditable(true);
    place(c, cmbFind, pnlSidebar, 2, QRect(420, 40, 304, 24), T | R);
}

void windowMain::_CreateControls1()
{
    QWidget* c = m_content;
    cmbReplace = make<QComboBox>("cmbReplace", c);
    cmbReplace->setEditable(true);
    place(c, cmbReplace, pnlSidebar, 2, QRect(420, 72, 304, 24), T | R);
    btnReset = make<QPushButton>("btnReset", c);
    btnReset->setText(Lingua::kReset());
    place(c, btnReset, pnlSidebar, 2, QRect(604, 108, 120, 24), T | R);
    const int labelIndexes[] = { 18, 12 };
    for (int i : labelIndexes) {
        auto* label = new QLabel(c);
        label->setObjectName(QStringLiteral("lblUI(%1)").arg(i));
        m_lblUI[i] = label;
    }
    lblUI(18)->setText(Lingua::kColumn());
    lblUI(12)->setText(Lingua::kCell());
    lblCategory(4)->setText(Lingua::kFilter());
    lblCategory(5)->setText(Lingua::kMatches());
    place(c, lblCategory(4), pnlSidebar, 2, QRect(334, 162, 204, 20), T | R);
    place(c, lblUI(18), pnlSidebar, 2, QRect(334, 194, 80, 20), T | R);
    place(c, lblUI(12), pnlSidebar, 2, QRect(334, 226, 80, 20), T | R);
    popColumn = make<QComboBox>("popColumn", c);
    popColumn->addItem(Lingua::kAll());
    place(c, popColumn, pnlSidebar, 2, QRect(420, 192, 304, 24), T | R);
    popOperator = make<QComboBox>("popOperator", c);
    popOperator->addItem(Lingua::kOperatorContains());
    place(c, popOperator, pnlSidebar, 2, QRect(420, 224, 304, 24), T | R);
    place(c, lblCategory(5), pnlSidebar, 2, QRect(334, 390, 204, 20), T | R);
    segSideBar = make<SegmentedControl>("segSideBar", c);
    segSideBar->setSegments({ Lingua::kSetup(), Lingua::kTools() });
    place(c, segSideBar, nullptr, 0, QRect(424, 674, 160, 24), R | B);
    segSideBar->setEnabled(false);

    lstValues = make<ListBox>("lstValues", c);
    place(c, lstValues, pnlMode, 1, QRect(334, 478, 390, 171), T | R | B);
    lstValues->setColumnCount(2);
    sepSlider = make<SplitterBar>("sepSlider", c);
    place(c, sepSlider, pnlMode, 1, QRect(334, 421, 390, 30), T | R);
    lblCategory(6)->setText(Lingua::kStatistics());
    lblCategory(7)->setText(Lingua::kMeasurement());
    place(c, lblCategory(6), pnlMode, 1, QRect(334, 10, 204, 20), T | R);
    place(c, lblCategory(7), pnlMode, 1, QRect(334, 446, 204, 20), T | R);
    lstStats = make<ListBox>("lstStats", c);
    place(c, lstStats, pnlMode, 1, QRect(334, 42, 390, 377), T | R);
    lstStats->setColumnCount(3);
    for (int i = 0; i < 15; ++i)
        lstStats->addRow({ QString(), QString(), QString() });

    pnlContext = makePanel("pnlContext", c, QRect(0, 670, 744, 34), 3);
    place(c, pnlContext, nullptr, 0, QRect(0, 670, 744, 34), L | R | B);
    segSelect = make<SegmentedControl>("segSelect", c);
    segSelect->setSegments({ QString(), QString() });
    segSelect->setSegmentIcon(0, icoCursor());
    segSelect->setSegmentIcon(1, icoSection());
    place(c, segSelect, pnlContext, 1, QRect(20, 675, 72, 24), L | B);
    chkMarkUnmark = make<QCheckBox>("chkMarkUnmark", c);
    chkMarkUnmark->setText(Lingua::kMarkUnmark());
    place(c, chkMarkUnmark, pnlContext, 0, QRect(20, 677, 200, 20), L | B);
    popView = make<QComboBox>("popView", c);
    place(c, popView, pnlContext, 1, QRect(110, 677, 200, 24), L | B);
    chkMaximumDetails = make<QCheckBox>("chkMaximumDetails", c);
    chkMaximumDetails->setText(Lingua::kMaximumDetails());
    place(c, chkMaximumDetails, pnlContext, 1, QRect(330, 677, 200, 20), L | B);
    lblStatus = make<QLabel>("lblStatus", c);
    place(c, lblStatus, nullptr, 0, QRect(424, 677, 300, 20), R | B);
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

}
