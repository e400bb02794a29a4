// The application's preferences: read at start, written by the dialogs, and a
// failed write reported.
#include "app/app.h"
#include "app/preferences.h"
#include "testsupport.h"
#include <QDir>
#include <QFile>

class TestAppPreferences : public QObject {
    Q_OBJECT
private slots:
    void appReadsAndWrites()
    {
        App* app = App::instance();
        QFile::remove(Preferences::filePath());
        app->getPreferences(); // no file: nothing changes
        QCOMPARE(app->vDetail, 50);
        app->vDetail = 80;
        app->vAntiAlias = 2;
        QVERIFY(app->setPreferences());
        app->vDetail = 10;
        app->vAntiAlias = 0;
        app->getPreferences();
        QCOMPARE(app->vDetail, 80);
        QCOMPARE(app->vAntiAlias, 2);
    }

    void unwritableFileIsReported()
    {
        // A folder where the file should be: the write must fail and say so.
        const QString path = Preferences::filePath();
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path));
        shownMessages().clear();
        QVERIFY(!App::instance()->setPreferences());
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        QDir(path).removeRecursively();
    }
};

MESOLYN_TEST_MAIN(TestAppPreferences)
#include "test_apppreferences.moc"
