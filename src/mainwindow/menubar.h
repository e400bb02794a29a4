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

private:
    MainMenuBar();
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
