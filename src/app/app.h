#pragma once
// The application object: the settings the graph and two dialogs share
// (graph detail, anti-aliasing), the user and site ID tables, the version,
// and the two application events (open and appearance change).
#include "app/lingua.h"
#include "app/preferences.h"
#include <QApplication>
#include <cstdlib>
#include <optional>
#include <utility>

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
    // Until the preferences file is read, the tables hold nothing of it and
    // keep all of it: a write before a read succeeded loses no ID.
    IDTable aUserID = IDTable::unread();
    IDTable aSiteID = IDTable::unread();
    qint64 vTmpDetail = 50; // saved copy of vDetail
    qint64 vTmpAntiAlias = 1; // saved copy of vAntiAlias

    static constexpr int MajorVersion = 1;
    static constexpr int MinorVersion = 3;
    static constexpr int BugVersion = 3;
    static constexpr int NonReleaseVersion = 493;
    static constexpr int StageCode = 3; // final release

    MainMenuBar* MenuBar = nullptr;

    // Reads the preferences file. When it could not be read whole, or holds
    // IDs beyond what the program holds, the user is told so once the main
    // window is up.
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
    // How the last read of the preferences file went (at start, or when a
    // dialog opened).
    Preferences::FileRead preferencesRead = Preferences::FileRead::Absent;
    // False when a table leaves out IDs of the file (beyond the bounds, or
    // beyond where its read failed); the file keeps them whenever it is
    // written.
    bool holdsAllIDs() const;
    // What the user is told of the ID tables after a read: that the file
    // could not be opened or read whole, or how many IDs are listed of a
    // kind of which some are not, and that the rest stay in the file;
    // empty when the tables hold it all.
    QString idTablesNotice() const;
    // Writes the graph detail and anti-aliasing last confirmed (never a
    // preview of the open Preferences dialog, never the 100 of the
    // full-detail box) into the preferences file as it stands, its IDs as
    // they are there. When it cannot, the user is told why, false comes back
    // and the file stays as it was.
    bool setPreferences();
    // The same with the detail and anti-aliasing the Preferences dialog
    // confirms.
    bool setPreferences(qint64 detail, qint64 antiAlias);
    // How a save went.
    struct SaveOutcome {
        // Nothing when memory ran out on the way.
        std::optional<Preferences::SaveResult> result;
        // For a file gone: what of it went with it.
        Lingua::GoneWith gone = Lingua::GoneWith::UnlistedIDs;
        bool saved() const { return result == Preferences::SaveResult::Saved; }
    };
    // The ID tables the ID dialog made, edits of the application's tables
    // (IDTable::editsOf): applied to the file as it stands, they become the
    // application's once the file is written, and not before. Nothing is
    // told: the caller may first let go of what it made for after the write
    // (see saveRefusal).
    SaveOutcome saveIDTables(IDTable users, IDTable sites);
    // What the user is told of a save from the dialog `from` that did not go
    // through; empty for one that did.
    static QString saveRefusal(const SaveOutcome& outcome, Lingua::SavedFrom from);

protected:
    bool event(QEvent* e) override;

private:
    // The detail and anti-aliasing to write: those last confirmed.
    std::pair<qint64, qint64> confirmedSettings() const;
    // Saves what `change` says of `values` (Preferences::save); the tables
    // of the new file become the application's once it is written. When
    // the file the tables were read from is gone, they forget it, so that
    // the next save writes them as they are held (the user is told). While
    // it waits for another writer, the program shows that it is busy.
    SaveOutcome savePreferences(PreferenceValues values, Preferences::Change change);

    bool m_lastDark = false;
};
