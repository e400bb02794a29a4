#pragma once
// A divider: one line across the middle of the control, horizontal when the
// control is wider than high, in the palette's mid tone, so it shows on a
// light and on a dark window alike without glaring.
#include <QFrame>

class Separator : public QFrame {
    Q_OBJECT
public:
    explicit Separator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
