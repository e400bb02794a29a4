#pragma once
// The few places where the program asks the user or the system something
// modal: file names, message boxes, opening a URL, the light or dark
// appearance. Each goes through one function here, and each function has a
// hook that tests set to answer instead of a blocking dialog.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class MenuItems;
class QFileDialog;
class QWidget;

namespace Seams {

// Shows a modal message box with one text. With the hook set, the text is
// handed to the hook instead.
void showMessage(const QString& text);
extern std::function<void(const QString&)> messageHook;

// Asks for a file to open or to save; an empty result means cancelled.
// The save dialog adds `defaultSuffix` to a name typed without one.
QString openFileName(const QString& caption, const QString& filter);
QString saveFileName(const QString& caption, const QString& filter, const QString& suggestedName = QString(),
    const QString& defaultSuffix = QString());
extern std::function<QString(const QString& caption, const QString& filter)> openFileHook;
extern std::function<QString(const QString& caption, const QString& filter)> saveFileHook;
// With the two hooks above unset: runs the prepared file dialog in place of
// the user, true for a file chosen, false for cancelled.
extern std::function<bool(QFileDialog& dialog)> fileDialogHook;

// Shows a pop-up menu of the items that `items` makes (an item "-" is a
// separator) at the screen point `at`, or at the mouse pointer without one,
// and gives the text of the chosen item; nothing when the menu is
// dismissed or has no item to choose. The items are made aside first
// (withRoom's two phases): when memory runs short there, the user is told
// "Not supported" and nothing is chosen. A menu of more items than
// PopupList::kLongList opens as a PopupList. With the hook set, the items'
// texts are handed to the hook, which answers for the user.
std::optional<QString> popupMenu(
    const std::function<std::unique_ptr<MenuItems>()>& items, std::optional<QPoint> at = std::nullopt);
std::optional<QString> popupMenu(const QStringList& items, std::optional<QPoint> at = std::nullopt);
extern std::function<std::optional<QString>(const QStringList& items)> popupMenuHook;

// Hands a URL to the system's handler; false when the system could not open it.
bool openUrl(const QUrl& url);

// True when the system shows its dark appearance: the application palette's
// window colour is darker than its text colour. Tests may force an answer.
bool isDarkAppearance();
extern std::optional<bool> darkAppearanceOverride;

// Runs before an action allocates in proportion to the rows (the import's
// table, the records, the value list and statistics, the graph's values, the
// matches of a search, replacements, checks) or to the columns (a pop-up
// menu's items). Tests throw std::bad_alloc or
// std::length_error from it to take the path of an action that finds no
// room.
extern std::function<void()> tableAllocationHook;

// Runs `change`, the part of an action that allocates in proportion to the
// rows, after tableAllocationHook: it makes its results aside, in its own
// locals, and puts them in place only once they are whole (or changes a
// list whole or not at all). When memory or a list's room runs out
// (std::bad_alloc, std::length_error) the user is told "Not supported" and
// false comes back: the action then changes nothing. By the time the
// message is made, what `change` made aside is gone with its locals, so
// the message box has that memory too.
bool withRoom(const std::function<void()>& change);

// Whether a refusal is told to the user ("Not supported") or only given
// back to the caller, which then has something else to do.
enum class Refusal { Told, Quiet };

// The same in two phases, for an action that changes the window in more
// than one step: `build()` makes everything aside, after
// tableAllocationHook, and gives it back as one value; only once it has
// succeeded does `place(value)` put it in the window. Everything that grows
// with the data belongs in the build, so that a shortage stops only the
// build, and a refusal comes before the window changes, never after. The
// place phase runs with the message reserve given back, so that its small
// allocations (the views' own bookkeeping) find memory. Should it run short
// all the same, the window has begun to change and cannot be put back:
// what was built is let go, `recover()` (when given) puts the window in a
// state the user can work from, and the user is told as for a refusal.
// True only when both phases went through. What the build made is gone
// before anything is told.
template <typename Build, typename Place>
bool withRoom(
    Build&& build, Place&& place, Refusal refusal = Refusal::Told, const std::function<void()>& recover = {});

// Memory kept back for message boxes: a box needs memory too, and a refusal
// for want of memory comes exactly when there is none. showMessage() gives
// it to the box and keeps it again once the box is closed; this keeps it
// again if that failed then (it is called at start-up and before every
// action that may run out).
void keepMessageReserve();

// Runs when a file that is read whole (the CSV import's) has been opened and
// its size taken, just before its bytes are read. Tests change the file here,
// cutting it short, to take the path of a file that changes while it is
// read. The file readers live in the logic library, which defines the hook
// beside them (wholefile.cpp).
extern std::function<void(const QString& path)> fileSizeTakenHook;

// The parent for modal dialogs: the main window when it exists.
QWidget* dialogParent();

namespace Detail {

// The two phases of withRoom(build, place): false when the build ran short
// (nothing is told here); the place phase with the message reserve given
// back, false when it ran short all the same; after that, `recover` is run
// and the reserve is kept again.
bool buildAside(const std::function<void()>& build);
bool putInPlace(const std::function<void()>& place);
void recoverFromPlace(const std::function<void()>& recover);
void refuse(Refusal refusal);

} // namespace Detail

template <typename Build, typename Place>
bool withRoom(Build&& build, Place&& place, Refusal refusal, const std::function<void()>& recover)
{
    using Built = std::invoke_result_t<Build&>;
    bool made = false;
    bool placed = false;
    {
        std::optional<Built> built;
        made = Detail::buildAside([&] { built.emplace(build()); });
        if (made)
            placed = Detail::putInPlace([&] { place(*built); });
    }
    // What was built is gone by now.
    if (made && !placed)
        Detail::recoverFromPlace(recover);
    if (!placed)
        Detail::refuse(refusal);
    return placed;
}

} // namespace Seams
