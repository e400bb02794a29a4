#pragma once
// The main window: one instance for the whole run. It holds all of the
// working data: the editor list (imported rows), the variable catalogue, the
// export list (data-entry records) and the graph and statistics state.
//
// The class is declared here once; its member functions are defined in the
// folder of the part of the program they belong to (importing/, variables/,
// records/, analysis/, editing/, ...). Each group below is kept together so
// that the groups can grow independently.

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QFrame;
class QPainter;
class QPushButton;
class QStackedWidget;
class QAction;
class QMenu;
class ListBox;
class PlotCanvas;
class SegmentedControl;
class SplitterBar;
class toolbarWindowMain;

// The variable catalogue: 61 rows of 5 texts (rows 0 to 59 used).
// Columns: 0 display name, 1 assigned column, 2 attribute, 3 context key, 4 row index.
using VariableTable = std::array<std::array<QString, 5>, 61>;

class windowMain : public QMainWindow {
    Q_OBJECT
public:
    // The open main window, created on first use.
    static windowMain* instance();
    // True while a main window exists (does not create one).
    static bool exists();
    ~windowMain() override;

    // ---- State (the window's properties) -------------------------------
    qint64 vTime = -1;
    QString sActiveProtocol;
    QString sMonth;
    QString strShowYear;
    QString sDay;
    QString sHour;
    QString sMinute;
    bool bShowMarker = false;
    double vListElement = 0;
    double vListValue = 0;
    QString sActiveProtocolText;
    qint64 vSelectionMode = 0;
    qint64 vMarkX1 = 0;
    qint64 vMarkX2 = 0;
    double vLastElement = 0;
    QString sMarkX1Info;
    QString sMarkX2Info;
    QString sMarkX1Value;
    QString sMarkX2Value;
    double vMean = 0;
    double vMax = 0;
    double vMin = 0;
    bool bShowStatistics = false;
    qint64 vValues = 0;
    double vStandardDeviation = 0;
    double vTotal = 0;
    qint64 vCursorMode = 0;
    double vX1 = 0;
    double vX2 = 0;
    bool bDoRefresh = true;
    QString sDelimiter = QStringLiteral(";");
    qint64 vDistanceX = 0;
    qint64 vWidthX = 0;
    VariableTable aVariables;
    qint64 vChecked = 0;
    QString sSetMode;
    const QColor cOrange100 { 0xFF, 0x93, 0x00 };
    const QColor cGreen25 { 0x9D, 0xEB, 0xBE };
    qint64 vVariables = 0;
    const QColor cOrange75 { 0xF8, 0xBA, 0x00 };
    const QColor cOrange50 { 0xFA, 0xE2, 0x32 };
    const QColor cOrange25 { 0xFF, 0xFC, 0x66 };
    const QColor cGreen100 { 0x00, 0x38, 0x00 };
    std::array<qint64, 2> aHighlightCell { 0, 0 };
    QString sUnitSuffix;
    QStringList aMonth;
    QColor cFill { 0, 0, 0 };
    QColor cBack { 0, 0, 0 };
    QColor cDraw { 0, 0, 0 };
    QColor cPlot { 0, 0, 0 };
    QColor colorSpot { 0, 0, 0 };
    QColor colorText { 0, 0, 0 };
    QStringList aWind;
    double vUpperQuartile = 0;
    double vLowerQuartile = 0;
    double vMedian = 0;
    double vRange = 0;
    double vVariance = 0;
    double vAverageDeviation = 0;
    QString sUnit;

    // ---- Controls --------------------------------------------------------
    toolbarWindowMain* tlbMain = nullptr;
    QStackedWidget* pnlMode = nullptr;
    ListBox* lstExport = nullptr;
    PlotCanvas* cnvPlot = nullptr;
    ListBox* lstImport = nullptr;
    QStackedWidget* pnlSidebar = nullptr;
    ListBox* lstMatches = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
    ListBox* lstVariables = nullptr;
    QComboBox* popProtocol = nullptr;
    QComboBox* cmbUser = nullptr;
    QComboBox* cmbSite = nullptr;
    QComboBox* cmbColumn = nullptr;
    QComboBox* popUTC = nullptr;
    QComboBox* popFormat = nullptr;
    QComboBox* cmbFind = nullptr;
    QComboBox* cmbReplace = nullptr;
    QPushButton* btnReset = nullptr;
    QComboBox* popColumn = nullptr;
    QComboBox* popOperator = nullptr;
    SegmentedControl* segSideBar = nullptr;
    ListBox* lstValues = nullptr;
    SplitterBar* sepSlider = nullptr;
    ListBox* lstStats = nullptr;
    QStackedWidget* pnlContext = nullptr;
    SegmentedControl* segSelect = nullptr;
    QCheckBox* chkMarkUnmark = nullptr;
    QComboBox* popView = nullptr;
    QCheckBox* chkMaximumDetails = nullptr;
    QLabel* lblStatus = nullptr;
    // Control arrays, reached by a member's index (nullptr for no such member).
    QLabel* lblUI(int index) const;
    QFrame* sepSidebar(int index) const;
    QLabel* lblCategory(int index) const;

    // ---- Window state, opening and reset ---------------------------------
    void Event_Open();
    void resetUI();
    void Event_Resizing();
    void Event_Paint(QPainter& g);
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void sepSlider_MouseEnter();
    void sepSlider_MouseExit();
    // Row shading shared by the match, variable, value and statistics lists.
    bool lstMatches_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column);
    // Updates the status line from the active protocol and the row counts.
    void updateStatusLine();

    // ---- Variable catalogue ----------------------------------------------
    void resetVariables(qint64 n);

    // ---- Appearance -----------------------------------------------------------
    // Gives the nine toolbar buttons and the two graph-mode segments their
    // light or dark icons.
    void applyAppearanceIcons(bool dark);

    // ---- Variable assignment (editor headings, time-column chooser) ---------
    void showVariables();
    void showVariablesAll();
    void mNameColumns();
    void refreshcmbColumn();

    // ---- CSV import, editor list, dates, Setup page -------------------------

    // ---- Variable list, presets, protocol menus ----------------------------

    // ---- Record assembly, sending, protocols -------------------------------

    // ---- Statistics and value readout ----------------------------------------

    // ---- Menus, toolbar and view modes ---------------------------------------

    // ---- Graph -----------------------------------------------------------------
    // Lists the graph variables of the active protocol in popView and
    // selects the first.
    void initpopView();
    // The chosen graph variable sets the value kind and unit text, hides the
    // markers and has the records assembled anew.
    void popView_Change();
    // The full-detail box: detail 100 while checked, the saved detail after.
    void chkMaximumDetails_Action();
    // Draws the whole graph: frame, scale, series, statistics lines, markers.
    void cnvPlot_Paint(QPainter& g);
    void cnvPlot_MouseMove(int x, int y);
    bool cnvPlot_MouseDown(int x, int y);
    void cnvPlot_MouseDrag(int x, int y);
    void cnvPlot_MouseUp(int x, int y);
    void cnvPlot_MouseExit();
    void connectGraphHandlers();

private:
    // Calls out of the graph into the record assembly and the statistics.
    void graphRefreshRecords();
    void graphRefreshStatistics(qint64 first, qint64 last);
    QString graphMarkerInfo(double position);
    QString graphMarkerValue(double position);
    // The values of the viewed column, one per export row, NaN where a row
    // holds no value. Parsed once and kept until the export list or the
    // viewed column changes.
    const std::vector<double>& graphSeriesValues();
    std::vector<double> m_graphValues;
    bool m_graphValuesStale = true;
    int m_graphValuesColumn = -1;
    bool m_graphValuesCompass = false;

public:

    // ---- Find and replace ------------------------------------------------------

    // ---- Layout and control creation ---------------------------------------
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    // Connects the controls' events to the window's handlers, one group per
    // part of the program (each group is defined beside its handlers).
    void connectHandlers();
    void connectWindowHandlers();
    // Moves a control to a new top and height given in the content area's
    // coordinates, keeping its edge locks for later resizes.
    void setControlTopAndHeight(QWidget* control, int top, int height);
    // The window's content area, in whose coordinates the design is given.
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    windowMain();
    static windowMain* s_instance;
    std::map<int, QLabel*> m_lblUI;
    std::map<int, QFrame*> m_sepSidebar;
    std::map<int, QLabel*> m_lblCategory;
    bool m_dragSplitter = false;
    int m_nameColumnsDepth = 0; // guards the headings step against running away
    QWidget* m_content = nullptr; // the window's content area
    friend class LayoutBuilder;
};
