#pragma once
// Shared by the low-memory test and its child process: a window with an
// imported file and ATM records, the actions that allocate in proportion to
// the rows, and a picture of everything those actions may change, so that an
// action that finds no room can be shown to have changed nothing.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "importing/datetime.h"
#include "mainwindow/windowmain.h"

#include "variables/catalogue.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <vector>

namespace LowMemory {

// A CSV file of `rows` lines: a twelve-digit time stamp a minute apart and
// eight readings.
inline bool writeFile(const QString& path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    for (int row = 0; row < rows; ++row) {
        const int minute = row % 60, hour = (row / 60) % 24, day = 1 + (row / 1440) % 28;
        text += QStringLiteral("202403%1%2%3;%4.%5;%6;%7.%8;1013;%9;7.5;-3.25;%10\n")
                    .arg(day, 2, 10, QLatin1Char('0'))
                    .arg(hour, 2, 10, QLatin1Char('0'))
                    .arg(minute, 2, 10, QLatin1Char('0'))
                    .arg(10 + row % 20)
                    .arg(row % 10)
                    .arg(40 + row % 50)
                    .arg(row % 7)
                    .arg(row % 100)
                    .arg(row % 360)
                    .arg(row % 1000)
                    .toLatin1();
        if (text.size() > (1 << 20)) {
            if (file.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    return file.write(text) == text.size() && file.flush();
}

// The file the import action imports, over the one prepare() imported.
inline QString& fileToImport()
{
    static QString path;
    return path;
}

// Imports the file, names its time column, assigns three temperatures and
// the IDs, chooses ATM and searches for "1": records, values, statistics and
// matches are all there. False when the import failed.
inline bool prepare(windowMain* w, const QString& path)
{
    w->resetUI();
    w->pnlMode->setCurrentIndex(int(ViewMode::Editor));
    if (!w->importCSVFile(path, QStringLiteral(";")))
        return false;
    w->cmbColumn->setEditText(QStringLiteral("1"));
    w->vTime = 1;
    w->popFormat->setCurrentIndex(int(DateFormat::YYYYMMDDhhmm));
    w->aVariables[0][1] = QStringLiteral("2");
    w->aVariables[0][2] = QStringLiteral("°C");
    w->aVariables[1][1] = QStringLiteral("3");
    w->aVariables[1][2] = QStringLiteral("°C");
    w->aVariables[2][1] = QStringLiteral("4");
    w->aVariables[2][2] = QStringLiteral("°C");
    w->cmbUser->setEditText(QStringLiteral("U1 (Alice)"));
    w->cmbSite->setEditText(QStringLiteral("S9"));
    w->chooseProtocol(Lingua::kProtocolATM());
    w->popColumn->setCurrentIndex(0);
    w->cmbFind->setEditText(QStringLiteral("1"));
    w->findString(w->cmbFind->currentText());
    w->cmbReplace->setEditText(QStringLiteral("Z"));
    return w->lstExport->rowCount() > 0 && w->lstMatches->rowCount() > 0;
}

// Everything the actions may change, read back.
struct Picture {
    std::vector<QStringList> lists;
    QStringList state;

    bool operator==(const Picture& other) const { return lists == other.lists && state == other.state; }
};

inline QStringList listPicture(const ListBox* list, int mostRows)
{
    QStringList texts;
    texts << QStringLiteral("%1 x %2").arg(list->rowCount()).arg(list->columnCount());
    for (int column = 0; column < list->columnCount(); ++column)
        texts << list->heading(column);
    // The first and last rows and some between, with their checks.
    const int rows = list->rowCount();
    const int step = std::max(1, rows / std::max(1, mostRows));
    for (int row = 0; row < rows; row += step) {
        for (const int r : { row, rows - 1 - row }) {
            QString line = list->cellCheck(r, 0) ? QStringLiteral("[x]") : QStringLiteral("[ ]");
            for (int column = 0; column < list->columnCount(); ++column)
                line += QLatin1Char('|') + list->cell(r, column);
            texts << line;
        }
    }
    texts << QString::number(list->store()->checkedCount());
    return texts;
}

inline Picture picture(windowMain* w, int mostRows = 1000)
{
    Picture p;
    for (const ListBox* list : { w->lstImport, w->lstExport, w->lstValues, w->lstStats, w->lstMatches })
        p.lists.push_back(listPicture(list, mostRows));
    QStringList variables;
    for (int i = 0; i < w->popView->count(); ++i)
        variables << w->popView->itemText(i);
    p.state << w->sActiveProtocol << w->sActiveProtocolText << w->sSetMode << w->sUnit
            << variables.join(QLatin1Char('/')) << QString::number(w->popView->currentIndex())
            << w->lblStatus->text() << QString::number(w->vVariables) << w->lstExport->columnWidths()
            << QString::number(w->vMean) << QString::number(w->vValues);
    return p;
}

// Where two pictures differ first, for the failure message.
inline QString firstDifference(const LowMemory::Picture& a, const LowMemory::Picture& b)
{
    static const char* const names[] = { "lstImport", "lstExport", "lstValues", "lstStats", "lstMatches" };
    for (size_t k = 0; k < a.lists.size() && k < b.lists.size(); ++k) {
        for (qsizetype i = 0; i < std::max(a.lists[k].size(), b.lists[k].size()); ++i) {
            const QString x = a.lists[k].value(i);
            const QString y = b.lists[k].value(i);
            if (x != y)
                return QStringLiteral("%1 line %2: \"%3\" became \"%4\"").arg(names[k]).arg(i).arg(x, y);
        }
    }
    for (qsizetype i = 0; i < std::max(a.state.size(), b.state.size()); ++i) {
        if (a.state.value(i) != b.state.value(i))
            return QStringLiteral("state %1: \"%2\" became \"%3\"")
                .arg(i)
                .arg(a.state.value(i), b.state.value(i));
    }
    return {};
}

// The first match row that no longer shows what its editor cell holds (a
// match list left behind by a change of the editor), or nothing.
inline QString staleMatch(const windowMain* w)
{
    const ListBox* matches = w->lstMatches;
    for (int row = 0; row < matches->rowCount(); ++row) {
        const int editorRow = matches->cell(row, 1).toInt();
        const int column = matches->cell(row, 2).toInt();
        const QString cell = w->lstImport->cell(editorRow, column);
        if (matches->cell(row, 0) != cell)
            return QStringLiteral("match %1 shows \"%2\", its cell (%3, %4) holds \"%5\"")
                .arg(row)
                .arg(matches->cell(row, 0))
                .arg(editorRow)
                .arg(column)
                .arg(cell);
    }
    return {};
}

// Runs `open`, which opens a pop-up (a menu waits for it, a box's list does
// not), and answers the pop-up once it is up as a user would: `keys`
// pressed into it one after the other. A pop-up still up after them is
// closed. Nothing is pressed when none comes up (the opening was refused).
inline void answerPopup(const std::function<void()>& open, std::initializer_list<Qt::Key> keys)
{
    const std::vector<Qt::Key> pressed(keys);
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&answer, &pressed] {
        QPointer<QWidget> popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        answer.stop();
        for (const Qt::Key key : pressed) {
            if (!popup || !popup->isVisible())
                break;
            QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup.data();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
        }
        if (popup && popup->isVisible())
            popup->close();
    });
    answer.start();
    open();
    QElapsedTimer waited;
    waited.start();
    while (answer.isActive() && QApplication::activePopupWidget() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The actions that allocate in proportion to the rows, or to the columns.
struct Action {
    const char* name;
    std::function<void(windowMain*)> run;
};

inline const std::vector<Action>& actions()
{
    static const std::vector<Action> list {
        { "choosing another protocol", [](windowMain* w) { w->chooseProtocol(Lingua::kProtocolRH()); } },
        { "choosing another graph variable", [](windowMain* w) { w->popView->setCurrentIndex(1); } },
        { "statistics of a section", [](windowMain* w) { w->getStats(2, w->lstExport->rowCount() / 2); } },
        { "records brought up to date on a view change",
            [](windowMain* w) {
                w->bDoRefresh = true;
                w->_MenuViewData_Action();
            } },
        { "a search",
            [](windowMain* w) {
                // "is not equal to": a match in every cell.
                w->cmbFind->setEditText(QString());
                w->popOperator->setCurrentIndex(3);
                w->cmbFind->setEditText(QStringLiteral("x"));
                w->findString(w->cmbFind->currentText());
            } },
        // Replace and Replace all search again after the change: when that
        // search runs short, the change stands and the match list is emptied,
        // with no refusal told.
        { "Replace",
            [](windowMain* w) {
                w->lstMatches->setListIndex(0);
                w->btnReplace_Action();
            } },
        { "Replace all", [](windowMain* w) { w->btnReplaceAll_Action(); } },
        { "Check / Uncheck",
            [](windowMain* w) {
                w->lstImport->selectAll();
                w->chkMarkUnmark_Action();
            } },
        { "Send", [](windowMain* w) { w->exportData(w->dataMailbox()); } },
        { "Copy", [](windowMain* w) { w->copyRecords(); } },
        { "an import", [](windowMain* w) { w->importCSVFile(fileToImport(), QStringLiteral(";")); } },
        // The dry bulb's column menu by its key, its last column chosen by
        // keys (Up from no item goes to the last).
        { "the column menu",
            [](windowMain* w) {
                answerPopup([w] { w->lstVariables_CellMenuKey(Catalogue::kDryBulb, 1); },
                    { Qt::Key_Up, Qt::Key_Return });
            } },
        // The find tools' column box dropped down, its last column chosen.
        { "the find tools' column box",
            [](windowMain* w) {
                answerPopup([w] { w->popColumn->showPopup(); }, { Qt::Key_End, Qt::Key_Return });
            } },
    };
    return list;
}

} // namespace LowMemory
