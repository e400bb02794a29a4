#pragma once
// Canvases and the splitter bar: plain widgets whose painting and mouse
// events go to functions of the window that owns them.
#include "controls/separator.h"
#include <QFrame>
#include <QWidget>
#include <functional>

class QPainter;

class PlotCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PlotCanvas(QWidget* parent = nullptr);
    std::function<void(QPainter&)> paint;
    // Mouse hooks receive canvas coordinates. mouseDown returns true to
    // receive the drag and release of that press.
    std::function<bool(int x, int y)> mouseDown;
    std::function<void(int x, int y)> mouseDrag;
    std::function<void(int x, int y)> mouseUp;
    std::function<void(int x, int y)> mouseMove;
    std::function<void()> mouseExit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_dragging = false;
};

// The splitter between the statistics and value lists. It takes no mouse
// press itself: the press goes on to the window, which moves it.
class SplitterBar : public Separator {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget* parent = nullptr);
signals:
    void mouseEnter();
    void mouseExit();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
