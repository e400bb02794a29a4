#pragma once
// The main toolbar: Import and Send, the four sphere buttons, and the three
// view buttons, each reachable by name.
#include <QToolBar>

class QToolButton;
class QWidget;

class toolbarWindowMain : public QToolBar {
    Q_OBJECT
public:
    explicit toolbarWindowMain(QWidget* parent = nullptr);

    QToolButton* buttonImport = nullptr;
    QToolButton* buttonSend = nullptr;
    QWidget* ToolItem2 = nullptr; // blank space
    QAction* ToolItem1 = nullptr; // separator
    QToolButton* buttonAtmosphere = nullptr;
    QToolButton* buttonBiosphere = nullptr;
    QToolButton* buttonHydrosphere = nullptr;
    QToolButton* buttonPedosphere = nullptr;
    QWidget* ToolItem10 = nullptr; // blank space
    QAction* ToolItem3 = nullptr; // separator
    QToolButton* buttonEdit = nullptr;
    QToolButton* buttonGraph = nullptr;
    QToolButton* buttonView = nullptr;

    // The nine buttons in toolbar order.
    QList<QToolButton*> buttons() const;

protected:
    // A press on a drop-down button counts as a click on it as well, so the
    // menu it opens has just been rebuilt; a view button reports a change
    // of its enabled state.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A push or toggle button was clicked.
    void action(QToolButton* button);
    // An item of a drop-down button's menu was chosen.
    void dropDownMenuAction(QToolButton* button, QAction* item);
    // buttonEdit, buttonGraph or buttonView became enabled or disabled,
    // whoever set it.
    void viewButtonsEnabledChanged();
};
