// The export list: choosing a protocol, assembling one data-entry record per
// checked editor row, the record builders' shared scheme, the unit
// converters the main window offers, and the export list's own events.
#include "analysis/readout.h"
#include "app/lingua.h"
#include "app/seams.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "records/builder.h"
#include "records/converters.h"
#include "records/message.h"
#include "records/recordrows.h"
#include "variables/protocolmenus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>

namespace {

// The record builders, tried in this order against the active protocol's code.
struct BuilderEntry {
    const char16_t* code;
    Records::RecordBuilder (windowMain::*build)();
};
const BuilderEntry kBuilders[] = {
    { u"ATM", &windowMain::mBuildATM },
    { u"BP", &windowMain::mBuildBP },
    { u"CO", &windowMain::mBuildCO },
    { u"DAVAD", &windowMain::mBuildDAVAD },
    { u"DAVSD", &windowMain::mBuildDAVSD },
    { u"DLOG", &windowMain::mBuildDLOG },
    { u"PR", &windowMain::mBuildPR },
    { u"PS", &windowMain::mBuildPS },
    { u"RH", &windowMain::mBuildRH },
    { u"ST", &windowMain::mBuildST },
    { u"SWC", &windowMain::mBuildSWC },
    { u"SWDO", &windowMain::mBuildSWDO },
    { u"SWT", &windowMain::mBuildSWT },
};

} // namespace

void windowMain::connectRecordHandlers()
{
    lstExport->cellClick
        = [this](int row, int column, int x, int y) { return lstExport_CellClick(row, column, x, y); };
    lstExport->cellBackgroundPaint = [this](QPainter& g, const QRect& r, int row, int column) {
        return lstExport_CellBackgroundPaint(g, r, row, column);
    };
    lstExport->cellTextPaint = [this](QPainter& g, const QRect& r, int row, int column) {
        return lstExport_CellTextPaint(g, r, row, column);
    };
    lstExport_Open();
    connectReadoutHandlers();
}

void windowMain::chooseProtocol(const QString& caption)
{
    // When its records do not fit, the protocol is not chosen after all.
    const GraphChoice before = graphChoice();
    sActiveProtocol = Lingua::protocolCode(caption);
    sActiveProtocolText = caption;
    updateStatusLine();
    // The graph variables of the new protocol are relisted here, between
    // ++m_assemblyHold and --m_assemblyHold: selecting the first of them
    // asks for an assembly, which the hold turns into a stale mark, so that
    // the list is assembled once, below.
    ++m_assemblyHold;
    initpopView();
    --m_assemblyHold;
    if (!segSelect->isEnabled())
        segSelect->setEnabled(true);
    // The earlier choice is back before the user hears of the refusal.
    assembleRecords([&] { restoreGraphChoice(before); });
}

windowMain::GraphChoice windowMain::graphChoice() const
{
    GraphChoice choice;
    choice.protocol = sActiveProtocol;
    choice.protocolText = sActiveProtocolText;
    choice.kind = sSetMode;
    choice.unit = sUnit;
    for (int i = 0; i < popView->count(); ++i)
        choice.variables << popView->itemText(i);
    choice.variable = popView->currentIndex();
    choice.variablesEnabled = popView->isEnabled();
    choice.detailsEnabled = chkMaximumDetails->isEnabled();
    choice.selectEnabled = segSelect->isEnabled();
    return choice;
}

void windowMain::restoreGraphChoice(const GraphChoice& choice)
{
    sActiveProtocol = choice.protocol;
    sActiveProtocolText = choice.protocolText;
    sSetMode = choice.kind;
    sUnit = choice.unit;
    updateStatusLine();
    {
        const QSignalBlocker blocker(popView);
        popView->clear();
        popView->addItems(choice.variables);
        popView->setCurrentIndex(choice.variable);
    }
    popView->setEnabled(choice.variablesEnabled);
    chkMaximumDetails->setEnabled(choice.detailsEnabled);
    segSelect->setEnabled(choice.selectEnabled);
}

void windowMain::dropUnavailableProtocol()
{
    if (sActiveProtocol.isEmpty())
        return;
    const SphereMenuItems offered = sphereMenuItems(aVariables, vTime);
    for (const QStringList* menu :
        { &offered.atmosphere, &offered.biosphere, &offered.hydrosphere, &offered.pedosphere }) {
        for (const QString& caption : *menu) {
            if (Lingua::protocolCode(caption).compare(sActiveProtocol, Qt::CaseInsensitive) == 0)
                return;
        }
    }
    // Records of a protocol the set-up no longer supports would go out as
    // rows of "X": they go, with the protocol and the graph's hold on them.
    sActiveProtocol.clear();
    sActiveProtocolText = Lingua::kNoProtocol();
    updateStatusLine();
    lstExport->removeAllRows();
    lstExport->clearHeadings();
    lstExport->setHasHeading(false);
    lstExport->setEnabled(false);
    lstExport->setVerticalScrollBarShown(false);
    tlbMain->buttonSend->setEnabled(false);
    {
        const QSignalBlocker blocker(popView);
        popView->clear();
    }
    popView->setEnabled(false);
    chkMaximumDetails->setEnabled(false);
    segSelect->setEnabled(false);
    sSetMode.clear();
    vMarkX1 = 0;
    vMarkX2 = 0;
    getStats(0, -1);
    bShowMarker = false;
    bShowStatistics = false;
    cnvPlot->update();
    bDoRefresh = true;
}

void windowMain::refreshOutputList()
{
    if (bDoRefresh && !sActiveProtocol.isEmpty())
        mAssembleData();
}

void windowMain::mAssembleData()
{
    if (m_assemblyHold > 0) {
        bDoRefresh = true;
        return;
    }
    assembleRecords();
}

bool windowMain::assembleRecords(const std::function<void()>& takeBack)
{
    const ListStore& editor = *lstImport->store();
    // What the builder sets on the export list, put back when the records
    // do not fit.
    QStringList headings;
    for (int column = 0; column < lstExport->columnCount(); ++column)
        headings << lstExport->heading(column);
    const QString widths = lstExport->columnWidths();
    const qint64 variables = vVariables;

    // The active protocol's builder sets its headings, template and
    // vVariables now; an unknown code has none, and its records keep "X"
    // in every protocol field.
    Records::RecordBuilder builder;
    for (const BuilderEntry& entry : kBuilders) {
        if (sActiveProtocol.compare(QStringView(entry.code), Qt::CaseInsensitive) == 0) {
            builder = (this->*entry.build)();
            break;
        }
    }

    // The header fields are the same for every record but the time stamp.
    Records::RecordHeader header;
    header.protocol = sActiveProtocol.toUtf8();
    header.user = Records::idFromComboText(cmbUser->currentText()).toUtf8();
    header.site = (QStringLiteral("SITE_ID:") + Records::idFromComboText(cmbSite->currentText())).toUtf8();
    header.timeColumn = vTime >= 0 && vTime < editor.columns() ? int(vTime) : -1;
    header.dateFormat = chosenDateFormat();
    header.utcOffset = chosenUtcOffset();

    // The records, the value list and the statistics are made aside while
    // the window still shows the earlier ones: when they do not fit, nothing
    // changes, and what was made is let go before the user is told.
    struct Assembled {
        std::unique_ptr<ListStore> records;
        std::unique_ptr<Readout> readout;
    };
    const bool built = Seams::withRoom(
        [&] {
            Assembled assembled { std::make_unique<ListStore>(), nullptr };
            ListStore& records = *assembled.records;
            records.configureLike(*lstExport->store());
            Records::appendRecords(editor, builder, header, records);
            assembled.readout = readoutAside(records, 0, qint64(records.rows()) - 1, records.rows());
            return assembled;
        },
        [&](Assembled& assembled) {
            // The earlier records go, the views get the room kept for them,
            // and the new records take their place.
            vMarkX1 = 0;
            vMarkX2 = 0;
            lstExport->removeAllRows();
            lstExport->setHasHeading(true);
            lstExport->setEnabled(true);
            lstExport->setVerticalScrollBarShown(true);
            lstExport->setHorizontalScrollBarShown(true);
            lstExport->setHeading(0, Lingua::kProtocol());
            lstExport->setHeading(1, Lingua::kUserID());
            lstExport->setHeading(2, Lingua::kSiteID());
            lstExport->setHeading(3, Lingua::kTimeStamp());
            if (viewMode() == ViewMode::Preview)
                tlbMain->buttonSend->setEnabled(true);
            assembled.readout->room.release();
            lstExport->store()->takeRows(*assembled.records);

            bShowMarker = false;
            bShowStatistics = false;
            cnvPlot->update();
            showReadout(*assembled.readout);
        },
        Seams::Refusal::Quiet);
    if (!built) {
        // The window is put back as it was before the user is told.
        for (int column = 0; column < headings.size(); ++column)
            lstExport->setHeading(column, headings.at(column));
        if (lstExport->columnWidths() != widths)
            lstExport->setColumnWidths(widths);
        vVariables = variables;
        if (takeBack)
            takeBack();
        Seams::showMessage(Lingua::kNotSupported());
        return false;
    }
    m_recordsVariable = popView->currentIndex();
    bDoRefresh = false;
    return true;
}

Records::RecordBuilder windowMain::mBuildRecords(const Records::ProtocolTable& table)
{
    for (const Records::FieldSpec& field : table.fields)
        lstExport->setHeading(field.column, Records::fieldHeading(field));
    lstExport->setColumnWidths(QString::fromLatin1(table.widthTemplate));
    vVariables = table.lastColumn;
    return Records::RecordBuilder(table, aVariables, aWind);
}

std::optional<double> windowMain::convertTemperature(double value, const QString& unit) const
{
    return Records::convertTemperature(value, unit);
}

std::optional<double> windowMain::convertPressure(double value, const QString& unit) const
{
    return Records::convertPressure(value, unit);
}

std::optional<double> windowMain::convertLength(double value, const QString& unit) const
{
    return Records::convertLength(value, unit);
}

std::optional<double> windowMain::convertWindSpeed(double value, const QString& unit) const
{
    return Records::convertWindSpeed(value, unit);
}

std::optional<double> windowMain::convertRate(double value, const QString& unit) const
{
    return Records::convertRate(value, unit);
}

QString windowMain::convertWindDirection(qint64 degrees) const
{
    return Records::convertWindDirection(degrees, aWind);
}

void windowMain::lstExport_Open()
{
    // The records keep the editor's order: a click on a heading sorts nothing.
    lstExport->setSortingEnabled(false);
    // Every record is read in full: no column is cut short of its heading or
    // its texts; with records, the list scrolls sideways when they need more
    // room than it has.
    lstExport->setColumnsFitText(true);
    // The records are read, never picked: no key, click or command selects
    // one, and Copy takes them all.
    lstExport->setSelectionMode(QAbstractItemView::NoSelection);
}

bool windowMain::lstExport_CellClick(int, int, int, int)
{
    // The records are read, never picked or edited.
    return true;
}

bool windowMain::lstExport_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int)
{
    if (Seams::isDarkAppearance())
        return false;
    g.fillRect(cell, row % 2 == 0 ? QColor(0x38, 0x3A, 0x3B) : QColor(0x2E, 0x30, 0x31));
    return false;
}

bool windowMain::lstExport_CellTextPaint(QPainter& g, const QRect&, int, int column)
{
    switch (column) {
    case 0:
        g.setPen(cOrange100);
        break;
    case 1:
        g.setPen(cOrange75);
        break;
    case 2:
        g.setPen(cOrange50);
        break;
    case 3:
        g.setPen(cOrange25);
        break;
    default:
        g.setPen(QColor(0xFF, 0xFF, 0xFF));
        break;
    }
    return false;
}
