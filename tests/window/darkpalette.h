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
