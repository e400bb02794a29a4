/*
 * Turns an anti-aliasing level into render hints and applies them to a painter.
 */
#include "appearance/antialias.h"

namespace {
const QPainter::RenderHints kAllLevels
    = QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;
}

QPainter::RenderHints antiAliasHints(qint64 level)
{
    switch (level) {
    case 0:
        return {};
    case 2:
        return kAllLevels;
    default:
        return QPainter::Antialiasing;
    }
}

void applyAntiAlias(QPainter& painter, qint64 level)
{
    // Turning hints on leaves others on, so all three are cleared first; otherwise going from
    // level 2 to 0 would change nothing.
    painter.setRenderHints(kAllLevels, false);
    painter.setRenderHints(antiAliasHints(level), true);
}
