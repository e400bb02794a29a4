#include "controls/segmentedcontrol.h"
#include <QHBoxLayout>
#include <QToolButton>

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void SegmentedControl::setSegments(const QStringList& titles)
{
    for (QToolButton* b : m_buttons)
        delete b;
    m_buttons.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(titles[i]);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setObjectName(objectName() + QStringLiteral("Segment%1").arg(i));
        layout()->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, i]() {
            for (int k = 0; k < segmentCount(); ++k)
                setSelected(k, k == i);
            emit action(i);
        });
        m_buttons.push_back(button);
    }
}

QString SegmentedControl::segmentTitle(int index) const
{
    return index >= 0 && index < segmentCount() ? m_buttons[size_t(index)]->text() : QString();
}

void SegmentedControl::setSegmentIcon(int index, const QIcon& icon)
{
    if (index < 0 || index >= segmentCount())
        return;
    QToolButton* b = m_buttons[size_t(index)];
    b->setIcon(icon);
    b->setToolButtonStyle(b->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

QIcon SegmentedControl::segmentIcon(int index) const
{
    return index >= 0 && index < segmentCount() ? m_buttons[size_t(index)]->icon() : QIcon();
}

bool SegmentedControl::isSelected(int index) const
{
    return index >= 0 && index < segmentCount() && m_buttons[size_t(index)]->isChecked();
}

void SegmentedControl::setSelected(int index, bool selected)
{
    if (index >= 0 && index < segmentCount())
        m_buttons[size_t(index)]->setChecked(selected);
}

QToolButton* SegmentedControl::segmentButton(int index) const
{
    return index >= 0 && index < segmentCount() ? m_buttons[size_t(index)] : nullptr;
}
