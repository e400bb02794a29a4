#pragma once
// Shared helpers for the Qt Test executables.
#include "app/app.h"
#include "app/seams.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "testdata.h"
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// Messages that would have been shown in a message box, in order.
inline QStringList& shownMessages()
{
    static QStringList messages;
    return messages;
}

// Runs a test object inside the program's own application object, with the
// per-user folders redirected to a test location and message boxes captured.
// Each test executable gets a home folder of its own, so tests that run at
// the same time never share a preferences file.
#define MESOLYN_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QTemporaryDir home;                                                                                  \
        qputenv("HOME", home.path().toLocal8Bit());                                                          \
        QStandardPaths::setTestModeEnabled(true);                                                            \
        App app(argc, argv);                                                                                 \
        Seams::messageHook = [](const QString& t) { shownMessages().append(t); };                            \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

// Gives the editor list `dataColumns` data columns and three checked rows,
// as an import would.
inline void fakeImport(windowMain* w, int dataColumns)
{
    w->lstImport->removeAllRows();
    w->lstImport->setColumnCount(dataColumns + 1);
    for (int r = 0; r < 3; ++r) {
        QStringList cells { QString() };
        for (int c = 1; c <= dataColumns; ++c)
            cells << QString::number(r * 10 + c);
        w->lstImport->addRow(cells);
        w->lstImport->setCellCheck(r, 0, true);
    }
    w->lstImport->setHasHeading(true);
}
