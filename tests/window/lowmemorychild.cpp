// Runs actions that allocate in proportion to the rows on a window with a
// large file, under a limit on the process's address space just above what
// it uses before the action, and says what came of each: "done" (no
// message, and no match row showing a text its cell no longer holds),
// "refused: <message>" (the window exactly as it was), or "FAULT" (a
// message and a changed window, more than one message, or a stale match). Crashing or
// aborting is the other way to fail. The low-memory test starts it as a
// process of its own.
//
//   lowmemory_child ROWS MARGIN_MB
//     every action once, MARGIN_MB above what the process uses; messages are
//     taken by the test hook, no box is shown.
//   lowmemory_child --sweep ROWS FROM_MB STEP_MB ACTION
//     the one action, named as in lowmemory.h, again and again with the
//     limit FROM_MB above what the process uses, then STEP_MB more each
//     time, until it goes through; refusals are shown in real message
//     boxes, which a timer closes as a user would.
//   lowmemory_child --wide FIELDS MARGIN_MB
//     an import of one line of FIELDS numbers over a window with a file,
//     MARGIN_MB above what the process uses, with real message boxes:
//     "refused: <message>" with the window as it was, or "done" with every
//     column in the list and in both column boxes, the check-box column and
//     the buttons of the editor; anything else is a FAULT.
//   lowmemory_child --columns FIELDS LIST
//     on a window with one line of FIELDS numbers, imported without a
//     limit, one of the lists of its columns (LIST: "menu", the dry bulb's
//     column menu; "find", the find tools' column box; "time", the
//     time-column box) opened and its last column chosen by keys, with real
//     pop-ups and message boxes, under limits swept from what the process
//     uses up in 128 KB steps to 2 MB, then at 4, 8, 16 and 32 MB above it:
//     "done" with the last column chosen, "refused: <message>" with the
//     window as it was, anything else a FAULT. The choice is undone between
//     runs, without a limit.
#include "app/app.h"
#include "app/seams.h"
#include "controls/segmentedcontrol.h"
#include "lowmemory.h"
#include "mailcatcher.h"
#include "mainwindow/toolbar.h"
#include "procstatus.h"

#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

enum class Outcome { Done, Refused, Fault };

// Sets the limit on the address space `margin` bytes above what the process
// uses, with no message taken yet and room for the ones to come.
void limitAbove(rlim_t margin, QStringList& messages)
{
    messages.clear();
    messages.reserve(16);
    const long used = statusKb("VmSize:");
    if (used <= 0 || !limitAddressSpace(rlim_t(used) * 1024 + margin)) {
        std::printf("could not limit the address space\n");
        std::exit(3);
    }
}

// Runs `action` on a freshly prepared window under the limit `margin` bytes
// above what the process uses, and prints what came of it.
Outcome runLimited(
    windowMain* w, const QString& path, const LowMemory::Action& action, rlim_t margin, QStringList& messages)
{
    if (!LowMemory::prepare(w, path)) {
        std::printf("%s: could not prepare the window (%s)\n", action.name, qPrintable(messages.join('/')));
        std::exit(3);
    }
    QApplication::processEvents();
    const LowMemory::Picture before = LowMemory::picture(w, 200);
    limitAbove(margin, messages);
    action.run(w);
    QApplication::processEvents();
    limitAddressSpace(RLIM_INFINITY);
    const LowMemory::Picture after = LowMemory::picture(w, 200);
    const bool unchanged = after == before;
    const QString stale = messages.isEmpty() ? LowMemory::staleMatch(w) : QString();
    const QString told = messages.join(QLatin1Char('/'));
    std::printf("[%lu MB] %s: ", static_cast<unsigned long>(margin >> 20), action.name);
    Outcome outcome = Outcome::Done;
    if (messages.isEmpty() && !stale.isEmpty()) {
        std::printf("FAULT: done, but the match list shows what is no longer there: %s\n", qPrintable(stale));
        outcome = Outcome::Fault;
    } else if (messages.isEmpty()) {
        std::printf("done\n");
    } else if (messages.size() > 1) {
        std::printf("FAULT: %lld messages for one action: %s\n", static_cast<long long>(messages.size()),
            qPrintable(told));
        outcome = Outcome::Fault;
    } else if (unchanged) {
        std::printf("refused: %s\n", qPrintable(told));
        outcome = Outcome::Refused;
    } else {
        std::printf("FAULT: %s, and the window changed: %s\n", qPrintable(told),
            qPrintable(LowMemory::firstDifference(before, after)));
        outcome = Outcome::Fault;
    }
    std::fflush(stdout);
    return outcome;
}

// What of the window the wide import changes besides the lists.
QStringList importedState(windowMain* w)
{
    QStringList state { w->windowTitle(), QString::number(w->popColumn->count()),
        QString::number(w->cmbColumn->count()), QString::number(w->lstImport->store()->columnType(0)) };
    const QWidget* controls[]
        = { w->segSideBar, w->tlbMain->buttonEdit, w->tlbMain->buttonGraph, w->tlbMain->buttonView };
    for (const QWidget* control : controls)
        state << QString::number(control->isEnabled());
    return state;
}

// Why the window is not that of the whole wide file, or nothing.
QString notWhole(windowMain* w, int fields)
{
    const QString last = QString::number(fields);
    const QString heading = Lingua::kColumn() + QLatin1Char(' ') + last;
    if (w->lstImport->rowCount() != 1 || w->lstImport->columnCount() != fields + 1)
        return QStringLiteral("the list holds %1 x %2")
            .arg(w->lstImport->rowCount())
            .arg(w->lstImport->columnCount());
    if (w->lstImport->heading(fields) != heading || w->lstImport->cell(0, fields) != last)
        return QStringLiteral("the last column is \"%1\": \"%2\"")
            .arg(w->lstImport->heading(fields), w->lstImport->cell(0, fields));
    if (w->popColumn->count() != fields + 1 || w->popColumn->itemText(fields) != heading
        || w->popColumn->currentIndex() != 0)
        return QStringLiteral("the column box holds %1 items").arg(w->popColumn->count());
    if (w->cmbColumn->count() != fields || w->cmbColumn->itemText(fields - 1) != last
        || !w->cmbColumn->currentText().isEmpty())
        return QStringLiteral("the time-column box holds %1 items").arg(w->cmbColumn->count());
    if (w->lstImport->store()->columnType(0) != ListStore::TypeCheckBox || !w->lstImport->cellCheck(0, 0)
        || w->lstImport->store()->columnType(fields) != ListStore::TypeTextField)
        return QStringLiteral("the columns' types are not set");
    if (!w->segSideBar->isEnabled() || !w->tlbMain->buttonEdit->isEnabled()
        || !w->tlbMain->buttonGraph->isEnabled() || !w->tlbMain->buttonView->isEnabled())
        return QStringLiteral("the buttons are not set");
    return {};
}

// One import of the wide file under the limit `margin` bytes above what
// the process uses, over a window with the small file.
Outcome runWide(windowMain* w, const QString& path, const QString& widePath, int fields, rlim_t margin,
    QStringList& messages)
{
    if (!LowMemory::prepare(w, path)) {
        std::printf("could not prepare the window\n");
        std::exit(3);
    }
    QApplication::processEvents();
    const LowMemory::Picture before = LowMemory::picture(w, 200);
    const QStringList beforeState = importedState(w);
    limitAbove(margin, messages);
    const bool imported = w->importCSVFile(widePath, QStringLiteral(";"));
    QApplication::processEvents();
    limitAddressSpace(RLIM_INFINITY);
    std::printf("[%lu MB] a wide import: ", static_cast<unsigned long>(margin >> 20));
    Outcome outcome = Outcome::Fault;
    if (messages.isEmpty()) {
        const QString half = notWhole(w, fields);
        if (imported && half.isEmpty()) {
            std::printf("done\n");
            outcome = Outcome::Done;
        } else {
            std::printf("FAULT: no message, %s\n",
                imported ? qPrintable(QStringLiteral("half built: ") + half) : "and false came back");
        }
    } else {
        const QString told = messages.join(QLatin1Char('/'));
        const LowMemory::Picture after = LowMemory::picture(w, 200);
        const QStringList afterState = importedState(w);
        if (messages.size() == 1 && !imported && after == before && afterState == beforeState) {
            std::printf("refused: %s\n", qPrintable(told));
            outcome = Outcome::Refused;
        } else {
            std::printf("FAULT: %s, and the window changed: %s%s\n", qPrintable(told),
                qPrintable(LowMemory::firstDifference(before, after)),
                qPrintable(afterState == beforeState ? QString() : afterState.join(QLatin1Char(' '))));
        }
    }
    std::fflush(stdout);
    return outcome;
}

// What of the window the lists of the columns change besides the lists.
QStringList columnChoices(windowMain* w)
{
    return { w->aVariables[Catalogue::kDryBulb][1], QString::number(w->popColumn->currentIndex()),
        w->cmbColumn->currentText(), QString::number(w->vTime) };
}

// Opens the list `list` of a window with one line of `fields` numbers
// under the limit `margin` bytes above what the process uses, chooses its
// last column by keys, and undoes the choice.
Outcome runColumns(windowMain* w, const QString& list, int fields, rlim_t margin, QStringList& messages)
{
    QApplication::processEvents();
    const LowMemory::Picture before = LowMemory::picture(w, 200);
    const QStringList beforeChoices = columnChoices(w);
    limitAbove(margin, messages);
    if (list == QLatin1String("menu")) {
        LowMemory::answerPopup(
            [w] { w->lstVariables_CellMenuKey(Catalogue::kDryBulb, 1); }, { Qt::Key_Up, Qt::Key_Return });
    } else {
        QComboBox* box = list == QLatin1String("find") ? w->popColumn : w->cmbColumn;
        LowMemory::answerPopup([box] { box->showPopup(); }, { Qt::Key_End, Qt::Key_Return });
    }
    QApplication::processEvents();
    limitAddressSpace(RLIM_INFINITY);
    const QString last = QString::number(fields);
    const bool chosen = list == QLatin1String("menu") ? w->aVariables[Catalogue::kDryBulb][1] == last
        : list == QLatin1String("find")               ? w->popColumn->currentIndex() == fields
                                                      : w->vTime == fields;
    std::printf("[%lu KB] the %s list: ", static_cast<unsigned long>(margin >> 10), qPrintable(list));
    Outcome outcome = Outcome::Fault;
    if (messages.isEmpty() && chosen) {
        std::printf("done\n");
        outcome = Outcome::Done;
    } else if (messages.isEmpty()) {
        std::printf("FAULT: no message, and the last column was not chosen: %s\n",
            qPrintable(columnChoices(w).join(QLatin1Char(' '))));
    } else {
        const LowMemory::Picture after = LowMemory::picture(w, 200);
        const QStringList afterChoices = columnChoices(w);
        if (messages.size() == 1 && after == before && afterChoices == beforeChoices) {
            std::printf("refused: %s\n", qPrintable(messages.join(QLatin1Char('/'))));
            outcome = Outcome::Refused;
        } else {
            std::printf("FAULT: %s, and the window changed: %s%s\n",
                qPrintable(messages.join(QLatin1Char('/'))),
                qPrintable(LowMemory::firstDifference(before, after)),
                qPrintable(afterChoices == beforeChoices ? QString() : afterChoices.join(QLatin1Char(' '))));
        }
    }
    std::fflush(stdout);
    // Undone, for the next run.
    if (chosen) {
        if (list == QLatin1String("menu")) {
            w->applyColumnChoice(Catalogue::kDryBulb, Lingua::kNotAvailable());
        } else if (list == QLatin1String("find")) {
            w->popColumn->setCurrentIndex(0);
        } else {
            w->cmbColumn->setEditText(QString());
            w->cmbColumn_Change();
        }
    }
    return outcome;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    const bool sweep = argc > 1 && std::strcmp(argv[1], "--sweep") == 0;
    const bool wide = argc > 1 && std::strcmp(argv[1], "--wide") == 0;
    const bool columns = argc > 1 && std::strcmp(argv[1], "--columns") == 0;
    if (sweep ? argc != 6 : (wide || columns) ? argc != 4 : argc > 3) {
        std::printf("usage: lowmemory_child ROWS MARGIN_MB | --sweep ROWS FROM_MB STEP_MB ACTION"
                    " | --wide FIELDS MARGIN_MB | --columns FIELDS menu|find|time\n");
        return 3;
    }
    App app(argc, argv);
    QStringList messages;
    // A box the user would read and close: its text is taken and it is
    // closed as soon as it is up.
    QTimer closer;
    if (sweep || wide || columns) {
        QObject::connect(&closer, &QTimer::timeout, [&messages] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages.append(box->text());
                box->done(QMessageBox::Ok);
            }
        });
        closer.start(5);
    } else {
        Seams::messageHook = [&messages](const QString& text) { messages.append(text); };
    }
    MailCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");

    const int first = sweep ? 2 : 1;
    // The wide import goes over a window with a small file.
    const int rows = (wide || columns) ? 40 : argc > first ? std::atoi(argv[first]) : 200000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readings.csv"));
    // The import action imports a file twice as large, which the memory the
    // first one left behind does not hold.
    LowMemory::fileToImport() = dir.filePath(QStringLiteral("more-readings.csv"));
    if (!LowMemory::writeFile(path, rows) || !LowMemory::writeFile(LowMemory::fileToImport(), 2 * rows)) {
        std::printf("could not write the files\n");
        return 3;
    }
    windowMain* w = windowMain::instance();
    w->resize(1000, 750);
    w->show();
    QApplication::processEvents();

    int faults = 0;
    const int fields = (wide || columns) ? std::max(2, std::atoi(argv[2])) : 0;
    const QString widePath = dir.filePath(QStringLiteral("wide.csv"));
    if (wide || columns) {
        QFile file(widePath);
        QByteArray line;
        for (int k = 1; k <= fields; ++k)
            line += QByteArray::number(k) + (k < fields ? ';' : '\n');
        if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size() || !file.flush()) {
            std::printf("could not write the wide file\n");
            return 3;
        }
    }
    if (wide) {
        faults += runWide(w, path, widePath, fields, rlim_t(std::atoi(argv[3])) << 20, messages)
            == Outcome::Fault;
    } else if (columns) {
        const QString list = QString::fromUtf8(argv[3]);
        if (list != QLatin1String("menu") && list != QLatin1String("find") && list != QLatin1String("time")) {
            std::printf("no list \"%s\"\n", argv[3]);
            return 3;
        }
#if defined(__GLIBC__)
        // The import's large blocks go back to the system once freed rather
        // than stay in the heap, where the limit on the address space does
        // not see them: the lists' own blocks of a few hundred KB then meet
        // the limit, and the lowest margins take the path of a refusal.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
        if (!w->importCSVFile(widePath, QStringLiteral(";"))) {
            std::printf("could not import the wide file\n");
            return 3;
        }
        std::vector<rlim_t> margins;
        for (rlim_t kb = 0; kb <= 2048; kb += 128)
            margins.push_back(kb << 10);
        for (const rlim_t mb : { 4, 8, 16, 32 })
            margins.push_back(mb << 20);
        bool through = false;
        for (const rlim_t margin : margins) {
            const Outcome outcome = runColumns(w, list, fields, margin, messages);
            faults += outcome == Outcome::Fault;
            through = through || outcome == Outcome::Done;
        }
        if (!through) {
            std::printf("FAULT: the %s list never went through\n", qPrintable(list));
            ++faults;
        }
    } else if (sweep) {
        const rlim_t from = rlim_t(std::atoi(argv[3])) << 20;
        const rlim_t step = rlim_t(std::max(1, std::atoi(argv[4]))) << 20;
        const LowMemory::Action* action = nullptr;
        for (const LowMemory::Action& a : LowMemory::actions()) {
            if (std::strcmp(a.name, argv[5]) == 0)
                action = &a;
        }
        if (!action) {
            std::printf("no action \"%s\"\n", argv[5]);
            return 3;
        }
        // Up the limit until the action goes through; far beyond what it
        // needs, it must.
        bool through = false;
        for (rlim_t margin = from; margin <= from + 200 * step && !through; margin += step) {
            const Outcome outcome = runLimited(w, path, *action, margin, messages);
            faults += outcome == Outcome::Fault;
            through = outcome == Outcome::Done;
        }
        if (!through) {
            std::printf("FAULT: %s never went through\n", action->name);
            ++faults;
        }
    } else {
        const rlim_t margin = rlim_t(argc > 2 ? std::atoi(argv[2]) : 16) << 20;
        for (const LowMemory::Action& action : LowMemory::actions())
            faults += runLimited(w, path, action, margin, messages) == Outcome::Fault;
    }
    // With room again, everything works.
    messages.clear();
    if (!LowMemory::prepare(w, path) || !messages.isEmpty()) {
        std::printf("FAULT: the window does not work again with room (%s)\n", qPrintable(messages.join('/')));
        ++faults;
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    return faults > 0 ? 1 : 0;
}
