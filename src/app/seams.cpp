#include "app/seams.h"
#include "app/lingua.h"
#include "controls/fileplaces.h"
#include "controls/menuitems.h"
#include "controls/popuplist.h"
#include "mainwindow/windowmain.h"
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QStandardPaths>
#include <cstdlib>
#include <new>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

namespace Seams {

std::function<void(const QString&)> messageHook;
std::function<QString(const QString&, const QString&)> openFileHook;
std::function<QString(const QString&, const QString&)> saveFileHook;
std::function<bool(QFileDialog&)> fileDialogHook;
std::optional<bool> darkAppearanceOverride;
std::function<std::optional<QString>(const QStringList&)> popupMenuHook;
std::function<void()> tableAllocationHook;

QWidget* dialogParent()
{
    return windowMain::exists() ? windowMain::instance() : nullptr;
}

namespace {

// What a message box takes, with a wide margin: the box and its window, the
// window's backing store, the text's layout. (A box was seen to need less
// than 512 KB beyond a process's limit.)
constexpr size_t kMessageReserve = size_t(8) << 20;
void* s_messageReserve = nullptr;

// Gives the kept memory back, to the system, so that whatever the box
// allocates (from the heap or mapped directly) finds it.
void releaseMessageReserve()
{
    if (!s_messageReserve)
        return;
#ifdef Q_OS_UNIX
    munmap(s_messageReserve, kMessageReserve);
#else
    std::free(s_messageReserve);
#endif
    s_messageReserve = nullptr;
}

// Runs `step`; false when it ran short of memory part way.
template <typename Step> bool survives(const Step& step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return false;
}

} // namespace

void keepMessageReserve()
{
    if (s_messageReserve)
        return;
        // Address space, never touched: it costs no pages.
#ifdef Q_OS_UNIX
    void* kept = mmap(nullptr, kMessageReserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    s_messageReserve = kept == MAP_FAILED ? nullptr : kept;
#else
    s_messageReserve = std::malloc(kMessageReserve);
#endif
}

bool withRoom(const std::function<void()>& change)
{
    if (Detail::buildAside(change))
        return true;
    showMessage(Lingua::kNotSupported());
    return false;
}

namespace Detail {

bool buildAside(const std::function<void()>& build)
{
    keepMessageReserve();
    return survives([&build] {
        if (tableAllocationHook)
            tableAllocationHook();
        build();
    });
}

bool putInPlace(const std::function<void()>& place)
{
    // Everything that grows with the data is built: what is left are a few
    // small allocations, which the reserve's memory is there for.
    releaseMessageReserve();
    // When not even the reserve was enough, the window has begun to change.
    if (!survives(place))
        return false;
    keepMessageReserve();
    return true;
}

void recoverFromPlace(const std::function<void()>& recover)
{
    // What was built is gone, so the window's own return to a state the
    // user can work from finds that memory.
    if (recover)
        survives(recover);
    keepMessageReserve();
}

void refuse(Refusal refusal)
{
    if (refusal == Refusal::Told)
        showMessage(Lingua::kNotSupported());
}

} // namespace Detail

void showMessage(const QString& text)
{
    if (messageHook) {
        messageHook(text);
        return;
    }
    releaseMessageReserve();
    // When not even the kept memory was enough, the program goes on
    // without the message rather than end.
    survives([&text] {
        QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, dialogParent());
        box.exec();
    });
    keepMessageReserve();
}

namespace {

// The folder of the file last chosen in a file dialog in this run.
QString s_lastFolder;

// Where a file dialog opens: the folder last used in this run, else the
// user's documents folder, else the home folder; never the working
// directory the program happened to be started in.
QString startFolder()
{
    if (!s_lastFolder.isEmpty() && QFileInfo(s_lastFolder).isDir())
        return s_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString chooseFile(QFileDialog::AcceptMode mode, const QString& caption, const QString& filter,
    const QString& suggestedName, const QString& defaultSuffix)
{
    QFileDialog dialog(dialogParent(), caption, startFolder(), filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    showPlacesFocus(dialog);
    const bool chosen = fileDialogHook ? fileDialogHook(dialog) : dialog.exec() == QDialog::Accepted;
    const QStringList files = dialog.selectedFiles();
    if (!chosen || files.isEmpty() || files.constFirst().isEmpty())
        return QString();
    s_lastFolder = QFileInfo(files.constFirst()).absolutePath();
    return files.constFirst();
}

} // namespace

QString openFileName(const QString& caption, const QString& filter)
{
    if (openFileHook)
        return openFileHook(caption, filter);
    return chooseFile(QFileDialog::AcceptOpen, caption, filter, QString(), QString());
}

QString saveFileName(
    const QString& caption, const QString& filter, const QString& suggestedName, const QString& defaultSuffix)
{
    if (saveFileHook)
        return saveFileHook(caption, filter);
    return chooseFile(QFileDialog::AcceptSave, caption, filter, suggestedName, defaultSuffix);
}

namespace {

// Shows the menu of `items`, made whole, and gives the text chosen.
std::optional<QString> runMenu(MenuItems& items, std::optional<QPoint> at)
{
    if (popupMenuHook)
        return popupMenuHook(items.texts());
    const int count = items.rowCount();
    int choosable = 0;
    while (choosable < count && items.isSeparator(choosable))
        ++choosable;
    if (choosable == count)
        return std::nullopt;
    const QPoint where = at.value_or(QCursor::pos());
    if (count > PopupList::kLongList) {
        PopupList list(&items, dialogParent());
        const std::optional<int> row = list.exec(where);
        return row ? std::optional<QString>(items.text(*row)) : std::nullopt;
    }
    QMenu menu(dialogParent());
    for (int row = 0; row < count; ++row) {
        if (items.isSeparator(row))
            menu.addSeparator();
        else
            menu.addAction(items.text(row));
    }
    const QAction* chosen = menu.exec(where);
    if (!chosen)
        return std::nullopt;
    return chosen->text();
}

} // namespace

std::optional<QString> popupMenu(
    const std::function<std::unique_ptr<MenuItems>()>& items, std::optional<QPoint> at)
{
    std::optional<QString> chosen;
    withRoom([&items] { return items(); },
        [&](std::unique_ptr<MenuItems>& made) {
            if (made)
                chosen = runMenu(*made, at);
        });
    return chosen;
}

std::optional<QString> popupMenu(const QStringList& items, std::optional<QPoint> at)
{
    return popupMenu([&items] { return std::make_unique<MenuItems>(items); }, at);
}

bool openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool isDarkAppearance()
{
    if (darkAppearanceOverride)
        return *darkAppearanceOverride;
    const QPalette palette = QApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace Seams
