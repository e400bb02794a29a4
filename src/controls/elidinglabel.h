#pragma once
// A one-line label that shows its whole text when it fits and otherwise
// leaves out the middle of it, with an ellipsis, so that both the start and
// the end stay readable. text() always gives the whole text.
#include <QLabel>

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // The text as it is drawn at the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
