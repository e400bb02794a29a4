// Actions that allocate in proportion to the rows (records, the value list
// and statistics, the graph's values, find, Replace, Replace all, a cell
// edit, Check/Uncheck, Send, Copy) when memory or a list's room runs out: the
// user is told "Not supported" and every list stays as it was. First through
// the allocation seam, each action in turn; then for real, in a process of
// its own under a limit on its address space.
#include "lowmemory.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QProcess>
#include <QUrl>
#include <new>
#include <stdexcept>

namespace {

enum class Shortage { Memory, Room };

} // namespace

Q_DECLARE_METATYPE(Shortage)

class TestLowMemory : public WindowTest {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;

    // Starts the child process with `arguments`, its work on one thread,
    // its output and errors read as one.
    static void startOnOneThread(QProcess& child, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MESOLYN_THREADS"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral(MESOLYN_LOWMEMORY_CHILD), arguments);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openWindow());
        path = dir.filePath(QStringLiteral("readings.csv"));
        // Few enough rows for their records to go out in one message.
        QVERIFY(LowMemory::writeFile(path, 40));
        LowMemory::fileToImport() = path;
    }

    void init()
    {
        startTest();
        QVERIFY(LowMemory::prepare(w, path));
        shownMessages().clear();
        mail.urls.clear();
    }

    void cleanup()
    {
        Seams::tableAllocationHook = nullptr;
        Seams::messageHook = [](const QString& text) { shownMessages().append(text); };
    }

    // Takes the messages, and the window as it stands when each is told.
    void pictureAtEveryMessage(std::vector<LowMemory::Picture>& pictures)
    {
        Seams::messageHook = [this, &pictures](const QString& text) {
            shownMessages().append(text);
            pictures.push_back(LowMemory::picture(w));
        };
    }

    void actionWithoutRoomChangesNothing_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<Shortage>("shortage");
        for (size_t i = 0; i < LowMemory::actions().size(); ++i) {
            QTest::addRow("%s, no memory", LowMemory::actions()[i].name) << int(i) << Shortage::Memory;
            QTest::addRow("%s, no room in a list", LowMemory::actions()[i].name) << int(i) << Shortage::Room;
        }
    }
    void actionWithoutRoomChangesNothing()
    {
        QFETCH(int, action);
        QFETCH(Shortage, shortage);
        QApplication::clipboard()->setText(QStringLiteral("on the clipboard before"));
        const LowMemory::Picture before = LowMemory::picture(w);
        std::vector<LowMemory::Picture> told;
        pictureAtEveryMessage(told);
        Seams::tableAllocationHook = [shortage] {
            if (shortage == Shortage::Memory)
                throw std::bad_alloc();
            throw std::length_error("no room");
        };
        LowMemory::actions()[size_t(action)].run(w);
        Seams::tableAllocationHook = nullptr;

        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        // The refusal is told with the window as it was, not put back after.
        QVERIFY2(told.at(0) == before, qPrintable(LowMemory::firstDifference(before, told.at(0))));
        const LowMemory::Picture after = LowMemory::picture(w);
        QVERIFY2(after == before, qPrintable(LowMemory::firstDifference(before, after)));
        QVERIFY(mail.urls.isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("on the clipboard before"));

        // With room again, the same action goes through.
        shownMessages().clear();
        LowMemory::actions()[size_t(action)].run(w);
        QCOMPARE(shownMessages(), QStringList());
    }

    // Memory that runs out after all just as a list gives up its rows for
    // the new ones: the allocation that fails is the first after that
    // change (a slot on the list's removal throws in its place). The window
    // has changed and cannot be put back, so the action is not passed over
    // in silence: the user is told once, and the window is left one to work
    // from, where the same action with room gives what it gives on a window
    // that never ran short.
    void shortageOnceTheWindowChanges_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("list"); // the list whose rows go first
        QTest::newRow("records") << "choosing another protocol"
                                 << "lstExport";
        QTest::newRow("value list") << "statistics of a section"
                                    << "lstValues";
        QTest::newRow("search") << "a search"
                                << "lstMatches";
        QTest::newRow("import") << "an import"
                                << "lstImport";
    }
    void shortageOnceTheWindowChanges()
    {
        QFETCH(QString, action);
        QFETCH(QString, list);
        const LowMemory::Action* run = nullptr;
        for (const LowMemory::Action& a : LowMemory::actions())
            if (action == QLatin1String(a.name))
                run = &a;
        QVERIFY(run);
        auto* changed = w->findChild<ListBox*>(list);
        QVERIFY(changed);
        run->run(w);
        QCOMPARE(shownMessages(), QStringList());
        const LowMemory::Picture withRoom = LowMemory::picture(w);
        QVERIFY(LowMemory::prepare(w, path));
        shownMessages().clear();

        bool thrown = false;
        const QMetaObject::Connection shortage
            = connect(changed->store(), &QAbstractItemModel::rowsRemoved, this, [&thrown] {
                  if (!thrown) {
                      thrown = true;
                      throw std::bad_alloc();
                  }
              });
        run->run(w);
        disconnect(shortage);
        QVERIFY(thrown);
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });

        shownMessages().clear();
        run->run(w);
        QCOMPARE(shownMessages(), QStringList());
        const LowMemory::Picture after = LowMemory::picture(w);
        QVERIFY2(after == withRoom, qPrintable(LowMemory::firstDifference(withRoom, after)));
    }

    // Records that outgrow the export list's text (very long IDs times many
    // records) are refused as a whole.
    void recordsBeyondTheListsRoom()
    {
        const LowMemory::Picture before = LowMemory::picture(w);
        ListStore* records = w->lstExport->store();
        records->setTextLimit(400);
        w->cmbUser->setEditText(QStringLiteral("U1 (Alice)"));
        w->chooseProtocol(Lingua::kProtocolRH());
        records->setTextLimit(std::numeric_limits<qint64>::max());
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        const LowMemory::Picture after = LowMemory::picture(w);
        QVERIFY2(after == before, qPrintable(LowMemory::firstDifference(before, after)));
    }

    // An edit the user commits in a cell that the editor list has no room
    // for leaves the cell as it was, and says so.
    void editWithoutRoomChangesNothing()
    {
        ListStore* editor = w->lstImport->store();
        editor->setTextLimit(std::numeric_limits<qint64>::max()); // the store's own limit
        const qint64 held = qint64(std::numeric_limits<uint32_t>::max()) - editor->textRoom();
        editor->setTextLimit(held + 100);
        QCOMPARE(editor->textRoom(), qint64(100));
        const QString old = w->lstImport->cell(3, 2);
        w->lstImport->editCell(3, 2);
        auto* field = w->lstImport->viewport()->findChild<QLineEdit*>();
        QVERIFY(field);
        field->setText(QString(5000, QLatin1Char('7')));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        QCOMPARE(w->lstImport->cell(3, 2), old);
        editor->setTextLimit(std::numeric_limits<qint64>::max());
    }

    // For real: each action under a limit on the address space just above
    // what the process uses, on a file of 200,000 rows, in a process of its
    // own. None may crash; each either goes through or is refused with the
    // window as it was; records and a search of that size do not fit.
    void underAnAddressSpaceLimit()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves far more address space than any limit this test sets");
#endif
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QStringLiteral(MESOLYN_LOWMEMORY_CHILD), { QStringLiteral("200000"), QStringLiteral("16") });
        QVERIFY(child.waitForFinished(300000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("FAULT")), qPrintable(output));
        for (const char* refused : { "choosing another protocol: refused: Not supported",
                 "a search: refused: Not supported", "Replace all: refused: Not supported" })
            QVERIFY2(output.contains(QString::fromUtf8(refused)), qPrintable(output));
    }

    // For real, with real message boxes, on one thread: the limit swept in
    // steps of 2 MB from just what the process uses up to where the action
    // goes through, across the whole range where it runs short somewhere on
    // its way (2 MB on 200,000 rows is about 10 MB on a million). At every
    // step the action is refused with one "Not supported" and the window
    // as it was, or it goes through; it never ends the program.
    void sweptThroughTheLimits_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action :
            { "Replace", "Replace all", "choosing another protocol", "a search", "an import" })
            QTest::newRow(action) << QString::fromUtf8(action);
    }
    void sweptThroughTheLimits()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves far more address space than any limit this test sets");
#endif
        QFETCH(QString, action);
        QProcess child;
        startOnOneThread(child,
            { QStringLiteral("--sweep"), QStringLiteral("200000"), QStringLiteral("0"), QStringLiteral("2"),
                action });
        QVERIFY(child.waitForFinished(300000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("FAULT")), qPrintable(output));
        // The sweep started where the action runs short and went on until
        // it went through.
        QVERIFY2(output.contains(action + QStringLiteral(": refused: Not supported\n")), qPrintable(output));
        QVERIFY2(output.contains(action + QStringLiteral(": done\n")), qPrintable(output));
    }

    // An import of one line of 200,000 numbers over a window with a file,
    // for real, each limit in a process of its own, with real message
    // boxes: the limit swept in steps of 8 MB from where the import is
    // refused up to where it goes through, across the range where it could
    // run short once the window had begun to change (its column boxes and
    // headings grow with the columns). Every run is refused with the
    // window as it was, or imports the whole file (every column in the list
    // and in both column boxes, the check-box column, the editor's
    // buttons); none leaves the window half built or ends by a signal.
    void wideImportSweptThroughTheLimits()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves far more address space than any limit this test sets");
#endif
        bool refused = false;
        bool done = false;
        for (int margin = 16; margin <= 400 && !done; margin += 8) {
            QProcess child;
            startOnOneThread(
                child, { QStringLiteral("--wide"), QStringLiteral("200000"), QString::number(margin) });
            QVERIFY(child.waitForFinished(120000));
            const QString output = QString::fromUtf8(child.readAll());
            const QString run = QStringLiteral("%1 MB: %2").arg(margin).arg(output);
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(run));
            QVERIFY2(!output.contains(QStringLiteral("FAULT")), qPrintable(run));
            refused = refused || output.contains(QStringLiteral("a wide import: refused: Not supported\n"));
            done = output.contains(QStringLiteral("a wide import: done\n"));
        }
        QVERIFY(refused);
        QVERIFY(done);
    }

    // The lists of a file of 100,000 columns, for real, with real pop-ups
    // and message boxes, on one thread: the variable list's column menu and
    // the two column boxes, each opened and its last column chosen by keys
    // under limits swept from what the process uses (the file imported
    // without one) in 128 KB steps and then in larger ones. Every run is
    // refused with the window as it was, or goes through; none ends the
    // program or leaves a signal, and each goes through somewhere.
    void columnListsSweptThroughTheLimits_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("the column menu") << "menu";
        QTest::newRow("the find tools' column box") << "find";
        QTest::newRow("the time-column box") << "time";
    }
    void columnListsSweptThroughTheLimits()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves far more address space than any limit this test sets");
#endif
        QFETCH(QString, list);
        QProcess child;
        startOnOneThread(child, { QStringLiteral("--columns"), QStringLiteral("100000"), list });
        QVERIFY(child.waitForFinished(300000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("FAULT")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral(" list: done\n")), qPrintable(output));
    }
};

MESOLYN_TEST_MAIN(TestLowMemory)
#include "test_lowmemory.moc"
