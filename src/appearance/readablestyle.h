#pragma once
// The application's style: the platform's (or the chosen) style, with the
// few marks that would vanish on a dark palette drawn so they stay visible,
// the keyboard focus among them; a focus mark the style draws too faintly
// on a light palette too (a tint on a tool button, a list's row or a tab,
// a shade on a slider's rims); the focus on a default button shown where
// the style draws a default and a focused button alike; and the focus of a
// list in which nothing shows it (an empty one) shown on the list's frame.
#include <QProxyStyle>
#include <array>
#include <functional>
#include <initializer_list>

class QAbstractItemView;

class ReadableStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Wraps the style named `key` (empty: the platform's default).
    explicit ReadableStyle(const QString& key);

    // Whether a palette is dark: its window colour darker than its text.
    static bool isDark(const QPalette& palette);
    // A tone between the palette's window colour and its text colour, for
    // divider lines and edges that must show without standing out.
    static QColor midTone(const QPalette& palette);

    // The least contrast a focus mark keeps to what it is drawn over, as
    // the ratio of relative luminances (1 for one colour, 21 for black on
    // white) that the web's accessibility guidelines use for marks.
    static constexpr double kFocusContrast = 3.0;
    // The contrast of two colours, as kFocusContrast counts it.
    static double contrast(const QColor& one, const QColor& other);
    // The colour of a focus mark drawn over `grounds`: the palette's
    // highlight, on a dark palette at full brightness as the focus of
    // buttons and combo boxes is drawn there, taken towards the text colour
    // as far as it needs to keep kFocusContrast to each of the grounds.
    static QColor focusColour(const QPalette& palette, std::initializer_list<QColor> grounds);

    // A one-pixel line of `colour` along the inside of `bounds`, not
    // smoothed: the line the marks redrawn for a dark palette are made of.
    static void outline(QPainter* painter, const QRect& bounds, const QColor& colour);

    // Whether `draw` paints `rect` differently with the keyboard focus
    // (`focused` true) than without it: whether the style shows the focus
    // in the state it is drawn in (some show it only once the keyboard has
    // been used). `device` gives the pixel ratio to compare at. What `draw`
    // draws through this style is drawn as the wrapped style has it.
    static bool showsFocus(const QRect& rect, const QPaintDevice* device,
        const std::function<void(QPainter*, bool focused)>& draw);

    // The four bands `width` wide inside the edges of `rect`: top, bottom,
    // left and right. All empty when they would fill it.
    static std::array<QRect, 4> edges(const QRect& rect, int width);

    // The property by which an item view that decides itself where its
    // keyboard focus shows says so: true while nothing inside the view
    // shows it. Such a view paints its frame again when that changes.
    static constexpr const char* kFocusOnEdges = "focusOnEdges";
    // Whether `view` shows its keyboard focus on its frame: while it has the
    // focus and a frame, and nothing inside it shows the focus (it has no
    // current item, or that is out of view) where the wrapped style shows
    // the focus in the state the view is in (some show it only once the
    // keyboard has been used); or as the view's kFocusOnEdges property says.
    // The frame is then drawn with a line of the focus colour all round,
    // which keeps kFocusContrast to the frame it covers.
    bool showsFocusOnFrame(const QAbstractItemView* view) const;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};
