// Searches an editor list of 1,000,000 rows and nine data columns through the
// main window's find tool and reports the time each search takes, including
// the filling of the match list and the repaint that follows; then Replace
// all over one column, and the main search again over a file of as many
// rows brought in through the import.
//
//   bench_find

#include "app/app.h"
#include "benchsupport.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Processor time of the process so far, in ms: the figure that a busy
// machine disturbs least.
long long cpuMs()
{
    return static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC;
}

constexpr int kRows = 1000000;
constexpr int kDataColumns = 9;

// Fills the editor list as an import does: an empty check cell, a date/time
// text and eight readings such as "12.345" per row, every row checked.
void fillEditor(ListBox* list)
{
    list->removeAllRows();
    list->setColumnCount(kDataColumns + 1);
    appendGeneratedRows(
        *list->store(), kRows, kDataColumns + 1, 70, [](int row, QByteArrayView* cells, char* buffer) {
            char* date = buffer;
            const auto at = unsigned(row);
            std::snprintf(date, 20, "2023-%02u-%02u %02u:%02u", at / 40320 % 12 + 1, at / 1440 % 28 + 1,
                at / 60 % 24, at % 60);
            cells[0] = QByteArrayView();
            cells[1] = QByteArrayView(date, 16);
            for (int i = 0; i < 8; ++i) {
                char* number = buffer + 32 + 16 * i;
                const unsigned value = (unsigned(row) * 7919u + unsigned(i) * 104729u) % 100000u;
                const int length = std::snprintf(number, 16, "%u.%03u", value / 1000, value % 1000);
                cells[i + 2] = QByteArrayView(number, length);
            }
        });
    list->store()->setAllChecks(true);
    list->setColumnWidths(QStringLiteral("25,150,150,150,150,150,150,150,150,150"));
}

struct Run {
    const char* label;
    int operatorIndex;
    const char* find;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);

    windowMain* w = windowMain::instance();
    w->resize(1200, 800);
    w->show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    fillEditor(w->lstImport);
    w->popColumn->clear();
    w->popColumn->addItem(QStringLiteral("All"));
    for (int k = 1; k <= kDataColumns; ++k)
        w->popColumn->addItem(QStringLiteral("Column %1").arg(k));
    w->popColumn->setCurrentIndex(0);
    QApplication::processEvents();
    std::printf("editor list %d rows x %d data columns, filled in %lld ms; ", w->lstImport->rowCount(),
        w->lstImport->columnCount() - 1, static_cast<long long>(timer.elapsed()));
    printThreads();
    std::printf(
        "target: 9,000,000 matches of \"is not equal to\" shown in at most 300 ms, at most 16 bytes a "
        "match in the list's store\n");
    const long rssFilled = statusKb("VmRSS:");

    const Run runs[] = {
        { "is not equal to \"x\"", 3, "x" },
        { "contains \"12\"", 0, "12" },
        { "contains \"x\" (no hit)", 0, "x" },
        { "is less than \"50\"", 4, "50" },
        { "is equal to \"7.021\"", 2, "7.021" },
        { "is not equal to \"x\" again", 3, "x" },
    };
    // The match list's own memory per match (the cell texts are the
    // editor's, shared), after the first and largest search.
    double matchBytes = 0;
    const auto search = [&](const Run& run) {
        // Choose the operator with an empty find text, so the choice itself
        // does not search.
        w->cmbFind->setEditText(QString());
        w->popOperator->setCurrentIndex(run.operatorIndex);
        w->cmbFind->setEditText(QString::fromUtf8(run.find));
        timer.restart();
        const long long cpuBefore = cpuMs();
        w->findString(w->cmbFind->currentText());
        const qint64 searchMs = timer.elapsed();
        QApplication::processEvents();
        const qint64 shownMs = timer.elapsed();
        const long long cpu = cpuMs() - cpuBefore;
        std::printf("%-28s %8d matches  search %5lld ms  shown %5lld ms (processor %5lld ms)  VmRSS %.0f MB "
                    "(+%.0f MB)\n",
            run.label, w->lstMatches->rowCount(), static_cast<long long>(searchMs),
            static_cast<long long>(shownMs), cpu, statusKb("VmRSS:") / 1024.0,
            (statusKb("VmRSS:") - rssFilled) / 1024.0);
    };
    for (const Run& run : runs) {
        search(run);
        if (&run == &runs[0] && w->lstMatches->rowCount() > 0) {
            const ListStore* matches = w->lstMatches->store();
            matchBytes = double(matches->memoryBytes() - matches->sharedTextBytes())
                / double(w->lstMatches->rowCount());
        }
    }

    // Replace all over many matches: every cell of one column.
    w->cmbFind->setEditText(QString());
    w->popColumn->setCurrentIndex(3);
    w->popOperator->setCurrentIndex(1);
    w->cmbReplace->setEditText(QStringLiteral("0"));
    w->cmbFind->setEditText(QStringLiteral("x"));
    w->findString(w->cmbFind->currentText());
    const int replaced = w->lstMatches->rowCount();
    timer.restart();
    const long long cpuBefore = cpuMs();
    w->btnReplaceAll_Action();
    const qint64 replaceMs = timer.elapsed();
    QApplication::processEvents();
    std::printf("%-28s %8d cells    replace %4lld ms  shown %5lld ms (processor %5lld ms)\n",
        "Replace all, one column", replaced, static_cast<long long>(replaceMs),
        static_cast<long long>(timer.elapsed()), cpuMs() - cpuBefore);

    // The same search over a file brought in through the program's import,
    // whose rows keep their lines and cut their cells as they are read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("find.csv"));
    if (!dir.isValid() || !writeSample(path, kRows) || !w->importCSVFile(path, QStringLiteral(";"))) {
        std::fprintf(stderr, "could not import %s\n", qPrintable(path));
        return 1;
    }
    w->popColumn->setCurrentIndex(0);
    QApplication::processEvents();
    for (const Run& run :
        { Run { "imported: is not equal to \"x\"", 3, "x" }, Run { "imported: again", 3, "x" } })
        search(run);

    std::printf("VmHWM %.0f MB; the match list's store: %.1f bytes a match\n", statusKb("VmHWM:") / 1024.0,
        matchBytes);
    return 0;
}
