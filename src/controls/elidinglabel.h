#pragma once
// A one-line label that shows its whole text when it fits and otherwise
// shortens it with an ellipsis. A text set in two parts, a head and a kept
// end, loses the middle of its head first, so the kept end always reads
// whole while there is room for it; any other text loses its own middle, so
// that both its start and its end stay readable. text() always gives the
// whole text.
#include <QLabel>

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    using QLabel::setText;
    // Shows `head` followed by `kept`. When they do not fit, the head is
    // shortened (down to nothing); only when `kept` alone does not fit is it
    // cut, at its end.
    void setText(const QString& head, const QString& kept);

    // The text as it is drawn at the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The end of the text that is never shortened while it fits; it applies
    // as long as the text still ends with it.
    QString m_kept;
};
