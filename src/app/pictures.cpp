/*
 * Turns PNG files into icons and keeps each one after its first successful load. An accessor made
 * by the macro at the end hands its own static slot to cached(), which calls load() while the slot
 * is null; load() asks folder() where to look and adds one pixmap per scale. A later setFolder()
 * does not touch icons already kept.
 */
#include "app/pictures.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace {
QString g_folder;
int g_filesRead = 0;

bool addScale(QIcon& icon, const QString& file, qreal scale)
{
    QImageReader reader(file);
    QImage image = reader.read();
    // Counted before the null check, so a missing file counts too: a load without its 1x file adds
    // 1, a three-size load adds 3.
    ++g_filesRead;
    if (image.isNull())
        return false;
    QPixmap pixmap = QPixmap::fromImage(image);
    // At scale 2, a file 64 pixels wide is laid out as 32.
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
    return true;
}

// One accessor's kept picture: loaded on first use, tried again while none.
QIcon cached(QIcon& slot, const char* name, bool threeSizes)
{
    if (slot.isNull())
        slot = Pictures::load(QString::fromLatin1(name), threeSizes);
    return slot;
}
} // namespace

namespace Pictures {

QString findFolder(const QString& programFolder)
{
    // The build puts the pictures in "resources" beside the executable; an
    // installed program keeps them in share/mesolyn beside its bin folder.
    const QString beside = programFolder + QStringLiteral("/resources");
    if (QFileInfo(beside).isDir())
        return beside;
    // /usr/bin gives /usr/share/mesolyn; whether that folder exists is not checked.
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/mesolyn"));
}

QString folder()
{
    // While no folder is set, the search runs anew at each call; setting an empty path brings it
    // back.
    if (g_folder.isEmpty())
        return findFolder(QCoreApplication::applicationDirPath());
    return g_folder;
}

void setFolder(const QString& path)
{
    g_folder = path;
}

int filesRead()
{
    return g_filesRead;
}

QIcon load(const QString& name, bool threeSizes)
{
    QIcon icon;
    const QString base = folder() + QLatin1Char('/') + name;
    if (!addScale(icon, base + QStringLiteral(".png"), 1))
        return QIcon();
    if (threeSizes) {
        // A missing larger file is no failure: the icon holds the 1x pixmap, so it is not null and
        // cached() will not load it again.
        addScale(icon, base + QStringLiteral("@2x.png"), 2);
        addScale(icon, base + QStringLiteral("@3x.png"), 3);
    }
    return icon;
}

} // namespace Pictures

// The name is both the function and the file's base name, so renaming an accessor changes the file
// it reads: icoSend reads icoSend.png.
#define MESOLYN_PICTURE(name, threeSizes)                                                                    \
    QIcon name()                                                                                             \
    {                                                                                                        \
        static QIcon slot;                                                                                   \
        return cached(slot, #name, threeSizes);                                                              \
    }

MESOLYN_PICTURE(icoImport, true)
MESOLYN_PICTURE(icoSend, true)
MESOLYN_PICTURE(icoAtmosphere, true)
MESOLYN_PICTURE(icoBiosphere, true)
MESOLYN_PICTURE(icoHydrosphere, true)
MESOLYN_PICTURE(icoPedosphere, true)
MESOLYN_PICTURE(icoEdit, true)
MESOLYN_PICTURE(icoGraph, true)
MESOLYN_PICTURE(icoPreview, true)
MESOLYN_PICTURE(icoCursor, false)
MESOLYN_PICTURE(icoSection, false)
MESOLYN_PICTURE(icoImportDarkMode, true)
MESOLYN_PICTURE(icoSendDarkMode, true)
MESOLYN_PICTURE(icoAtmosphereDarkMode, true)
MESOLYN_PICTURE(icoBiosphereDarkMode, true)
MESOLYN_PICTURE(icoHydrosphereDarkMode, true)
MESOLYN_PICTURE(icoPedosphereDarkMode, true)
MESOLYN_PICTURE(icoEditDarkMode, true)
MESOLYN_PICTURE(icoGraphDarkMode, true)
MESOLYN_PICTURE(icoPreviewDarkMode, true)
MESOLYN_PICTURE(icoCursorDarkMode, false)
MESOLYN_PICTURE(icoSectionDarkMode, false)
MESOLYN_PICTURE(LogoMesolyn, true)
