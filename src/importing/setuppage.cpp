// The Setup page's handlers: user and site, the date/time column with its
// check, offset and format, the sidebar switch; and the wiring of the
// import's, the editor list's and the Setup page's controls.
#include "app/numbers.h"
#include "controls/keydown.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/windowmain.h"
#include "variables/catalogue.h"
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <functional>

namespace {

// The whole text, blanks around it aside, is one number.
bool isNumericText(const QString& text, double* value)
{
    const QStringView trimmed = QStringView(text).trimmed();
    const qsizetype used = scanLeadingNumber(trimmed, value);
    return used > 0 && used == trimmed.size();
}

} // namespace

bool windowMain::cmbUser_KeyDown(const QString& key)
{
    Q_UNUSED(key);
    bDoRefresh = true;
    return false;
}

void windowMain::cmbUser_Change()
{
    bDoRefresh = true;
}

bool windowMain::cmbSite_KeyDown(const QString& key)
{
    return cmbUser_KeyDown(key);
}

void windowMain::cmbSite_Change()
{
    cmbUser_Change();
}

bool windowMain::cmbColumn_KeyDown(const QString& key)
{
    const ushort code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code == 3 || code == 13 || code == 9) {
        mCheckEntry();
        mNameColumns();
        bDoRefresh = true;
    }
    return false;
}

void windowMain::cmbColumn_Change()
{
    mCheckEntry();
    mNameColumns();
    bDoRefresh = true;
}

void windowMain::mCheckEntry()
{
    const QString text = cmbColumn->currentText();
    double value = 0;
    bool keep = isNumericText(text, &value);
    // The column the text names, as the headings step reads it.
    const qint64 column = truncToInt64(value).value_or(0);
    keep = keep && value >= 1 && value <= double(lstImport->columnCount() - 1);
    // A column that a variable holds cannot be the time column; columns are
    // compared as numbers, so "02" or "2.0" name column 2 as "2" does.
    for (int row = 0; keep && row < Catalogue::kRows; ++row)
        keep = truncToInt64(leadingNumber(aVariables[size_t(row)][1])).value_or(0) != column;
    if (!keep)
        cmbColumn->setEditText(QString());
}

void windowMain::popUTC_Change()
{
    if (!sActiveProtocol.isEmpty()) {
        bShowMarker = false;
        bDoRefresh = true;
    }
}

void windowMain::popFormat_Change()
{
    if (sActiveProtocol.size() > 0) {
        bShowMarker = false;
        bDoRefresh = true;
    }
}

void windowMain::segSideBar_Action(int segment)
{
    if (segment == int(SidebarSegment::Setup))
        pnlSidebar->setCurrentIndex(int(SidebarPage::Setup));
    else if (segment == int(SidebarSegment::Tools))
        pnlSidebar->setCurrentIndex(int(SidebarPage::Tools));
}

void windowMain::connectImportHandlers()
{
    lstImport->cellClick
        = [this](int row, int column, int x, int y) { return lstImport_CellClick(row, column, x, y); };
    lstImport->cellTextPaint = [this](QPainter& g, const QRect& r, int row, int column) {
        return lstImport_CellTextPaint(g, r, row, column);
    };
    lstImport->cellBackgroundPaint = [this](QPainter& g, const QRect& r, int row, int column) {
        return lstImport_CellBackgroundPaint(g, r, row, column);
    };
    connect(lstImport, &ListBox::cellAction, this, &windowMain::lstImport_CellAction);
    connect(lstImport, &ListBox::change, this, &windowMain::lstImport_Change);
    connect(chkMarkUnmark, &QCheckBox::clicked, this, [this] { chkMarkUnmark_Action(); });

    hookKeyDown(cmbUser, [this](const QString& key) { return cmbUser_KeyDown(key); });
    connect(cmbUser, &QComboBox::activated, this, [this] { cmbUser_Change(); });
    hookKeyDown(cmbSite, [this](const QString& key) { return cmbSite_KeyDown(key); });
    connect(cmbSite, &QComboBox::activated, this, [this] { cmbSite_Change(); });
    // Paste, Cut, Delete and Undo (from the Edit menu or the box's context
    // menu) change the text without a key press or a pick from the list; the
    // records must follow whatever the box shows, so every change of the
    // text marks them stale.
    connect(cmbUser, &QComboBox::editTextChanged, this, [this] { cmbUser_Change(); });
    connect(cmbSite, &QComboBox::editTextChanged, this, [this] { cmbSite_Change(); });
    hookKeyDown(cmbColumn, [this](const QString& key) { return cmbColumn_KeyDown(key); });
    connect(cmbColumn, &QComboBox::activated, this, [this] { cmbColumn_Change(); });
    connect(popUTC, &QComboBox::currentIndexChanged, this, [this] { popUTC_Change(); });
    connect(popFormat, &QComboBox::currentIndexChanged, this, [this] { popFormat_Change(); });
    connect(segSideBar, &SegmentedControl::action, this, &windowMain::segSideBar_Action);

    lstVariables->cellClick
        = [this](int row, int column, int x, int y) { return lstVariables_CellClick(row, column, x, y); };
    lstVariables->cellMenuKey = [this](int row, int column) { return lstVariables_CellMenuKey(row, column); };
}
