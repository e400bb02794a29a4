#pragma once
// A page panel: a stack of pages of which one is shown at a time. Every
// page, shown or not, always has the panel's size, so the controls on a
// hidden page already stand where they will be seen and report their real
// places to the code that reads them.
#include <QStackedWidget>

class PagePanel : public QStackedWidget {
    Q_OBJECT
public:
    // A panel with `pageCount` empty pages, named `name` + "Page" + number.
    PagePanel(const QString& name, int pageCount, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
