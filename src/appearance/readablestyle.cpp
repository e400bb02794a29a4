#include "appearance/readablestyle.h"
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace {
// How far a toolbar separator's line stays from the ends of its place.
constexpr int kToolBarSeparatorMargin = 6;
} // namespace

ReadableStyle::ReadableStyle(const QString& key)
    : QProxyStyle(key)
{
}

bool ReadableStyle::isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor ReadableStyle::midTone(const QPalette& palette)
{
    const QColor back = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // Two fifths of the way from the background to the text.
    auto mix = [](int from, int to) { return from + (to - from) * 2 / 5; };
    return QColor(
        mix(back.red(), text.red()), mix(back.green(), text.green()), mix(back.blue(), text.blue()));
}

void ReadableStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const bool dark = isDark(option->palette);
    // Styles draw a toolbar separator in shades barely off the window colour,
    // which vanish on a dark window: there it is one line in the palette's
    // mid tone, as the window's own dividers are.
    if (element == PE_IndicatorToolBarSeparator && dark) {
        const QRect r = option->rect;
        const bool across = option->state & State_Horizontal; // a line from top to bottom
        const int margin = std::min(kToolBarSeparatorMargin, (across ? r.height() : r.width()) / 4);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(midTone(option->palette), 1));
        if (across) {
            const int x = r.left() + r.width() / 2;
            painter->drawLine(x, r.top() + margin, x, r.bottom() - margin);
        } else {
            const int y = r.top() + r.height() / 2;
            painter->drawLine(r.left() + margin, y, r.right() - margin, y);
        }
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (!dark)
        return;
    // Styles edge a check box or a radio button in a shade darker than the
    // window, which is lost on a dark window: draw the edge in the palette's
    // mid tone. Check boxes in list cells come here too.
    if (element == PE_IndicatorCheckBox) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(midTone(option->palette), 1));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    } else if (element == PE_IndicatorRadioButton) {
        // The circle inside the indicator's square, its line within the square.
        const QRectF square(option->rect);
        const qreal radius = std::min(square.width(), square.height()) / 2 - 0.5;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(midTone(option->palette), 1));
        painter->drawEllipse(square.center(), radius, radius);
        painter->restore();
    }
}
