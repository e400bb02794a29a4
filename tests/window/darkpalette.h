#pragma once
// A dark palette as a dark desktop gives one: dark window and base, light
// text, a blue highlight, and the bevel shades derived from the button.
#include <QApplication>
#include <QPalette>

// The highlight of a dark palette: the light blue of most dark desktops, or
// the deep blue of a light palette, which a dark palette built by changing
// only the window, base and text colours keeps.
enum class DarkHighlight { Light, Deep };

inline QPalette darkPalette(DarkHighlight highlight = DarkHighlight::Light)
{
    const QColor window(0x2d, 0x2d, 0x2d);
    const QColor text(0xe8, 0xe8, 0xe8);
    const QColor button(0x35, 0x35, 0x35);
    QPalette p(text, button, button.lighter(150), button.darker(200), button.darker(150), text,
        QColor(Qt::white), QColor(0x1e, 0x1e, 0x1e), window);
    p.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    p.setColor(QPalette::Highlight,
        highlight == DarkHighlight::Light ? QColor(0x2a, 0x82, 0xda) : QColor(0x30, 0x8c, 0xc6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x50));
    return p;
}

// The dark scheme of a desktop colour tool whose highlight is a deeper blue
// still: barely lighter than the lists and the window it marks, so that a
// focus mark drawn in it as it stands is hard to see.
inline QPalette darkDeepHighlightScheme()
{
    QPalette p = darkPalette();
    const QColor window(0x35, 0x35, 0x35);
    const QColor text(Qt::white);
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
        for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            p.setColor(group, role, text);
        p.setColor(group, QPalette::Highlight, QColor(0x12, 0x60, 0x8a));
        p.setColor(group, QPalette::HighlightedText, QColor(0xf9, 0xf9, 0xf9));
    }
    return p;
}
