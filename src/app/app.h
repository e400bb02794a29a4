#pragma once
// The application object: the settings the graph and two dialogs share
// (graph detail, anti-aliasing), the user and site ID tables, the version,
// and the two application events (open and appearance change).
#include "app/preferences.h"
#include <QApplication>
#include <cstdlib>

class MainMenuBar;

class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // The running application object.
    static App* instance();
    // Start-up: creates the application object, reads the preferences,
    // opens the main window and runs the event loop. A start that cannot
    // get the memory it needs (or memory that runs out where nothing
    // catches it) ends the process with a message on stderr and
    // kExitNoMemory.
    static int run(int argc, char* argv[]);
    static constexpr int kExitNoMemory = EXIT_FAILURE;
    // The start of a run once the application object exists: reads the
    // preferences and shows the main window.
    void start();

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

    // Reads the preferences file. When it holds IDs beyond what the program
    // holds, the user is told so once the main window is up.
    void Event_Open();
    void Event_AppearanceChanged();
    // Gives the toolbar buttons and the graph-mode selector the icons of
    // the current light or dark appearance.
    void setAppearance();
    // Reads the preferences file into the settings and the ID tables, as
    // Preferences::read does. Made aside and put in place whole: when memory
    // runs out, nothing changes, "Not supported" is shown and false comes
    // back.
    bool getPreferences();
    // False when the last read left IDs of the file out of a table, being
    // beyond the bounds; the file keeps them until the user changes that
    // table in the ID dialog.
    bool holdsAllIDs() const;
    // Writes the preferences file with the graph detail and anti-aliasing
    // last confirmed (never a preview of the open Preferences dialog, never
    // the 100 of the full-detail box); shows "Not supported" and returns
    // false when it cannot be written, or memory runs out on the way. A
    // table that holds only part of the file's IDs leaves them all in the
    // file (see Preferences::write).
    bool setPreferences();
    // The same with the detail and anti-aliasing the Preferences dialog
    // confirms.
    bool setPreferences(qint64 detail, qint64 antiAlias);

protected:
    bool event(QEvent* e) override;

private:
    bool m_lastDark = false;
};
