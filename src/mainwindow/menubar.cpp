// The menu bar's four menus and their items. Which items can be chosen is
// decided by the main window (windowMain::Event_EnableMenuItems); what a
// command does, by the handler the window connects to the item's name.
#include "mainwindow/menubar.h"
#include "app/lingua.h"
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <algorithm>
#include <utility>

namespace {
QPointer<MainMenuBar> s_menuBar;

// The access letter each title and item asks for, as the English texts
// read. Where a translated text lacks it, or an item before it in the same
// menu has it, the item gets another (MainMenuBar::withAccessLetters).
constexpr std::pair<const char*, char> kAccessLetters[] = {
    { "MenuFile", 'f' },
    { "MenuFileImport", 'i' },
    { "MenuFileSend", 's' },
    { "MenuFileSendData", 'd' },
    { "MenuFileSendTrainingData", 't' },
    { "MenuAbout", 'a' },
    { "EditMenu", 'e' },
    { "EditUndo", 'u' },
    { "EditCut", 't' },
    { "EditCopy", 'c' },
    { "EditPaste", 'p' },
    { "EditClear", 'd' },
    { "EditSelectAll", 'a' },
    { "MenuPreferences", 'e' },
    { "MenuMeasurement", 'm' },
    { "MenuMeasurementManageIDs", 'm' },
    { "MenuMeasurementVariables", 'v' },
    { "MenuMeasurementVariablesReset", 'r' },
    { "MenuMeasurementVariablesResetAll", 'a' },
    { "MenuMeasurementPresets", 'p' },
    { "MenuMeasurementPresetsOpen", 'o' },
    { "MenuMeasurementPresetsSaveAs", 'a' },
    { "MenuView", 'v' },
    { "MenuViewEditor", 'e' },
    { "MenuViewGraph", 'g' },
    { "MenuViewData", 'p' },
};

QChar wantedLetter(const QString& name)
{
    for (const auto& [itemName, letter] : kAccessLetters) {
        if (name == QLatin1String(itemName))
            return QLatin1Char(letter);
    }
    return {};
}

// The position of the letter that an "&" marks in `text`; -1 when it marks
// none ("&&" stands for the "&" character itself).
qsizetype markedLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return i + 1;
        ++i;
    }
    return -1;
}

bool startsWord(const QString& text, qsizetype at)
{
    return at == 0 || !text.at(at - 1).isLetterOrNumber();
}

// The first place in `text` whose character `fits`, at the start of a word
// if it fits at one; -1 when it fits nowhere.
template <class Fits> qsizetype firstFitting(const QString& text, Fits fits)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!fits(text.at(i)))
            continue;
        if (startsWord(text, i))
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

// Where `letter` (any case) stands in `text`, at the start of a word if it
// stands at one; -1 when the text does not have it.
qsizetype positionOf(const QString& text, QChar letter)
{
    return firstFitting(text, [letter](QChar c) { return c.toLower() == letter; });
}

// The first letter or digit of `text` that no other item has taken, at the
// start of a word if there is one; -1 when every one is taken.
qsizetype firstFreeLetter(const QString& text, const QSet<QChar>& taken)
{
    return firstFitting(
        text, [&taken](QChar c) { return c.isLetterOrNumber() && !taken.contains(c.toLower()); });
}

// Gives the titles or items of one menu (or the bar) their access letters.
void giveAccessLetters(const QList<QAction*>& items)
{
    QList<QAction*> named;
    QStringList texts;
    QList<QChar> wanted;
    for (QAction* item : items) {
        if (item->isSeparator())
            continue;
        named.append(item);
        texts.append(item->text());
        wanted.append(wantedLetter(item->objectName()));
    }
    const QStringList marked = MainMenuBar::withAccessLetters(texts, wanted);
    for (qsizetype i = 0; i < named.size(); ++i)
        named.at(i)->setText(marked.at(i));
}
} // namespace

MainMenuBar* MainMenuBar::instance()
{
    // The bar lives for the whole run; should the window that shows it be
    // destroyed with it, the next call builds a new one.
    if (!s_menuBar)
        s_menuBar = new MainMenuBar();
    return s_menuBar;
}

MainMenuBar::MainMenuBar()
{
    setObjectName(QStringLiteral("MainMenuBar"));
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();

    // Alt with a title's letter opens its menu, and a letter in an open
    // menu chooses its item or opens its submenu.
    giveAccessLetters(actions());
    for (QMenu* menu : findChildren<QMenu*>())
        giveAccessLetters(menu->actions());

    // Active while the bar's window is the active one.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &MainMenuBar::openFirstMenu);
}

QAction* MainMenuBar::item(const QString& name) const
{
    return findChild<QAction*>(name);
}

QStringList MainMenuBar::withAccessLetters(const QStringList& texts, const QList<QChar>& wanted)
{
    QStringList marked = texts;
    QSet<QChar> taken;
    QList<qsizetype> unmarked;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        const qsizetype at = markedLetter(marked.at(i));
        if (at >= 0)
            taken.insert(marked.at(i).at(at).toLower());
        else
            unmarked.append(i);
    }
    auto mark = [&](qsizetype i, qsizetype at) {
        taken.insert(marked.at(i).at(at).toLower());
        marked[i].insert(at, QLatin1Char('&'));
    };
    // First the letters asked for, so that an earlier item's second choice
    // takes none of them; then the first free letter for the rest.
    QList<qsizetype> rest;
    for (const qsizetype i : unmarked) {
        const QChar letter = i < wanted.size() ? wanted.at(i).toLower() : QChar();
        const qsizetype at = letter.isNull() ? -1 : positionOf(marked.at(i), letter);
        if (at >= 0 && !taken.contains(letter))
            mark(i, at);
        else
            rest.append(i);
    }
    for (const qsizetype i : rest) {
        const qsizetype at = firstFreeLetter(marked.at(i), taken);
        if (at >= 0)
            mark(i, at);
    }
    return marked;
}

QString MainMenuBar::shownText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown.append(text.at(i));
    }
    return shown;
}

void MainMenuBar::openFirstMenu()
{
    const QList<QAction*> titles = actions();
    const auto first = std::find_if(titles.cbegin(), titles.cend(),
        [](const QAction* title) { return title->isVisible() && title->isEnabled() && title->menu(); });
    if (first == titles.cend())
        return;
    setActiveAction(*first);
    // The menu is open now; its first item that can be chosen is the
    // current one, so the arrows, Return and the letters go on from there.
    QMenu* menu = (*first)->menu();
    const QList<QAction*> items = menu->actions();
    const auto item = std::find_if(items.cbegin(), items.cend(), [](const QAction* action) {
        return action->isVisible() && action->isEnabled() && !action->isSeparator();
    });
    if (menu->isVisible() && item != items.cend())
        menu->setActiveAction(*item);
}

QMenu* MainMenuBar::appendMenu(QMenu* parent, const char* name, const QString& text)
{
    auto* menu = new QMenu(text, parent ? static_cast<QWidget*>(parent) : this);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    if (parent)
        parent->addMenu(menu);
    else
        addMenu(menu);
    return menu;
}

QAction* MainMenuBar::appendItem(
    QMenu* parent, const char* name, const QString& text, bool autoEnable, const char* shortcut)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    // An item left to the window's enabling rule starts disabled; the rule
    // enables it when the window's state allows.
    action->setEnabled(autoEnable);
    if (shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    parent->addAction(action);
    return action;
}

void MainMenuBar::appendSeparator(QMenu* parent, const char* name)
{
    QAction* separator = parent->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
}

void MainMenuBar::Untitled0()
{
    QMenu* file = appendMenu(nullptr, "MenuFile", Lingua::kFile());
    appendItem(file, "MenuFileImport", Lingua::kImport(), true);
    QMenu* send = appendMenu(file, "MenuFileSend", Lingua::kSend());
    send->menuAction()->setEnabled(false);
    appendItem(send, "MenuFileSendData", Lingua::kSendData(), true);
    appendItem(send, "MenuFileSendTrainingData", Lingua::kSendTraining(), true);
    appendSeparator(file, "UntitledSeparator");
    QAction* about = appendItem(file, "MenuAbout", Lingua::kAbout(), true);
    about->setMenuRole(QAction::AboutRole);
    appendSeparator(file, "UntitledSeparator1");
    QAction* quit = appendItem(file, "MenuQuit", QStringLiteral("E&xit"), true);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
}

void MainMenuBar::Untitled1()
{
    QMenu* edit = appendMenu(nullptr, "EditMenu", Lingua::kEdit());
    appendItem(edit, "EditUndo", Lingua::kUndo(), true, "Ctrl+Z");
    appendSeparator(edit, "EditSeparator1");
    appendItem(edit, "EditCut", Lingua::kCut(), true, "Ctrl+X");
    appendItem(edit, "EditCopy", Lingua::kCopy(), true, "Ctrl+C");
    appendItem(edit, "EditPaste", Lingua::kPaste(), true, "Ctrl+V");
    appendItem(edit, "EditClear", Lingua::kDelete(), true);
    appendSeparator(edit, "EditSeparator2");
    appendItem(edit, "EditSelectAll", Lingua::kSelectAll(), true, "Ctrl+A");
    appendSeparator(edit, "UntitledSeparator0");
    QAction* prefs = appendItem(edit, "MenuPreferences", Lingua::kPrefs(), true);
    prefs->setMenuRole(QAction::PreferencesRole);
}

void MainMenuBar::Untitled2()
{
    QMenu* measurement = appendMenu(nullptr, "MenuMeasurement", Lingua::kMeasurement());
    appendItem(measurement, "MenuMeasurementManageIDs", Lingua::kManageIDs(), true);
    QMenu* variables = appendMenu(measurement, "MenuMeasurementVariables", Lingua::kVariables());
    appendItem(variables, "MenuMeasurementVariablesReset", Lingua::kReset(), true);
    appendItem(variables, "MenuMeasurementVariablesResetAll", Lingua::kResetAll(), true);
    QMenu* presets = appendMenu(measurement, "MenuMeasurementPresets", Lingua::kPresets());
    appendItem(presets, "MenuMeasurementPresetsOpen", Lingua::kOpen(), true);
    appendItem(presets, "MenuMeasurementPresetsSaveAs", Lingua::kSaveAs(), true);
}

void MainMenuBar::Untitled3()
{
    QMenu* view = appendMenu(nullptr, "MenuView", Lingua::kView());
    appendItem(view, "MenuViewEditor", Lingua::kEditor(), true, "Ctrl+1");
    appendItem(view, "MenuViewGraph", Lingua::kGraph(), false, "Ctrl+2");
    appendItem(view, "MenuViewData", Lingua::kPreview(), false, "Ctrl+3");
}
