// The main window's designed layout: every control by name and kind on its
// page, its texts, items and first state, the control arrays, the keyboard
// order and the edge distances that controls keep when the window is resized.
#include "app/lingua.h"
#include "controls/canvas.h"
#include "controls/controlarray.h"
#include "controls/elidinglabel.h"
#include "controls/listbox.h"
#include "controls/pagepanel.h"
#include "controls/segmentedcontrol.h"
#include "importing/statusline.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// Where a control stands in the designed 744 x 704 content area, and how
// each of its edges follows a change of the content area's size: x and y
// move by that many times the change in width and height, width and height
// grow by that many times it.
struct Anchored {
    const char* name;
    QRect design;
    int fx, fy, fw, fh;
};

// The places a user finds at once: the main pane, the editor list, the graph,
// the sidebar and the context bar.
const Anchored kAnchored[] = {
    { "pnlMode", { 0, -1, 744, 670 }, 0, 0, 1, 1 },
    { "lstImport", { 0, 0, 314, 669 }, 0, 0, 1, 1 },
    { "cnvPlot", { 0, -1, 314, 670 }, 0, 0, 1, 1 },
    // The sidebar keeps its width at the right edge and grows in height.
    { "pnlSidebar", { 314, 35, 430, 634 }, 1, 0, 0, 1 },
    // The context bar stays in the bottom-left corner.
    { "pnlContext", { 0, 671, 515, 33 }, 0, 1, 0, 0 },
};

// The lists of the right-hand strip reach down as the window grows.
const char* const kGrowingLists[] = { "lstMatches", "lstVariables", "lstValues" };
} // namespace

class TestLayout : public WindowTest {
    Q_OBJECT

    QWidget* control(const QString& name) const { return w->findChild<QWidget*>(name); }

    // The window's own typed pointers, by control name.
    QHash<QString, QObject*> members() const
    {
        QHash<QString, QObject*> m {
            { "tlbMain", w->tlbMain },
            { "pnlMode", w->pnlMode },
            { "lstExport", w->lstExport },
            { "cnvPlot", w->cnvPlot },
            { "lstImport", w->lstImport },
            { "pnlSidebar", w->pnlSidebar },
            { "lstMatches", w->lstMatches },
            { "btnReplace", w->btnReplace },
            { "btnReplaceAll", w->btnReplaceAll },
            { "lstVariables", w->lstVariables },
            { "popProtocol", w->popProtocol },
            { "cmbUser", w->cmbUser },
            { "cmbSite", w->cmbSite },
            { "cmbColumn", w->cmbColumn },
            { "popUTC", w->popUTC },
            { "popFormat", w->popFormat },
            { "cmbFind", w->cmbFind },
            { "cmbReplace", w->cmbReplace },
            { "btnReset", w->btnReset },
            { "popColumn", w->popColumn },
            { "popOperator", w->popOperator },
            { "segSideBar", w->segSideBar },
            { "lstValues", w->lstValues },
            { "sepSlider", w->sepSlider },
            { "lstStats", w->lstStats },
            { "pnlContext", w->pnlContext },
            { "segSelect", w->segSelect },
            { "chkMarkUnmark", w->chkMarkUnmark },
            { "popView", w->popView },
            { "chkMaximumDetails", w->chkMaximumDetails },
            { "lblStatus", w->lblStatus },
        };
        for (int i = 0; i < 20; ++i) {
            if (QLabel* label = w->lblUI(i))
                m.insert(QStringLiteral("lblUI(%1)").arg(i), label);
            if (QLabel* label = w->lblCategory(i))
                m.insert(QStringLiteral("lblCategory(%1)").arg(i), label);
            if (QFrame* line = w->sepSidebar(i))
                m.insert(QStringLiteral("sepSidebar(%1)").arg(i), line);
        }
        return m;
    }

    void setContentSize(QSize size)
    {
        QWidget* content = w->content();
        for (int i = 0; i < 3 && content->size() != size; ++i) {
            w->resize(w->size() + size - content->size());
            QCoreApplication::processEvents();
        }
        QCOMPARE(content->size(), size);
    }

    // `head` is `caption` with a middle part left out for an ellipsis: its
    // start and its end (the protocol code) are the caption's own.
    static void verifyCaptionShortened(const QString& head, const QString& caption)
    {
        const qsizetype cut = head.indexOf(QChar(0x2026));
        QVERIFY2(cut >= 0 && head != caption, qPrintable(head));
        QVERIFY2(caption.startsWith(head.left(cut)), qPrintable(head));
        QVERIFY2(caption.endsWith(head.mid(cut + 1)), qPrintable(head));
        QVERIFY2(head.size() - 1 < caption.size(), qPrintable(head));
    }

    // Where a check box's caption ends, in content coordinates.
    int captionEnd(QCheckBox* box) const
    {
        return box->mapTo(w->content(), QPoint(0, 0)).x() + box->sizeHint().width();
    }

private slots:
    void initTestCase() { QVERIFY(openWindow()); }

    void init() { startTest(); }

    // Runs first, before any test changes the window.
    void startState()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("New document"));
        for (QStackedWidget* panel : { w->pnlMode, w->pnlSidebar, w->pnlContext }) {
            QCOMPARE(panel->count(), 3);
            QCOMPARE(panel->currentIndex(), 0);
        }
        // The Setup/Tools switch waits for a file; the cursor mode is chosen.
        QCOMPARE(w->segSideBar->segmentCount(), 2);
        QCOMPARE(w->segSideBar->segmentTitle(0), QStringLiteral("Setup"));
        QCOMPARE(w->segSideBar->segmentTitle(1), QStringLiteral("Tools"));
        QVERIFY(!w->segSideBar->isSelected(0) && !w->segSideBar->isSelected(1));
        QCOMPARE(w->segSelect->segmentCount(), 2);
        QVERIFY(w->segSelect->segmentTitle(0).isEmpty() && w->segSelect->segmentTitle(1).isEmpty());
        QVERIFY(!w->segSelect->segmentIcon(0).isNull() && !w->segSelect->segmentIcon(1).isNull());
        QVERIFY(w->segSelect->isSelected(0) && !w->segSelect->isSelected(1));
        QCOMPARE(w->selectionMode(), Graph::SelectionMode::Cursor);
        QVERIFY(w->chkMarkUnmark->isChecked());
        QVERIFY(!w->chkMaximumDetails->isChecked());
        QCOMPARE(w->lblStatus->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignRight));
        // Only the Editor page's controls are seen.
        QVERIFY(w->lstImport->isVisible());
        QVERIFY(!w->lstStats->isVisible() && !w->lstExport->isVisible() && !w->segSelect->isVisible());
        QVERIFY(!w->lstVariables->isVisible() && !w->lstMatches->isVisible());
        QVERIFY(w->chkMarkUnmark->isVisible() && w->lblStatus->isVisible());
    }

    void controlsByNameAndKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("enabled");
        auto row = [](const char* name, const char* kind, const char* panel, int page, bool enabled) {
            QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(panel) << page << enabled;
        };
        row("tlbMain", "toolbarWindowMain", "", 0, true);
        row("pnlMode", "PagePanel", "", 0, true);
        row("lstExport", "ListBox", "pnlMode", 2, true);
        row("cnvPlot", "PlotCanvas", "pnlMode", 1, true);
        row("lstImport", "ListBox", "pnlMode", 0, true);
        row("pnlSidebar", "PagePanel", "pnlMode", 0, true);
        row("lstMatches", "ListBox", "pnlSidebar", 2, true);
        row("btnReplace", "QPushButton", "pnlSidebar", 2, false);
        row("btnReplaceAll", "QPushButton", "pnlSidebar", 2, false);
        row("lstVariables", "ListBox", "pnlSidebar", 1, true);
        row("popProtocol", "popup", "pnlSidebar", 1, true);
        row("lblUI(2)", "lblUIMember", "pnlSidebar", 1, true);
        row("lblUI(1)", "lblUIMember", "pnlSidebar", 1, true);
        row("sepSidebar(0)", "sepSidebarMember", "pnlSidebar", 1, true);
        row("cmbUser", "combo", "pnlSidebar", 1, true);
        row("cmbSite", "combo", "pnlSidebar", 1, true);
        row("lblCategory(0)", "lblCategoryMember", "pnlSidebar", 1, true);
        row("lblCategory(1)", "lblCategoryMember", "pnlSidebar", 1, true);
        row("cmbColumn", "combo", "pnlSidebar", 1, true);
        row("lblUI(6)", "lblUIMember", "pnlSidebar", 1, true);
        row("popUTC", "popup", "pnlSidebar", 1, true);
        row("lblUI(4)", "lblUIMember", "pnlSidebar", 1, true);
        row("popFormat", "popup", "pnlSidebar", 1, true);
        row("lblUI(5)", "lblUIMember", "pnlSidebar", 1, true);
        row("sepSidebar(1)", "sepSidebarMember", "pnlSidebar", 1, true);
        row("lblCategory(2)", "lblCategoryMember", "pnlSidebar", 1, true);
        row("lblCategory(3)", "lblCategoryMember", "pnlSidebar", 2, true);
        row("lblUI(9)", "lblUIMember", "pnlSidebar", 2, true);
        row("lblUI(10)", "lblUIMember", "pnlSidebar", 2, true);
        row("cmbFind", "combo", "pnlSidebar", 2, true);
        row("cmbReplace", "combo", "pnlSidebar", 2, true);
        row("btnReset", "QPushButton", "pnlSidebar", 2, false);
        row("sepSidebar(2)", "sepSidebarMember", "pnlSidebar", 2, true);
        row("lblCategory(4)", "lblCategoryMember", "pnlSidebar", 2, true);
        row("lblUI(18)", "lblUIMember", "pnlSidebar", 2, true);
        row("lblUI(12)", "lblUIMember", "pnlSidebar", 2, true);
        row("popColumn", "popup", "pnlSidebar", 2, true);
        row("popOperator", "popup", "pnlSidebar", 2, true);
        row("sepSidebar(3)", "sepSidebarMember", "pnlSidebar", 2, true);
        row("lblCategory(5)", "lblCategoryMember", "pnlSidebar", 2, true);
        row("segSideBar", "SegmentedControl", "pnlMode", 0, false);
        row("lstValues", "ListBox", "pnlMode", 1, true);
        row("sepSlider", "SplitterBar", "pnlMode", 1, true);
        row("lblCategory(6)", "lblCategoryMember", "pnlMode", 1, true);
        row("lblCategory(7)", "lblCategoryMember", "pnlMode", 1, true);
        row("lstStats", "ListBox", "pnlMode", 1, true);
        row("pnlContext", "PagePanel", "", 0, true);
        row("segSelect", "SegmentedControl", "pnlContext", 1, false);
        row("chkMarkUnmark", "QCheckBox", "pnlContext", 0, false);
        row("popView", "popup", "pnlContext", 1, false);
        row("chkMaximumDetails", "QCheckBox", "pnlContext", 1, false);
        row("lblStatus", "QLabel", "", 0, true);
    }
    void controlsByNameAndKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, panel);
        QFETCH(int, page);
        QFETCH(bool, enabled);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // One control under the name, the very one the window holds.
        const QList<QWidget*> found = w->findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        QWidget* c = found.first();
        QCOMPARE(members().value(name), c);
        // Popup menus choose from fixed items; combo boxes also take typing.
        if (kind == QLatin1String("popup") || kind == QLatin1String("combo")) {
            auto* combo = qobject_cast<QComboBox*>(c);
            QVERIFY(combo);
            QCOMPARE(combo->isEditable(), kind == QLatin1String("combo"));
        } else {
            QVERIFY2(c->inherits(kind.toLatin1().constData()), c->metaObject()->className());
        }
        if (name == QLatin1String("tlbMain"))
            QCOMPARE(c->parentWidget(), w);
        else if (panel.isEmpty())
            QCOMPARE(c->parentWidget(), w->content());
        else
            QCOMPARE(c->parentWidget(), qobject_cast<QStackedWidget*>(control(panel))->widget(page));
        QCOMPARE(c->isEnabled(), enabled);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, const QString& text) { QTest::newRow(name) << text; };
        row("btnReplace", QStringLiteral("Replace"));
        row("btnReplaceAll", QStringLiteral("Replace all"));
        row("btnReset", QStringLiteral("Reset"));
        row("chkMarkUnmark", QStringLiteral("Check / Uncheck"));
        row("chkMaximumDetails", QStringLiteral("Maximum details"));
        row("lblUI(1)", QStringLiteral("User"));
        row("lblUI(2)", QStringLiteral("Site"));
        row("lblUI(4)", QStringLiteral("UTC"));
        row("lblUI(5)", QStringLiteral("Format"));
        row("lblUI(6)", QStringLiteral("Column"));
        row("lblUI(9)", QStringLiteral("Find"));
        row("lblUI(10)", QStringLiteral("Replace"));
        row("lblUI(12)", QStringLiteral("Cell"));
        row("lblUI(18)", QStringLiteral("Column"));
        row("lblCategory(0)", QStringLiteral("ID"));
        row("lblCategory(1)", QStringLiteral("Date / Time"));
        row("lblCategory(2)", QStringLiteral("Protocol"));
        row("lblCategory(3)", QStringLiteral("Find and replace"));
        row("lblCategory(4)", QStringLiteral("Filter"));
        row("lblCategory(5)", QStringLiteral("Matches"));
        row("lblCategory(6)", QStringLiteral("Statistics"));
        row("lblCategory(7)", QStringLiteral("Measurement"));
    }
    void texts()
    {
        QFETCH(QString, text);
        QWidget* c = control(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(c);
        if (auto* label = qobject_cast<QLabel*>(c)) {
            QCOMPARE(label->text(), text);
            // Captions end at their right edge, 12 points before the field;
            // headings are bold and start at their left edge.
            const bool heading = qobject_cast<lblCategoryMember*>(c) != nullptr;
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
                Qt::Alignment(heading ? Qt::AlignLeft : Qt::AlignRight));
            QCOMPARE(label->font().bold(), heading);
        } else {
            QCOMPARE(qobject_cast<QAbstractButton*>(c)->text(), text);
        }
    }

    void choices_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("chosen");
        QTest::newRow("popUTC") << QStringList { "-12", "-11", "-10", "-9.5", "-9", "-8", "-7", "-6", "-5",
            "-4", "-3.5", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+3.5", "+4", "+4.5", "+5", "+5.5",
            "+5.75", "+6", "+6.5", "+7", "+8", "+9", "+9.5", "+10", "+10.5", "+11", "+12", "+12.75", "+13.75",
            "+14" } << 14;
        QTest::newRow("popFormat") << QStringList { Lingua::kDateYearMonthDayHourMinute(),
            Lingua::kDateDayMonthYearHourMinute(), Lingua::kDateYearMonthDayHourMinute1(),
            Lingua::kDateDayMonthYearHourMinute1(), Lingua::kDateYearMonthDayHourMinute2(),
            Lingua::kDateDayMonthYearHourMinute2(), Lingua::kDateYYYYMMDDhhmm(), Lingua::kDateDDMMYYYYhhmm() }
                                   << 0;
        QTest::newRow("popOperator") << QStringList { "contains", "does not contain", "is equal to",
            "is not equal to", "is less than", "is greater than" }
                                     << 0;
        // Filled only by the program's data (protocol, typed or imported).
        for (const char* name : { "popView", "cmbUser", "cmbSite", "cmbColumn", "cmbFind", "cmbReplace" })
            QTest::newRow(name) << QStringList() << -1;
    }
    void choices()
    {
        QFETCH(QStringList, items);
        QFETCH(int, chosen);
        auto* combo = qobject_cast<QComboBox*>(control(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(combo);
        QStringList actual;
        for (int i = 0; i < combo->count(); ++i)
            actual << combo->itemText(i);
        QCOMPARE(actual, items);
        QCOMPARE(combo->currentIndex(), chosen);
        QCOMPARE(combo->currentText(), chosen < 0 ? QString() : items.at(chosen));
        // The popups' items are recognised by their texts.
        QCOMPARE(items.size(), QSet<QString>(items.begin(), items.end()).size());
        // Typing in a combo box is not completed from its list.
        if (combo->isEditable())
            QVERIFY(!combo->completer());
    }

    void comboBoxesAddNothingByThemselves()
    {
        // Return in a combo box leaves its list to the program.
        w->cmbUser->addItem(QStringLiteral("U1 (North)"));
        w->cmbUser->setCurrentIndex(-1);
        w->cmbUser->setEditText(QString());
        QTest::keyClicks(w->cmbUser->lineEdit(), QStringLiteral("U"));
        QTest::keyClick(w->cmbUser->lineEdit(), Qt::Key_Return);
        QCOMPARE(w->cmbUser->count(), 1);
        QCOMPARE(w->cmbUser->currentText(), QStringLiteral("U"));
        w->cmbUser->clear();
        w->cmbUser->setEditText(QString());
    }

    void lists_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<bool>("border");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("verticalBar");
        QTest::addColumn<bool>("horizontalBar");
        // The records are read, never picked: the export list selects nothing.
        QTest::newRow("lstExport") << 16 << false << QStringList() << QString() << 25 << false << false
                                   << false << false;
        QTest::newRow("lstImport") << 1 << false << QStringList() << QString() << 25 << false << true << true
                                   << true;
        QTest::newRow("lstMatches") << 3 << false << QStringList() << "100%, 0%, 0%" << 30 << true << false
                                    << true << false;
        QTest::newRow("lstVariables")
            << 5 << true << QStringList { "Variable", "Column", "Attribute", "", "" } << "60%, 20%, 20%" << 30
            << true << false << true << false;
        QTest::newRow("lstValues") << 2 << true << QStringList { "Date / Time", "Value" } << "195" << 30
                                   << true << false << true << false;
        QTest::newRow("lstStats") << 3 << false << QStringList() << "25, 200" << 25 << true << false << true
                                  << false;
    }
    void lists()
    {
        QFETCH(int, columns);
        QFETCH(bool, heading);
        QFETCH(QStringList, headings);
        QFETCH(QString, widths);
        QFETCH(int, rowHeight);
        QFETCH(bool, border);
        QFETCH(bool, multiple);
        QFETCH(bool, verticalBar);
        QFETCH(bool, horizontalBar);
        auto* list = qobject_cast<ListBox*>(control(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(list);
        QCOMPARE(list->columnCount(), columns);
        QCOMPARE(list->hasHeading(), heading);
        for (int c = 0; c < headings.size(); ++c)
            QCOMPARE(list->heading(c), headings.at(c));
        QCOMPARE(list->columnWidths(), widths);
        QCOMPARE(list->verticalHeader()->defaultSectionSize(), rowHeight);
        QCOMPARE(list->frameShape() != QFrame::NoFrame, border);
        QCOMPARE(list->selectionMode() == QAbstractItemView::ExtendedSelection, multiple);
        QCOMPARE(list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff, verticalBar);
        QCOMPARE(list->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff, horizontalBar);
    }

    // The lists whose rows are only read mark no current cell, so after
    // records arrive no row looks half selected.
    void readOnlyListsMarkNoCurrentCell()
    {
        for (ListBox* list : { w->lstExport, w->lstValues, w->lstStats })
            QVERIFY2(!list->useFocusRing(), qPrintable(list->objectName()));
    }

    void listContents()
    {
        QCOMPARE(w->lstExport->rowCount(), 0);
        QCOMPARE(w->lstImport->rowCount(), 0);
        QCOMPARE(w->lstMatches->rowCount(), 0);
        QCOMPARE(w->lstValues->rowCount(), 0);
        // The statistics: fifteen fixed rows, named in column 1, no more.
        const QStringList labels { "Number", "Start value", "End value", "Sum", "Minimum", "Maximum",
            "Lower Quartile", "Upper Quartile", "Interquartile range", "Median", "Arithmetic mean", "Range",
            "Average deviation", "Standard deviation", "Variance" };
        QCOMPARE(w->lstStats->rowCount(), labels.size());
        for (int r = 0; r < labels.size(); ++r) {
            QCOMPARE(w->lstStats->cell(r, 0), QString());
            QCOMPARE(w->lstStats->cell(r, 1), labels.at(r));
            QCOMPARE(w->lstStats->cell(r, 2), QString());
        }
        // Columns without a width hold data unseen.
        QVERIFY(w->lstMatches->isColumnHidden(1) && w->lstMatches->isColumnHidden(2));
        QVERIFY(w->lstVariables->isColumnHidden(3) && w->lstVariables->isColumnHidden(4));
        QVERIFY(!w->lstVariables->isColumnHidden(2));
    }

    void controlArrays_data()
    {
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QString>("kind");
        QTest::newRow("lblUI") << QList<int> { 1, 2, 4, 5, 6, 9, 10, 12, 18 } << "lblUIMember";
        QTest::newRow("sepSidebar") << QList<int> { 0, 1, 2, 3 } << "sepSidebarMember";
        QTest::newRow("lblCategory") << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 } << "lblCategoryMember";
    }
    void controlArrays()
    {
        QFETCH(QList<int>, indexes);
        QFETCH(QString, kind);
        const QString array = QString::fromLatin1(QTest::currentDataTag());
        auto member = [&](int i) -> QWidget* {
            if (array == QLatin1String("lblUI"))
                return w->lblUI(i);
            if (array == QLatin1String("sepSidebar"))
                return w->sepSidebar(i);
            return w->lblCategory(i);
        };
        for (int i = -1; i <= 20; ++i) {
            QWidget* m = member(i);
            if (!indexes.contains(i)) {
                QVERIFY2(!m, qPrintable(QStringLiteral("%1(%2)").arg(array).arg(i)));
                continue;
            }
            QVERIFY(m);
            QVERIFY2(m->inherits(kind.toLatin1().constData()), m->metaObject()->className());
            QCOMPARE(m->property("Index").toLongLong(), qint64(i));
            QCOMPARE(m->objectName(), QStringLiteral("%1(%2)").arg(array).arg(i));
            // Two calls give the same control.
            QCOMPARE(member(i), m);
        }
    }

    void keyboardOrder()
    {
        // Walk the window's focus chain once around, noting the first time
        // each control (or a part of it) comes up.
        QHash<QString, QObject*> named = members();
        named.remove(QStringLiteral("tlbMain"));
        QHash<QObject*, QString> names;
        for (auto it = named.cbegin(); it != named.cend(); ++it)
            names.insert(it.value(), it.key());
        QStringList order;
        QWidget* start = w->lstImport;
        QWidget* at = start;
        do {
            for (QObject* o = at; o; o = o->parent()) {
                const QString name = names.value(o);
                if (!name.isEmpty()) {
                    if ((at->focusPolicy() & Qt::TabFocus) && !order.contains(name))
                        order << name;
                    break;
                }
            }
            at = at->nextInFocusChain();
        } while (at != start);
        const QStringList expected { "lstImport",
            // Setup page: the variable list comes before its filter.
            "lstVariables", "popProtocol", "cmbUser", "cmbSite", "cmbColumn", "popUTC", "popFormat",
            // Tools page: the match list and its buttons first.
            "lstMatches", "btnReplace", "btnReplaceAll", "cmbFind", "cmbReplace", "btnReset", "popColumn",
            "popOperator", "segSideBar",
            // Graph page, Preview page, then the context bar.
            "lstValues", "lstStats", "lstExport", "chkMarkUnmark", "segSelect", "popView",
            "chkMaximumDetails" };
        QCOMPARE(order, expected);
        // The canvas never takes the keyboard focus.
        QCOMPARE(w->cnvPlot->focusPolicy(), Qt::NoFocus);
    }

    void minimumSize()
    {
        w->resize(200, 200);
        QCoreApplication::processEvents();
        QCOMPARE(w->content()->size(), QSize(800, 600));
    }

    // The status line shortens its protocol caption, never its counts. In
    // the Graph view the longest lines show whole from the width at which
    // the designed box no longer reaches over the maximum-details box; in a
    // narrower window the label still ends after that box's caption, and a
    // line longer than its room loses the middle of its caption, keeping the
    // caption's start and its protocol code, and the counts with their words
    // whole. The Editor and Preview views have no such box, and there the
    // label takes the room up to the caption of their own box, or the bar's
    // margin, and shows the whole line at every width. The rows switch views
    // at one width and resize the window in one view, so the label follows
    // both.
    void statusLineShortensCaptionFirst_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<ViewMode>("view");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<qint64>("rows");
        const std::pair<QString, qint64> lines[] = {
            { Lingua::kProtocolSWDO(), 48 },
            { Lingua::kProtocolSWC(), 250000 },
            { Lingua::kProtocolSWT(), 250000 },
            { Lingua::kProtocolDAVAD(), 250000 },
            { Lingua::kProtocolDAVSD(), 250000 },
            { Lingua::kProtocolATM(), 200000 },
            { Lingua::kNoProtocol(), 200000 },
        };
        const std::pair<ViewMode, const char*> views[] = { { ViewMode::Editor, "Editor" },
            { ViewMode::Graph, "Graph" }, { ViewMode::Preview, "Preview" } };
        for (int width : { 800, 906, 1600 })
            for (const auto& [view, name] : views)
                for (const auto& [caption, rows] : lines)
                    QTest::addRow(
                        "%d %s %s %lld", width, name, qPrintable(caption.section(QLatin1Char(' '), -1)), rows)
                        << width << view << caption << rows;
    }
    void statusLineShortensCaptionFirst()
    {
        QFETCH(int, width);
        QFETCH(ViewMode, view);
        QFETCH(QString, caption);
        QFETCH(qint64, rows);
        w->setViewMode(view);
        setContentSize(QSize(width, 704));
        const StatusLine line = checkedStatusLine(caption, rows, rows);
        w->setStatusLine(line);
        ElidingLabel* status = w->lblStatus;
        const QString shown = status->shownText();
        QCOMPARE(status->text(), line.text());
        QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
        QVERIFY2(shown.endsWith(line.counts), qPrintable(shown));
        if (width >= 906 || view != ViewMode::Graph) {
            QCOMPARE(shown, line.text());
        } else if (shown != line.text()) {
            verifyCaptionShortened(shown.chopped(line.counts.size()), caption);
        }
        const QRect place(status->mapTo(w->content(), QPoint(0, 0)), status->size());
        QCOMPARE(place.right() + 1, width - 11);
        QVERIFY(place.left() > 0);
        if (view == ViewMode::Graph)
            QVERIFY(place.left() > captionEnd(w->chkMaximumDetails));
        if (view == ViewMode::Editor)
            QVERIFY(place.left() > captionEnd(w->chkMarkUnmark));
        w->setStatusLine(emptyStatusLine(Lingua::kNoProtocol()));
        w->setViewMode(ViewMode::Editor);
    }

    // A file of 200,000 readings with the air temperature protocol, in the
    // Graph view of the narrowest window: the line is longer than its room,
    // and the caption gives way, while both counts and their words read
    // whole. Narrower still, when not even the counts fit, they are cut at
    // their end, after the number of rows.
    void statusLineOfLargeFileKeepsItsCounts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("air.csv"));
        QByteArray text;
        const int readings = 200000;
        text.reserve(readings * 32);
        for (int r = 0; r < readings; ++r) {
            const QDateTime at = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(r) * 60);
            text += at.toString(QStringLiteral("yyyy.MM.dd HH:mm")).toLatin1() + ','
                + QByteArray::number(r % 300 / 10.0) + ',' + QByteArray::number(40 + r % 50) + '\n';
        }
        QVERIFY(dir.isValid() && writeAll(path, text));
        QVERIFY(w->importCSVFile(path, QStringLiteral(",")));
        w->chooseProtocol(Lingua::kProtocolATM());
        QCOMPARE(w->sActiveProtocolText, Lingua::kProtocolATM());
        w->setViewMode(ViewMode::Graph);
        setContentSize(QSize(800, 704));

        const QString counts = QStringLiteral(" / 200000") + Lingua::kEntries() + QStringLiteral("200000")
            + Lingua::kSelected();
        auto* status = qobject_cast<ElidingLabel*>(w->lblStatus);
        QVERIFY(status);
        QCOMPARE(status->text(), Lingua::kProtocolATM() + counts);
        // At 800 pixels the line is shown whole or with its caption
        // shortened, as the font's widths have it; its counts are whole.
        const QString shown = status->shownText();
        QVERIFY2(shown.endsWith(counts), qPrintable(shown));
        if (shown != status->text())
            verifyCaptionShortened(shown.chopped(counts.size()), Lingua::kProtocolATM());

        // Room for the counts and half the caption, whatever the font: the
        // caption is shortened and the counts stay whole.
        const QFontMetrics metrics = status->fontMetrics();
        const QRect place = status->geometry();
        const int margins = status->contentsMargins().left() + status->contentsMargins().right();
        const int half
            = metrics.horizontalAdvance(counts) + metrics.horizontalAdvance(Lingua::kProtocolATM()) / 2;
        status->resize(half + margins, place.height());
        const QString halved = status->shownText();
        QVERIFY2(halved.endsWith(counts), qPrintable(halved));
        verifyCaptionShortened(halved.chopped(counts.size()), Lingua::kProtocolATM());

        // Room for less than the counts: the caption is gone, and the
        // counts read from their start up to an ellipsis.
        const int room
            = metrics.horizontalAdvance(counts.left(counts.indexOf(Lingua::kEntries()) + 3) + QChar(0x2026));
        status->resize(room + margins, place.height());
        const QString squeezed = status->shownText();
        status->setGeometry(place);
        QVERIFY2(squeezed.startsWith(QStringLiteral(" / 200000")), qPrintable(squeezed));
        QVERIFY2(squeezed.endsWith(QChar(0x2026)), qPrintable(squeezed));
        QVERIFY(metrics.horizontalAdvance(squeezed) <= room);
        w->resetUI();
        w->setViewMode(ViewMode::Editor);
    }

    void edgesFollowTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(800, 600);
        QTest::newRow("wider and taller") << QSize(1000, 800);
        QTest::newRow("large") << QSize(1700, 1050);
        QTest::newRow("back to the minimum") << QSize(800, 600);
    }
    void edgesFollowTheWindow()
    {
        QFETCH(QSize, size);
        QWidget* content = w->content();
        auto rectOf = [content](QWidget* c) { return QRect(c->mapTo(content, QPoint(0, 0)), c->size()); };
        // Where every control of the right-hand strip (the sidebar's pages
        // and the graph page beside the canvas) stands, measured from the
        // sidebar's corner.
        auto placesInSidebar = [this, &rectOf] {
            QHash<QWidget*, QRect> places;
            const QPoint corner = rectOf(w->pnlSidebar).topLeft();
            QWidgetList pages { w->pnlMode->widget(1) };
            for (int page = 0; page < w->pnlSidebar->count(); ++page)
                pages << w->pnlSidebar->widget(page);
            for (QWidget* page : pages)
                for (QWidget* c : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                    if (c != w->cnvPlot)
                        places.insert(c, rectOf(c).translated(-corner));
                }
            return places;
        };
        setContentSize(QSize(800, 600));
        const QHash<QWidget*, QRect> smallest = placesInSidebar();
        const int smallestHeight = w->pnlSidebar->height();

        setContentSize(size);
        const int dw = size.width() - 744;
        const int dh = size.height() - 704;
        // Controls on hidden pages stand in their places as well.
        QCOMPARE(w->viewMode(), ViewMode::Editor);
        for (const Anchored& a : kAnchored) {
            QWidget* c = control(QString::fromLatin1(a.name));
            QVERIFY2(c, a.name);
            const QRect expected(a.design.x() + a.fx * dw, a.design.y() + a.fy * dh,
                a.design.width() + a.fw * dw, a.design.height() + a.fh * dh);
            const QRect actual = rectOf(c);
            QVERIFY2(actual == expected,
                qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, expected %6,%7 %8x%9")
                               .arg(QString::fromLatin1(a.name))
                               .arg(actual.x())
                               .arg(actual.y())
                               .arg(actual.width())
                               .arg(actual.height())
                               .arg(expected.x())
                               .arg(expected.y())
                               .arg(expected.width())
                               .arg(expected.height())));
        }
        // The status line keeps 11 points to the right edge and 9 to the
        // bottom edge, and starts after the caption of the Editor view's box.
        const QRect status = rectOf(w->lblStatus);
        QCOMPARE(status.right() + 1, size.width() - 11);
        QCOMPARE(status.bottom() + 1, size.height() - 9);
        QCOMPARE(status.height(), 20);
        QVERIFY(status.left() > captionEnd(w->chkMarkUnmark));
        // Nothing on the sidebar's pages ever leaves the sidebar.
        const QRect sidebar = rectOf(w->pnlSidebar);
        for (int page = 0; page < w->pnlSidebar->count(); ++page)
            for (QWidget* c :
                w->pnlSidebar->widget(page)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                QVERIFY2(sidebar.contains(rectOf(c)), qPrintable(c->objectName()));
        // Within the strip nothing moves sideways or changes its width, and
        // everything keeps its distance to the sidebar's top or its bottom;
        // the lists keep both, so they grow.
        const QHash<QWidget*, QRect> now = placesInSidebar();
        const int grown = w->pnlSidebar->height() - smallestHeight;
        QStringList growing;
        for (const char* name : kGrowingLists) {
            growing << QString::fromLatin1(name);
            QVERIFY2(smallest.contains(control(growing.last())), name);
        }
        for (auto it = smallest.cbegin(); it != smallest.cend(); ++it) {
            const QRect before = it.value();
            const QRect after = now.value(it.key());
            const QString name = it.key()->objectName();
            QVERIFY2(after.left() == before.left() && after.width() == before.width(), qPrintable(name));
            if (growing.contains(name)) {
                QVERIFY2(after.top() == before.top() && after.height() == before.height() + grown,
                    qPrintable(name));
            } else {
                QVERIFY2(after.height() == before.height(), qPrintable(name));
                QVERIFY2(
                    after.top() == before.top() || after.top() == before.top() + grown, qPrintable(name));
            }
        }
    }
};

MESOLYN_TEST_MAIN(TestLayout)
#include "test_layout.moc"
