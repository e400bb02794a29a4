// The graph's variables and settings: the graph-variable list of the active
// protocol, the value kind and unit of the chosen variable, the full-detail
// box, the cached values of the viewed column and the wiring of the canvas.
#include "analysis/columnvalues.h"
#include "analysis/graph.h"
#include "analysis/statistics.h"
#include "analysis/valuetext.h"
#include "app/app.h"
#include "app/lingua.h"
#include "app/seams.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "records/numberformat.h"
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// The texts of all protocols' graph variables, for recognising an item by
// its text alone.
const QStringList& allProtocols()
{
    static const QStringList codes { QStringLiteral("ATM"), QStringLiteral("BP"), QStringLiteral("CO"),
        QStringLiteral("DAVAD"), QStringLiteral("DAVSD"), QStringLiteral("DLOG"), QStringLiteral("PR"),
        QStringLiteral("PS"), QStringLiteral("RH"), QStringLiteral("SWC"), QStringLiteral("SWDO"),
        QStringLiteral("SWT"), QStringLiteral("ST") };
    return codes;
}

} // namespace

void windowMain::initpopView()
{
    QStringList texts;
    for (const Graph::GraphVariable& variable : Graph::graphVariables(sActiveProtocol))
        texts.append(variable.text);
    {
        // Refilling the list is no choice of the user's: only the selection
        // of the first item below announces the new graph variable, so the
        // records are not assembled once per intermediate state.
        const QSignalBlocker blocker(popView);
        popView->clear();
        popView->addItems(texts);
        popView->setCurrentIndex(-1);
    }
    popView->setEnabled(true);
    chkMaximumDetails->setEnabled(true);
    if (!texts.isEmpty())
        popView->setCurrentIndex(0);
}

void windowMain::popView_Change()
{
    // The item is found by its place in the active protocol's list, so each
    // graph variable sets its own kind and unit even where a translation
    // gives two variables the same text. An item that is not where the list
    // says (it was filled for another protocol) is recognised by its text.
    const int index = popView->currentIndex();
    const QString text = popView->currentText();
    std::optional<Graph::GraphVariable> chosen;
    const QList<Graph::GraphVariable> own = Graph::graphVariables(sActiveProtocol);
    if (index >= 0 && index < own.size() && own[index].text.compare(text, Qt::CaseInsensitive) == 0)
        chosen = own[index];
    if (!chosen && !text.isEmpty()) {
        for (const QString& code : allProtocols()) {
            for (const Graph::GraphVariable& variable : Graph::graphVariables(code)) {
                if (variable.text.compare(text, Qt::CaseInsensitive) == 0) {
                    chosen = variable;
                    break;
                }
            }
            if (chosen)
                break;
        }
    }
    const QString kind = sSetMode;
    const QString unit = sUnit;
    if (chosen) {
        sSetMode = chosen->kind;
        sUnit = chosen->unit;
    }
    bShowMarker = false;
    if (m_assemblyHold > 0) {
        bDoRefresh = true;
        return;
    }
    // A graph variable whose records do not fit is not chosen after all:
    // the earlier one is back before the user hears of the refusal.
    assembleRecords([&] {
        sSetMode = kind;
        sUnit = unit;
        const QSignalBlocker blocker(popView);
        popView->setCurrentIndex(m_recordsVariable);
    });
}

void windowMain::chkMaximumDetails_Action()
{
    App* app = App::instance();
    if (!app)
        return;
    if (chkMaximumDetails->isChecked()) {
        app->vTmpDetail = app->vDetail;
        app->vDetail = 100;
    } else {
        app->vDetail = app->vTmpDetail;
    }
    cnvPlot->update();
}

const std::vector<double>& windowMain::graphSeriesValues()
{
    const int rows = lstExport->rowCount();
    const std::optional<Analysis::ViewedColumn> viewed
        = Analysis::viewedColumn(sActiveProtocol, std::max(popView->currentIndex(), 0), sSetMode);
    const int column = viewed ? viewed->column : -1;
    const bool compass = viewed && viewed->compass;
    if (!m_graphValuesStale && column == m_graphValuesColumn && compass == m_graphValuesCompass
        && (m_graphValues.size() == size_t(rows) || m_graphValuesFailed))
        return m_graphValues;
    try {
        keepGraphValues(Analysis::columnValues(*lstExport->store(), column, compass, aWind, 0, rows - 1),
            column, compass);
    } catch (const std::bad_alloc&) {
        // No values, so no line; not tried again until the records or the
        // viewed column change. The graph is being painted: the user hears
        // of it once the paint is over.
        keepGraphValues({}, column, compass);
        m_graphValuesFailed = true;
        QTimer::singleShot(0, this, [] { Seams::showMessage(Lingua::kNotSupported()); });
    }
    return m_graphValues;
}

void windowMain::keepGraphValues(std::vector<double> values, int column, bool compass)
{
    m_graphValuesFailed = false;
    m_graphValues = std::move(values);
    m_graphValuesStale = false;
    m_graphValuesColumn = column;
    m_graphValuesCompass = compass;
}

void windowMain::connectGraphHandlers()
{
    cnvPlot->paint = [this](QPainter& g) { cnvPlot_Paint(g); };
    cnvPlot->mouseMove = [this](int x, int y) { cnvPlot_MouseMove(x, y); };
    cnvPlot->mouseDown = [this](int x, int y) { return cnvPlot_MouseDown(x, y); };
    cnvPlot->mouseDrag = [this](int x, int y) { cnvPlot_MouseDrag(x, y); };
    cnvPlot->mouseUp = [this](int x, int y) { cnvPlot_MouseUp(x, y); };
    cnvPlot->mouseExit = [this] { cnvPlot_MouseExit(); };

    connect(popView, &QComboBox::currentIndexChanged, this, [this] { popView_Change(); });
    // Only a change by the user runs the box's action; code that sets the
    // box (the preferences dialog clearing it) handles the detail itself.
    connect(chkMaximumDetails, &QCheckBox::clicked, this, [this] { chkMaximumDetails_Action(); });

    // Any change of the records makes the kept values of the viewed column
    // stale; they are read again at the next paint.
    const ListStore* records = lstExport->store();
    const auto stale = [this] { m_graphValuesStale = true; };
    connect(records, &QAbstractItemModel::modelReset, this, stale);
    connect(records, &QAbstractItemModel::rowsInserted, this, stale);
    connect(records, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(records, &QAbstractItemModel::columnsInserted, this, stale);
    connect(records, &QAbstractItemModel::columnsRemoved, this, stale);
    connect(records, &QAbstractItemModel::dataChanged, this, stale);
    connect(records, &QAbstractItemModel::layoutChanged, this, stale);

    // A ticked or cleared statistics box shows or hides its line.
    connect(lstStats->store(), &ListStore::checkToggled, cnvPlot, [this] { cnvPlot->update(); });
}
