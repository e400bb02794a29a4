#pragma once
// The Preferences dialog: graph detail on a slider and the anti-aliasing
// level on three radio buttons, with a live preview in the main window's
// graph. OK stores both in the preferences file; Cancel, or any other way of
// closing the dialog, puts back the values it found when it opened.
#include "controls/controlarray.h"
#include <QDialog>
#include <QRadioButton>
#include <map>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

// A member of the anti-aliasing control array; its index is the level it
// stands for (0 off, 1 default, 2 high).
class radiobuttonAntiAliasMember : public ControlArrayMember<QRadioButton> {
    Q_OBJECT
    Q_PROPERTY(qint64 Index READ Index CONSTANT)
public:
    explicit radiobuttonAntiAliasMember(qint64 index, QWidget* parent = nullptr)
        : ControlArrayMember<QRadioButton>(index, parent)
    {
    }
};

class windowPrefs : public QDialog {
    Q_OBJECT
public:
    // The open dialog, or a new one when none is open: at most one exists.
    // A new dialog has read the preferences file by the time it is returned.
    static windowPrefs* instance();
    // The Edit menu's Preferences command: shows the dialog without blocking
    // the main window, raises it, and returns true: the command is handled.
    static bool showDialog();
    // True while a dialog is open (does not make one).
    static bool exists();
    ~windowPrefs() override;

    // ---- Controls --------------------------------------------------------
    QPushButton* buttonCancel = nullptr;
    QPushButton* buttonOK = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* Label2 = nullptr;
    QSlider* SliderDetail = nullptr;
    QLabel* Label1 = nullptr;
    // Members of the control array by index (nullptr for no such member).
    radiobuttonAntiAliasMember* radiobuttonAntiAlias(qint64 index) const;

    // ---- Handlers --------------------------------------------------------
    void buttonCancel_Action();
    void buttonOK_Action();
    void radiobuttonAntiAlias_Action(QRadioButton* button);
    void SliderDetail_ValueChanged();
    void Event_Open();

    // The values Cancel puts back: those in force when the dialog opened.
    qint64 openingDetail() const { return m_openingDetail; }
    qint64 openingAntiAlias() const { return m_openingAntiAlias; }

    // Any close but OK takes back the changes, as Cancel does.
    void reject() override;
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    windowPrefs();
    void Layout();
    void CreateControls();
    void _CreateControls0();

    static windowPrefs* s_instance;
    std::map<qint64, radiobuttonAntiAliasMember*> m_antiAlias;
    qint64 m_openingDetail = 50;
    qint64 m_openingAntiAlias = 1;
};
