#pragma once
// Shared by the logic and the window tests: where the test files are, a
// file's bytes written and read whole (the preferences file among them),
// and a main function for tests that need no widget.
#include "app/preferences.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>

// A file of tests/data.
inline QString testDataPath(const QString& name)
{
    return QStringLiteral(MESOLYN_TEST_DATA) + QLatin1Char('/') + name;
}

// Writes `bytes` as the whole of the file at `path`; true when all of them
// were written.
inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
        && file.flush();
}

// Writes `bytes` as the whole preferences file, its folder made first.
inline bool writePreferencesFile(const QByteArray& bytes)
{
    const QString path = Preferences::filePath();
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeAll(path, bytes);
}

// Replaces `from` in the file by `to`, of the same length, in place, and
// puts the file's modification time back to the nanosecond: a change that
// its size and time do not show.
inline bool changeInPlace(const QString& path, const QByteArray& from, const QByteArray& to)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    if (to.size() != from.size() || ::stat(name.constData(), &before) != 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qsizetype at = file.readAll().indexOf(from);
    if (at < 0 || !file.seek(at) || file.write(to) != to.size() || !file.flush())
        return false;
    file.close();
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

// The whole of the file at `path`; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a test object in a plain core application, with the per-user folders
// redirected to a test location. Each test executable gets a home folder of
// its own, so tests that run at the same time never share a file.
#define MESOLYN_CORE_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QTemporaryDir home;                                                                                  \
        qputenv("HOME", home.path().toLocal8Bit());                                                          \
        QStandardPaths::setTestModeEnabled(true);                                                            \
        QCoreApplication app(argc, argv);                                                                    \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
