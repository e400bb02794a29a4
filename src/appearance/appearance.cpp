// Light and dark icons of the toolbar buttons and the graph-mode selector.
// Every icon is a picture of its own; none is derived from another at run
// time. Nothing else sets these icons once the controls exist.
#include "app/app.h"
#include "app/pictures.h"
#include "app/seams.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include <QToolButton>

namespace {

using Picture = QIcon (*)();

struct ButtonIcons {
    QToolButton* toolbarWindowMain::*button;
    Picture light;
    Picture dark;
};

// The nine toolbar buttons in toolbar order. The spaces and separators carry
// no icon and are left alone.
const ButtonIcons kButtons[] = {
    { &toolbarWindowMain::buttonImport, icoImport, icoImportDarkMode },
    { &toolbarWindowMain::buttonSend, icoSend, icoSendDarkMode },
    { &toolbarWindowMain::buttonAtmosphere, icoAtmosphere, icoAtmosphereDarkMode },
    { &toolbarWindowMain::buttonBiosphere, icoBiosphere, icoBiosphereDarkMode },
    { &toolbarWindowMain::buttonHydrosphere, icoHydrosphere, icoHydrosphereDarkMode },
    { &toolbarWindowMain::buttonPedosphere, icoPedosphere, icoPedosphereDarkMode },
    { &toolbarWindowMain::buttonEdit, icoEdit, icoEditDarkMode },
    { &toolbarWindowMain::buttonGraph, icoGraph, icoGraphDarkMode },
    { &toolbarWindowMain::buttonView, icoPreview, icoPreviewDarkMode },
};

struct SegmentIcons {
    Graph::SelectionMode segment;
    Picture light;
    Picture dark;
};

// The graph-mode selector: a segment for each selection mode.
const SegmentIcons kSegments[] = {
    { Graph::SelectionMode::Cursor, icoCursor, icoCursorDarkMode },
    { Graph::SelectionMode::Section, icoSection, icoSectionDarkMode },
};

} // namespace

void App::setAppearance()
{
    // The appearance is asked once; the whole run uses that one answer.
    const bool dark = Seams::isDarkAppearance();
    m_lastDark = dark;
    windowMain::instance()->applyAppearanceIcons(dark);
}

void windowMain::applyAppearanceIcons(bool dark)
{
    // Targets are set in order; a missing control ends the run there, and the
    // later targets keep what they showed. A picture that could not be loaded
    // is set as it is (no icon) and the run goes on.
    for (const ButtonIcons& target : kButtons) {
        if (!tlbMain)
            return;
        QToolButton* button = tlbMain->*target.button;
        if (!button)
            return;
        button->setIcon(dark ? target.dark() : target.light());
    }
    for (const SegmentIcons& target : kSegments) {
        const int segment = int(target.segment);
        if (!segSelect || segment >= segSelect->segmentCount())
            return;
        segSelect->setSegmentIcon(segment, dark ? target.dark() : target.light());
    }
}
