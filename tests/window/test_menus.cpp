// The menu bar: its one shared instance, its menus and items, the rule that
// enables the File, Measurement and View items, the toolbar's states per
// view, and the commands behind the items.
#include "app/lingua.h"
#include "dialogs/windowabout.h"
#include "recordfixture.h"
#include "viewfixture.h"
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// What happened before the View items are looked at, each step adding to
// the one before from Rows on: the empty state, an import of a file without
// rows, an import of rows (all checked), every row unchecked, then one or
// every row checked again.
enum class Facts { EmptyState, EmptyImport, Rows, NoneChecked, OneCheckedAgain, AllCheckedAgain };

} // namespace

// Qt Test keeps its data columns in QVariant, so the type has to be known to the meta-type system.
// The order of the enumerators carries meaning as well: viewItemsFollowTheButtons() compares them
// with >= to decide which steps to run, so a new one must be placed where its steps belong.
Q_DECLARE_METATYPE(Facts)

class TestMenus : public WindowTest {
    Q_OBJECT

    // The names of the items directly under a menu title or submenu.
    QStringList childNames(const QString& parent)
    {
        // Separators are included by name. An unknown parent, or one without a submenu, gives an
        // empty list, so the comparison in the caller fails instead of the test crashing.
        QStringList names;
        QAction* item = w->menuItem(parent);
        if (item && item->menu()) {
            for (QAction* child : item->menu()->actions())
                names << child->objectName();
        }
        return names;
    }

    // An editor list of `rows` rows over three data columns, and an export
    // list whose first cell is `firstCell` (no export row for a null text).
    [[nodiscard]] bool setFacts(int rows, const QString& firstCell)
    {
        // All rows are alike: a check mark, a time, 21.5 and 70. The cell at index 2 is therefore
        // "21.5" in each row, which the Copy test relies on.
        QList<QStringList> lines;
        for (int r = 0; r < rows; ++r)
            lines << QStringList { "1", "202403051430", "21.5", "70" };
        if (!fillEditor(w, lines))
            return false;
        // The export list is set up after the editor, because an import leaves rows of its own in
        // it.
        w->lstExport->removeAllRows();
        // Null and empty text mean different things here. QString() leaves the export list without
        // rows, while "" adds one row whose first cell is empty.
        if (!firstCell.isNull()) {
            // This narrows the list for the tests that follow, so one that builds real records has
            // to widen it again.
            w->lstExport->setColumnCount(4);
            w->lstExport->addRow({ QString(), QString(), QString(), QString() });
            w->lstExport->setCell(0, 0, firstCell);
        }
        // False is returned only when the editor could not be filled. Callers wrap the call in
        // QVERIFY, which stops them before they judge a wrong state.
        return true;
    }

private slots:
    // The window must be active, not just visible, since the keyboard and Edit tests depend on
    // where the focus is.
    void initTestCase() { QVERIFY(openWindow(Show::Active)); }

    void init() { startTest(); }

    // One bar, built with the application, is the window's bar as well.
    void oneSharedBar()
    {
        QVERIFY(App::instance()->MenuBar);
        QCOMPARE(App::instance()->MenuBar, MainMenuBar::instance());
        // menuWidget() returns a plain QWidget pointer and QCOMPARE wants the same type on both
        // sides, hence the cast.
        QCOMPARE(w->menuWidget(), static_cast<QWidget*>(MainMenuBar::instance()));
        QStringList titles;
        for (QAction* title : MainMenuBar::instance()->actions())
            titles << title->objectName();
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(titles, (QStringList { "MenuFile", "EditMenu", "MenuMeasurement", "MenuView" }));
    }

    void menuItems_data()
    {
        // Names and texts run in parallel, in menu order. An empty text marks a separator.
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("File") << "MenuFile"
                              << QStringList { "MenuFileImport", "MenuFileSend", "UntitledSeparator",
                                     "MenuAbout", "UntitledSeparator1", "MenuQuit" }
                              << QStringList { Lingua::kImport(), Lingua::kSend(), "", Lingua::kAbout(), "",
                                     "E&xit" };
        // A submenu is looked up by the name of the item that opens it, just like a title.
        QTest::newRow("File > Send") << "MenuFileSend"
                                     << QStringList { "MenuFileSendData", "MenuFileSendTrainingData" }
                                     << QStringList { Lingua::kSendData(), Lingua::kSendTraining() };
        QTest::newRow("Edit") << "EditMenu"
                              << QStringList { "EditUndo", "EditSeparator1", "EditCut", "EditCopy",
                                     "EditPaste", "EditClear", "EditSeparator2", "EditSelectAll",
                                     "UntitledSeparator0", "MenuPreferences" }
                              << QStringList { Lingua::kUndo(), "", Lingua::kCut(), Lingua::kCopy(),
                                     Lingua::kPaste(), Lingua::kDelete(), "", Lingua::kSelectAll(), "",
                                     Lingua::kPrefs() };
        QTest::newRow("Measurement") << "MenuMeasurement"
                                     << QStringList { "MenuMeasurementManageIDs", "MenuMeasurementVariables",
                                            "MenuMeasurementPresets" }
                                     << QStringList { Lingua::kManageIDs(), Lingua::kVariables(),
                                            Lingua::kPresets() };
        QTest::newRow("Measurement > Variables")
            << "MenuMeasurementVariables"
            << QStringList { "MenuMeasurementVariablesReset", "MenuMeasurementVariablesResetAll" }
            << QStringList { Lingua::kReset(), Lingua::kResetAll() };
        QTest::newRow("Measurement > Presets")
            << "MenuMeasurementPresets"
            << QStringList { "MenuMeasurementPresetsOpen", "MenuMeasurementPresetsSaveAs" }
            << QStringList { Lingua::kOpen(), Lingua::kSaveAs() };
        QTest::newRow("View") << "MenuView"
                              << QStringList { "MenuViewEditor", "MenuViewGraph", "MenuViewData" }
                              << QStringList { Lingua::kEditor(), Lingua::kGraph(), Lingua::kPreview() };
    }

    void menuItems()
    {
        QFETCH(QString, parent);
        QFETCH(QStringList, children);
        QFETCH(QStringList, texts);
        // The whole list is compared, so a missing, extra or moved item fails here before the
        // texts are looked at. It also guarantees that the lookups in the loop find their items.
        QCOMPARE(childNames(parent), children);
        for (int i = 0; i < children.size(); ++i) {
            QAction* item = w->menuItem(children.at(i));
            // Both sides go through shownText(), because the bar adds access letters that the
            // plain language texts may lack. Only what the user reads is compared.
            QCOMPARE(MainMenuBar::shownText(item->text()), MainMenuBar::shownText(texts.at(i)));
            // An item has to be a separator exactly when its expected text is empty, so an
            // ordinary item that lost its text fails too.
            QCOMPARE(item->isSeparator(), texts.at(i).isEmpty());
        }
        // Exit reads the same in every language, its letter marked as given.
        QCOMPARE(w->MenuQuit()->text(), QStringLiteral("E&xit"));
    }

    void shownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // A single "&" marks the next letter and is not shown, a doubled one shows as one, and one
        // at the very end has nothing to mark and stays.
        QTest::newRow("no letter") << "Send"
                                   << "Send";
        QTest::newRow("first letter") << "&Import\u2026"
                                      << "Import\u2026";
        QTest::newRow("inside a word") << "E&xit"
                                       << "Exit";
        QTest::newRow("an ampersand") << "Save && &close"
                                      << "Save & close";
        // Both special cases in one text: "&&" becomes "&" and the last "&" is kept, which gives
        // "R&D &".
        QTest::newRow("ampersand last") << "R&&D &"
                                        << "R&D &";
    }

    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(MainMenuBar::shownText(text), shown);
    }

    // Letters for texts that lack the one asked for, as a translation may.
    void withAccessLetters_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("wanted"); // one per text, "." for none
        QTest::addColumn<QStringList>("marked");
        // A wish may lie inside a word, as the t of "Cut" does. In "Save as" the a that begins the
        // second word is marked, not the one in "Save".
        QTest::newRow("as asked") << QStringList { "Undo", "Cut", "Copy", "Save as\u2026" } << "utca"
                                  << QStringList { "&Undo", "Cu&t", "&Copy", "Save &as\u2026" };
        // "Datei" has no f and falls back to its first letter. "Bearbeiten" does have the e asked
        // for and gets it.
        QTest::newRow("letter missing")
            << QStringList { "Datei", "Bearbeiten" } << "fe" << QStringList { "&Datei", "B&earbeiten" };
        // The first text takes c. "Cut" then moves on to u and "Clear" to l, each the next letter
        // still free.
        QTest::newRow("letter taken")
            << QStringList { "Copy", "Cut", "Clear" } << "ccc" << QStringList { "&Copy", "C&ut", "C&lear" };
        // The x marked in the second text is reserved before letters are handed out. "Extra" comes
        // earlier and asks for x, yet gets e, and "Next" falls back to n.
        QTest::newRow("a marked letter is kept, also from a later text") << QStringList { "Extra", "E&xit",
            "Next" } << "x.x" << QStringList { "&Extra", "E&xit", "&Next" };
        // With r taken by "Reset", the a that begins "all" is preferred to the e, which comes
        // earlier but inside a word.
        QTest::newRow("a word's first letter before others")
            << QStringList { "Reset", "Reset all" } << ".." << QStringList { "&Reset", "Reset &all" };
        // Upper and lower case count as one letter: once "ab" has a, the A of "AB" is taken and B
        // is marked.
        QTest::newRow("case does not matter")
            << QStringList { "ab", "AB" } << "AA" << QStringList { "&ab", "A&B" };
        QTest::newRow("digits") << QStringList { "3D", "Data" } << ".." << QStringList { "&3D", "&Data" };
        // "Ab" and "ba" each get a letter. The ellipsis and the empty text have no letter or digit
        // to mark and come back unchanged.
        QTest::newRow("no letter left") << QStringList { "Ab", "ba", "\u2026", "" } << "...."
                                        << QStringList { "&Ab", "&ba", "\u2026", "" };
        // A doubled ampersand is text and stays doubled. Marking the D after it therefore gives
        // three in a row, where the third is the mark.
        QTest::newRow("ampersand") << QStringList { "R&&D", "A && B" } << "d."
                                   << QStringList { "R&&&D", "&A && B" };
        // A missing wish is treated like no wish, so the list of letters may be shorter than the
        // list of texts.
        QTest::newRow("fewer wishes than texts")
            << QStringList { "One", "Two" } << "" << QStringList { "&One", "&Two" };
    }

    void withAccessLetters()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, wanted);
        QFETCH(QStringList, marked);
        // A null QChar stands for no wish. The dot is only the notation of the data table and
        // never reaches the function.
        QList<QChar> letters;
        for (const QChar letter : wanted)
            letters << (letter == QLatin1Char('.') ? QChar() : letter);
        const QStringList result = MainMenuBar::withAccessLetters(texts, letters);
        QCOMPARE(result, marked);
        // Whatever letter is chosen, marking must not alter the text the user reads.
        for (qsizetype i = 0; i < texts.size(); ++i)
            QCOMPARE(MainMenuBar::shownText(result.at(i)), MainMenuBar::shownText(texts.at(i)));
    }

    // Every title and item has one access letter, no two alike on the bar
    // or within a menu; the letters as the English texts give them.
    void accessLetters_data()
    {
        // Access letters need to be unique only among items open together, so each menu and
        // submenu has its own row and may reuse letters from another.
        QTest::addColumn<QString>("parent"); // empty: the bar's titles
        QTest::addColumn<QString>("letters");
        // One letter per title, in the order of the bar: File, Edit, Measurement, View.
        QTest::newRow("bar") << QString() << "femv";
        QTest::newRow("File") << "MenuFile"
                              << "isax";
        QTest::newRow("File > Send") << "MenuFileSend"
                                     << "dt";
        // Seven letters for seven items, since the three separators take none.
        QTest::newRow("Edit") << "EditMenu"
                              << "utcpdae";
        QTest::newRow("Measurement") << "MenuMeasurement"
                                     << "mvp";
        QTest::newRow("Measurement > Variables") << "MenuMeasurementVariables"
                                                 << "ra";
        QTest::newRow("Measurement > Presets") << "MenuMeasurementPresets"
                                               << "oa";
        QTest::newRow("View") << "MenuView"
                              << "egp";
    }

    void accessLetters()
    {
        QFETCH(QString, parent);
        QFETCH(QString, letters);
        // The titles are the bar's own actions and have no parent item to look up, hence the
        // special case for an empty name.
        const QList<QAction*> items
            = parent.isEmpty() ? MainMenuBar::instance()->actions() : w->menuItem(parent)->menu()->actions();
        QString found;
        for (const QAction* item : items) {
            // A separator cannot be chosen and has no text to mark.
            if (item->isSeparator())
                continue;
            const QString text = item->text();
            const QString name = item->objectName();
            // One "&", before a letter: the key that Qt reads from the text.
            QCOMPARE(text.count(QLatin1Char('&')), 1);
            // With exactly one "&" in the text, the character after it is the access letter.
            const QChar letter = text.at(text.indexOf(QLatin1Char('&')) + 1);
            QVERIFY2(letter.isLetterOrNumber(), qPrintable(name));
            // Asks Qt itself which key it reads from the text, so "E&xit" must yield Alt+X. A
            // marker that Qt did not understand would fail here even if it looked right.
            QCOMPARE(QKeySequence::mnemonic(text),
                QKeySequence(Qt::AltModifier | Qt::Key(letter.toUpper().unicode())));
            // Letters are collected in lower case, so the duplicate check ignores case just as the
            // keyboard does.
            QVERIFY2(!found.contains(letter.toLower()), qPrintable(name));
            found += letter.toLower();
        }
        // The collected string follows menu order, so this also pins which item has which letter.
        QCOMPARE(found, letters);
    }

    // From the keyboard alone: Alt and a title's letter open its menu, and a
    // letter in an open menu chooses its item or opens its submenu.
    void lettersChooseItems_data()
    {
        // There is one menu fewer than there are keys, since the last key chooses an item and
        // opens nothing.
        QTest::addColumn<QString>("keys"); // the first one with Alt
        QTest::addColumn<QStringList>("menus"); // the menus that open on the way
        QTest::addColumn<QString>("item");
        QTest::newRow("View > Editor") << "ve" << QStringList { "MenuView" } << "MenuViewEditor";
        QTest::newRow("Edit > Select all") << "ea" << QStringList { "EditMenu" } << "EditSelectAll";
        // Alt+M opens Measurement, v opens its Variables submenu and r triggers Reset there. The
        // same v on the bar would mean View.
        QTest::newRow("Measurement > Variables > Reset")
            << "mvr" << QStringList { "MenuMeasurement", "MenuMeasurementVariables" }
            << "MenuMeasurementVariablesReset";
        QTest::newRow("File > About") << "fa" << QStringList { "MenuFile" } << "MenuAbout";
        // Capital letters reach the same item as small ones.
        QTest::newRow("upper case") << "VG" << QStringList { "MenuView" } << "MenuViewGraph";
    }

    void lettersChooseItems()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, menus);
        QFETCH(QString, item);
        // The Editor view with imported rows is a state in which the items named in the data are
        // enabled. A disabled item would not trigger.
        w->setViewMode(ViewMode::Editor);
        QVERIFY(setFacts(3, "ATM"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Key events are sent to the widget that has the focus, so one has to be set before the
        // first key.
        w->lstImport->setFocus();
        QVERIFY(QApplication::focusWidget());
        // The spy is connected before any key is sent, so that an early or repeated trigger is
        // counted too.
        QSignalSpy chosen(w->menuItem(item), &QAction::triggered);

        QTest::keyClick(QApplication::focusWidget(), keys.at(0).toLatin1(), Qt::AltModifier);
        for (int i = 1; i < keys.size(); ++i) {
            // The active popup is the innermost open menu. For "mvr", the v goes to the
            // Measurement menu and the r to the Variables submenu.
            auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QCOMPARE(open, w->menuItem(menus.at(i - 1))->menu());
            QTest::keyClick(open, keys.at(i).toLatin1());
        }
        // Exactly one trigger, with all menus closed again: a key that only highlighted the item
        // would leave the count at 0.
        QCOMPARE(chosen.count(), 1);
        QVERIFY(!QApplication::activePopupWidget());

        // Choosing About leaves its window open, which would hold the focus in the tests that
        // follow.
        if (windowAbout::exists())
            windowAbout::instance()->close();
        // One of the items switches to the Graph view, so the Editor view is restored for each
        // case.
        w->setViewMode(ViewMode::Editor);
    }

    // F10 opens the first menu with its first item current; the arrows go
    // on through the bar, and Return chooses.
    void f10OpensTheFirstMenu()
    {
        w->setViewMode(ViewMode::Editor);
        QVERIFY(setFacts(3, QString()));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->lstImport->setFocus();
        QSignalSpy imports(w->MenuFileImport(), &QAction::triggered);
        int asked = 0;
        // Replaces the file dialog, which would block the test. The empty result stands for a
        // cancelled dialog, so Import is chosen but no file is read.
        Seams::openFileHook = [&asked](const QString&, const QString&) {
            ++asked;
            return QString();
        };

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        // qobject_cast gives null when no popup is open or it is not a menu, so the comparison
        // that follows covers both.
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(open, w->MenuFile()->menu());
        QCOMPARE(open->activeAction(), w->MenuFileImport());
        // Right goes on to the next title because the current item, Import, has no submenu to
        // open.
        QTest::keyClick(open, Qt::Key_Right);
        open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(open, w->EditMenu()->menu());
        // Back to the File menu, so that Return can choose Import from it.
        QTest::keyClick(open, Qt::Key_Left);
        open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(open, w->MenuFile()->menu());
        // Moving through the menus must not choose anything.
        QCOMPARE(imports.count(), 0);

        QTest::keyClick(open, Qt::Key_Return);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(imports.count(), 1);
        // The trigger reached the command: it asked for a file once.
        QCOMPARE(asked, 1);
    }

    void shortcutsAndKinds()
    {
        QCOMPARE(w->MenuViewEditor()->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
        QCOMPARE(w->MenuViewGraph()->shortcut(), QKeySequence(QStringLiteral("Ctrl+2")));
        QCOMPARE(w->MenuViewData()->shortcut(), QKeySequence(QStringLiteral("Ctrl+3")));
        // The texts are in Qt's portable form, in which Ctrl stands for the Command key on macOS.
        QCOMPARE(w->EditUndo()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(w->EditCut()->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QCOMPARE(w->EditCopy()->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(w->EditPaste()->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(w->EditSelectAll()->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
        // These items have no shortcut on purpose of the check: a key added to one of them has to
        // be entered here as well.
        for (QAction* item : { w->MenuFileImport(), w->MenuAbout(), w->MenuQuit(), w->MenuPreferences(),
                 w->EditClear(), w->MenuMeasurementManageIDs(), w->MenuMeasurementVariablesReset(),
                 w->MenuMeasurementPresetsOpen() })
            QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->objectName()));
        // On macOS Qt moves items with these roles into the application menu, so the roles and not
        // the texts decide where they appear there.
        QCOMPARE(w->MenuAbout()->menuRole(), QAction::AboutRole);
        QCOMPARE(w->MenuPreferences()->menuRole(), QAction::PreferencesRole);
        QCOMPARE(w->MenuQuit()->menuRole(), QAction::QuitRole);
    }

    // Every accessor finds the bar's item of its own name, the same object
    // at every call.
    void accessors()
    {
        // A table of pointers to member functions, each beside the object name it must find. A new
        // accessor needs a line here and a higher total at the end.
        const std::pair<const char*, QAction* (windowMain::*)() const> all[] = {
            { "MenuView", &windowMain::MenuView },
            { "MenuViewData", &windowMain::MenuViewData },
            { "MenuViewGraph", &windowMain::MenuViewGraph },
            { "MenuViewEditor", &windowMain::MenuViewEditor },
            { "MenuMeasurement", &windowMain::MenuMeasurement },
            { "MenuMeasurementPresets", &windowMain::MenuMeasurementPresets },
            { "MenuMeasurementPresetsSaveAs", &windowMain::MenuMeasurementPresetsSaveAs },
            { "MenuMeasurementPresetsOpen", &windowMain::MenuMeasurementPresetsOpen },
            { "MenuMeasurementVariables", &windowMain::MenuMeasurementVariables },
            { "MenuMeasurementVariablesResetAll", &windowMain::MenuMeasurementVariablesResetAll },
            { "MenuMeasurementVariablesReset", &windowMain::MenuMeasurementVariablesReset },
            { "MenuMeasurementManageIDs", &windowMain::MenuMeasurementManageIDs },
            { "EditMenu", &windowMain::EditMenu },
            { "MenuPreferences", &windowMain::MenuPreferences },
            { "UntitledSeparator0", &windowMain::UntitledSeparator0 },
            { "EditSelectAll", &windowMain::EditSelectAll },
            { "EditSeparator2", &windowMain::EditSeparator2 },
            { "EditClear", &windowMain::EditClear },
            { "EditPaste", &windowMain::EditPaste },
            { "EditCopy", &windowMain::EditCopy },
            { "EditCut", &windowMain::EditCut },
            { "EditSeparator1", &windowMain::EditSeparator1 },
            { "EditUndo", &windowMain::EditUndo },
            { "MenuFile", &windowMain::MenuFile },
            { "MenuQuit", &windowMain::MenuQuit },
            { "UntitledSeparator1", &windowMain::UntitledSeparator1 },
            { "MenuAbout", &windowMain::MenuAbout },
            { "UntitledSeparator", &windowMain::UntitledSeparator },
            { "MenuFileSend", &windowMain::MenuFileSend },
            { "MenuFileSendTrainingData", &windowMain::MenuFileSendTrainingData },
            { "MenuFileSendData", &windowMain::MenuFileSendData },
            { "MenuFileImport", &windowMain::MenuFileImport },
        };
        QSet<QAction*> distinct;
        // Calling twice and comparing the pointers shows that an accessor looks the item up and
        // does not create one.
        for (const auto& [name, accessor] : all) {
            QAction* item = (w->*accessor)();
            QVERIFY2(item, name);
            QCOMPARE(item->objectName(), QString::fromLatin1(name));
            QCOMPARE((w->*accessor)(), item);
            distinct.insert(item);
        }
        // The table has 32 entries. A set of the same size shows that no two accessors share an
        // item.
        QCOMPARE(distinct.size(), 32);
    }

    // The enabling rule in each view, from the facts set in an order where
    // a rule that ran only on a change of view would be caught stale.
    void enablingRule_data()
    {
        // The twelve signs are compared as one text. In these rows the first is on only in the
        // Editor view, and the last three stay on throughout.
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstCell"); // null: the export list has no row
        QTest::addColumn<QString>("expected"); // see menuState()
        // A file without rows is imported like any other: the import ends by
        // enabling the view buttons, and the View items follow them.
        QTest::newRow("editor, no rows") << ViewMode::Editor << 0 << QString() << "+--------+++";
        // This row and the next differ only in the first export cell yet expect the same, since
        // the records play no part in the Editor view.
        QTest::newRow("editor, rows") << ViewMode::Editor << 3 << ""
                                      << "+-++++++++++";
        QTest::newRow("editor, records") << ViewMode::Editor << 3 << "ATM"
                                         << "+-++++++++++";
        // The same rows and records as in the Editor row above, but here the view alone turns off
        // all but the last three signs.
        QTest::newRow("graph, records") << ViewMode::Graph << 3 << "ATM"
                                        << "---------+++";
        QTest::newRow("graph, no rows") << ViewMode::Graph << 0 << QString() << "---------+++";
        // The second sign depends on the text of the first export cell, not on the row being
        // there: an empty cell counts like no row at all.
        QTest::newRow("preview, empty first cell") << ViewMode::Preview << 3 << ""
                                                   << "---------+++";
        QTest::newRow("preview, records") << ViewMode::Preview << 3 << "ATM"
                                          << "-+-------+++";
        // A blank is not empty, so the cell counts as filled and the result equals that of real
        // records.
        QTest::newRow("preview, a blank") << ViewMode::Preview << 3 << " "
                                          << "-+-------+++";
        QTest::newRow("preview, no export row") << ViewMode::Preview << 3 << QString() << "---------+++";
        QTest::newRow("preview, no rows") << ViewMode::Preview << 0 << QString() << "---------+++";
    }

    void enablingRule()
    {
        QFETCH(ViewMode, mode);
        QFETCH(int, rows);
        QFETCH(QString, firstCell);
        QFETCH(QString, expected);
        // The view is set before the facts. No change of view follows, so the states read next
        // must come from the import itself or from being worked out when read.
        w->setViewMode(mode);
        QVERIFY(setFacts(rows, firstCell));
        QCOMPARE(menuState(w), expected);
        // A menu about to open runs the rule as well, with the same result.
        emit w->MenuFile()->menu()->aboutToShow();
        // Opening the menu may not change a state that was already right.
        QCOMPARE(menuState(w), expected);
        // Items the rule does not set keep the state the bar gave them.
        QVERIFY(
            w->MenuAbout()->isEnabled() && w->MenuPreferences()->isEnabled() && w->EditCopy()->isEnabled());
    }

    // The View items are the view buttons by keyboard: whatever set the
    // buttons last, in whichever view, each item is enabled exactly when its
    // button is, and a menu about to open agrees.
    void viewItemsFollowTheButtons_data()
    {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<QString>("expected"); // Preview, Editor, Graph as "+" or "-"
        // The only row without an import: all three buttons are off, the one for the current view
        // included.
        QTest::newRow("before any import") << Facts::EmptyState << ViewMode::Editor << "---";
        // Both kinds of import are tried in all three views, which gives six rows. The view's name
        // goes into the row's name to keep the names distinct.
        for (const auto& [name, mode] : { std::pair { "Editor", ViewMode::Editor },
                 std::pair { "Graph", ViewMode::Graph }, std::pair { "Preview", ViewMode::Preview } }) {
            QTest::addRow("file without rows, %s view", name) << Facts::EmptyImport << mode << "+++";
            QTest::addRow("rows, %s view", name) << Facts::Rows << mode << "+++";
        }
        // Unchecking every row takes the view buttons away again although the file is still
        // loaded.
        QTest::newRow("every row unchecked") << Facts::NoneChecked << ViewMode::Editor << "---";
        // One checked row is enough, so the buttons depend on whether any row is checked, not on
        // all of them.
        QTest::newRow("one row checked again") << Facts::OneCheckedAgain << ViewMode::Editor << "+++";
        QTest::newRow("every row checked again") << Facts::AllCheckedAgain << ViewMode::Editor << "+++";
    }

    void viewItemsFollowTheButtons()
    {
        QFETCH(Facts, facts);
        QFETCH(ViewMode, mode);
        QFETCH(QString, expected);
        // Every case starts from the empty state in the Editor view, so nothing is carried over
        // from the previous row.
        w->setViewMode(ViewMode::Editor);
        w->resetUI();
        // Tested with == because the empty file is a case of its own. The later facts import rows
        // instead and do not pass through it.
        if (facts == Facts::EmptyImport)
            QVERIFY(importNumbers(w, 0));
        // From here on the steps add up. OneCheckedAgain imports two rows, unchecks both, then
        // checks the second; Rows stops after the import.
        if (facts >= Facts::Rows)
            QVERIFY(importNumbers(w, 2));
        if (facts >= Facts::NoneChecked)
            setRowChecks(w, [](int) { return false; });
        // Rows count from 0, so this checks the second of the two and leaves the first unchecked.
        if (facts == Facts::OneCheckedAgain)
            setRowChecks(w, [](int row) { return row == 1; });
        if (facts == Facts::AllCheckedAgain)
            setRowChecks(w, [](int) { return true; });
        // The view changes last, after the facts, so the items have to follow the buttons through
        // a change of view as well.
        if (mode != ViewMode::Editor)
            w->setViewMode(mode);

        const toolbarWindowMain* bar = w->tlbMain;
        const auto state = [](std::initializer_list<bool> enabled) {
            QString text;
            for (const bool on : enabled)
                text += on ? QLatin1Char('+') : QLatin1Char('-');
            return text;
        };
        // The order is Preview, Editor, Graph, as in the expected text. The item that belongs to
        // buttonView is MenuViewData.
        const QString buttons = state(
            { bar->buttonView->isEnabled(), bar->buttonEdit->isEnabled(), bar->buttonGraph->isEnabled() });
        // A lambda, because the items are read twice: once as they stand and once after the menu
        // was about to open.
        const auto items = [&] {
            return state({ w->MenuViewData()->isEnabled(), w->MenuViewEditor()->isEnabled(),
                w->MenuViewGraph()->isEnabled() });
        };
        // The buttons are checked against the data first and the items then against the buttons,
        // so a failure tells which of the two is wrong.
        QCOMPARE(buttons, expected);
        QCOMPARE(items(), buttons);
        emit w->MenuView()->menu()->aboutToShow();
        QCOMPARE(items(), buttons);
        w->setViewMode(ViewMode::Editor);
    }

    // The toolbar's button states per view: see toolbarState() for the
    // notation. Before each call every button is pushed and the view
    // buttons are disabled.
    void buttonStates_data()
    {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<bool>("sendBefore");
        QTest::addColumn<bool>("spheresBefore");
        QTest::addColumn<QString>("firstCell");
        QTest::addColumn<QString>("expected");
        // The star moves with the view: the eighth sign for Editor, the ninth for Graph, the tenth
        // for Preview. Send and the sphere buttons were on before and are off in the Editor view.
        QTest::newRow("editor after preview") << ViewMode::Editor << true << true << "ATM"
                                              << "+-----+*++";
        // Signs three to six follow spheresBefore in the Graph and Preview rows. Send, the second
        // sign, goes off in the Graph view although it was on.
        QTest::newRow("graph, spheres on") << ViewMode::Graph << true << true << "ATM"
                                           << "--++++++*+";
        QTest::newRow("graph, spheres off") << ViewMode::Graph << false << false << ""
                                            << "------++*+";
        // With an empty first cell, Preview leaves Send as it was: off here, on in the next row.
        QTest::newRow("preview, empty cell") << ViewMode::Preview << false << false << ""
                                             << "------+++*";
        QTest::newRow("preview, empty cell, send on") << ViewMode::Preview << true << true << ""
                                                      << "-+++++++ +*";
        // A filled first cell turns Send on although it was off before. The sphere buttons stay
        // off.
        QTest::newRow("preview, records") << ViewMode::Preview << false << false << "ATM"
                                          << "-+----+++*";
        QTest::newRow("preview, a blank") << ViewMode::Preview << false << false << " "
                                          << "-+----+++*";
        QTest::newRow("preview, no export row")
            << ViewMode::Preview << false << true << QString() << "--++++++ +*";
        // Without any export row Send is again left alone, so it stays on.
        QTest::newRow("preview, no export row, send on")
            << ViewMode::Preview << true << false << QString() << "-+----+++*";
    }

    void buttonStates()
    {
        QFETCH(ViewMode, mode);
        QFETCH(bool, sendBefore);
        QFETCH(bool, spheresBefore);
        QFETCH(QString, firstCell);
        QFETCH(QString, expected);
        // Blanks in the expected text only make it easier to read and are not signs.
        expected.remove(QLatin1Char(' '));
        // The facts come before the buttons are prepared, because an import sets buttons itself
        // and would undo the preparation.
        QVERIFY(setFacts(2, firstCell));
        toolbarWindowMain* bar = w->tlbMain;
        // Everything is pushed, so that only buttons which the call releases can end up as not
        // pushed.
        for (QToolButton* button : bar->buttons())
            button->setChecked(true);
        // Import starts in the opposite of its expected state: off for the Editor view, on for the
        // other two. A call that left it alone would fail.
        bar->buttonImport->setEnabled(mode != ViewMode::Editor);
        bar->buttonSend->setEnabled(sendBefore);
        for (QToolButton* button :
            { bar->buttonAtmosphere, bar->buttonBiosphere, bar->buttonHydrosphere, bar->buttonPedosphere })
            button->setEnabled(spheresBefore);
        // Off beforehand, so that the call has to enable all three view buttons itself.
        for (QToolButton* button : { bar->buttonEdit, bar->buttonGraph, bar->buttonView })
            button->setEnabled(false);
        w->mSetButtons(mode);
        QCOMPARE(toolbarState(w), expected);
        // A second call must find its own result and keep it. This matters for Send in the Preview
        // view, whose state depends on what it was before.
        w->mSetButtons(mode);
        QCOMPARE(toolbarState(w), expected);
    }

    // Variables > Reset restores the rows the filtered list shows, Reset
    // all every row; both mark the records stale.
    void variableResets()
    {
        w->setViewMode(ViewMode::Editor);
        QVERIFY(setFacts(3, QString()));
        // Taken after the import and before any assignment, so it holds the state that both resets
        // must return to.
        const VariableTable defaults = w->aVariables;
        // Two assignments that the filter tells apart: row 0 is in the list for this protocol, row
        // 13 is not.
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        assign(w, 13, QStringLiteral("3"), QStringLiteral("hPa"));
        w->popProtocol->setCurrentIndex(w->popProtocol->findText(Lingua::kProtocolATM()));
        // The reset works from the list, so the list has to show the filter's rows before it is
        // triggered.
        w->showVariables();
        w->bDoRefresh = false;
        // trigger() does nothing on a disabled action, so this check separates a disabled item
        // from a reset that failed.
        QVERIFY(w->MenuMeasurementVariablesReset()->isEnabled());
        w->MenuMeasurementVariablesReset()->trigger();
        QCOMPARE(w->aVariables[0], defaults[0]);
        // Row 13 was not listed and keeps its column, although it was assigned like row 0.
        QCOMPARE(w->aVariables[13][1], QStringLiteral("3"));
        QVERIFY(w->bDoRefresh);

        w->bDoRefresh = false;
        // The filter is still set, so this also shows that Reset all does not depend on the listed
        // rows.
        w->MenuMeasurementVariablesResetAll()->trigger();
        QVERIFY(w->aVariables == defaults);
        QVERIFY(w->bDoRefresh);
        // Index 0 removes the filter for the tests that follow.
        w->popProtocol->setCurrentIndex(0);
    }

    // A cancelled preset dialog reads or writes nothing, yet the follow-up
    // steps run and the records are marked stale.
    void presetsCancelled_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("open") << "MenuMeasurementPresetsOpen";
        QTest::newRow("save as") << "MenuMeasurementPresetsSaveAs";
    }

    void presetsCancelled()
    {
        QFETCH(QString, item);
        w->setViewMode(ViewMode::Editor);
        QVERIFY(setFacts(3, QString()));
        // An assignment gives the cancelled dialog something to lose and the follow-up something
        // to show, namely the heading of column 2.
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        const VariableTable before = w->aVariables;
        int asked = 0;
        Seams::openFileHook = [&asked](const QString&, const QString&) {
            ++asked;
            return QString();
        };
        // Open and Save as share one hook and one counter, so the same test body serves both
        // items.
        Seams::saveFileHook = Seams::openFileHook;
        w->bDoRefresh = false;
        QVERIFY(w->menuItem(item)->isEnabled());
        w->menuItem(item)->trigger();
        // The dialog was asked for once, so the unchanged table below is the result of cancelling
        // and not of a command that never ran.
        QCOMPARE(asked, 1);
        QVERIFY(w->aVariables == before);
        QVERIFY(w->bDoRefresh);
        // Column 2 was assigned to row 0 without naming the columns here, so this heading shows
        // that the follow-up ran.
        QCOMPARE(w->lstImport->heading(2), w->aVariables[0][0]);
        QVERIFY(shownMessages().isEmpty());
    }

    // File > Send > Data without a user: only the message.
    void sendWithoutUser()
    {
        QVERIFY(setFacts(2, QString()));
        w->setViewMode(ViewMode::Preview);
        // Only the user is left out. With the site and the protocol given, the message can have no
        // other cause among the three.
        w->cmbUser->setEditText(QString());
        w->cmbSite->setEditText(QStringLiteral("S1"));
        w->chooseProtocol(Lingua::kProtocolATM());
        // In the Preview view Send needs a filled first record, so this also shows that choosing
        // the protocol has built the records.
        QVERIFY(w->MenuFileSend()->isEnabled());
        // Kept for comparison, since a send that had started could have changed the status line.
        const QString status = w->lblStatus->text();
        w->MenuFileSendData()->trigger();
        QCOMPARE(shownMessages(), QStringList { Lingua::kIncomplete() });
        QCOMPARE(w->lblStatus->text(), status);
        QCOMPARE(w->viewMode(), ViewMode::Preview);
        w->setViewMode(ViewMode::Editor);
    }

    // No right-click on the toolbar or beside it opens a menu: the window's
    // standard menu would offer to hide the toolbar, and with it every
    // protocol, until the next start.
    void toolbarOffersNoContextMenu()
    {
        toolbarWindowMain* bar = w->tlbMain;
        // Three kinds of target: the bar's own surface near its right edge, a widget placed in it
        // and one of its buttons. An event may pass from a child to its parent, so each place is
        // tried separately.
        const QList<QPair<QWidget*, QPoint>> clicks {
            { bar, QPoint(bar->width() - 5, bar->height() / 2) },
            { bar->ToolItem2, bar->ToolItem2->rect().center() },
            { bar->buttonImport, bar->buttonImport->rect().center() },
        };
        for (const auto& [target, point] : clicks) {
            QTest::mouseClick(target, Qt::RightButton, {}, point);
            QWidget* popup = QApplication::activePopupWidget();
            // The popup is closed before the check, since a failing check leaves the function and
            // would keep the menu open over the next test.
            if (popup)
                popup->close();
            QVERIFY2(!popup, qPrintable(target->objectName()));
            // The menu key requests a context menu by an event of its own, which a mouse click
            // does not cover.
            QContextMenuEvent byKey(QContextMenuEvent::Keyboard, point, target->mapToGlobal(point));
            QApplication::sendEvent(target, &byKey);
            popup = QApplication::activePopupWidget();
            if (popup)
                popup->close();
            QVERIFY2(!popup, qPrintable(target->objectName()));
        }
        QVERIFY(bar->isVisible());
        // This action is what the standard menu would offer for hiding the toolbar. Checked means
        // the toolbar is shown.
        QVERIFY(bar->toggleViewAction()->isChecked());
    }

    // About chosen twice shows one window.
    void aboutTwice()
    {
        w->MenuAbout()->trigger();
        windowAbout* about = windowAbout::instance();
        QVERIFY(about->isVisible());
        // The second choice comes while the window is still open, where a second one could appear.
        w->MenuAbout()->trigger();
        QCOMPARE(windowAbout::instance(), about);
        // Counts the window among all top-level widgets, so it is a real and single one.
        QCOMPARE(QApplication::topLevelWidgets().count(about), 1);
        about->close();
        // The About window took the activation, and the next tests need the main window to have
        // it.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // The Edit commands act on the text field that has the focus, also the
    // text field of a combo box, and on a list's current cell.
    void editCommandsOnTheFocus()
    {
        w->setViewMode(ViewMode::Editor);
        QVERIFY(setFacts(2, QString()));
        // A widget on a hidden page cannot take the focus, so the page with the user field has to
        // be shown first.
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Setup));
        QLineEdit* field = w->cmbUser->lineEdit();
        QVERIFY(field);
        field->setText(QStringLiteral("abc"));
        field->setFocus();
        // An editable combo box is the focus proxy of its text field, so Qt reports the combo box
        // and not the field. The focus may arrive late, hence the check that waits.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->cmbUser));
        // Cut needs a selection, and Select all provides it. The clipboard then has to hold what
        // left the field.
        w->EditSelectAll()->trigger();
        QCOMPARE(field->selectedText(), QStringLiteral("abc"));
        w->EditCut()->trigger();
        QCOMPARE(field->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc"));
        // Pasting twice gives "abcabc", so a single Undo, which takes back only the last paste,
        // can be told from one that clears the field.
        w->EditPaste()->trigger();
        w->EditPaste()->trigger();
        QCOMPARE(field->text(), QStringLiteral("abcabc"));
        w->EditUndo()->trigger();
        QCOMPARE(field->text(), QStringLiteral("abc"));
        // Selects only the first letter, so Clear must remove the selection and not the whole
        // text.
        field->setSelection(0, 1);
        w->EditClear()->trigger();
        QCOMPARE(field->text(), QStringLiteral("bc"));

        w->lstImport->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->lstImport));
        // Row 1, column 2 of the filled editor holds 21.5. Copy on this list takes the current
        // cell, not the row.
        w->lstImport->setCurrentIndex(w->lstImport->model()->index(1, 2));
        w->EditCopy()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("21.5"));
        w->cmbUser->setEditText(QString());
    }

    // In the Preview view the records are read, never picked: Select all,
    // a click and the arrow keys select none of them, and Copy takes every
    // record as the list shows it, one line each, its cells separated by tabs.
    void previewCopiesEveryRecord()
    {
        // One good row, one unchecked and one whose value is not a number, to show which of them
        // become records and how.
        QVERIFY(fillEditor(w,
            { { "1", "202403051430", "21.5" }, { "0", "202403051445", "9" }, { "1", "202403051500", "x" } }));
        // The temperature is read from column 2, so its values are 21.5 and "x" in the two checked
        // rows.
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        w->cmbUser->setEditText(QStringLiteral("U1"));
        w->cmbSite->setEditText(QStringLiteral("S9"));
        w->lstExport->setColumnCount(16); // as the window has it; setFacts narrows it
        w->chooseProtocol(Lingua::kProtocolATM());
        w->setViewMode(ViewMode::Editor);
        // The switch is made through the menu item, so the test covers the way a user gets to the
        // records.
        w->MenuViewData()->trigger();
        QCOMPARE(w->viewMode(), ViewMode::Preview);
        ListBox* records = w->lstExport;
        records->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(records));

        // A known text makes it certain that what is read later was put there by this Copy.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        w->EditSelectAll()->trigger();
        // Item views take mouse events on their viewport, and cellRect() is used in the
        // coordinates of that viewport.
        QTest::mouseClick(records->viewport(), Qt::LeftButton, {}, records->cellRect(1, 2).center());
        QTest::keyClick(records, Qt::Key_Down);
        // Shift with an arrow key normally extends a selection in a list, so it is tried as well
        // as the plain key.
        QTest::keyClick(records, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(records->selectedCount(), 0);
        w->EditCopy()->trigger();
        // The unchecked row at 14:45 is missing, 21.5 is written as 21.500, and "x" as well as
        // values without a variable become X. Lines are joined by a line break, with none after
        // the last.
        QCOMPARE(QApplication::clipboard()->text(),
            QStringLiteral("ATM\tU1\tSITE_ID:S9\t202403051430\t21.500\tX\tX\n"
                           "ATM\tU1\tSITE_ID:S9\t202403051500\tX\tX\tX"));

        // Before any record is built there is nothing to copy: the import
        // leaves an empty row in the list for its one line.
        QVERIFY(fillEditor(w, { { "1", "202403051430", "21.5" } }));
        // The list is not empty here, so Copy has to recognise an empty row and may not rely on
        // the row count.
        QCOMPARE(records->rowCount(), 1);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        w->EditCopy()->trigger();
        // The old text is still there: with nothing to copy, the clipboard is left alone instead
        // of being emptied.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        w->setViewMode(ViewMode::Editor);
        // User and site are cleared so that they do not stay filled in the shared window.
        w->cmbUser->setEditText(QString());
        w->cmbSite->setEditText(QString());
    }
};

MESOLYN_TEST_MAIN(TestMenus)
#include "test_menus.moc"
