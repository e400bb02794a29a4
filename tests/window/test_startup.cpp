// Start-up: the application object, the version and the main window as it
// first opens; and, in a process of its own, a start on a preferences file
// far beyond what the program holds.
#include "app/app.h"
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QFile>
#include <QLabel>
#include <QProcess>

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
};

MESOLYN_TEST_MAIN(TestStartup)
#include "test_startup.moc"
