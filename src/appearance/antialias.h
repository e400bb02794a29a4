#pragma once
// The graph's anti-aliasing levels, as the Preferences dialog sets them in
// App::vAntiAlias: 0 off, 1 Qt's anti-aliasing of lines and shapes, 2 also
// text anti-aliasing and smooth scaling of pictures.
#include <QPainter>

// The render hints of a level; any other number counts as level 1.
QPainter::RenderHints antiAliasHints(qint64 level);
// Switches a painter to exactly the hints of a level, before anything is drawn.
void applyAntiAlias(QPainter& painter, qint64 level);
