#include "app/seams.h"
#include "mainwindow/windowmain.h"
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPalette>

namespace Seams {

std::function<void(const QString&)> messageHook;
std::function<QString(const QString&, const QString&)> openFileHook;
std::function<QString(const QString&, const QString&)> saveFileHook;
std::optional<bool> darkAppearanceOverride;
std::function<std::optional<QString>(const QStringList&)> popupMenuHook;

QWidget* dialogParent()
{
    return windowMain::exists() ? windowMain::instance() : nullptr;
}

void showMessage(const QString& text)
{
    if (messageHook) {
        messageHook(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

QString openFileName(const QString& caption, const QString& filter)
{
    if (openFileHook)
        return openFileHook(caption, filter);
    return QFileDialog::getOpenFileName(dialogParent(), caption, QString(), filter);
}

QString saveFileName(const QString& caption, const QString& filter, const QString& suggestedName)
{
    if (saveFileHook)
        return saveFileHook(caption, filter);
    return QFileDialog::getSaveFileName(dialogParent(), caption, suggestedName, filter);
}

std::optional<QString> popupMenu(const QStringList& items)
{
    if (popupMenuHook)
        return popupMenuHook(items);
    QMenu menu(dialogParent());
    bool choosable = false;
    for (const QString& item : items) {
        if (item == QLatin1String("-")) {
            menu.addSeparator();
        } else {
            menu.addAction(item);
            choosable = true;
        }
    }
    if (!choosable)
        return std::nullopt;
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return std::nullopt;
    return chosen->text();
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
