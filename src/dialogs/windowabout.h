#pragma once
// The About window: the logo, the program's name and running version, a
// credits label and two buttons that open web pages, and on a second page
// the translators. It shows beside the main window without blocking it, and
// it stores and changes nothing.
#include <QDialog>
#include <QIcon>
#include <QString>

class QFrame;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class PlotCanvas;

class windowAbout : public QDialog {
    Q_OBJECT
public:
    // The open About window, or a new one when none is open.
    static windowAbout* instance();
    // The File menu's About command: shows the window without blocking the
    // main window, raises it, and returns true: the command is handled.
    static bool showDialog();
    // True while a window is open (does not make one).
    static bool exists();
    ~windowAbout() override;

    // "Version 1.3.3 (Build 493)" for the numbers 1, 3, 3 and 493.
    static QString versionText(qint64 major, qint64 minor, qint64 bug, qint64 build);
    // The credits text of the Translations page: 17 lines joined by CR LF.
    static QString creditsText();
    // The three lines of the copyright label, joined by CR LF.
    static QString copyrightText();
    // The two web addresses, set when the program is built.
    static QString programmeAddress();
    static QString projectAddress();

    // ---- Controls --------------------------------------------------------
    QTabWidget* TabPanel1 = nullptr;
    QPlainTextEdit* TextAreaTranslations = nullptr;
    QLabel* labelCopyright = nullptr;
    QLabel* labelAppName = nullptr;
    QLabel* labelVersion = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QFrame* Separator1 = nullptr;
    PlotCanvas* Canvas1 = nullptr;
    // The picture Canvas1 shows as its backdrop (none when the logo is missing).
    QIcon Canvas1Backdrop;

    // ---- Handlers --------------------------------------------------------
    void TextAreaTranslations_Open(QPlainTextEdit* area);
    // True: the press is taken, so it places no caret and selects nothing.
    bool TextAreaTranslations_MouseDown(QPlainTextEdit* area, qint64 x, qint64 y);
    // True: the key is taken. Only the keys that move the focus or scroll
    // the text go on to the text area, and Escape on to the window.
    bool TextAreaTranslations_KeyDown(QPlainTextEdit* area, QKeyEvent* key);
    void labelVersion_Open(QLabel* label);
    void PushButton3_Action(QPushButton* button);
    void PushButton4_Action(QPushButton* button);

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    windowAbout();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void placePage(QWidget* page);

    static windowAbout* s_instance;
};
