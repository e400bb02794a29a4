#include "appearance/readablestyle.h"
#include <QAbstractItemView>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {
// How far a toolbar separator's line stays from the ends of its place.
constexpr int kToolBarSeparatorMargin = 6;
// How far around its rectangle a style may draw a focus mark or a frame.
constexpr int kMarkOverhang = 2;

// `rect` with the room around it where a style may draw a mark.
QRect markArea(const QRect& rect)
{
    return rect.adjusted(-kMarkOverhang, -kMarkOverhang, kMarkOverhang, kMarkOverhang);
}

// A transparent picture of `area` at the pixel ratio of `device`, with
// `draw` painted into it in the coordinates `area` lies in, and with the
// font, pen and brush of `like` (when given), as the real painter has them.
// A null picture when there is no memory for it.
template <typename Draw>
QImage picture(const QRect& area, const QPaintDevice* device, const QPainter* like, Draw draw)
{
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    QImage image((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (like) {
        painter.setFont(like->font());
        painter.setPen(like->pen());
        painter.setBrush(like->brush());
        painter.setLayoutDirection(like->layoutDirection());
        painter.setRenderHints(like->renderHints());
    }
    painter.translate(-area.topLeft());
    draw(&painter);
    return image;
}

// The bounds of what is painted in `probe`, a picture of the area whose top
// left corner is `origin`, in the coordinates that area lies in; empty when
// nothing is.
QRect paintedIn(const QImage& probe, const QPoint& origin)
{
    // The rows are searched from the top and from the bottom for the first
    // one painted in, then the columns between them from the left and from
    // the right: a mark along the edges is found in a few lines, not in
    // every pixel of a large frame on every paint.
    const int width = probe.width();
    const int height = probe.height();
    auto line = [&](int y) { return reinterpret_cast<const QRgb*>(probe.constScanLine(y)); };
    auto rowPainted = [&](int y) {
        const QRgb* pixels = line(y);
        return std::any_of(pixels, pixels + width, [](QRgb pixel) { return qAlpha(pixel) != 0; });
    };
    int top = 0;
    while (top < height && !rowPainted(top))
        ++top;
    if (top == height)
        return {};
    int bottom = height - 1;
    while (!rowPainted(bottom))
        --bottom;
    auto columnPainted = [&](int x) {
        for (int y = top; y <= bottom; ++y)
            if (qAlpha(line(y)[x]) != 0)
                return true;
        return false;
    };
    int left = 0;
    while (!columnPainted(left))
        ++left;
    int right = width - 1;
    while (!columnPainted(right))
        --right;
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(origin);
}

// The bounds of what `draw` paints in and around `rect`, empty when it
// paints nothing; nothing when there is no memory to find out, and the
// caller then lets the wrapped style draw the mark as it would. Lets the
// wrapped style decide whether a mark shows and where it lies, while the
// colour is chosen here.
template <typename Draw> std::optional<QRect> paintedBounds(const QRect& rect, Draw draw)
{
    if (rect.isEmpty())
        return QRect();
    const QRect area = markArea(rect);
    const QImage probe = picture(area, nullptr, nullptr, draw);
    if (probe.isNull())
        return std::nullopt;
    return paintedIn(probe, area.topLeft());
}

// The palette's highlight at full brightness, its hue kept. Styles draw the
// keyboard focus in a shade of the highlight, darkened: from a deep blue
// highlight that is a dark blue line, barely seen on a dark window.
QColor brightHighlight(const QPalette& palette)
{
    const QColor highlight = palette.color(QPalette::Highlight).toHsv();
    return QColor::fromHsv(highlight.hsvHue(), highlight.hsvSaturation(), 255);
}

// The colour `part` of `whole` parts of the way from `from` to `to`.
QColor mixed(const QColor& from, const QColor& to, int part, int whole)
{
    auto mix = [&](int one, int other) { return one + (other - one) * part / whole; };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// The relative luminance of a colour: 0 for black, 1 for white.
double luminance(const QColor& colour)
{
    auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// Set while a control is drawn into probe pictures, so that what it draws
// through the style meanwhile is drawn as the wrapped style has it.
thread_local bool t_probing = false;

// How many focus frames have been drawn that show (the wrapped style paints
// them), into probe pictures too: tells whether the style showed the focus
// of a control by a frame, also where what it draws after the frame covers
// it whole.
thread_local int t_focusFramesShown = 0;

// Marks the time a control is drawn into probe pictures.
class Probing {
public:
    Probing()
        : m_was(t_probing)
    {
        t_probing = true;
    }
    ~Probing() { t_probing = m_was; }
    Probing(const Probing&) = delete;
    Probing& operator=(const Probing&) = delete;

private:
    bool m_was;
};

// Draws a control that has the keyboard focus. On a dark palette the
// wrapped style still decides whether and where its focus mark shows: the
// control is drawn as the style draws it without the focus, and the pixels
// that the focus changes as the style draws them with the highlight at full
// brightness. Elsewhere, and while a probe is drawn, it is drawn as the
// style has it.
template <typename Option, typename Draw>
void drawReadableFocus(const Option& option, QPainter* painter, Draw draw)
{
    if (!(option.state & QStyle::State_HasFocus) || t_probing || !ReadableStyle::isDark(option.palette)) {
        draw(painter, option);
        return;
    }
    Option unfocused = option;
    unfocused.state &= ~QStyle::State_HasFocus;
    Option readable = option;
    readable.palette.setColor(QPalette::Highlight, brightHighlight(option.palette));
    const QRect area = markArea(option.rect);
    QImage plain, marked, bright;
    {
        const Probing guard;
        plain = picture(area, painter->device(), painter, [&](QPainter* p) { draw(p, unfocused); });
        marked = picture(area, painter->device(), painter, [&](QPainter* p) { draw(p, option); });
        if (!plain.isNull() && !marked.isNull() && plain != marked)
            bright = picture(area, painter->device(), painter, [&](QPainter* p) { draw(p, readable); });
    }
    if (bright.isNull()) {
        draw(painter, option);
        return;
    }
    for (int y = 0; y < plain.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(plain.scanLine(y));
        const auto* mark = reinterpret_cast<const QRgb*>(marked.constScanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(bright.constScanLine(y));
        for (int x = 0; x < plain.width(); ++x) {
            if (mark[x] != out[x])
                out[x] = in[x];
        }
    }
    painter->drawImage(QPointF(area.topLeft()), plain);
}

// What the keyboard focus changes in a picture of a control: the bounds of
// the pixels in which `marked` differs from `plain` (empty when none does),
// and whether one of them falls short of ReadableStyle::kFocusContrast to
// what it covers.
struct FocusChange {
    QRect bounds;
    bool faint = false;
};

FocusChange focusChange(const QImage& plain, const QImage& marked)
{
    FocusChange change;
    for (int y = 0; y < plain.height(); ++y) {
        const auto* before = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        const auto* after = reinterpret_cast<const QRgb*>(marked.constScanLine(y));
        for (int x = 0; x < plain.width(); ++x) {
            if (before[x] == after[x])
                continue;
            change.bounds |= QRect(x, y, 1, 1);
            change.faint = change.faint
                || ReadableStyle::contrast(QColor(before[x]), QColor(after[x]))
                    < ReadableStyle::kFocusContrast;
        }
    }
    return change;
}

// The darkest and the lightest of the pixels a mark is drawn over, and the
// focus colour that keeps ReadableStyle::kFocusContrast to both: to all of
// them. The window's colour until a pixel is added.
class Grounds {
public:
    explicit Grounds(const QPalette& palette)
        : m_palette(palette)
        , m_darkest(palette.color(QPalette::Window))
        , m_lightest(m_darkest)
    {
    }

    void add(const QImage& picture, int x, int y)
    {
        const QColor colour(reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x]);
        const double level = luminance(colour);
        if (level < m_least) {
            m_least = level;
            m_darkest = colour;
        }
        if (level > m_most) {
            m_most = level;
            m_lightest = colour;
        }
    }

    QColor focusColour() const { return ReadableStyle::focusColour(m_palette, { m_darkest, m_lightest }); }

private:
    const QPalette& m_palette;
    QColor m_darkest;
    QColor m_lightest;
    double m_least = 2.0;
    double m_most = -1.0;
};

// The colour of a line along the edges of `bounds` in `plain`: the focus
// colour, keeping ReadableStyle::kFocusContrast to the darkest and to the
// lightest of the pixels it is drawn over.
QColor focusColourOver(const QImage& plain, const QRect& bounds, const QPalette& palette)
{
    Grounds grounds(palette);
    for (int x = bounds.left(); x <= bounds.right(); ++x) {
        grounds.add(plain, x, bounds.top());
        grounds.add(plain, x, bounds.bottom());
    }
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        grounds.add(plain, bounds.left(), y);
        grounds.add(plain, bounds.right(), y);
    }
    return grounds.focusColour();
}

// Pictures of `area` with a control drawn into it without the keyboard
// focus and with it, over the window's colour, which shows round a tab, a
// tool button and a push button. Null pictures when there is no memory for
// them.
template <typename Option, typename Draw>
std::pair<QImage, QImage> focusPictures(
    const Option& option, const QRect& area, const QPainter* like, Draw draw)
{
    Option unfocused = option;
    unfocused.state &= ~QStyle::State_HasFocus;
    const QColor window = option.palette.color(QPalette::Window);
    const Probing guard;
    QImage plain = picture(area, nullptr, like, [&](QPainter* p) {
        p->fillRect(area, window);
        draw(p, unfocused);
    });
    QImage marked = picture(area, nullptr, like, [&](QPainter* p) {
        p->fillRect(area, window);
        draw(p, option);
    });
    return { std::move(plain), std::move(marked) };
}

// Where the line in the focus colour that stands for a faint focus mark lies.
enum class FocusLine {
    RoundMark, // round the pixels the style's mark changes
    RoundControl, // round the whole control, clear of its label and icon
};

// Draws a tab, a tool button or a slider that has the keyboard focus. A
// mark of the wrapped style's that keeps ReadableStyle::kFocusContrast to
// what it covers is drawn as the style has it. A fainter one (some styles
// tint a tab's label or a tool button's face in a shade of the highlight,
// barely seen on a light palette or a dark one) is left out: the control is
// drawn as without the focus, with a line in the focus colour where `line`
// says. So is a focus frame that the style draws and then covers whole
// (some draw a tool button's frame inside its edges, under its icon), the
// line going round the whole control. The wrapped style still decides
// whether the mark shows.
template <typename Option, typename Draw>
void drawOutlinedFocus(const Option& option, QPainter* painter, FocusLine line, Draw draw)
{
    if (!(option.state & QStyle::State_HasFocus) || t_probing) {
        draw(painter, option);
        return;
    }
    const QRect area = markArea(option.rect);
    const int framesBefore = t_focusFramesShown;
    const auto [plain, marked] = focusPictures(option, area, painter, draw);
    if (plain.isNull() || marked.isNull()) {
        draw(painter, option);
        return;
    }
    const FocusChange change = focusChange(plain, marked);
    const bool covered = change.bounds.isEmpty() && t_focusFramesShown != framesBefore;
    if (!change.faint && !covered) {
        draw(painter, option);
        return;
    }
    Option unfocused = option;
    unfocused.state &= ~QStyle::State_HasFocus;
    draw(painter, unfocused);
    const QRect bounds
        = line == FocusLine::RoundMark && !covered ? change.bounds : option.rect.translated(-area.topLeft());
    ReadableStyle::outline(
        painter, bounds.translated(area.topLeft()), focusColourOver(plain, bounds, option.palette));
}

// Whether a focus frame drawn into `probe` (a transparent picture) falls
// short of ReadableStyle::kFocusContrast, in one of its pixels, to one of
// the `grounds` it may be drawn over.
bool faintOver(const QImage& probe, std::initializer_list<QColor> grounds)
{
    for (int y = 0; y < probe.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = 0; x < probe.width(); ++x) {
            const QRgb pixel = pixels[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 0)
                continue;
            // The pixel laid over the ground (its channels are premultiplied).
            auto over = [&](const QColor& ground) {
                auto channel = [&](int mark, int under) { return mark + under * (255 - alpha) / 255; };
                return QColor(channel(qRed(pixel), ground.red()), channel(qGreen(pixel), ground.green()),
                    channel(qBlue(pixel), ground.blue()));
            };
            for (const QColor& ground : grounds)
                if (ReadableStyle::contrast(over(ground), ground) < ReadableStyle::kFocusContrast)
                    return true;
        }
    }
    return false;
}

// Draws the keyboard focus frame of a control (a button, a check box, a
// tool button, a list's current row), which `draw` draws as the wrapped
// style has it. Styles draw it in a faint tint or shade of the highlight,
// or in a colour worked out from the background: near black on a dark
// window, barely off a selected row. The wrapped style still decides
// whether and where the frame shows (some show the focus only once the
// keyboard has been used). Where its frame falls short of kFocusContrast
// to one of the grounds it may lie on (the colour the caller names, the
// window, a button's face, a list's ground), and always on a dark palette,
// it is drawn round what it would cover as one line in the focus colour of
// those grounds.
template <typename Draw> void drawFocusFrame(const QStyleOption& option, QPainter* painter, Draw draw)
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFocusRect*>(&option);
    const QPalette& palette = option.palette;
    const QColor window = palette.color(QPalette::Window);
    const std::initializer_list<QColor> grounds
        = { frame && frame->backgroundColor.isValid() ? frame->backgroundColor : window, window,
              palette.color(QPalette::Button), palette.color(QPalette::Base) };
    const QRect area = markArea(option.rect);
    const QImage probe = picture(area, nullptr, nullptr, draw);
    if (probe.isNull()) {
        draw(painter);
        return;
    }
    const QRect bounds = paintedIn(probe, area.topLeft());
    if (bounds.isEmpty())
        return;
    ++t_focusFramesShown;
    if (!ReadableStyle::isDark(palette) && !faintOver(probe, grounds))
        draw(painter);
    else
        ReadableStyle::outline(painter, bounds, ReadableStyle::focusColour(palette, grounds));
}

// The size of the picture in which the wrapped style is asked whether it
// shows a focus frame.
constexpr int kFocusFrameProbe = 16;

// Draws the focus mark on the frame of an item view in which nothing shows
// the focus: the frame's bands, `width` wide, in one colour, which keeps
// ReadableStyle::kFocusContrast to each pixel of the frame that `draw`
// draws as the wrapped style has it (on a sunken frame a light and a dark
// line), so that it shows round the view wherever the view lies.
template <typename Draw>
void drawFocusOnFrame(const QStyleOption& option, int width, QPainter* painter, Draw draw)
{
    const std::array<QRect, 4> bands = ReadableStyle::edges(option.rect, width);
    const QColor window = option.palette.color(QPalette::Window);
    Grounds grounds(option.palette);
    for (const QRect& band : bands) {
        if (band.isEmpty())
            continue;
        const QImage plain = picture(band, nullptr, painter, [&](QPainter* p) {
            p->fillRect(band, window);
            draw(p);
        });
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                grounds.add(plain, x, y);
    }
    const QColor colour = grounds.focusColour();
    for (const QRect& band : bands)
        painter->fillRect(band, colour);
}

// The name of the FrameFocus of an item view.
const QString& frameFocusName()
{
    static const QString name = QStringLiteral("readableStyleFrameFocus");
    return name;
}

// Paints the frame of an item view again when the focus mark on it comes or
// goes. What is current, what is in view and what the view holds change
// with a paint inside the view (of the rows that changed or came into
// view), not of its frame: the frame's bands are painted again when the
// mark differs from the one the last paint inside the view found. The
// focus coming or going paints the whole view, its frame among them.
class FrameFocus : public QObject {
public:
    explicit FrameFocus(QAbstractItemView* view)
        : QObject(view)
        , m_view(view)
        , m_viewport(view->viewport())
    {
        setObjectName(frameFocusName());
        view->installEventFilter(this);
        m_viewport->installEventFilter(this);
    }

    static FrameFocus* of(const QWidget* view)
    {
        return static_cast<FrameFocus*>(
            view->findChild<QObject*>(frameFocusName(), Qt::FindDirectChildrenOnly));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_view && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
            m_wholePainted = true;
        } else if (watched == m_viewport && type == QEvent::Paint) {
            const auto* style = qobject_cast<const ReadableStyle*>(m_view->style());
            const bool marked = style && style->showsFocusOnFrame(m_view);
            if (marked != m_marked && !m_wholePainted)
                for (const QRect& band : ReadableStyle::edges(m_view->frameRect(), m_view->frameWidth()))
                    m_view->update(band);
            m_marked = marked;
            m_wholePainted = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* m_view;
    // Kept from the start: the viewport still has events while the view is
    // being taken down, when the view can no longer be asked for it.
    QPointer<QWidget> m_viewport;
    bool m_marked = false; // the mark the frame shows
    bool m_wholePainted = false; // the whole view is being painted again
};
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
    // Two fifths of the way from the background to the text.
    return mixed(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 2, 5);
}

double ReadableStyle::contrast(const QColor& one, const QColor& other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableStyle::focusColour(const QPalette& palette, std::initializer_list<QColor> grounds)
{
    const QColor start
        = (isDark(palette) ? brightHighlight(palette) : palette.color(QPalette::Active, QPalette::Highlight))
              .toRgb();
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // An eighth of the way to the text colour at a time.
    constexpr int kSteps = 8;
    for (int step = 0; step < kSteps; ++step) {
        const QColor colour = mixed(start, text, step, kSteps);
        if (std::all_of(grounds.begin(), grounds.end(),
                [&](const QColor& ground) { return contrast(colour, ground) >= kFocusContrast; }))
            return colour;
    }
    return text;
}

void ReadableStyle::outline(QPainter* painter, const QRect& bounds, const QColor& colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(colour, 1));
    painter->drawRect(bounds.adjusted(0, 0, -1, -1));
    painter->restore();
}

bool ReadableStyle::showsFocus(
    const QRect& rect, const QPaintDevice* device, const std::function<void(QPainter*, bool)>& draw)
{
    const Probing guard;
    const QRect area = markArea(rect);
    const QImage with = picture(area, device, nullptr, [&](QPainter* p) { draw(p, true); });
    const QImage without = picture(area, device, nullptr, [&](QPainter* p) { draw(p, false); });
    return !with.isNull() && !without.isNull() && with != without;
}

std::array<QRect, 4> ReadableStyle::edges(const QRect& rect, int width)
{
    if (width <= 0 || rect.width() <= 2 * width || rect.height() <= 2 * width)
        return {};
    return { QRect(rect.left(), rect.top(), rect.width(), width),
        QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width),
        QRect(rect.left(), rect.top(), width, rect.height()),
        QRect(rect.right() - width + 1, rect.top(), width, rect.height()) };
}

bool ReadableStyle::showsFocusOnFrame(const QAbstractItemView* view) const
{
    if (!view->hasFocus() || view->frameWidth() <= 0)
        return false;
    if (const QVariant own = view->property(kFocusOnEdges); own.isValid())
        return own.toBool();
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && view->visualRect(current).intersects(view->viewport()->rect()))
        return false;
    QStyleOptionFocusRect focus;
    focus.initFrom(view);
    focus.rect = QRect(0, 0, kFocusFrameProbe, kFocusFrameProbe);
    const std::optional<QRect> bounds = paintedBounds(focus.rect,
        [&](QPainter* probe) { QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, probe, view); });
    return !bounds || !bounds->isEmpty();
}

void ReadableStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // A view that decides itself where its focus shows paints its frame
    // again itself.
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (view && view->metaObject()->indexOfProperty(kFocusOnEdges) < 0 && !FrameFocus::of(view))
        new FrameFocus(view);
}

void ReadableStyle::unpolish(QWidget* widget)
{
    if (qobject_cast<QAbstractItemView*>(widget))
        delete FrameFocus::of(widget);
    QProxyStyle::unpolish(widget);
}

void ReadableStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == CE_ShapedFrame) {
        auto drawFrame = [&](QPainter* p) { QProxyStyle::drawControl(element, option, p, widget); };
        drawFrame(painter);
        const auto* view = qobject_cast<const QAbstractItemView*>(widget);
        if (!view || t_probing)
            return;
        if (showsFocusOnFrame(view))
            drawFocusOnFrame(*option, view->frameWidth(), painter, drawFrame);
        return;
    }
    if (element == CE_TabBarTab || element == CE_TabBarTabLabel) {
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            drawOutlinedFocus(
                *tab, painter, FocusLine::RoundMark, [&](QPainter* p, const QStyleOptionTab& o) {
                    QProxyStyle::drawControl(element, &o, p, widget);
                });
            return;
        }
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button || !(button->state & State_HasFocus) || t_probing) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    auto drawButton
        = [&](QPainter* p, const QStyleOptionButton& o) { QProxyStyle::drawControl(element, &o, p, widget); };
    drawReadableFocus(*button, painter, drawButton);
    if (!(button->features & QStyleOptionButton::DefaultButton))
        return;
    // Some styles draw a default button and a focused one alike, or mark
    // the focus on the default button only in a faint tint: a keyboard user
    // could not tell it from the other buttons. Where the style shows the
    // focus on the button as it is drawn not being the default, and on the
    // default one not at all or faintly, the button gets a line in the focus
    // colour round the place of the style's focus frame, which keeps
    // kFocusContrast to the face it is drawn over.
    QStyleOptionButton notDefault = *button;
    notDefault.features &= ~QStyleOptionButton::DefaultButton;
    const bool shownOnOthers = showsFocus(button->rect, painter->device(), [&](QPainter* p, bool focused) {
        QStyleOptionButton o = notDefault;
        if (!focused)
            o.state &= ~State_HasFocus;
        drawButton(p, o);
    });
    if (!shownOnOthers)
        return;
    const QRect area = markArea(button->rect);
    const auto [plain, marked] = focusPictures(*button, area, painter, drawButton);
    if (plain.isNull() || marked.isNull())
        return;
    const FocusChange change = focusChange(plain, marked);
    if (!change.bounds.isEmpty() && !change.faint)
        return;
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(*button);
    focus.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
    focus.backgroundColor = button->palette.color(QPalette::Button);
    const std::optional<QRect> bounds = paintedBounds(focus.rect,
        [&](QPainter* probe) { QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, probe, widget); });
    if (!bounds)
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    else if (!bounds->isEmpty())
        outline(painter, *bounds,
            focusColourOver(plain, bounds->translated(-area.topLeft()) & plain.rect(), button->palette));
}

void ReadableStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    // The controls whose focus styles draw in a shade of the highlight.
    auto readable = [&](auto* typed) {
        if (!typed)
            return false;
        drawReadableFocus(*typed, painter,
            [&](QPainter* p, const auto& o) { QProxyStyle::drawComplexControl(control, &o, p, widget); });
        return true;
    };
    // Styles mark the focus on a tool button in a faint tint of the
    // highlight, on a checked one also by a rim in a shade of it; on a
    // slider by the rims of its groove and handle in a shade of the
    // highlight, or by a frame across the groove's edges, near them in
    // lightness. The line drawn for such a mark goes round the whole
    // control: the style's mark lies close round a tool button's label, and
    // a line there would cross its text.
    auto outlined = [&](auto* typed) {
        if (!typed)
            return false;
        drawOutlinedFocus(*typed, painter, FocusLine::RoundControl,
            [&](QPainter* p, const auto& o) { QProxyStyle::drawComplexControl(control, &o, p, widget); });
        return true;
    };
    const bool drawn
        = (control == CC_ComboBox && readable(qstyleoption_cast<const QStyleOptionComboBox*>(option)))
        || (control == CC_SpinBox && readable(qstyleoption_cast<const QStyleOptionSpinBox*>(option)))
        || (control == CC_ToolButton && outlined(qstyleoption_cast<const QStyleOptionToolButton*>(option)))
        || (control == CC_Slider && outlined(qstyleoption_cast<const QStyleOptionSlider*>(option)));
    if (!drawn)
        QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void ReadableStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == PE_PanelLineEdit) {
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
            drawReadableFocus(*frame, painter, [&](QPainter* p, const QStyleOptionFrame& o) {
                QProxyStyle::drawPrimitive(element, &o, p, widget);
            });
            return;
        }
    }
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
    if (element == PE_FrameFocusRect) {
        drawFocusFrame(
            *option, painter, [&](QPainter* p) { QProxyStyle::drawPrimitive(element, option, p, widget); });
        return;
    }
    // Styles draw a group's frame in shades just off the window: near black
    // on a dark window. There the wrapped style still decides where the
    // frame lies, and it is drawn round what it would cover as one line in
    // the mid tone, as the check box rims and the window's dividers are.
    if (element == PE_FrameGroupBox && dark) {
        const std::optional<QRect> bounds = paintedBounds(option->rect,
            [&](QPainter* probe) { QProxyStyle::drawPrimitive(element, option, probe, widget); });
        if (!bounds)
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        else if (!bounds->isEmpty())
            outline(painter, *bounds, midTone(option->palette));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (!dark)
        return;
    // Styles edge a check box or a radio button in a shade darker than the
    // window, which is lost on a dark window: draw the edge in the palette's
    // mid tone. Check boxes in list cells come here too.
    if (element == PE_IndicatorCheckBox) {
        outline(painter, option->rect, midTone(option->palette));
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
