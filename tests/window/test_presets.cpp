// Preset files through the main window: the Presets commands save the
// set-up and open it again; a file that does not fit changes nothing.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include "variables/catalogue.h"
#include <QComboBox>
#include <QFileDialog>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Everything a preset may touch, and what shows it.
struct SetUp {
    QString user, site, column;
    int offset = 0, format = 0;
    QStringList catalogue; // column + ";" + attribute of rows 0 to 60
    QStringList editor; // the editor list's cells and checks, row by row
    QStringList headings;
    qint64 vTime = 0;
};

SetUp setUpOf(windowMain* w)
{
    SetUp s;
    s.user = w->cmbUser->currentText();
    s.site = w->cmbSite->currentText();
    s.column = w->cmbColumn->currentText();
    s.offset = w->popUTC->currentIndex();
    s.format = w->popFormat->currentIndex();
    for (const auto& row : w->aVariables)
        s.catalogue << row[1] + QLatin1Char(';') + row[2];
    for (int r = 0; r < w->lstImport->rowCount(); ++r) {
        QStringList cells { w->lstImport->cellCheck(r, 0) ? QStringLiteral("x") : QString() };
        for (int c = 1; c < w->lstImport->columnCount(); ++c)
            cells << w->lstImport->cell(r, c);
        s.editor << cells.join(QLatin1Char('|'));
    }
    for (int c = 0; c < w->lstImport->columnCount(); ++c)
        s.headings << w->lstImport->heading(c);
    s.vTime = w->vTime;
    return s;
}

void compareSetUp(const SetUp& actual, const SetUp& expected)
{
    QCOMPARE(actual.user, expected.user);
    QCOMPARE(actual.site, expected.site);
    QCOMPARE(actual.column, expected.column);
    QCOMPARE(actual.offset, expected.offset);
    QCOMPARE(actual.format, expected.format);
    QCOMPARE(actual.catalogue, expected.catalogue);
    QCOMPARE(actual.editor, expected.editor);
    QCOMPARE(actual.headings, expected.headings);
    QCOMPARE(actual.vTime, expected.vTime);
}

// Variable lines of the catalogue defaults for rows 0 to count - 1 (rows
// past 59 repeat a row without attribute menu).
QStringList defaultVariableLines(int count)
{
    VariableTable t;
    QStringList lines;
    for (int r = 0; r < count; ++r) {
        restoreCatalogueRow(t, std::min(r, 59));
        const auto& row = t[size_t(std::min(r, 59))];
        lines << row[1] + QLatin1Char(';') + row[2];
    }
    return lines;
}

QByteArray presetFile(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

} // namespace

class TestPresets : public WindowTest {
    Q_OBJECT
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    void openPreset(const QString& file)
    {
        Seams::openFileHook = [file](const QString&, const QString& filter) {
            return filter.contains(QStringLiteral("*.cnf")) ? file : QString();
        };
        QVERIFY(w->_MenuMeasurementPresetsOpen_Action());
    }

    void savePreset(const QString& file)
    {
        Seams::saveFileHook = [file](const QString&, const QString& filter) {
            return filter.contains(QStringLiteral("*.cnf")) ? file : QString();
        };
        QVERIFY(w->_MenuMeasurementPresetsSaveAs_Action());
    }

    // A set-up that differs from the defaults in every line of a preset.
    [[nodiscard]] bool makeSetUp()
    {
        if (!importNumbers(w, 6))
            return false;
        w->cmbUser->setEditText(QStringLiteral("U123 (Anna Müller)"));
        w->cmbSite->setEditText(QStringLiteral("S9 (Bachufer; Nord)"));
        w->cmbColumn->setEditText(QStringLiteral("1"));
        w->popUTC->setCurrentIndex(22);
        w->popFormat->setCurrentIndex(w->popFormat->count() - 1);
        w->aVariables[0][1] = QStringLiteral("2");
        w->aVariables[0][2] = QStringLiteral("°F");
        w->aVariables[3][1] = QStringLiteral("(2)");
        w->aVariables[12][2] = QStringLiteral("2");
        w->aVariables[13][1] = QStringLiteral("4");
        w->aVariables[13][2] = QStringLiteral("torr");
        w->aVariables[21][1] = QStringLiteral("5");
        w->aVariables[46][2] = QStringLiteral("DL");
        w->aVariables[52][1] = QStringLiteral("6");
        w->mNameColumns();
        w->refreshcmbColumn();
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(openWindow());
    }

    void init() { startTest(Start::Empty); }

    void savedPresetReadsBackIdentical()
    {
        QVERIFY(makeSetUp());
        w->popProtocol->setCurrentIndex(w->popProtocol->findText(Lingua::kProtocolATM()));
        const SetUp saved = setUpOf(w);
        savePreset(path("saved.cnf"));
        QVERIFY(shownMessages().isEmpty());

        // 65 lines, each ended by CR LF, in UTF-8.
        const QByteArray bytes = readAll(path("saved.cnf"));
        QVERIFY(bytes.endsWith("\r\n"));
        const QList<QByteArray> lines = bytes.chopped(2).split('\n');
        QCOMPARE(lines.size(), 65);
        QCOMPARE(lines[0], QStringLiteral("U123 (Anna Müller)\r").toUtf8());
        QCOMPARE(lines[3], QByteArray("22\r"));
        QCOMPARE(lines[5], QStringLiteral("2;°F\r").toUtf8());
        QCOMPARE(lines[8],
            QByteArray("(2);\xC2\xB0"
                       "C\r"));
        QCOMPARE(lines[17], QByteArray(" ;2\r"));

        // Everything back to the defaults, the imported rows kept.
        w->resetVariables(59);
        w->cmbUser->setEditText(QStringLiteral("other"));
        w->cmbSite->setEditText(QString());
        w->popUTC->setCurrentIndex(0);
        w->popFormat->setCurrentIndex(0);
        w->bDoRefresh = false;

        openPreset(path("saved.cnf"));
        QVERIFY(shownMessages().isEmpty());
        compareSetUp(setUpOf(w), saved);
        QVERIFY(w->bDoRefresh);
        QCOMPARE(w->lstImport->heading(1), QStringLiteral("Date / Time"));
        QCOMPARE(w->lstImport->heading(2), QStringLiteral("Air temperature"));
        // The filter keeps its choice and lists its rows with the preset's values.
        QCOMPARE(w->popProtocol->currentText(), Lingua::kProtocolATM());
        QCOMPARE(w->lstVariables->rowCount(), 3);
        QCOMPARE(w->lstVariables->cell(0, 1), QStringLiteral("2"));
        QCOMPARE(w->lstVariables->cell(0, 2), QStringLiteral("°F"));

        // Saving the restored set-up writes the same file again.
        savePreset(path("again.cnf"));
        QCOMPARE(readAll(path("again.cnf")), bytes);
    }

    void presetsOfOlderVersionsKeepTheirUnits()
    {
        // The same set-up written in Latin-1 and in UTF-8 opens the same.
        QVERIFY(importNumbers(w, 6));
        openPreset(testDataPath("preset_saved.cnf"));
        QVERIFY(shownMessages().isEmpty());
        const SetUp utf8 = setUpOf(w);
        QCOMPARE(utf8.user, QStringLiteral("U123 (Anna Müller)"));
        QCOMPARE(w->aVariables[1][2], QStringLiteral("°F"));
        QCOMPARE(w->aVariables[52][2], QStringLiteral("µS/cm"));

        w->resetVariables(59);
        openPreset(testDataPath("preset_latin1.cnf"));
        QVERIFY(shownMessages().isEmpty());
        compareSetUp(setUpOf(w), utf8);
    }

    void malformedPresetChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QStringList setUp { "U9", "S9", "1", "14", "0" };
        const QStringList variables = defaultVariableLines(60);
        // The valid file above with some lines (counted from 1) replaced.
        const auto with = [&](std::initializer_list<std::pair<int, QString>> changes) {
            QStringList lines = setUp + variables;
            for (const auto& [line, text] : changes)
                lines[line - 1] = text;
            return presetFile(lines);
        };
        QTest::newRow("variable line without separator") << with({ { 6, QStringLiteral("2") } });
        QTest::newRow("empty line after the last")
            << presetFile(setUp + variables + QStringList { QString() });
        QTest::newRow("62 variable lines") << presetFile(setUp + defaultVariableLines(62));
        QTest::newRow("unit its row does not offer") << with({ { 19, QStringLiteral("4;°C") } });
        QTest::newRow("option code on a unit row") << with({ { 6, QStringLiteral("2;DG") } });
        QTest::newRow("empty unit on a unit row") << with({ { 6, QStringLiteral("2;") } });
        QTest::newRow("column past the file") << with({ { 6, QStringLiteral("7;°C") } });
        QTest::newRow("negative column") << with({ { 6, QStringLiteral("-2;°C") } });
        QTest::newRow("time column past the file") << with({ { 3, QStringLiteral("7") } });
        QTest::newRow("offset past the menu") << with({ { 4, QString::number(w->popUTC->count()) } });
        QTest::newRow("format below none") << with({ { 5, QStringLiteral("-2") } });
        QTest::newRow("fewer than five lines") << presetFile(setUp.mid(0, 3));
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("measurement file") << readAll(testDataPath("preset_csv.cnf"));
    }
    void malformedPresetChangesNothing()
    {
        QFETCH(QByteArray, file);
        QVERIFY(makeSetUp());
        const SetUp before = setUpOf(w);
        QVERIFY(writeAll(path("bad.cnf"), file));
        openPreset(path("bad.cnf"));
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Out of bounds") });
        compareSetUp(setUpOf(w), before);
        QCOMPARE(w->lstImport->rowCount(), 3);
    }

    void unreadableOrCancelledPresetChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cancelled") << QString() << QStringList();
        QTest::newRow("missing file") << QStringLiteral("missing.cnf") << QStringList();
        QTest::newRow("not a file") << QStringLiteral(".") << QStringList { "Not supported" };
    }
    void unreadableOrCancelledPresetChangesNothing()
    {
        QFETCH(QString, file);
        QVERIFY(makeSetUp());
        const SetUp before = setUpOf(w);
        w->bDoRefresh = false;
        openPreset(file.isEmpty() ? QString() : path(file));
        QTEST(shownMessages(), "messages");
        compareSetUp(setUpOf(w), before);
        // The command's closing steps run in every case.
        QVERIFY(w->bDoRefresh);
    }

    void partialPresetsReplaceOnlyTheirLines()
    {
        QVERIFY(makeSetUp());
        const SetUp before = setUpOf(w);

        // The five set-up lines alone: the catalogue stays. A line without a
        // number selects the first item; "-1" selects none, and saves as "-1".
        QVERIFY(writeAll(path("setup.cnf"), presetFile({ "U2", "S2", "3", "-1", "abc" })));
        openPreset(path("setup.cnf"));
        QVERIFY(shownMessages().isEmpty());
        SetUp after = setUpOf(w);
        QCOMPARE(after.catalogue, before.catalogue);
        QCOMPARE(after.user, QStringLiteral("U2"));
        QCOMPARE(after.site, QStringLiteral("S2"));
        QCOMPARE(after.column, QStringLiteral("3"));
        QCOMPARE(after.vTime, 3);
        QCOMPARE(after.offset, -1);
        QCOMPARE(after.format, 0);
        savePreset(path("setup-saved.cnf"));
        QVERIFY(readAll(path("setup-saved.cnf")).startsWith("U2\r\nS2\r\n3\r\n-1\r\n0\r\n"));

        // Fifteen variable lines replace rows 0 to 14 only; a third field is
        // ignored, and a bare separator stores two empty texts on a row
        // without attribute menu.
        QStringList lines { "U2", "S2", "3", "14", "0" };
        lines += defaultVariableLines(15);
        lines[5] = QStringLiteral("2;K;extra");
        lines[19] = QStringLiteral(";");
        QVERIFY(writeAll(path("rows.cnf"), presetFile(lines)));
        openPreset(path("rows.cnf"));
        QVERIFY(shownMessages().isEmpty());
        QCOMPARE(w->aVariables[0][1], QStringLiteral("2"));
        QCOMPARE(w->aVariables[0][2], QStringLiteral("K"));
        QCOMPARE(w->aVariables[13][1], QStringLiteral("-"));
        QCOMPARE(w->aVariables[13][2], QStringLiteral("hPa"));
        QCOMPARE(w->aVariables[14][1], QString());
        QCOMPARE(w->aVariables[14][2], QString());
        QCOMPARE(w->aVariables[21][1], QStringLiteral("5"));
        QCOMPARE(w->aVariables[52][1], QStringLiteral("6"));

        // A 61st variable line lands in the catalogue's spare row.
        lines = QStringList { "U2", "S2", "3", "14", "0" } + defaultVariableLines(61);
        lines[65] = QStringLiteral("-;spare");
        QVERIFY(writeAll(path("spare.cnf"), presetFile(lines)));
        openPreset(path("spare.cnf"));
        QVERIFY(shownMessages().isEmpty());
        QCOMPARE(w->aVariables[60][2], QStringLiteral("spare"));
        QCOMPARE(w->aVariables[21][1], QStringLiteral("-"));
    }

    // A column typed into the Date / Time Column box without Return stays
    // there while a variable is given the same column. Save as writes both;
    // Open must restore what Save as wrote.
    void typedTimeColumnThatAVariableHoldsOpensAgain()
    {
        QVERIFY(importNumbers(w, 6));
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Setup));
        QTest::keyClicks(w->cmbColumn, QStringLiteral("2"));
        QCOMPARE(w->cmbColumn->currentText(), QStringLiteral("2"));
        Seams::popupMenuHook = [](const QStringList& items) -> std::optional<QString> {
            if (!items.contains(QStringLiteral("2")))
                return std::nullopt;
            return QStringLiteral("2");
        };
        w->lstVariables_CellClick(0, 1, 0, 0);
        Seams::popupMenuHook = nullptr;
        QCOMPARE(w->aVariables[0][1], QStringLiteral("2"));
        const SetUp saved = setUpOf(w);
        savePreset(path("typed.cnf"));
        QVERIFY(shownMessages().isEmpty());
        QVERIFY(readAll(path("typed.cnf")).contains("\r\n2\r\n14\r\n"));

        w->resetVariables(59);
        w->cmbColumn->setEditText(QString());
        w->mNameColumns();
        openPreset(path("typed.cnf"));
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(w->lstImport->rowCount(), 3);
        QCOMPARE(setUpOf(w).catalogue, saved.catalogue);
        QCOMPARE(w->cmbColumn->currentText(), QStringLiteral("2"));
        QCOMPARE(w->vTime, 2);
    }

    // The preset dialogs and the import dialog open in the documents folder
    // the first time, then in the folder of the file last chosen in this
    // run. Save as adds ".cnf" to a name typed without it, so that Open,
    // which shows "*.cnf" only, finds the file.
    void fileDialogsStartInTheDocumentsFolderThenInTheLastOne()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documents.startsWith(QDir::homePath() + QLatin1Char('/')));
        QVERIFY(QDir().mkpath(documents));
        const QString folder = path(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(makeSetUp());

        QStringList startFolders;
        QString answer;
        Seams::fileDialogHook = [&](QFileDialog& dialog) {
            startFolders << dialog.directory().absolutePath();
            if (answer.isEmpty())
                return false;
            dialog.selectFile(answer);
            return true;
        };
        QVERIFY(w->_MenuMeasurementPresetsOpen_Action());
        QCOMPARE(startFolders, QStringList { documents });

        answer = folder + QStringLiteral("/mine");
        QVERIFY(w->_MenuMeasurementPresetsSaveAs_Action());
        QVERIFY(shownMessages().isEmpty());
        QVERIFY(QFile::exists(folder + QStringLiteral("/mine.cnf")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/mine")));

        answer.clear();
        QVERIFY(w->_MenuMeasurementPresetsOpen_Action());
        w->importCSV();
        Seams::fileDialogHook = nullptr;
        QCOMPARE(startFolders, (QStringList { documents, documents, folder, folder }));
        QCOMPARE(w->lstImport->rowCount(), 3);
    }

    void failedSaveIsReported()
    {
        QVERIFY(makeSetUp());
        savePreset(path("no-such-folder/presets.cnf"));
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        QVERIFY(!QFile::exists(path("no-such-folder/presets.cnf")));

        // A cancelled save writes nothing and says nothing.
        shownMessages().clear();
        savePreset(QString());
        QVERIFY(shownMessages().isEmpty());
    }
};

MESOLYN_TEST_MAIN(TestPresets)
#include "test_presets.moc"
