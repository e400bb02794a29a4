/*
 * Builds the named, empty pages and gives hidden ones the panel's contents rectangle too on a
 * resize.
 */
#include "controls/pagepanel.h"
#include "controls/anchors.h"

PagePanel::PagePanel(const QString& name, int pageCount, QWidget* parent)
    : QStackedWidget(parent)
{
    setObjectName(name);
    for (int i = 0; i < pageCount; ++i) {
        auto* page = new QWidget(this);
        // Only the suffix goes through arg(), so a "%1" in `name` stays.
        page->setObjectName(name + QStringLiteral("Page%1").arg(i));
        addWidget(page);
    }
}

void PagePanel::resizeEvent(QResizeEvent* event)
{
    QStackedWidget::resizeEvent(event);
    // The stack itself sizes only the page it shows.
    for (int i = 0; i < count(); ++i)
        Anchors::setGeometryNow(widget(i), contentsRect());
}
