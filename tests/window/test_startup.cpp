// Start-up: the application object, the version and the main window as it
// first opens; and, in processes of their own, a start on a preferences
// file far beyond what the program holds, starts under limits on the
// address space, and the pool's threads kept when not all can be had.
#include "app/app.h"
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <sys/resource.h>

namespace {

// What came of a child process: its exit, its output on each channel.
struct Run {
    bool finished = false; // false: still running at the deadline, and killed
    bool crashed = false;
    int code = 0;
    QString out;
    QString err;
};

// Runs the start-up child with `arguments` and `environment` added, its
// address space limited to `limit` bytes (none for 0), for at most
// `seconds`.
Run runChild(const QStringList& arguments, const QStringList& environment, rlim_t limit, int seconds)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The preferences file is looked for under the test's own home folder,
    // never in a settings folder the environment names.
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    for (const QString& pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(env);
    if (limit > 0) {
        child.setChildProcessModifier([limit] {
            const rlimit bound { limit, limit };
            setrlimit(RLIMIT_AS, &bound);
        });
    }
    child.start(QStringLiteral(MESOLYN_STARTUP_CHILD), arguments);
    Run run;
    run.finished = child.waitForFinished(seconds * 1000);
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.crashed = child.exitStatus() == QProcess::CrashExit;
    run.code = child.exitCode();
    run.out = QString::fromUtf8(child.readAllStandardOutput());
    run.err = QString::fromUtf8(child.readAllStandardError());
    return run;
}

// The number after `key` in `text` ("painted: VmSize 96680 kB" gives 96680
// for "VmSize"); -1 when there is none.
long long numberAfter(const QString& text, const QString& key)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QRegularExpression::escape(key) + QStringLiteral(":? (\\d+)")).match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// Where a run of the program under a limit on its address space ended.
enum class Ending {
    Started, // painted its window and quit on File > Exit, exit code 0
    NoMemory, // the program's own message, with its exit code
    Earlier, // before the program's own code ran: non-zero, something on stderr
    Fault, // a signal, a hang, a silent failure, the message or a start with a wrong code
};

Ending endingOf(const Run& run)
{
    if (!run.finished || run.crashed)
        return Ending::Fault;
    const bool message = run.err.contains(QLatin1String("Mesolyn: not enough memory to run.\n"));
    const bool painted = run.out.contains(QLatin1String("painted:"));
    if (message)
        return run.code == App::kExitNoMemory && !painted ? Ending::NoMemory : Ending::Fault;
    if (run.code == 0)
        return painted ? Ending::Started : Ending::Fault;
    return !painted && !run.err.trimmed().isEmpty() ? Ending::Earlier : Ending::Fault;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QFile::remove(Preferences::filePath()); }

    void applicationObject()
    {
        App* app = App::instance();
        QVERIFY(app);
        QCOMPARE(App::instance(), app);
        QCOMPARE(app->vDetail, 50);
        QCOMPARE(app->vAntiAlias, 1);
        QCOMPARE(app->vTmpDetail, 50);
        QCOMPARE(app->vTmpAntiAlias, 1);
        QCOMPARE(app->aUserID.rowCount(), 0);
        QCOMPARE(QStringLiteral("%1.%2.%3 (%4)")
                     .arg(App::MajorVersion)
                     .arg(App::MinorVersion)
                     .arg(App::BugVersion)
                     .arg(App::NonReleaseVersion),
            QStringLiteral("1.3.3 (493)"));
        QCOMPARE(App::StageCode, 3);
    }

    void mainWindowOpens()
    {
        App::instance()->Event_Open();
        windowMain* w = windowMain::instance();
        QCOMPARE(windowMain::instance(), w);
        QCOMPARE(w->windowTitle(), QStringLiteral("New document"));
        QCOMPARE(w->lblStatus->text(), QStringLiteral("No protocol selected / No data available"));
        QCOMPARE(w->aWind.size(), 17);
        QCOMPARE(w->aWind.first(), QStringLiteral("N"));
        QCOMPARE(w->aWind.last(), QStringLiteral("N"));
        QCOMPARE(w->aWind.at(4), QStringLiteral("E"));
        QCOMPARE(w->aMonth.size(), 12);
        QCOMPARE(w->aMonth.first(), QStringLiteral("Jan."));
        QCOMPARE(w->aMonth.at(5), QStringLiteral("June"));
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        // The variable list shows the sixty catalogue rows once each.
        QCOMPARE(w->lstVariables->rowCount(), 60);
        for (int r = 0; r < 60; ++r)
            QCOMPARE(w->lstVariables->cell(r, 4), QString::number(r));
        QCOMPARE(w->lstImport->columnCount(), 1);
        QVERIFY(shownMessages().isEmpty());
    }

    // The window opens maximised. Its normal size, the first time and after
    // being maximised again, gives the content area the designed 744 x 704
    // widened to the minimum width: 800 x 704.
    void restoresToDesignedSize()
    {
        windowMain* w = windowMain::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->isMaximized());
        for (int round = 0; round < 2; ++round) {
            w->showNormal();
            QTRY_VERIFY(!w->isMaximized());
            QTRY_COMPARE(w->content()->size(), QSize(800, 704));
            w->showMaximized();
            QTRY_VERIFY(w->isMaximized());
        }
    }

    // Files far beyond what the program holds: five million user IDs
    // (240 MB), and one user ID with a description of 200 MB. The start
    // takes what it holds of them within 256 MB more address space than the
    // process uses before it, tells the user once when IDs are not listed,
    // and leaves the file as it was.
    void startOnAHugeFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("users");
        QTest::addColumn<QString>("messages");
        const int held = Preferences::kIDBounds.rows;
        QTest::newRow("five million user IDs") << QStringList { "users", "5000000", "256" } << held
                                               << Lingua::kIDsPartlyListed(held, 5000000, 0, 0);
        // Its text cut, the one ID is listed.
        QTest::newRow("a description of 200 MB")
            << QStringList { "description", "200", "256" } << 1 << QString();
    }
    void startOnAHugeFile()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves far more address space than any limit this test sets");
#endif
        QFETCH(QStringList, arguments);
        QFETCH(int, users);
        QFETCH(QString, messages);
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral(MESOLYN_STARTUP_CHILD), arguments);
        QVERIFY(child.waitForFinished(300000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        for (const QString& line : { QStringLiteral("users: %1\n").arg(users), QStringLiteral("sites: 0\n"),
                 QStringLiteral("messages: %1\n").arg(messages), QStringLiteral("file: unchanged\n") })
            QVERIFY2(output.contains(line), qPrintable(output));
    }

    // The program's own start and run under limits on its address space,
    // on one thread and on every core: swept in steps of 3 MB from well
    // below what a start needs to above it, then in steps of 25 KB through
    // the 3 MB under the lowest limit where the program's own code ran.
    // No run ends by a signal or hangs. Each run ends in one of three
    // bands, which follow one another as the limit grows:
    // - below the point where the program's own code runs, whatever runs
    //   before it (the system's loader, a library's own start-up) ends the
    //   process with a non-zero exit code and something on stderr, in its
    //   own words, which differ from system to system;
    // - from there, the program ends with its message and its exit code,
    //   and its message never comes with another code;
    // - above what the start needs, it starts, paints its window and quits
    //   when File > Exit is chosen (exit code 0).
    // An ending in other words than the program's is taken for the first
    // band only under a lower limit than every run where the program spoke
    // or started; the sweep sees the program's message and its start.
    void startsOrEndsWithAMessage_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("one thread") << QStringList { QStringLiteral("MESOLYN_THREADS=1") };
        QTest::newRow("every core") << QStringList {};
    }
    void startsOrEndsWithAMessage()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves far more address space than any limit this test sets");
#endif
        QFETCH(QStringList, environment);
        const QStringList run { QStringLiteral("run") };
        // Free of limits, what the start takes: what it holds once the
        // window is painted, and at most.
        const Run free = runChild(run, environment, 0, 60);
        QVERIFY2(free.finished && !free.crashed && free.code == 0, qPrintable(free.out + free.err));
        const long long heldKb = numberAfter(free.out, QStringLiteral("VmSize"));
        const long long peakKb = numberAfter(free.out, QStringLiteral("VmPeak"));
        QVERIFY2(heldKb > 0 && peakKb >= heldKb, qPrintable(free.out));

        // Each limit swept, with what came of it.
        QMap<rlim_t, QPair<Ending, QString>> endings;
        const auto sweep = [&](rlim_t from, rlim_t to, rlim_t step) {
            for (rlim_t limit = from; limit <= to; limit += step) {
                const Run limited = runChild(run, environment, limit, 60);
                const QString what = QStringLiteral("under %1 KB: exit %2%3\n%4%5")
                                         .arg(limit >> 10)
                                         .arg(limited.code)
                                         .arg(limited.crashed ? QStringLiteral(" (a signal)") : QString())
                                         .arg(limited.out, limited.err);
                QVERIFY2(limited.finished, qPrintable(QStringLiteral("hangs ") + what));
                const Ending ending = endingOf(limited);
                QVERIFY2(ending != Ending::Fault, qPrintable(what));
                endings.insert(limit, { ending, what });
            }
        };
        const rlim_t from = rlim_t(heldKb) * 1024 / 2;
        const rlim_t enough = rlim_t(peakKb + 8192) * 1024;
        const rlim_t step = rlim_t(3) << 20;
        sweep(from, enough + step, step);
        if (QTest::currentTestFailed())
            return;
        const auto ran = [&endings] {
            return std::find_if(endings.cbegin(), endings.cend(),
                [](const QPair<Ending, QString>& e) { return e.first != Ending::Earlier; });
        };
        QVERIFY2(ran() != endings.cend(), "the program never ran");
        const rlim_t fine = rlim_t(25) << 10;
        const rlim_t firstRan = ran().key();
        if (firstRan > from)
            sweep(std::max(from, firstRan - step) + fine, firstRan - fine, fine);
        if (QTest::currentTestFailed())
            return;

        // The bands in order: no ending in other words above a limit where
        // the program spoke or started, and a start above what it needs.
        const auto lowest = ran();
        for (auto e = lowest; e != endings.cend(); ++e) {
            QVERIFY2(e->first != Ending::Earlier,
                qPrintable(QStringLiteral("ends before the program runs %1\nthough the program ran %2")
                               .arg(e->second, lowest->second)));
            if (e.key() >= enough)
                QVERIFY2(
                    e->first == Ending::Started, qPrintable(QStringLiteral("does not start ") + e->second));
        }
        // Where each band begins, for the log: the limit and the count of runs.
        int started = 0, refused = 0;
        QString bands;
        Ending last = Ending::Fault;
        for (auto e = endings.cbegin(); e != endings.cend(); ++e) {
            started += e->first == Ending::Started;
            refused += e->first == Ending::NoMemory;
            if (e->first != last)
                bands += QStringLiteral(" %1 from %2 KB;")
                             .arg(QLatin1String(e->first == Ending::Started ? "started"
                                     : e->first == Ending::NoMemory         ? "message"
                                                                            : "earlier"))
                             .arg(e.key() >> 10);
            last = e->first;
        }
        qInfo("%d runs:%s", int(endings.size()), qPrintable(bands));
        QVERIFY(refused > 0);
        QVERIFY(started > 0);
    }

    // The pool's threads when the address space has room for only some of
    // them: the margins swept from none to room for all eight. Each time
    // the threads kept are the threads that started, the pool's maximum is
    // set to them, a task handed to the pool afterwards runs, and the
    // process ends (which waits for the pool).
    void poolKeepsTheThreadsThatStarted()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves far more address space than any limit this test sets");
#endif
        bool some = false, all = false;
        for (int marginKb = 0; marginKb <= 12288; marginKb += 512) {
            const Run run = runChild(
                { QStringLiteral("pool"), QStringLiteral("8"), QString::number(marginKb) }, {}, 0, 60);
            const QString what = QStringLiteral("%1 KB more: exit %2\n%3%4")
                                     .arg(marginKb)
                                     .arg(run.code)
                                     .arg(run.out, run.err);
            QVERIFY2(run.finished, qPrintable(QStringLiteral("hangs with ") + what));
            QVERIFY2(!run.crashed && run.code == 0, qPrintable(what));
            const long long started = numberAfter(run.out, QStringLiteral("started"));
            QVERIFY2(started >= 0 && started <= 8, qPrintable(what));
            QVERIFY2(numberAfter(run.out, QStringLiteral("maximum")) == started, qPrintable(what));
            if (started > 0)
                QVERIFY2(run.out.contains(QStringLiteral("task: ran")), qPrintable(what));
            some = some || (started > 0 && started < 8);
            all = all || started == 8;
        }
        QVERIFY(some);
        QVERIFY(all);
    }
};

MESOLYN_TEST_MAIN(TestStartup)
#include "test_startup.moc"
