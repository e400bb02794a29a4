#pragma once
// The application's style: the platform's (or the chosen) style, with the
// few marks that would vanish on a dark palette drawn so they stay visible.
#include <QProxyStyle>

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

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};
