// The CSV import through the main window: the file and delimiter dialogs,
// splitting, widening, the state after an import, and failed imports that
// leave everything as it was.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "importing/datetime.h"
#include "importing/windowimport.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <new>

namespace {

enum class Answer { Ok, Semicolon, Escape };

QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The data cells (columns 1 and up) of every editor row.
QList<QStringList> editorRows(const windowMain* w)
{
    QList<QStringList> rows;
    for (int row = 0; row < w->lstImport->rowCount(); ++row) {
        QStringList cells;
        for (int column = 1; column < w->lstImport->columnCount(); ++column)
            cells << w->lstImport->cell(row, column);
        rows << cells;
    }
    return rows;
}

} // namespace

class TestImport : public WindowTest {
    Q_OBJECT
    int dialogsShown = 0;

    // Imports `path` through importCSV, the delimiter dialog answered as a
    // user would: Enter on the comma, Semicolon and a click on OK, or Escape.
    void importThroughDialogs(const QString& path, Answer answer)
    {
        Seams::openFileHook = [path](const QString&, const QString& filter) {
            return filter.contains(QLatin1String("*.csv")) ? path : QString();
        };
        windowImport::showHook = [this, answer](windowImport* dialog) {
            ++dialogsShown;
            dialog->open();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // Every import's dialog starts with the comma.
            QVERIFY(dialog->radiobuttonDelimiter(0)->isChecked());
            QVERIFY(!dialog->radiobuttonDelimiter(1)->isChecked());
            switch (answer) {
            case Answer::Ok:
                QTest::keyClick(dialog, Qt::Key_Return);
                break;
            case Answer::Semicolon:
                QTest::mouseClick(dialog->radiobuttonDelimiter(1), Qt::LeftButton);
                QTest::mouseClick(dialog->buttonOK(), Qt::LeftButton);
                break;
            case Answer::Escape:
                QTest::keyClick(dialog, Qt::Key_Escape);
                break;
            }
        };
        w->importCSV();
    }

    // Everything that a failed or cancelled import must leave as it was.
    struct Snapshot {
        QList<QStringList> rows;
        QString title, status, delimiter, user, column;
        VariableTable catalogue;
        QStringList headings;
    };
    Snapshot snapshot() const
    {
        Snapshot s { editorRows(w), w->windowTitle(), w->lblStatus->text(), w->sDelimiter,
            w->cmbUser->currentText(), w->cmbColumn->currentText(), w->aVariables, {} };
        for (int column = 0; column < w->lstImport->columnCount(); ++column)
            s.headings << w->lstImport->heading(column);
        return s;
    }
    void compareWith(const Snapshot& s) const
    {
        const Snapshot now = snapshot();
        QCOMPARE(now.rows, s.rows);
        QCOMPARE(now.title, s.title);
        QCOMPARE(now.status, s.status);
        QCOMPARE(now.delimiter, s.delimiter);
        QCOMPARE(now.user, s.user);
        QCOMPARE(now.column, s.column);
        QVERIFY(now.catalogue == s.catalogue);
        QCOMPARE(now.headings, s.headings);
    }

private slots:
    void initTestCase() { QVERIFY(openWindow()); }

    void init()
    {
        startTest();
        dialogsShown = 0;
    }

    void delimiterDialog()
    {
        // As it is made for an import: its title, its two choices in one
        // group, the comma chosen, a fixed size, no close button.
        windowImport* dialog = windowImport::instance();
        QCOMPARE(windowImport::instance(), dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Import\u2026"));
        QCOMPARE(dialog->groupDelimiter()->title(), Lingua::kDelimiter());
        QCOMPARE(dialog->radiobuttonDelimiter(0)->text(), QStringLiteral("Comma"));
        QCOMPARE(dialog->radiobuttonDelimiter(1)->text(), QStringLiteral("Semicolon"));
        QCOMPARE(dialog->radiobuttonDelimiter(1)->objectName(), QStringLiteral("radiobuttonDelimiter(1)"));
        QCOMPARE(dialog->radiobuttonDelimiter(2), nullptr);
        QVERIFY(dialog->radiobuttonDelimiter(0)->isChecked());
        QCOMPARE(dialog->minimumSize(), QSize(270, 184));
        QCOMPARE(dialog->maximumSize(), QSize(270, 184));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(dialog->buttonOK()->isDefault());
        // Switching back and forth: only the state at OK counts.
        w->sDelimiter = QStringLiteral(";");
        windowImport::showHook = [](windowImport* d) {
            d->radiobuttonDelimiter(1)->setChecked(true);
            d->radiobuttonDelimiter(0)->setChecked(true);
            QVERIFY(!d->radiobuttonDelimiter(1)->isChecked());
            d->buttonOK_Action();
        };
        QVERIFY(dialog->showModalWithin(w));
        QCOMPARE(w->sDelimiter, QStringLiteral(","));
        QVERIFY(!windowImport::exists()); // discarded once closed
    }

    // The three ways out of the delimiter dialog, over a previous import.
    void delimiterChoice_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("columns");
        QTest::newRow("Enter keeps the comma") << int(Answer::Ok) << QStringLiteral(",") << 2;
        QTest::newRow("Semicolon and OK") << int(Answer::Semicolon) << QStringLiteral(";") << 4;
        QTest::newRow("Escape cancels") << int(Answer::Escape) << QString() << 0;
    }
    void delimiterChoice()
    {
        QFETCH(int, answer);
        QFETCH(QString, delimiter);
        QFETCH(int, columns);
        QVERIFY(w->importCSVFile(testDataPath(QStringLiteral("csv_comma_quotes.csv")), QStringLiteral(",")));
        w->sDelimiter = QStringLiteral(";");
        const Snapshot before = snapshot();
        importThroughDialogs(testDataPath(QStringLiteral("csv_semicolon_widen.csv")), Answer(answer));
        QCOMPARE(dialogsShown, 1);
        QVERIFY(shownMessages().isEmpty());
        if (delimiter.isEmpty()) {
            compareWith(before); // nothing changed, sDelimiter included
            return;
        }
        QCOMPARE(w->sDelimiter, delimiter);
        QCOMPARE(w->lstImport->rowCount(), 3);
        QCOMPARE(w->lstImport->columnCount(), columns + 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("csv_semicolon_widen.csv"));
    }

    void cancelledOrMissingFileChangesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("open dialog cancelled") << QString();
        QTest::newRow("file does not exist") << testDataPath(QStringLiteral("no_such_file.csv"));
        QTest::newRow("a folder") << testDataPath(QString());
    }
    void cancelledOrMissingFileChangesNothing()
    {
        QFETCH(QString, path);
        QVERIFY(
            w->importCSVFile(testDataPath(QStringLiteral("csv_semicolon_widen.csv")), QStringLiteral(";")));
        w->sDelimiter = QStringLiteral(",");
        const Snapshot before = snapshot();
        importThroughDialogs(path, Answer::Semicolon);
        QCOMPARE(dialogsShown, 0); // the delimiter dialog never appears
        QVERIFY(shownMessages().isEmpty());
        compareWith(before);
    }

    // Splitting, comma replacement, widening and the window's state after
    // each file.
    void importedFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QList<QStringList>>("rows");
        using Rows = QList<QStringList>;
        QTest::newRow("widening, decimal commas")
            << "csv_semicolon_widen.csv"
            << ";"
            << Rows { { "Date", "Temp", "RH", "" }, { "01.06.2020 10:00", "12.5", "80", "" },
                   { "01.06.2020 11:00", "13.0", "78", "dry" } };
        QTest::newRow("every comma a point with ;") << "csv_decimal_commas.csv"
                                                    << ";" << Rows { { "12.5", "1.234.5", "a.b" } };
        QTest::newRow("the same line cut at ,") << "csv_decimal_commas.csv"
                                                << "," << Rows { { "12", "5;1.234", "5;a", "b" } };
        QTest::newRow("no quoting, no trimming, a last empty field")
            << "csv_comma_quotes.csv"
            << "," << Rows { { "\"a", "b\"", "12", " 7 ", "" }, { "c", "d", "e", "f", "g" } };
        QTest::newRow("blank lines and CR LF passed over")
            << "csv_blank_lines.csv"
            << "," << Rows { { "2024.03.15 10:00", "1", "2" }, { "2024.03.15 11:00", "3", "4" } };
        QTest::newRow("byte-order mark dropped")
            << "csv_utf8_bom.csv"
            << ";" << Rows { { "Date", QStringLiteral("Temp °C") }, { "15.03.2024 10:00", "12.5" } };
        QTest::newRow("Latin-1 read as such")
            << "csv_latin1.csv"
            << ";"
            << Rows { { "Zeit", QStringLiteral("Temp °C"), QStringLiteral("Leitf. µS/cm") },
                   { "15.03.2024 10:00", "12.5", "340" },
                   { QStringLiteral("Zürich"), QStringLiteral("ß"), QStringLiteral("Àÿ") } };
        QTest::newRow("a file without lines") << "csv_empty.csv"
                                              << ";" << Rows {};
    }
    void importedFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, delimiter);
        QFETCH(QList<QStringList>, rows);
        // Something to be replaced: an earlier file with an assignment, a
        // time column and a user.
        QVERIFY(w->importCSVFile(testDataPath(QStringLiteral("csv_comma_quotes.csv")), QStringLiteral(",")));
        w->aVariables[0][1] = QStringLiteral("3");
        w->cmbUser->setEditText(QStringLiteral("U1"));
        w->cmbColumn->setEditText(QStringLiteral("1"));
        w->mNameColumns();
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Tools));

        QVERIFY(w->importCSVFile(testDataPath(file), delimiter));
        QVERIFY(shownMessages().isEmpty());
        const int columns = rows.isEmpty() ? 0 : int(rows.first().size());
        QCOMPARE(editorRows(w), rows);
        QCOMPARE(w->lstImport->columnCount(), columns + 1);
        QStringList headings { QStringLiteral(" ") };
        QStringList numbers;
        for (int k = 1; k <= columns; ++k) {
            headings << QStringLiteral("Column %1").arg(k);
            numbers << QString::number(k);
        }
        for (int k = 0; k <= columns; ++k)
            QCOMPARE(w->lstImport->heading(k), headings[k]);
        QVERIFY(w->lstImport->hasHeading());
        QCOMPARE(w->lstImport->checkedCount(), int(rows.size()));
        QCOMPARE(w->lstExport->rowCount(), int(rows.size()));
        QCOMPARE(w->lstExport->columnCount(), 16);
        for (int row = 0; row < w->lstExport->rowCount(); ++row)
            QVERIFY(w->lstExport->cell(row, 0).isEmpty());
        QCOMPARE(w->vChecked, qint64(rows.size()));
        QCOMPARE(w->lblStatus->text(),
            QStringLiteral("No protocol selected / %1 Entries, %1selected").arg(rows.size()));
        QCOMPARE(w->windowTitle(), file);
        QVERIFY(w->segSideBar->isEnabled());
        QVERIFY(w->segSideBar->isSelected(int(SidebarSegment::Setup)));
        QCOMPARE(w->pnlSidebar->currentIndex(), int(SidebarPage::Setup));
        QCOMPARE(comboItems(w->popColumn), QStringList { Lingua::kAll() } + headings.mid(1));
        QCOMPARE(w->popColumn->currentIndex(), 0);
        QCOMPARE(comboItems(w->cmbColumn), numbers);
        QCOMPARE(w->cmbColumn->currentText(), QString());
        QCOMPARE(w->vTime, qint64(-1));
        // The earlier set-up is gone.
        QCOMPARE(w->aVariables[0][1], QStringLiteral("-"));
        QCOMPARE(w->cmbUser->currentText(), QString());
        QVERIFY(w->tlbMain->buttonEdit->isEnabled());
        QVERIFY(w->tlbMain->buttonGraph->isEnabled());
        QVERIFY(w->tlbMain->buttonView->isEnabled());
        // Column 0 is the check column; data cells are edited in place.
        const QModelIndex check = w->lstImport->model()->index(0, 0);
        const QModelIndex data = w->lstImport->model()->index(0, 1);
        if (!rows.isEmpty()) {
            QVERIFY(w->lstImport->model()->flags(check) & Qt::ItemIsUserCheckable);
            QVERIFY(w->lstImport->model()->flags(data) & Qt::ItemIsEditable);
        }
    }

    // A byte-order mark before the first line is no part of its first
    // cell: the record reads that cell's number.
    void byteOrderMarkBeforeANumber()
    {
        QVERIFY(
            w->importCSVFile(testDataPath(QStringLiteral("csv_utf8_bom_numbers.csv")), QStringLiteral(";")));
        QCOMPARE(w->lstImport->store()->cellUtf8(0, 1), QByteArrayView("21.5"));
        w->cmbColumn->setEditText(QStringLiteral("2"));
        w->mNameColumns();
        w->popFormat->setCurrentIndex(int(DateFormat::YYYYMMDDhhmm));
        w->popUTC->setCurrentIndex(14);
        w->aVariables[0][1] = QStringLiteral("1");
        w->aVariables[0][2] = QStringLiteral("°C");
        w->cmbUser->setEditText(QStringLiteral("U1"));
        w->cmbSite->setEditText(QStringLiteral("S9"));
        w->chooseProtocol(Lingua::kProtocolATM());
        QCOMPARE(w->lstExport->rowCount(), 2);
        QCOMPARE(w->lstExport->cell(0, 3), QStringLiteral("202403051430"));
        QCOMPARE(w->lstExport->cell(0, 4), QStringLiteral("21.500"));
        QCOMPARE(w->lstExport->cell(1, 4), QStringLiteral("-3.250"));
    }

    // A file of short lines and one long line: the short rows read their
    // missing cells as empty, and the list's memory follows the cells of the
    // file (well under a megabyte with the headings), not its rows times its
    // widest line (72 MB for this file).
    void longLineCostsOnlyItsOwnCells()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray text;
        for (int i = 0; i < 3000; ++i)
            text += "v" + QByteArray::number(i) + "\n";
        text += QByteArray(3000, ';') + "\n";
        QVERIFY(file.write(text) == text.size());
        file.close();

        QVERIFY(w->importCSVFile(path, QStringLiteral(";")));
        QCOMPARE(w->lstImport->rowCount(), 3001);
        QCOMPARE(w->lstImport->columnCount(), 3002);
        QCOMPARE(w->lstImport->cell(0, 1), QStringLiteral("v0"));
        QCOMPARE(w->lstImport->cell(2999, 1), QStringLiteral("v2999"));
        QCOMPARE(w->lstImport->cell(2999, 2), QString());
        QCOMPARE(w->lstImport->cell(0, 3001), QString());
        QCOMPARE(w->lstImport->cell(3000, 3001), QString());
        QVERIFY2(w->lstImport->store()->memoryBytes() < 1024 * 1024,
            QByteArray::number(qulonglong(w->lstImport->store()->memoryBytes())));
    }

    // A file that does not fit changes nothing: rows, set-up, title.
    void failedImportKeepsEverything_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("outOfMemory");
        QTest::addColumn<bool>("cutShort");
        QTest::newRow("a shorter line")
            << testDataPath(QStringLiteral("csv_short_line.csv")) << "Out of bounds" << false << false;
        QTest::newRow("cannot be read") << testDataPath(QString()) << "Not supported" << false << false;
        QTest::newRow("no memory for its table")
            << testDataPath(QStringLiteral("csv_comma_quotes.csv")) << "Not supported" << true << false;
        // The file shrinks, on a line border, after its size was taken: the
        // lines read are only its first part.
        QTest::newRow("cut short while read") << QString() << "Not supported" << false << true;
    }
    void failedImportKeepsEverything()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(bool, outOfMemory);
        QFETCH(bool, cutShort);
        QTemporaryDir dir;
        if (cutShort) {
            QVERIFY(dir.isValid());
            path = dir.filePath(QStringLiteral("shrinking.csv"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (int line = 0; line < 4096; ++line)
                QVERIFY(file.write(QByteArray::number(line) + ",1.5,2.5\n") > 0);
            file.close();
        }
        QVERIFY(
            w->importCSVFile(testDataPath(QStringLiteral("csv_semicolon_widen.csv")), QStringLiteral(";")));
        w->aVariables[21][1] = QStringLiteral("3");
        w->cmbUser->setEditText(QStringLiteral("U1"));
        w->cmbColumn->setEditText(QStringLiteral("1"));
        w->mNameColumns();
        w->lstImport->setCellCheck(1, 0, false);
        w->numOfChecked();
        const Snapshot before = snapshot();
        QCOMPARE(before.headings.at(1), Lingua::kTimeStamp());

        if (outOfMemory)
            Seams::tableAllocationHook = [] { throw std::bad_alloc(); };
        if (cutShort) {
            const qint64 tenLines = QByteArrayLiteral("0,1.5,2.5\n").size() * 10;
            Seams::fileSizeTakenHook = [path, tenLines](const QString& read) {
                if (read == path)
                    QFile::resize(read, tenLines);
            };
        }
        const bool imported = w->importCSVFile(path, QStringLiteral(","));
        Seams::tableAllocationHook = nullptr;
        Seams::fileSizeTakenHook = nullptr;
        QVERIFY(!imported);
        QCOMPARE(shownMessages(), QStringList { message });
        compareWith(before);
        QCOMPARE(w->vTime, qint64(1));
        QVERIFY(!w->lstImport->cellCheck(1, 0));
        QCOMPARE(w->vChecked, qint64(2));
        QCOMPARE(w->lstExport->rowCount(), 3);
    }

    // What the window shows of an import besides the rows: the title, the
    // columns, the two column boxes, the check-box column and the buttons.
    QStringList importState() const
    {
        QStringList state { w->windowTitle(), QString::number(w->lstImport->rowCount()),
            QString::number(w->lstImport->columnCount()), QString::number(w->lstExport->rowCount()),
            QString::number(w->lstImport->store()->columnType(0)) };
        for (const QComboBox* box : { w->popColumn, w->cmbColumn }) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            state << items.join(QLatin1Char('/')) + QLatin1Char('@') + QString::number(box->currentIndex());
        }
        for (const QWidget* control :
            { static_cast<const QWidget*>(w->segSideBar), static_cast<const QWidget*>(w->tlbMain->buttonEdit),
                static_cast<const QWidget*>(w->tlbMain->buttonGraph) })
            state << QString::number(control->isEnabled());
        return state;
    }

    // Memory that runs out after all while the window takes the new file,
    // at each of its steps (a slot on the step's signal throws in its
    // place): the import is not taken as done, the window is emptied as
    // before any import, the user is told, and the next import goes through
    // whole.
    void shortageWhileTheWindowTakesTheFile_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("the earlier rows go") << "rowsRemoved";
        QTest::newRow("the columns come") << "columnsInserted";
        QTest::newRow("the rows come") << "rowsInserted";
        QTest::newRow("the buttons are set") << "toggled";
    }
    void shortageWhileTheWindowTakesTheFile()
    {
        QFETCH(QString, step);
        w->pnlMode->setCurrentIndex(int(ViewMode::Editor));
        const QString path = testDataPath(QStringLiteral("csv_semicolon_widen.csv"));
        QVERIFY(w->importCSVFile(path, QStringLiteral(";")));
        const QStringList whole = importState();
        QVERIFY(w->importCSVFile(testDataPath(QStringLiteral("csv_comma_quotes.csv")), QStringLiteral(",")));
        w->resetUI();
        w->setWindowTitle(Lingua::kNewDocument());
        const QStringList empty = importState();
        QVERIFY(w->importCSVFile(testDataPath(QStringLiteral("csv_comma_quotes.csv")), QStringLiteral(",")));
        shownMessages().clear();

        bool thrown = false;
        auto shortage = [&thrown] {
            if (!thrown) {
                thrown = true;
                throw std::bad_alloc();
            }
        };
        QMetaObject::Connection connection;
        ListStore* editor = w->lstImport->store();
        if (step == QLatin1String("rowsRemoved"))
            connection = connect(editor, &QAbstractItemModel::rowsRemoved, this, shortage);
        else if (step == QLatin1String("columnsInserted"))
            connection = connect(editor, &QAbstractItemModel::columnsInserted, this, shortage);
        else if (step == QLatin1String("rowsInserted"))
            connection = connect(editor, &QAbstractItemModel::rowsInserted, this, shortage);
        else
            connection = connect(w->tlbMain->buttonEdit, &QToolButton::toggled, this, [&](bool checked) {
                if (checked)
                    shortage();
            });
        QStringList told;
        Seams::messageHook = [this, &told](const QString& text) {
            shownMessages().append(text);
            told = importState();
        };
        const bool imported = w->importCSVFile(path, QStringLiteral(";"));
        disconnect(connection);
        Seams::messageHook = [](const QString& text) { shownMessages().append(text); };

        QVERIFY(thrown);
        QVERIFY(!imported);
        QCOMPARE(shownMessages(), QStringList { Lingua::kNotSupported() });
        QCOMPARE(told, empty);
        QCOMPARE(importState(), empty);
        shownMessages().clear();
        QVERIFY(w->importCSVFile(path, QStringLiteral(";")));
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(importState(), whole);
    }

    // An import over a file with a search listed: once the new file is
    // read, taking it in is no step that can be refused. The find field's
    // text is cleared with the rest, without a search over the rows being
    // let go, so a shortage there cannot tell "Not supported" about an
    // import that went through.
    void importOverASearchIsRefusedOnlyBeforeItChangesTheWindow()
    {
        QVERIFY(w->importCSVFile(testDataPath(QStringLiteral("csv_comma_quotes.csv")), QStringLiteral(",")));
        w->cmbFind->setEditText(QStringLiteral("a"));
        w->findString(w->cmbFind->currentText());
        QVERIFY(w->lstMatches->rowCount() > 0);
        shownMessages().clear();
        int calls = 0;
        Seams::tableAllocationHook = [&calls] {
            if (++calls > 1)
                throw std::bad_alloc();
        };
        const bool imported
            = w->importCSVFile(testDataPath(QStringLiteral("csv_semicolon_widen.csv")), QStringLiteral(";"));
        Seams::tableAllocationHook = nullptr;
        QVERIFY(imported);
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(calls, 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("csv_semicolon_widen.csv"));
        QCOMPARE(w->lstMatches->rowCount(), 0);
        QCOMPARE(w->cmbFind->currentText(), QString());
    }

    // A wide file's columns get their widths in one pass: each section is
    // resized at most once, and while the header does not repaint, since a
    // repainting header walks every section before each one it resizes.
    void wideFileGetsItsWidthsInOnePass()
    {
        QVERIFY(w->importCSVFile(testDataPath(QStringLiteral("csv_comma_quotes.csv")), QStringLiteral(",")));
        const int columns = 400;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("wide.csv"));
        QStringList fields;
        for (int k = 1; k <= columns; ++k)
            fields << QString::number(k);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(fields.join(QLatin1Char(';')).toUtf8() + '\n') > 0);
        file.close();

        QHeaderView* header = w->lstImport->horizontalHeader();
        QList<int> resized;
        bool whileRepainting = false;
        const QMetaObject::Connection spy
            = connect(header, &QHeaderView::sectionResized, this, [&](int section) {
                  resized << section;
                  whileRepainting = whileRepainting || header->updatesEnabled();
              });
        importThroughDialogs(path, Answer::Semicolon);
        disconnect(spy);

        QCOMPARE(w->lstImport->columnCount(), columns + 1);
        QCOMPARE(QSet<int>(resized.cbegin(), resized.cend()).size(), resized.size());
        QVERIFY(!whileRepainting);
        QVERIFY(header->updatesEnabled());
        QList<int> widths;
        for (int k = 0; k <= columns; ++k)
            widths << header->sectionSize(k);
        QList<int> expected(columns + 1, 150);
        expected[0] = 25;
        QCOMPARE(widths, expected);
    }
};

MESOLYN_TEST_MAIN(TestImport)
#include "test_import.moc"
