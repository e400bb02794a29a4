#include "appearance/readablestyle.h"
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace {
// How far a toolbar separator's line stays from the ends of its place.
constexpr int kToolBarSeparatorMargin = 6;
// How far around its rectangle a style may draw a focus mark or a frame.
constexpr int kMarkOverhang = 2;

// The bounds of what `draw` paints in and around `rect`, empty when it
// paints nothing. Lets the wrapped style decide whether a mark shows and
// where it lies, while the colour is chosen here.
template <typename Draw> QRect paintedBounds(const QRect& rect, Draw draw)
{
    if (rect.isEmpty())
        return {};
    const QRect area = rect.adjusted(-kMarkOverhang, -kMarkOverhang, kMarkOverhang, kMarkOverhang);
    QImage probe(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (probe.isNull())
        return {};
    probe.fill(Qt::transparent);
    {
        QPainter painter(&probe);
        painter.translate(-area.topLeft());
        draw(&painter);
    }
    int left = probe.width(), right = -1, top = probe.height(), bottom = -1;
    for (int y = 0; y < probe.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = 0; x < probe.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(area.topLeft());
}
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
    // Styles draw the keyboard focus in a faint shade of the highlight or in
    // a colour worked out from the background, and a group's frame in shades
    // just off the window: near black on a dark window. There the wrapped
    // style still decides whether and where the mark shows (some show the
    // focus only once the keyboard has been used), and the mark is drawn
    // round what it would cover as one line in the mid tone, as the check
    // box rims and the window's dividers are.
    if ((element == PE_FrameFocusRect || element == PE_FrameGroupBox) && dark) {
        const QRect bounds = paintedBounds(option->rect,
            [&](QPainter* probe) { QProxyStyle::drawPrimitive(element, option, probe, widget); });
        if (bounds.isEmpty())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(midTone(option->palette), 1));
        painter->drawRect(bounds.adjusted(0, 0, -1, -1));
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
