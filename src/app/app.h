#pragma once
// The application object: the settings the graph and two dialogs share
// (graph detail, anti-aliasing), the user and site ID tables, the version,
// and the two application events (open and appearance change).
#include "app/preferences.h"
#include <QApplication>

class MainMenuBar;

class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // The running application object.
    static App* instance();
    // Start-up: creates the application object, reads the preferences,
    // opens the main window and runs the event loop.
    static int run(int argc, char* argv[]);

    qint64 vAntiAlias = 1; // 0 off, 1 default, 2 high
    qint64 vDetail = 50; // 0..100
    IDTable aUserID;
    IDTable aSiteID;
    qint64 vTmpDetail = 50; // saved copy of vDetail
    qint64 vTmpAntiAlias = 1; // saved copy of vAntiAlias

    static constexpr int MajorVersion = 1;
    static constexpr int MinorVersion = 3;
    static constexpr int BugVersion = 3;
    static constexpr int NonReleaseVersion = 493;
    static constexpr int StageCode = 3; // final release

    MainMenuBar* MenuBar = nullptr;

    void Event_Open();
    void Event_AppearanceChanged();
    // Gives the toolbar buttons and the graph-mode selector the icons of
    // the current light or dark appearance.
    void setAppearance();
    void getPreferences();
    // Writes the preferences file with the graph detail and anti-aliasing
    // last confirmed (never a preview of the open Preferences dialog, never
    // the 100 of the full-detail box); shows "Not supported" and returns
    // false when it cannot be written.
    bool setPreferences();
    // The same with the detail and anti-aliasing the Preferences dialog
    // confirms.
    bool setPreferences(qint64 detail, qint64 antiAlias);

protected:
    bool event(QEvent* e) override;

private:
    bool m_lastDark = false;
};
