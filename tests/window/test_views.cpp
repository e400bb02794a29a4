// The program driven end to end through its menus and toolbar: an import,
// the time column and the air temperature, a protocol from the Atmosphere
// menu, the records in the Preview view, and the views switched by the
// toolbar and by Ctrl+1, Ctrl+2 and Ctrl+3.
#include "app/lingua.h"
#include "records/sending.h"
#include "viewfixture.h"
#include <QPointer>
#include <QUrlQuery>

class TestViews : public WindowTest {
    Q_OBJECT

    void press(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void key(char digit) { QTest::keyClick(w, Qt::Key(digit), Qt::ControlModifier); }

private slots:
    void initTestCase() { QVERIFY(openWindow(Show::Active)); }
    void init()
    {
        startTest();
        // Each test starts in the Editor view, where an import can be chosen.
        if (w->viewMode() != ViewMode::Editor)
            w->setViewMode(ViewMode::Editor);
    }

    // The whole road, checked at every step.
    void importChooseProtocolAndSwitchViews()
    {
        // Before any import only Import can be chosen; the view shortcuts
        // do nothing.
        QCOMPARE(toolbarState(w), QStringLiteral("+------*--"));
        QCOMPARE(menuState(w), QStringLiteral("+-----------"));
        key('3');
        QCOMPARE(w->viewMode(), ViewMode::Editor);

        importThroughMenu(w, QStringLiteral("views_air.csv"));
        QCOMPARE(w->lstImport->rowCount(), 4);
        QCOMPARE(w->lstExport->rowCount(), 4);
        QCOMPARE(toolbarState(w), QStringLiteral("+-----+*++"));
        QCOMPARE(menuState(w), QStringLiteral("+-++++++++++"));

        chooseAirColumns(w);
        QCOMPARE(w->vTime, 1);

        // Preview from the toolbar: the menus follow the set-up, and with
        // no protocol yet there is nothing to send.
        press(w->tlbMain->buttonView);
        QCOMPARE(w->viewMode(), ViewMode::Preview);
        QCOMPARE(w->pnlContext->currentIndex(), 2);
        QCOMPARE(menuTexts(w->tlbMain->buttonSend),
            (QStringList { Lingua::kSendData(), Lingua::kSendTraining() }));
        QVERIFY(menuTexts(w->tlbMain->buttonAtmosphere).contains(Lingua::kProtocolATM()));
        QVERIFY(menuTexts(w->tlbMain->buttonBiosphere).isEmpty());
        QCOMPARE(toolbarState(w), QStringLiteral("--+---+++*"));
        QCOMPARE(menuState(w), QStringLiteral("---------+++"));
        QVERIFY(w->bDoRefresh);

        QVERIFY(chooseFromMenu(w->tlbMain->buttonAtmosphere, Lingua::kProtocolATM()));
        QCOMPARE(w->sActiveProtocol, QStringLiteral("ATM"));
        QCOMPARE(w->sActiveProtocolText, Lingua::kProtocolATM());
        QCOMPARE(w->lblStatus->text(),
            Lingua::kProtocolATM() + QStringLiteral(" / 4") + Lingua::kEntries() + QStringLiteral("4")
                + Lingua::kSelected());
        QCOMPARE(w->lstExport->rowCount(), 4);
        for (int row = 0; row < 4; ++row)
            QCOMPARE(w->lstExport->cell(row, 0), QStringLiteral("ATM"));
        QCOMPARE(w->lstExport->cell(0, 3), QStringLiteral("202403051430"));
        QCOMPARE(w->viewMode(), ViewMode::Preview);
        QCOMPARE(toolbarState(w), QStringLiteral("-++---+++*"));
        QCOMPARE(menuState(w), QStringLiteral("-+-------+++"));
        QVERIFY(!w->bDoRefresh);

        // The views by their shortcuts; the sphere menus are rebuilt by
        // every one of them, the Editor view disables the sphere buttons.
        key('1');
        QCOMPARE(w->viewMode(), ViewMode::Editor);
        QCOMPARE(w->pnlContext->currentIndex(), 0);
        QCOMPARE(toolbarState(w), QStringLiteral("+-----+*++"));
        QCOMPARE(menuState(w), QStringLiteral("+-++++++++++"));
        key('2');
        QCOMPARE(w->viewMode(), ViewMode::Graph);
        QCOMPARE(w->pnlContext->currentIndex(), 1);
        QCOMPARE(toolbarState(w), QStringLiteral("--+---++*+"));
        QCOMPARE(menuState(w), QStringLiteral("---------+++"));
        key('3');
        QCOMPARE(w->viewMode(), ViewMode::Preview);
        QCOMPARE(toolbarState(w), QStringLiteral("-++---+++*"));
        QCOMPARE(menuState(w), QStringLiteral("-+-------+++"));

        // Sending from the Send menu and from File > Send.
        w->cmbUser->setEditText(QStringLiteral("U1"));
        w->cmbSite->setEditText(QStringLiteral("S1"));
        mail.urls.clear();
        QVERIFY(chooseFromMenu(w->tlbMain->buttonSend, Lingua::kSendTraining()));
        w->MenuFileSendData()->trigger();
        QCOMPARE(mail.urls.size(), 2);
        QCOMPARE(mail.urls.at(0).path(), windowMain::trainingMailbox());
        QCOMPARE(mail.urls.at(1).path(), windowMain::dataMailbox());
        QVERIFY(QUrlQuery(mail.urls.at(1))
                    .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("ATM")));
        QVERIFY(shownMessages().isEmpty());

        // Back to the Editor view by its toolbar button.
        press(w->tlbMain->buttonEdit);
        QCOMPARE(w->viewMode(), ViewMode::Editor);
        QCOMPARE(toolbarState(w), QStringLiteral("+-----+*++"));
    }

    // A protocol is chosen in the Editor view after an import whose file
    // dialog was cancelled from the toolbar: the rebuilt sphere menus stay
    // enabled, the records are assembled, the view and Send stay as they were.
    void protocolInTheEditorView()
    {
        QVERIFY(w->lstImport->rowCount() > 0);
        w->sActiveProtocol.clear();
        Seams::openFileHook = [](const QString&, const QString&) { return QString(); };
        press(w->tlbMain->buttonImport);
        Seams::openFileHook = nullptr;
        QCOMPARE(w->lstImport->rowCount(), 4); // nothing imported
        QVERIFY(w->tlbMain->buttonAtmosphere->isEnabled());
        w->lstExport->removeAllRows();
        QVERIFY(chooseFromMenu(w->tlbMain->buttonAtmosphere, Lingua::kProtocolATM()));
        QCOMPARE(w->viewMode(), ViewMode::Editor);
        QCOMPARE(w->lstExport->rowCount(), 4);
        QVERIFY(!w->tlbMain->buttonSend->isEnabled());
        QCOMPARE(menuState(w), QStringLiteral("+-++++++++++"));
    }

    // Every toolbar click gives the drop-down buttons new menus and frees
    // the old ones; a press on a drop-down button counts as a click.
    void menusRebuiltOnEveryClick()
    {
        press(w->tlbMain->buttonView);
        QPointer<QMenu> oldSend = w->tlbMain->buttonSend->menu();
        QPointer<QMenu> oldAtmosphere = w->tlbMain->buttonAtmosphere->menu();
        QVERIFY(oldSend && oldAtmosphere);
        press(w->tlbMain->buttonGraph);
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!oldSend);
        QVERIFY(!oldAtmosphere);
        QVERIFY(w->tlbMain->buttonSend->menu());

        // The new menus report their choices once each.
        QList<QToolButton*> choices;
        const auto connection = connect(w->tlbMain, &toolbarWindowMain::dropDownMenuAction, this,
            [&choices](QToolButton* button, QAction*) { choices << button; });
        QVERIFY(chooseFromMenu(w->tlbMain->buttonAtmosphere, Lingua::kProtocolATM()));
        disconnect(connection);
        QCOMPARE(choices, QList<QToolButton*> { w->tlbMain->buttonAtmosphere });

        QSignalSpy clicks(w->tlbMain, &toolbarWindowMain::action);
        QPointer<QMenu> before = w->tlbMain->buttonAtmosphere->menu();
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        press(w->tlbMain->buttonAtmosphere);
        QCOMPARE(clicks.size(), 1);
        QVERIFY(w->tlbMain->buttonAtmosphere->menu() != before.data());
        press(w->tlbMain->buttonEdit);
    }

    // Preview while the records are stale and no protocol is active: no
    // assembly, the list stays stale and Send stays disabled.
    void previewWithoutProtocol()
    {
        importThroughMenu(w, QStringLiteral("views_air.csv"));
        QVERIFY(w->sActiveProtocol.isEmpty());
        w->MenuViewData()->trigger();
        QCOMPARE(w->viewMode(), ViewMode::Preview);
        QVERIFY(w->bDoRefresh);
        QVERIFY(w->lstExport->cell(0, 0).isEmpty());
        QVERIFY(!w->tlbMain->buttonSend->isEnabled());
        QVERIFY(!w->MenuFileSend()->isEnabled());
        // The Send menu is built by toolbar clicks only.
        w->MenuViewEditor()->trigger();
        QCOMPARE(w->viewMode(), ViewMode::Editor);
    }

    // With every row unchecked there is no record: the view buttons are
    // disabled, and so are the View menu's items, whose shortcuts then do
    // nothing. No sphere button opens either, not even after a cancelled
    // import, so no protocol can be chosen. One checked row brings it back.
    void noViewWithoutACheckedRow()
    {
        QVERIFY(w->lstImport->rowCount() > 0);
        // The menus earlier tests opened may have left no window active;
        // the shortcuts below must reach this one.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        chooseAirColumns(w);
        w->lstImport->setAllChecks(false);
        w->numOfChecked();
        QCOMPARE(toolbarState(w), QStringLiteral("+------*--"));
        QCOMPARE(menuState(w), QStringLiteral("+-+++++++---"));
        for (char digit : { '2', '3' }) {
            key(digit);
            QCOMPARE(w->viewMode(), ViewMode::Editor);
        }
        w->MenuViewData()->trigger();
        QCOMPARE(w->viewMode(), ViewMode::Editor);

        Seams::openFileHook = [](const QString&, const QString&) { return QString(); };
        press(w->tlbMain->buttonImport);
        Seams::openFileHook = nullptr;
        QVERIFY(menuTexts(w->tlbMain->buttonAtmosphere).contains(Lingua::kProtocolATM()));
        QCOMPARE(toolbarState(w), QStringLiteral("+------*--"));

        w->lstImport->setCellCheck(1, 0, true);
        w->numOfChecked();
        QCOMPARE(menuState(w), QStringLiteral("+-++++++++++"));
        key('2');
        QCOMPARE(w->viewMode(), ViewMode::Graph);
        QCOMPARE(toolbarState(w), QStringLiteral("--+---++*+"));
        key('1');
        QCOMPARE(w->viewMode(), ViewMode::Editor);
    }

    // A change of the set-up that leaves the active protocol out of its
    // sphere menu drops the protocol at once, as if none had been chosen:
    // the status line says so, the Preview view has no record, Send is
    // disabled and nothing is mailed. A change the protocol survives keeps
    // it, and the Preview view shows its records built anew.
    void protocolNoLongerOffered_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("Variables > Reset all") << "reset all" << true;
        QTest::newRow("air temperature column taken away") << "air column" << true;
        QTest::newRow("time column emptied") << "time column" << true;
        QTest::newRow("another row given a column") << "maximum column" << false;
    }

    void protocolNoLongerOffered()
    {
        QFETCH(QString, change);
        QFETCH(bool, dropped);
        importThroughMenu(w, QStringLiteral("views_air.csv"));
        chooseAirColumns(w);
        w->cmbUser->setEditText(QStringLiteral("U1"));
        w->cmbSite->setEditText(QStringLiteral("S1"));
        press(w->tlbMain->buttonView);
        QVERIFY(chooseFromMenu(w->tlbMain->buttonAtmosphere, Lingua::kProtocolATM()));
        QCOMPARE(w->lstExport->rowCount(), 4);
        press(w->tlbMain->buttonEdit);

        // The variable list shows catalogue row i in its row i; row 1 is the
        // maximum temperature, which takes the free column 3.
        Seams::popupMenuHook = [change](const QStringList&) -> std::optional<QString> {
            return change == QLatin1String("maximum column") ? QStringLiteral("3") : Lingua::kNotAvailable();
        };
        if (change == QLatin1String("reset all")) {
            w->MenuMeasurementVariablesResetAll()->trigger();
        } else if (change == QLatin1String("time column")) {
            w->cmbColumn->setEditText(QString());
            w->cmbColumn_Change();
        } else {
            w->lstVariables_CellClick(change == QLatin1String("air column") ? 0 : 1, 1, 0, 0);
        }
        Seams::popupMenuHook = nullptr;

        const QString caption = dropped ? Lingua::kNoProtocol() : Lingua::kProtocolATM();
        QCOMPARE(w->lblStatus->text(),
            caption + QStringLiteral(" / 4") + Lingua::kEntries() + QStringLiteral("4")
                + Lingua::kSelected());
        press(w->tlbMain->buttonView);
        QCOMPARE(w->viewMode(), ViewMode::Preview);
        QCOMPARE(menuTexts(w->tlbMain->buttonAtmosphere).contains(Lingua::kProtocolATM()), !dropped);
        QCOMPARE(w->sActiveProtocol.isEmpty(), dropped);
        QCOMPARE(w->lstExport->rowCount(), dropped ? 0 : 4);
        QCOMPARE(w->tlbMain->buttonSend->isEnabled(), !dropped);
        QCOMPARE(w->MenuFileSend()->isEnabled(), !dropped);
        mail.urls.clear();
        w->MenuFileSendData()->trigger();
        QCOMPARE(mail.urls.size(), dropped ? 0 : 1);
        QCOMPARE(shownMessages(), dropped ? QStringList { Lingua::kSendNoRecords() } : QStringList());
        if (!dropped) {
            QCOMPARE(w->lstExport->cell(0, 0), QStringLiteral("ATM"));
            QVERIFY(!w->bDoRefresh);
        }
        press(w->tlbMain->buttonEdit);
    }

    // A file without rows is imported like any other: the toolbar's view
    // buttons lead to Graph and Preview, and so does the keyboard, through
    // the View menu that follows them; and from each view back to the
    // Editor, by shortcut and by the menu's access letters.
    void fileWithoutRowsHasAWayBack()
    {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        importThroughMenu(w, QStringLiteral("csv_empty.csv"));
        QCOMPARE(w->lstImport->rowCount(), 0);
        QCOMPARE(toolbarState(w), QStringLiteral("+-----+*++"));

        press(w->tlbMain->buttonView);
        QCOMPARE(w->viewMode(), ViewMode::Preview);
        key('1');
        QCOMPARE(w->viewMode(), ViewMode::Editor);
        QCOMPARE(menuState(w), QStringLiteral("+--------+++"));

        key('3');
        QCOMPARE(w->viewMode(), ViewMode::Preview);
        QCOMPARE(toolbarState(w), QStringLiteral("------+++*"));
        QCOMPARE(menuState(w), QStringLiteral("---------+++"));
        key('1');
        QCOMPARE(w->viewMode(), ViewMode::Editor);

        for (const char view : { '2', '3' }) {
            key(view);
            QVERIFY(w->viewMode() != ViewMode::Editor);
            // Alt+V opens the View menu, E chooses Editor.
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            QTest::keyClick(focus, Qt::Key_V, Qt::AltModifier);
            auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QCOMPARE(open, w->MenuView()->menu());
            QTest::keyClick(open, Qt::Key_E);
            QVERIFY(!QApplication::activePopupWidget());
            QCOMPARE(w->viewMode(), ViewMode::Editor);
        }
    }
};

MESOLYN_TEST_MAIN(TestViews)
#include "test_views.moc"
