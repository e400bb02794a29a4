#pragma once
// The main window: one instance for the whole run. It holds all of the
// working data: the editor list (imported rows), the variable catalogue, the
// export list (data-entry records) and the graph and statistics state.
//
// The class is declared here once; its member functions are defined in the
// folder of the part of the program they belong to (importing/, variables/,
// records/, analysis/, editing/, ...). The public members come first in
// groups by part of the program, then the overridden window events, then the
// private members in the same groups.

#include "analysis/graph.h"
#include "controls/elidinglabel.h"
#include "importing/statusline.h"
#include "mainwindow/modes.h"
#include "variables/catalogue.h"

#include <QColor>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
class QToolButton;
class ListBox;
class ListStore;
class MenuItems;
class PlotCanvas;
class SegmentedControl;
class SplitterBar;
class toolbarWindowMain;
namespace Records {
class RecordBuilder;
struct ProtocolTable;
}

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
    // vSelectionMode and vCursorMode read as the modes they hold.
    Graph::SelectionMode selectionMode() const { return Graph::SelectionMode(vSelectionMode); }
    Graph::Target cursorTarget() const { return Graph::Target(vCursorMode); }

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
    ElidingLabel* lblStatus = nullptr;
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
    // Shows `line` in lblStatus, where a short room shortens its caption
    // and leaves the counts whole.
    void setStatusLine(const StatusLine& line);

    // ---- Variable catalogue ----------------------------------------------
    void resetVariables(qint64 n);

    // ---- Appearance -----------------------------------------------------------
    // Gives the nine toolbar buttons and the two graph-mode segments their
    // light or dark icons.
    void applyAppearanceIcons(bool dark);

    // ---- CSV import, editor list, dates, Setup page -------------------------
    // Asks for a CSV file and its delimiter, then imports it.
    void importCSV();
    // Imports the CSV file at `path`, cut at `delimiter` ("," or ";"), the
    // import without its dialogs. The whole file is read and split first;
    // only when it fits does the window return to its empty state and take
    // the rows. On failure the message is shown, the window keeps what it
    // had, and the result is false.
    bool importCSVFile(const QString& path, const QString& delimiter);

    // The UTC time stamp "YYYYMMDDhhmm" of a date/time cell, read by the
    // format chosen in popFormat and moved by the offset chosen in popUTC;
    // "X" when the cell names no usable date or no format is chosen.
    QString parseDate(const QString& cell) const;
    // The date format and the UTC offset (hours) the Setup page has chosen,
    // read once by callers that turn many cells into time stamps.
    int chosenDateFormat() const;
    double chosenUtcOffset() const;
    qint64 checkYear(const QString& yearText) const;
    QString getMonth(qint64 month) const;

    // Editor list events and painting.
    bool lstImport_CellClick(int row, int column, int x, int y);
    void lstImport_CellAction(int row, int column);
    void lstImport_Change();
    bool lstImport_CellTextPaint(QPainter& g, const QRect& cell, int row, int column);
    bool lstImport_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column);

    // Checked rows: the recount with the status line and the view buttons,
    // and the Check / Uncheck box acting on the selected rows.
    void numOfChecked();
    void markSelection();
    void unmarkSelection();
    void chkMarkUnmark_Action();

    // Setup page: user and site, the date/time column, offset and format,
    // and the sidebar switch.
    bool cmbUser_KeyDown(const QString& key);
    void cmbUser_Change();
    bool cmbSite_KeyDown(const QString& key);
    void cmbSite_Change();
    bool cmbColumn_KeyDown(const QString& key);
    void cmbColumn_Change();
    void mCheckEntry();
    void popUTC_Change();
    void popFormat_Change();
    void segSideBar_Action(int segment);

    // Variable list: opening, and the column and attribute menus of a click.
    void lstVariables_Open();
    bool lstVariables_CellClick(int row, int column, int x, int y);
    // A menu key (Space, Return, F2, the menu key) on the current cell: opens
    // the menu a click opens, below the cell; false where the cell has none.
    bool lstVariables_CellMenuKey(int row, int column);
    // The items of the column menu of variable-list row `row` ("-" stands
    // for a separator): "n/a", on the dry-bulb row the air temperature,
    // then the free columns, listed once in one pass; null for an option
    // row, which has no column menu.
    std::unique_ptr<MenuItems> columnMenu(int row) const;
    // Gives row `row` the column named by `item`, an item of its column
    // menu; false (and nothing changed) for any other text. The item is
    // checked without listing the menu again.
    bool applyColumnChoice(int row, const QString& item);
    // The items of the attribute menu of row `row`, by its context key;
    // empty for a row without one.
    QStringList attributeMenuItems(int row) const;
    // Stores the bracket code of `item`, an item of the row's attribute
    // menu; false (and nothing changed) for any other text.
    bool applyAttributeChoice(int row, const QString& item);
    // Selects list row `row` and shows the column or attribute menu of the
    // cell at screen point `at` (at the pointer without one).
    void showVariableMenu(int row, int column, std::optional<QPoint> at);

    void connectImportHandlers();

    // ---- Variable list, presets, protocol menus ----------------------------
    // The variable list: emptied and filled for the protocol filter's text.
    void showVariables();
    void showVariablesAll();
    // The protocol views: each appends its catalogue rows in its own order.
    void showVariablesATM();
    void showVariablesBP();
    void showVariablesCO();
    void showVariablesDAVAD();
    void showVariablesDAVSD();
    void showVariablesDLOG();
    void showVariablesPR();
    void showVariablesPS();
    void showVariablesRH();
    void showVariablesST();
    void showVariablesSWC();
    void showVariablesSWDO();
    void showVariablesSWT();
    // The protocol filter above the variable list.
    void popProtocol_Open();
    void popProtocol_Change();
    // Marks the variable list's cells that open a choice menu.
    bool lstVariables_CellTextPaint(QPainter& g, const QRect& cell, int row, int column);
    // Editor headings and the time column, the time-column chooser.
    void mNameColumns();
    void refreshcmbColumn();
    // Preset files and the Measurement menu's Presets commands.
    void mImportPreset();
    void savePreset();
    bool _MenuMeasurementPresetsOpen_Action();
    bool _MenuMeasurementPresetsSaveAs_Action();
    // The toolbar's drop-down menus: the four sphere menus and the Send menu.
    void initProtocolMenu();
    void mInitExportMenu();
    void connectVariableHandlers();

    // ---- Record assembly, sending, protocols -------------------------------
    // Makes the protocol of a sphere-menu caption such as "Air temperature
    // (ATM)" the active one: its code, its caption in the status line, the
    // cursor and section selector enabled, and the export list assembled
    // once. The menus and the toolbar call this when a protocol is chosen.
    void chooseProtocol(const QString& caption);
    // Drops the active protocol once the sphere menus no longer offer it
    // (a changed assignment or time column took a row it needs): back to
    // "No protocol selected", no records, Send disabled, as if none had
    // been chosen. Nothing changes while the protocol is still offered.
    void dropUnavailableProtocol();
    // Rebuilds the export list: one record per checked editor row, header
    // fields, the active protocol's fields, then the statistics and value
    // lists over all records; clears bDoRefresh.
    void mAssembleData();
    // Assembles the export list when it is stale and a protocol is active
    // (on a switch to the Graph or Preview view).
    void refreshOutputList();
    // The record builders: each sets its protocol's headings, column-width
    // template and vVariables and returns the builder that fills its fields
    // in each record as the assembly appends it.
    Records::RecordBuilder mBuildATM();
    Records::RecordBuilder mBuildBP();
    Records::RecordBuilder mBuildCO();
    Records::RecordBuilder mBuildDAVAD();
    Records::RecordBuilder mBuildDAVSD();
    Records::RecordBuilder mBuildDLOG();
    Records::RecordBuilder mBuildPR();
    Records::RecordBuilder mBuildPS();
    Records::RecordBuilder mBuildRH();
    Records::RecordBuilder mBuildST();
    Records::RecordBuilder mBuildSWC();
    Records::RecordBuilder mBuildSWDO();
    Records::RecordBuilder mBuildSWT();
    // The scheme shared by every builder, run over one protocol's table.
    Records::RecordBuilder mBuildRecords(const Records::ProtocolTable& table);
    // A reading in the unit named by a catalogue Attribute, in the record's
    // unit (°C, mbar, mm, m/s, mm/h); none for a unit the converter does
    // not know, so the record keeps "X".
    std::optional<double> convertTemperature(double value, const QString& unit) const;
    std::optional<double> convertPressure(double value, const QString& unit) const;
    std::optional<double> convertLength(double value, const QString& unit) const;
    std::optional<double> convertWindSpeed(double value, const QString& unit) const;
    std::optional<double> convertRate(double value, const QString& unit) const;
    // The compass text of a direction in whole degrees ("X" outside -11 to 371).
    QString convertWindDirection(qint64 degrees) const;
    // Hands every record to the mail program as one data-entry message for
    // the mailbox `address`, once user and site are set.
    void exportData(const QString& address);
    // The data-entry and the training mailbox (build-time settings).
    static QString dataMailbox();
    static QString trainingMailbox();
    void lstExport_Open();
    bool lstExport_CellClick(int row, int column, int x, int y);
    bool lstExport_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column);
    bool lstExport_CellTextPaint(QPainter& g, const QRect& cell, int row, int column);
    void connectRecordHandlers();

    // ---- Statistics and value readout ----------------------------------------
    // Fills the value list with export rows first to last (both included)
    // and the statistics list with the statistics of their viewed column.
    void getStats(qint64 first, qint64 last);
    // The date label of an export row ("05. Mar. 2024, 14:30"); the row
    // position is cut to a whole row.
    QString getInfo(double row);
    // The value text of an export row: its viewed value and the unit suffix
    // of the value kind ("21.5 °C").
    QString getValue(double row);
    // The degrees of a compass text, 0 for any other text.
    double convertDegree(const QString& text) const;
    // The position of the chosen graph variable (0 while none is listed).
    int graphVariablePosition() const;
    void lstValues_Open();
    void lstStats_Open();
    bool lstValues_CellClick(int row, int column, int x, int y);
    bool lstStats_CellClick(int row, int column, int x, int y);
    void lstValues_Change();
    void segSelect_Action(int index);
    void connectReadoutHandlers();

    // ---- Menus, toolbar and view modes ---------------------------------------
    // Toolbar: a click on a tool item, a choice from a drop-down menu.
    void tlbMain_Action(QToolButton* item);
    void tlbMain_DropDownMenuAction(QToolButton* item, QAction* chosen);
    // Brings the toolbar's buttons in line with view `mode`.
    void mSetButtons(ViewMode mode);
    // Shows view `mode` on both mode panels, then sets the toolbar for it.
    void setViewMode(ViewMode mode);
    // The view pnlMode shows.
    ViewMode viewMode() const;
    // Sets the twelve File, Measurement and View items that depend on the
    // view, the editor rows and the records.
    void Event_EnableMenuItems();
    // Menu commands; each answers true once it has been carried out.
    bool _MenuAbout_Action();
    bool _MenuFileImport_Action();
    bool _MenuViewData_Action();
    bool _MenuViewEditor_Action();
    bool _MenuViewGraph_Action();
    bool _MenuFileSendData_Action();
    bool _MenuFileSendTrainingData_Action();
    bool _MenuPreferences_Action();
    bool _MenuMeasurementManageIDs_Action();
    bool _MenuMeasurementVariablesReset_Action();
    bool _MenuMeasurementVariablesResetAll_Action();
    // The Edit menu's commands, on the control that has the keyboard focus.
    void editUndo();
    void editCut();
    void editCopy();
    void editPaste();
    void editClear();
    void editSelectAll();
    // Copies every record of the export list, as the Preview view shows it:
    // one line per record, the shown columns separated by tabs.
    void copyRecords();
    // The menu bar's items, found by name in the window's menu bar at every
    // call; nullptr while the window has no menu bar.
    QAction* MenuView() const;
    QAction* MenuViewData() const;
    QAction* MenuViewGraph() const;
    QAction* MenuViewEditor() const;
    QAction* MenuMeasurement() const;
    QAction* MenuMeasurementPresets() const;
    QAction* MenuMeasurementPresetsSaveAs() const;
    QAction* MenuMeasurementPresetsOpen() const;
    QAction* MenuMeasurementVariables() const;
    QAction* MenuMeasurementVariablesResetAll() const;
    QAction* MenuMeasurementVariablesReset() const;
    QAction* MenuMeasurementManageIDs() const;
    QAction* EditMenu() const;
    QAction* MenuPreferences() const;
    QAction* UntitledSeparator0() const;
    QAction* EditSelectAll() const;
    QAction* EditSeparator2() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    QAction* EditSeparator1() const;
    QAction* EditUndo() const;
    QAction* MenuFile() const;
    QAction* MenuQuit() const;
    QAction* UntitledSeparator1() const;
    QAction* MenuAbout() const;
    QAction* UntitledSeparator() const;
    QAction* MenuFileSend() const;
    QAction* MenuFileSendTrainingData() const;
    QAction* MenuFileSendData() const;
    QAction* MenuFileImport() const;
    QAction* menuItem(const QString& name) const;
    void AddMenuHandlers();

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

    // ---- Find and replace ------------------------------------------------------
    // Searches the editor list for the text of cmbFind (the argument is that
    // same text) under the chosen column and operator and lists every hit in
    // lstMatches: cell text, editor row, editor column (hidden columns 1, 2).
    void findString(const QString& text);
    void lstMatches_Change();
    void btnReplace_Action();
    void btnReplaceAll_Action();
    // Key handlers get the key's text and answer whether they consumed it.
    bool cmbFind_KeyDown(const QString& key);
    void cmbFind_TextChanged();
    void cmbFind_Change();
    bool cmbReplace_KeyDown(const QString& key);
    void cmbReplace_TextChanged();
    void btnReset_Action();
    void popColumn_Change();
    void popOperator_Change();
    // The highlighted editor cell (aHighlightCell); both ask the editor list
    // to repaint the cells concerned.
    void highlightShow(qint64 row, qint64 column);
    void highlightRemove();
    void connectFindHandlers();
    // An editor cell and the text the replace rule gives it.
    struct CellReplacement {
        int row;
        int column;
        QString text;
    };
    // What the replace rule of the operator writes into the editor cell that
    // match row `matchRow` names: nothing when the row names no editor cell
    // or the text would not change.
    std::optional<CellReplacement> matchReplacement(
        int matchRow, int operatorIndex, const QString& find, const QString& replacement) const;
    // The bytes of cell text a replacement adds to the editor list (0 when
    // the new text is not longer).
    qint64 replacementGrowth(const CellReplacement& change) const;

    // ---- Layout and control creation ---------------------------------------
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    // Sizes the window so that its content area has the designed size,
    // widened or heightened to the content area's minimum.
    void resizeToDesignedContent();
    // Connects the controls' events to the window's handlers, one group per
    // part of the program (each group is defined beside its handlers).
    void connectHandlers();
    void connectWindowHandlers();
    // Moves a control to a new top and height given in the content area's
    // coordinates, keeping its edge locks for later resizes.
    void setControlTopAndHeight(QWidget* control, int top, int height);
    // Lets the status line reach left up to a small gap after the captions of
    // the context bar's check boxes in the shown view, or up to the bar's
    // margin in a view without one.
    void placeStatusLine();
    // The window's content area, in whose coordinates the design is given.
    QWidget* content() const { return m_content; }

protected:
    // The window's standard menu offers only to hide the toolbar, which
    // nothing brings back: there is none.
    QMenu* createPopupMenu() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    windowMain();
    static windowMain* s_instance;

    // ---- Record assembly -------------------------------------------------------
    // While above 0, an assembly asked for only marks the records stale:
    // choosing a protocol relists the graph variables, whose choice would
    // assemble by itself, and then assembles once.
    int m_assemblyHold = 0;

    // Builds the records of the checked editor rows, and what the value
    // list and the statistics show of them, aside, then shows them all;
    // false (the user told "Not supported", nothing changed) when memory or
    // the export list's room runs out. `takeBack` undoes what the caller
    // changed for the records before asking for them; it runs before the
    // user is told.
    bool assembleRecords(const std::function<void()>& takeBack = {});
    // The graph variable (its place in popView) whose records are shown.
    int m_recordsVariable = -1;
    // The protocol and graph variable as they stand, and their restoring:
    // a choice whose records do not fit is taken back.
    struct GraphChoice {
        QString protocol;
        QString protocolText;
        QString kind;
        QString unit;
        QStringList variables;
        int variable = -1;
        bool variablesEnabled = false;
        bool detailsEnabled = false;
        bool selectEnabled = false;
    };
    GraphChoice graphChoice() const;
    void restoreGraphChoice(const GraphChoice& choice);

    // ---- Readout ---------------------------------------------------------------
    // What getStats shows of the records from `first` to `last`, made aside
    // (it throws when memory runs out, or when the views have no room for
    // its rows and `moreRows` more), and the showing of it, which cannot
    // fail.
    struct Readout;
    std::unique_ptr<Readout> readoutAside(
        const ListStore& records, qint64 first, qint64 last, qint64 moreRows = 0) const;
    void showReadout(Readout& readout);

    // ---- Graph -----------------------------------------------------------------
    // The values of the viewed column, one per export row, NaN where a row
    // holds no value. Parsed once and kept until the export list or the
    // viewed column changes.
    const std::vector<double>& graphSeriesValues();
    // Keeps values already read (by the statistics over all records) as the
    // graph's values of `column`.
    void keepGraphValues(std::vector<double> values, int column, bool compass);
    std::vector<double> m_graphValues;
    bool m_graphValuesStale = true;
    int m_graphValuesColumn = -1;
    bool m_graphValuesCompass = false;
    bool m_graphValuesFailed = false; // memory ran out reading them: none are drawn

    // ---- Window state and layout ----------------------------------------------
    // The members of the control arrays lblUI, sepSidebar and lblCategory.
    std::map<int, QLabel*> m_lblUI;
    std::map<int, QFrame*> m_sepSidebar;
    std::map<int, QLabel*> m_lblCategory;
    // True while a press on the content area drags sepSlider.
    bool m_dragSplitter = false;
    int m_nameColumnsDepth = 0; // guards the headings step against running away
    QWidget* m_content = nullptr; // the window's content area
    friend class LayoutBuilder;
};
