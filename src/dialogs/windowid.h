#pragma once
// The ID dialog ("Manage IDs"): the user and site ID tables as two lists of
// description and ID, on the tabs User and Site, with rows to add, edit and
// remove. OK stores both tables in the application object, rewrites the
// preferences file and refills the main window's user and site combo boxes;
// Cancel keeps nothing. At most one ID dialog is open at a time, and every
// opening starts from the preferences file.
//
// A file may hold more IDs than the program holds (Preferences::kIDBounds),
// and texts longer than it holds. The dialog lists those held, a text cut
// to the bound ending in "…", and says so as it opens; OK keeps every ID of
// the file that is not listed, and a field of a listed one that the user
// did not change stays as the file has it, whole.
//
// The file may have another writer while the dialog is open. OK applies the
// user's edits (rows changed, removed, added) to the file as it then stands
// and keeps everything else as that writer left it; when that writer
// changed or removed a row the user changed or removed, nothing is saved,
// the user is told why, and the dialog lists the file as it now is.
//
// Until OK, the two lists are the only copy of the user's edits; beside
// them the dialog keeps only which stored row each listed row came from.
// Its controls are found by name.
#include <QDialog>
#include <QList>

class ListBox;
class QPainter;
class QPushButton;
class QTabWidget;
class SegmentedControl;

class windowID : public QDialog {
    Q_OBJECT
public:
    // The open ID dialog, or a new one, filled from the preferences file,
    // when none is open. A new dialog is not shown yet.
    static windowID* instance();
    // The Manage IDs command: shows the ID dialog and runs it modally until
    // OK or Cancel closes it. Returns true: the command has been handled.
    static bool showDialog();
    // Shows the ID dialog window-modally over the main window and returns at
    // once; OK and Cancel close it as usual.
    static windowID* openDialog();

    // What the preferences file can hold of a typed text in `column` (0 the
    // description, 1 the ID) so that it reads back the same: no line break
    // and no field separator "<BREAK>", in an ID no "(", since an ID is
    // read back from a combo row as the text before its first "(", and no
    // more characters than the program reads back (Preferences::kIDBounds).
    static QString storableText(const QString& typed, int column);

    // ---- Building the window -------------------------------------------------
    void Layout();
    void CreateControls();

    // ---- Controls, looked up by name at every call ------------------------------
    QTabWidget* tabpanelManageIDs() const;
    ListBox* tableSite() const;
    SegmentedControl* SegmentedControlSite() const;
    ListBox* tableUser() const;
    SegmentedControl* SegmentedControlUser() const;
    QPushButton* buttonCancel() const;
    QPushButton* buttonOK() const;

    // ---- Event handlers ----------------------------------------------------------
    bool tableSite_CellClick(ListBox* list, int row, int column, int x, int y);
    void tableSite_Change(ListBox* list);
    bool tableSite_CellBackgroundPaint(ListBox* list, QPainter& g, const QRect& cell, int row, int column);
    void SegmentedControlSite_Open(SegmentedControl* buttons);
    void SegmentedControlSite_Action(SegmentedControl* buttons, int index);
    void tableUser_Change(ListBox* list);
    bool tableUser_CellClick(ListBox* list, int row, int column, int x, int y);
    bool tableUser_CellBackgroundPaint(ListBox* list, QPainter& g, const QRect& cell, int row, int column);
    void SegmentedControlUser_Open(SegmentedControl* buttons);
    void SegmentedControlUser_Action(SegmentedControl* buttons, int index);
    void buttonCancel_Action();
    void buttonOK_Action();
    void Event_Open();

    ~windowID() override;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit windowID(QWidget* parent);
    void _CreateControls0();
    // What a listing of the file's ID tables starts from.
    enum class Listing {
        // As the dialog opens: a kind of ID the file holds none of keeps
        // the rows the application holds.
        Opening,
        // After another writer changed the file: the file as it is, and
        // nothing else.
        FileAsItIs,
    };
    // Reads the preferences file and lists its ID tables; the application
    // takes the tables read. False, with OK off, when memory ran out (the
    // user has been told).
    bool listFromFile(Listing listing);
    // Places a tab page's list and row buttons at their distances from the
    // window's edges.
    void placePage(QWidget* page);
    // Adds a row to `list` and opens its description cell for typing.
    void addRowAndEdit(ListBox* list);
    // Removes the selected row of `list`, if there is one.
    void removeSelectedRow(ListBox* list);
    // The rows of the application's table that the rows of `list` were
    // listed from.
    QList<int>& originsOf(const ListBox* list);

    // For each list (user, site), the row of the application's table each
    // of its rows was listed from, -1 for a row added here. Rows are only
    // added at the end and removed, never moved.
    QList<int> m_origins[2];
};
