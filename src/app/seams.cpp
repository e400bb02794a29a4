#include "app/seams.h"
#include "mainwindow/windowmain.h"
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPalette>

namespace Seams {

std::function<void(const QString&)> messageHook;
std::function<QString(const QString&, const QString&)> openFileHook;
std::function<QString(const QString&, const QString&)> saveFileHook;
std::optional<bool> darkAppearanceOverride;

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
