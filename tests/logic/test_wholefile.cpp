// Where a save of a whole file goes: links are followed to the file they
// name, and a target that is not a regular file is refused before anything
// is written.
#include "app/wholefile.h"
#include "testdata.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool link(const QString& target, const QString& path)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString at(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeAll(at("file"), "old"));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QCOMPARE(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0600), 0);
        QVERIFY(link("file", at("link to file"))); // relative, as links often are
        QVERIFY(link(at("link to file"), at("link to link")));
        QVERIFY(link(at("missing"), at("dangling link")));
        QVERIFY(link(at("dangling link"), at("link to dangling link")));
        QVERIFY(link(at("pipe"), at("link to pipe")));
        QVERIFY(link(QStringLiteral("/dev/null"), at("link to device")));
        QVERIFY(link(at("folder"), at("link to folder")));
        QVERIFY(link(at("loop"), at("loop")));
        QVERIFY(link(at("loop b"), at("loop a")));
        QVERIFY(link(at("loop a"), at("loop b")));
    }

    // Only the target is looked at; nothing is opened or written.
    void saveTarget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target"); // empty: refused
        QTest::newRow("regular file") << "file"
                                      << "file";
        QTest::newRow("no file yet") << "new"
                                     << "new";
        QTest::newRow("link to a file") << "link to file"
                                        << "file";
        QTest::newRow("link to a link to a file") << "link to link"
                                                  << "file";
        // The save makes the file the link names, and the link then leads
        // to it, as a save through the link would on any other program.
        QTest::newRow("dangling link") << "dangling link"
                                       << "missing";
        QTest::newRow("link to a dangling link") << "link to dangling link"
                                                 << "missing";
        QTest::newRow("named pipe") << "pipe" << QString();
        QTest::newRow("link to a named pipe") << "link to pipe" << QString();
        QTest::newRow("link to /dev/null") << "link to device" << QString();
        QTest::newRow("folder") << "folder" << QString();
        QTest::newRow("link to a folder") << "link to folder" << QString();
        QTest::newRow("link to itself") << "loop" << QString();
        QTest::newRow("two links to each other") << "loop a" << QString();
    }
    void saveTarget()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        const std::optional<QString> found = ::saveTarget(at(name));
        if (target.isEmpty()) {
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        } else {
            QVERIFY(found);
            QCOMPARE(*found, at(target));
        }
    }

    void devicesAreRefused()
    {
        QVERIFY(!::saveTarget(QStringLiteral("/dev/null")));
        QVERIFY(!::saveTarget(QString()));
    }

    // A save through a link replaces the file it names; the link stays.
    void saveThroughALinkKeepsTheLink()
    {
        QVERIFY(writeWholeFile(at("link to link"), "new"));
        QCOMPARE(readAll(at("file")), QByteArray("new"));
        QVERIFY(QFileInfo(at("link to link")).isSymLink());
        QVERIFY(QFileInfo(at("link to file")).isSymLink());
        QCOMPARE(QFileInfo(at("link to file")).symLinkTarget(), at("file"));

        QVERIFY(writeWholeFile(at("dangling link"), "made"));
        QVERIFY(QFileInfo(at("dangling link")).isSymLink());
        QCOMPARE(readAll(at("missing")), QByteArray("made"));
        QVERIFY(QFile::remove(at("missing")));
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "test_wholefile.moc"
