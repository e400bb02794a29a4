#pragma once
// The delimiter dialog of the CSV import: comma or semicolon, and OK. It is
// made afresh for every import (comma chosen) and discarded when it closes.
#include <QDialog>
#include <QRadioButton>
#include <functional>

class QGroupBox;
class QPushButton;

// A member of the dialog's radio-button array, told apart by its index:
// 0 the comma, 1 the semicolon.
class radiobuttonDelimiterMember : public QRadioButton {
    Q_OBJECT
public:
    explicit radiobuttonDelimiterMember(int index, QWidget* parent = nullptr);
    int index() const { return m_index; }

private:
    int m_index;
};

class windowImport : public QDialog {
    Q_OBJECT
public:
    // The open delimiter dialog, or a new one over the main window.
    static windowImport* instance();
    // True while a delimiter dialog exists (does not create one).
    static bool exists();
    ~windowImport() override;

    // Shows the dialog modal over `parent` and discards it once it has
    // closed. True when it was closed with OK, which has stored the choice
    // in the main window's sDelimiter; false when it was dismissed without
    // OK (Escape, the window's close command), which stores nothing.
    bool showModalWithin(QWidget* parent);
    // With the hook set, showModalWithin hands the dialog to it instead of
    // running it; the hook may switch the radio buttons, press OK or close
    // the dialog, as a user would.
    static std::function<void(windowImport*)> showHook;

    QPushButton* buttonOK() const { return m_buttonOK; }
    QGroupBox* groupDelimiter() const { return m_groupDelimiter; }
    // Member 0 (comma) or 1 (semicolon); nullptr for any other index.
    radiobuttonDelimiterMember* radiobuttonDelimiter(int index) const;

    void buttonOK_Action();

private:
    windowImport(QWidget* parent);
    void Layout();
    void CreateControls();
    void _CreateControls0();

    static windowImport* s_instance;
    QPushButton* m_buttonOK = nullptr;
    QGroupBox* m_groupDelimiter = nullptr;
    radiobuttonDelimiterMember* m_radio[2] = { nullptr, nullptr };
    bool m_accepted = false;
};
