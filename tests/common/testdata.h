#pragma once
// Shared by the logic and the window tests: where the test files are, and a
// main function for tests that need no widget.
#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// A file of tests/data.
inline QString testDataPath(const QString& name)
{
    return QStringLiteral(MESOLYN_TEST_DATA) + QLatin1Char('/') + name;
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
