#pragma once
// The program's one menu bar: File, Edit, Measurement and View. It is built
// once, when the application starts, and the main window shows that same
// bar. Every item is a QAction whose object name is the item's name, so the
// window finds it by name alone (a menu's title and a submenu are the
// QMenu's menuAction()).
#include <QMenuBar>

class QMenu;

class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    // The one menu bar, built by the first call.
    static MainMenuBar* instance();
    // The bar's item named `name`, wherever it stands in the menus;
    // nullptr when no item bears that name.
    QAction* item(const QString& name) const;
    // An item's text as the menu shows it: without the "&" that marks its
    // access letter, and with a doubled "&&" as one "&". Every title and
    // item of the bar has an access letter, unique within its menu, so a
    // text read back from an item is compared in this form.
    static QString shownText(const QString& text);
    // The texts of one menu's titles or items with an access letter marked
    // in each, no two alike (in any case). A text that marks its letter
    // already ("E&xit") keeps it; the others take their `wanted` letter
    // (null for none) where the text has it and it is free, else the first
    // free letter or digit of the text, at the start of a word if one is
    // free. A text with no free letter stays unmarked. The words shown stay
    // the same.
    static QStringList withAccessLetters(const QStringList& texts, const QList<QChar>& wanted);

private:
    MainMenuBar();
    // F10: opens the first menu with its first item chosen, as Alt and the
    // first menu's letter would.
    void openFirstMenu();
    // The four menus, in the order the bar shows them.
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Measurement
    void Untitled3(); // View

    // Appends a menu title to the bar, or a submenu to `parent`.
    QMenu* appendMenu(QMenu* parent, const char* name, const QString& text);
    // Appends a command to `parent`.
    QAction* appendItem(QMenu* parent, const char* name, const QString& text, bool autoEnable,
        const char* shortcut = nullptr);
    void appendSeparator(QMenu* parent, const char* name);
};
