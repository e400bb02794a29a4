// Sending: the data-entry message of the records, handed over as a mailto
// link, and what stops it (IDs not set, a link too long, no mail program).
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/menubar.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "recordfixture.h"
#include "records/message.h"
#include "records/sending.h"
#include "testsupport.h"
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <functional>

// Chooses `caption` from the drop-down menu that a press on `button` opens,
// with the keyboard, as soon as the menu shows.
void chooseFromOpenedMenu(QToolButton* button, const QString& caption)
{
    QTimer::singleShot(0, button, [caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions()) {
            if (item->text() == caption)
                menu->setActiveAction(item);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

class TestSending : public WindowTest {
    Q_OBJECT

    // Two ATM records from editor rows 0 and 2 (row 1 unchecked).
    [[nodiscard]] bool twoRecords(const QString& user, const QString& site)
    {
        if (!fillEditor(w,
                { { "1", "202403051430", "21.5" }, { "0", "202403051445", "9" },
                    { "1", "202403051500", "x" } }))
            return false;
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        w->cmbUser->setEditText(user);
        w->cmbSite->setEditText(site);
        w->chooseProtocol(Lingua::kProtocolATM());
        return true;
    }

    QString body(const QUrl& url)
    {
        return QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    }

private slots:
    void initTestCase() { QVERIFY(openWindow()); }

    void init() { startTest(Start::Empty); }

    // The exact message and link of two ATM records.
    void messageAndLink()
    {
        QVERIFY(twoRecords(QStringLiteral("U1 (Alice)"), QStringLiteral("S9")));
        w->exportData(windowMain::dataMailbox());
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(mail.urls.size(), 1);
        const QUrl url = mail.urls.first();

        const QString gap(5, QLatin1Char(' '));
        const QString message = QStringLiteral("//AA\r\n")
            + QStringList { "ATM", "U1 ", "SITE_ID:S9", "202403051430", "21.500", "X", "X" }.join(gap) + gap
            + QStringLiteral("\r\n")
            + QStringList { "ATM", "U1 ", "SITE_ID:S9", "202403051500", "X", "X", "X" }.join(gap) + gap
            + QStringLiteral("\r\n//ZZ");
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), windowMain::dataMailbox());
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject")), QStringLiteral("DATA"));
        QCOMPARE(body(url), message);
        // Every character of the body but the unreserved ones is encoded.
        const QByteArray encoded = url.toEncoded();
        QVERIFY(encoded.endsWith("&body=" + QUrl::toPercentEncoding(message)));
        QVERIFY(encoded.contains("%2F%2FAA%0D%0AATM%20%20%20%20%20U1%20"));

        // Sending again hands over the same link; sending changes nothing.
        w->exportData(windowMain::dataMailbox());
        QCOMPARE(mail.urls.size(), 2);
        QCOMPARE(mail.urls.at(1), url);
        QVERIFY(!w->bDoRefresh);
    }

    // A protocol whose records fill all sixteen columns sends every one of
    // them, down to the instrument code at the end.
    void everyFieldOfALongRecord()
    {
        QVERIFY(fillEditorFromFixture(w, QStringLiteral("protocol_ps.csv")));
        const QList<QStringList> assignments { { "32", "2", "d " }, { "35", "3", "cm" }, { "36", "4", "in" },
            { "37", "5", "mm" }, { "38", "6", "IN" }, { "39", "7", " " }, { "40", "8", "mm" },
            { "41", "9", "cm" }, { "42", "10", "in" }, { "43", "11", "Cm" }, { "44", "12", " " },
            { "34", " ", "PP" } };
        for (const QStringList& a : assignments)
            assign(w, a.at(0).toInt(), a.at(1), a.at(2));
        w->cmbUser->setEditText(QStringLiteral("U1"));
        w->cmbSite->setEditText(QStringLiteral("S9"));
        w->chooseProtocol(Lingua::kProtocolPS());
        w->exportData(windowMain::dataMailbox());
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(mail.urls.size(), 1);
        const QStringList lines = body(mail.urls.first()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 5);
        const QString gap(5, QLatin1Char(' '));
        const QStringList fields { "PS", "U1", "SITE_ID:S9", "202405010600", "3.000", "25.000", "25.400",
            "4.000", "12.700", "6.800", "-1.000", "100.000", "508.000", "30.000", "5.500", "PP" };
        QCOMPARE(lines.at(1), fields.join(gap) + gap);
    }

    void trainingMailbox()
    {
        QVERIFY(twoRecords(QStringLiteral("U1"), QStringLiteral("S9")));
        w->exportData(windowMain::trainingMailbox());
        QCOMPARE(mail.urls.size(), 1);
        QCOMPARE(mail.urls.first().path(), windowMain::trainingMailbox());
        QVERIFY(windowMain::trainingMailbox() != windowMain::dataMailbox());
    }

    // IDs holding characters that mean something in a link arrive as typed;
    // a line break cannot split a record line.
    void idsWithSpecialCharacters_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("userField");
        QTest::addColumn<QString>("siteField");
        QTest::newRow("ampersand and question mark") << "a&b?c"
                                                     << "s=1&cc=x@y"
                                                     << "a&b?c"
                                                     << "SITE_ID:s=1&cc=x@y";
        QTest::newRow("hash, percent, plus") << "#1 %20+"
                                             << "S"
                                             << "#1 %20+"
                                             << "SITE_ID:S";
        QTest::newRow("line break") << "U\r\nBcc: x@y"
                                    << "S\n2"
                                    << "U  Bcc: x@y"
                                    << "SITE_ID:S 2";
    }

    void idsWithSpecialCharacters()
    {
        QFETCH(QString, user);
        QFETCH(QString, site);
        QFETCH(QString, userField);
        QFETCH(QString, siteField);
        QVERIFY(twoRecords(user, site));
        w->exportData(windowMain::dataMailbox());
        QCOMPARE(mail.urls.size(), 1);
        const QUrl url = mail.urls.first();
        const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).first, QStringLiteral("subject"));
        QCOMPARE(items.at(1).first, QStringLiteral("body"));
        QCOMPARE(url.path(), windowMain::dataMailbox());
        const QStringList lines = body(url).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4);
        const QStringList fields = lines.at(1).split(QString(5, QLatin1Char(' ')));
        QCOMPARE(fields.at(1), userField);
        QCOMPARE(fields.at(2), siteField);
    }

    // User or site not set: one message, no link.
    void idsNotSet_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("site");
        QTest::newRow("site empty") << "U1"
                                    << "";
        QTest::newRow("user empty") << ""
                                    << "S9";
        QTest::newRow("both empty") << ""
                                    << "";
        QTest::newRow("user blank") << " "
                                    << "S9";
        QTest::newRow("site only a description") << "U1"
                                                 << " (Hill)";
    }

    void idsNotSet()
    {
        QFETCH(QString, user);
        QFETCH(QString, site);
        QVERIFY(twoRecords(user, site));
        w->exportData(windowMain::dataMailbox());
        QCOMPARE(shownMessages(), QStringList { Lingua::kIncomplete() });
        QVERIFY(mail.urls.isEmpty());
    }

    // No checked row, no record: a message without any record would reach
    // the mailbox as a data entry. In the Preview view the toolbar's Send
    // menu still offers both mailboxes; neither sends, and the user is told,
    // as by File > Send.
    void noRecords()
    {
        QVERIFY(twoRecords(QStringLiteral("U1"), QStringLiteral("S9")));
        w->lstImport->setAllChecks(false);
        w->setViewMode(ViewMode::Preview);
        w->mAssembleData();
        QCOMPARE(w->lstExport->rowCount(), 0);
        QToolButton* send = w->tlbMain->buttonSend;
        QVERIFY(send->isEnabled());
        for (const QString& caption : { Lingua::kSendData(), Lingua::kSendTraining() }) {
            shownMessages().clear();
            chooseFromOpenedMenu(send, caption);
            QCOMPARE(shownMessages(), QStringList { Lingua::kSendNoRecords() });
        }
        shownMessages().clear();
        w->MenuFileSendData()->trigger();
        QCOMPARE(shownMessages(), QStringList { Lingua::kSendNoRecords() });
        QVERIFY(mail.urls.isEmpty());

        // One checked row makes a record, which goes out.
        w->lstImport->setCellCheck(2, 0, true);
        w->mAssembleData();
        shownMessages().clear();
        chooseFromOpenedMenu(send, Lingua::kSendData());
        QVERIFY(shownMessages().isEmpty());
        QCOMPARE(mail.urls.size(), 1);
        w->setViewMode(ViewMode::Editor);
    }

    // A link the mail program would cut short is not sent at all.
    void tooLong_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("long in its encoded form") << 250;
        QTest::newRow("far too long") << 5000;
    }

    void tooLong()
    {
        QFETCH(int, rows);
        QList<QStringList> lines;
        for (int r = 0; r < rows; ++r)
            lines.append({ "1", "202403051430", "21.5" });
        QVERIFY(fillEditor(w, lines));
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        w->cmbUser->setEditText(QStringLiteral("U1"));
        w->cmbSite->setEditText(QStringLiteral("S9"));
        w->chooseProtocol(Lingua::kProtocolATM());
        QCOMPARE(w->lstExport->rowCount(), rows);
        w->exportData(windowMain::dataMailbox());
        QCOMPARE(shownMessages(), QStringList { Lingua::kSendTooLong() });
        QVERIFY(mail.urls.isEmpty());

        // Fewer rows checked: the same records go out.
        for (int r = 10; r < rows; ++r)
            w->lstImport->setCellCheck(r, 0, false);
        w->mAssembleData();
        shownMessages().clear();
        w->exportData(windowMain::dataMailbox());
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(mail.urls.size(), 1);
        QVERIFY(Records::isMailtoLengthSendable(mail.urls.first()));
    }

    // The ID boxes changed without a key press or a pick from their list, by
    // the Edit menu's commands: each change reaches the records that the
    // View menu's Preview shows and File > Send > Data mails.
    void editedIdReachesTheMail_data()
    {
        QTest::addColumn<bool>("site");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("user box") << false << "";
        QTest::newRow("site box") << true << "SITE_ID:";
    }

    void editedIdReachesTheMail()
    {
        QFETCH(bool, site);
        QFETCH(QString, prefix);
        // A menu left open would keep the keyboard from the window.
        // A menu an earlier test opened may still hold the active window.
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(twoRecords(QStringLiteral("U1"), QStringLiteral("S9")));
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Setup));
        QComboBox* box = site ? w->cmbSite : w->cmbUser;
        const int field = site ? 2 : 1;
        const QString before = site ? QStringLiteral("S9") : QStringLiteral("U1");
        QVERIFY(!w->bDoRefresh);

        // Edits the box through the Edit menu, then shows the records and
        // sends them; answers the ID field of the first record mailed.
        const auto editThenSend = [&](const std::function<void()>& edit) -> QString {
            w->MenuViewEditor()->trigger();
            box->lineEdit()->setFocus();
            if (QApplication::focusWidget() != box)
                return QStringLiteral("<no focus>");
            edit();
            w->MenuViewData()->trigger();
            mail.urls.clear();
            w->MenuFileSendData()->trigger();
            if (mail.urls.size() != 1)
                return QStringLiteral("<not sent>");
            return body(mail.urls.first())
                .split(QStringLiteral("\r\n"))
                .value(1)
                .split(QString(5, QLatin1Char(' ')))
                .value(field);
        };
        QLineEdit* text = box->lineEdit();

        QApplication::clipboard()->setText(QStringLiteral("ZED9"));
        QCOMPARE(editThenSend([&] {
            w->EditSelectAll()->trigger();
            w->EditPaste()->trigger();
        }),
            prefix + QStringLiteral("ZED9"));
        QCOMPARE(editThenSend([&] { w->EditUndo()->trigger(); }), prefix + before);
        QCOMPARE(editThenSend([&] {
            text->setSelection(0, 1);
            w->EditClear()->trigger();
        }),
            prefix + before.mid(1));
        QCOMPARE(editThenSend([&] {
            w->EditSelectAll()->trigger();
            w->EditCut()->trigger();
            w->EditPaste()->trigger();
            w->EditPaste()->trigger();
        }),
            prefix + before.mid(1).repeated(2));
        QCOMPARE(box->currentText(), before.mid(1).repeated(2));
        QVERIFY(shownMessages().isEmpty());
        w->MenuViewEditor()->trigger();
    }

    // The system could not open the link: the user is told.
    void noMailProgram()
    {
        MailCatcher broken;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &broken, "noSuchSlot");
        QVERIFY(twoRecords(QStringLiteral("U1"), QStringLiteral("S9")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("noSuchSlot")));
        w->exportData(windowMain::dataMailbox());
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
        QCOMPARE(shownMessages(), QStringList { Lingua::kSendFailed() });
    }
};

MESOLYN_TEST_MAIN(TestSending)
#include "test_sending.moc"
