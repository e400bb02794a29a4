#pragma once
// The application's style: the platform's (or the chosen) style, with the
// few marks that would vanish on a dark palette drawn so they stay visible,
// the keyboard focus among them; a focus mark the style draws too faintly
// on a light palette too (a tint on a tool button, a list's row or a tab,
// a shade on a slider's rims); and the focus on a default button shown
// where the style draws a default and a focused button alike.
#include <QProxyStyle>
#include <functional>
#include <initializer_list>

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

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};
