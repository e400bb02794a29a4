// Assembles ATM and RH records for 1,000,000 checked editor rows and
// computes the statistics of the viewed column, reporting the times.
//
// Targets: an assembly at most 1 s, the statistics at most 0.3 s.
//
//   bench_records

#include "analysis/columnvalues.h"
#include "analysis/statistics.h"
#include "app/app.h"
#include "app/lingua.h"
#include "benchsupport.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 8; // check column, time stamp, six readings

void twoDigits(char* out, int value)
{
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
}

// Editor rows as an import leaves them: a time stamp one minute after the
// previous row's and six readings, every 50th reading missing.
void fillEditor(windowMain* w)
{
    w->lstImport->removeAllRows();
    w->lstImport->setColumnCount(kColumns);
    appendGeneratedRows(
        *w->lstImport->store(), kRows, kColumns, 48, [](int row, QByteArrayView* cells, char* buffer) {
            char* stamp = buffer;
            std::memcpy(stamp, "202301010000", 12);
            twoDigits(stamp + 4, (row / 40320) % 12 + 1);
            twoDigits(stamp + 6, (row / 1440) % 28 + 1);
            twoDigits(stamp + 8, (row / 60) % 24);
            twoDigits(stamp + 10, row % 60);
            cells[0] = QByteArrayView();
            cells[1] = QByteArrayView(stamp, 12);
            for (int i = 0; i < 6; ++i) {
                if ((row + i) % 50 == 0) {
                    cells[2 + i] = "X";
                    continue;
                }
                char* reading = buffer + 16 + 16 * i;
                const int value = (row * 7 + i * 13) % 4000;
                const int length = std::snprintf(reading, 16, "%d.%d", value / 100 - 5, value % 10);
                cells[2 + i] = QByteArrayView(reading, length);
            }
        });
    w->lstImport->setAllChecks(true);
    w->vTime = 1;
    w->cmbColumn->setEditText(QStringLiteral("1"));
}

// Wall-clock and CPU time of one step: on a busy machine the CPU time is
// the steadier figure.
class StepTimer {
public:
    void restart()
    {
        m_wall.restart();
        m_cpu = cpuSeconds();
    }
    double wall() const { return double(m_wall.nsecsElapsed()) / 1e9; }
    double cpu() const { return cpuSeconds() - m_cpu; }

private:
    static double cpuSeconds()
    {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    windowMain* w = windowMain::instance();
    w->cmbUser->setEditText(QStringLiteral("U1 (Observer)"));
    w->cmbSite->setEditText(QStringLiteral("S1 (Garden)"));

    StepTimer timer;
    timer.restart();
    fillEditor(w);
    std::printf("editor rows:                 %d checked rows in %.3f s (cpu %.3f s)\n",
        w->lstImport->checkedCount(), timer.wall(), timer.cpu());

    // ATM: three temperatures, in °C, °F and K.
    w->aVariables[0][1] = QStringLiteral("2");
    w->aVariables[1][1] = QStringLiteral("3");
    w->aVariables[1][2] = QStringLiteral("°F");
    w->aVariables[2][1] = QStringLiteral("4");
    w->aVariables[2][2] = QStringLiteral("K");
    // RH: the dry bulb reads the air temperature's column, wet bulb and humidity their own.
    w->aVariables[3][1] = QStringLiteral("(2)");
    w->aVariables[4][1] = QStringLiteral("6");
    w->aVariables[21][1] = QStringLiteral("7");
    // The graph shows the first variable: the air temperature, and for RH the
    // relative humidity.
    const struct {
        QString caption;
        const char* kind;
        const char* unit;
    } protocols[]
        = { { Lingua::kProtocolATM(), "Temperature", " °C" }, { Lingua::kProtocolRH(), "Percentage", " %" } };

    for (const auto& protocol : protocols) {
        w->sSetMode = QString::fromUtf8(protocol.kind);
        w->sUnit = QString::fromUtf8(protocol.unit);
        timer.restart();
        w->chooseProtocol(protocol.caption);
        const double assembly = timer.wall();
        const double assemblyCpu = timer.cpu();

        timer.restart();
        w->getStats(0, qint64(w->lstExport->rowCount()) - 1);
        const double readout = timer.wall();
        const double readoutCpu = timer.cpu();

        // The viewed column's values as getStats reads them, then their
        // statistics alone (a record without a value is left out).
        const ListStore& records = *w->lstExport->store();
        const Analysis::ViewedColumn viewed = *Analysis::viewedColumn(w->sActiveProtocol, 0, w->sSetMode);
        timer.restart();
        const std::vector<double> column = Analysis::columnValues(
            records, viewed.column, viewed.compass, w->aWind, 0, qint64(records.rows()) - 1);
        const double reading = timer.wall();
        const double readingCpu = timer.cpu();
        timer.restart();
        const std::optional<Analysis::Statistics> stats
            = Analysis::computeStatistics(QList<double>(column.begin(), column.end()));
        const double statistics = timer.wall();
        const double statisticsCpu = timer.cpu();

        std::printf("%-4s records:                %d in %.3f s (cpu %.3f s): the whole assembly, statistics "
                    "and value list "
                    "included; target 1 s\n",
            qPrintable(w->sActiveProtocol), w->lstExport->rowCount(), assembly, assemblyCpu);
        std::printf("     records alone:           %.3f s (cpu %.3f s): the assembly less one getStats\n",
            assembly - readout, assemblyCpu - readoutCpu);
        std::printf("     statistics + value list: %.3f s (cpu %.3f s): getStats over all records\n", readout,
            readoutCpu);
        std::printf("     column values:           %.3f s (cpu %.3f s): the viewed column of all records\n",
            reading, readingCpu);
        std::printf("     statistics alone:        %.3f s (cpu %.3f s) over %lld values; target 0.3 s with "
                    "the column values\n",
            statistics, statisticsCpu, stats ? static_cast<long long>(stats->count) : 0LL);
        QStringList first;
        for (int c = 3; c <= 7; ++c)
            first << w->lstExport->cell(0, c);
        std::printf("     first record:            %s\n", qPrintable(first.join(QLatin1Char(' '))));
    }
    return 0;
}
