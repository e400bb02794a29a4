#pragma once
// The program's pictures: PNG files in the "resources" folder beside the
// executable (the build tree) or in ../share/mesolyn relative to it (an
// installed tree). Each accessor loads its picture on first use and keeps it; a
// load that found no picture is tried again at the next call.
#include <QIcon>
#include <QString>

namespace Pictures {
// The folder the pictures are read from (tests may point it elsewhere).
QString folder();
// The picture folder of a program in `programFolder`: its "resources"
// subfolder where that exists, else ../share/mesolyn relative to it.
QString findFolder(const QString& programFolder);
void setFolder(const QString& path);
// Loads a picture from name + ".png" and, for pictures of three sizes,
// name + "@2x.png" and name + "@3x.png". A null icon when the 1x file is
// missing or unreadable.
QIcon load(const QString& name, bool threeSizes);
// Number of picture files read so far (for tests of the loading rules).
int filesRead();
} // namespace Pictures

QIcon icoImport();
QIcon icoSend();
QIcon icoAtmosphere();
QIcon icoBiosphere();
QIcon icoHydrosphere();
QIcon icoPedosphere();
QIcon icoEdit();
QIcon icoGraph();
QIcon icoPreview();
QIcon icoCursor();
QIcon icoSection();
QIcon icoImportDarkMode();
QIcon icoSendDarkMode();
QIcon icoAtmosphereDarkMode();
QIcon icoBiosphereDarkMode();
QIcon icoHydrosphereDarkMode();
QIcon icoPedosphereDarkMode();
QIcon icoEditDarkMode();
QIcon icoGraphDarkMode();
QIcon icoPreviewDarkMode();
QIcon icoCursorDarkMode();
QIcon icoSectionDarkMode();
QIcon LogoMesolyn();
