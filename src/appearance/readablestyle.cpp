#include "appearance/readablestyle.h"
#include <QPainter>
#include <QStyleOption>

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
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Styles edge a check box in a shade darker than the window, which is
    // lost on a dark window: draw the edge in the palette's mid tone. Check
    // boxes in list cells come here too.
    if (element == PE_IndicatorCheckBox && isDark(option->palette)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(midTone(option->palette), 1));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}
