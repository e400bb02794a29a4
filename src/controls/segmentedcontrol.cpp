#include "controls/segmentedcontrol.h"
#include "appearance/readablestyle.h"
#include <QHBoxLayout>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace {

// One segment. The chosen one is filled with the palette's highlight and
// labelled in its highlighted-text colour: a style's own pressed look is
// barely darker than the others, which is lost on a dark palette.
class SegmentButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        if (!isChecked()) {
            painter.drawComplexControl(QStyle::CC_ToolButton, option);
            return;
        }
        // The segment's frame as the style draws it unchosen, then the fill
        // and the label on top.
        QStyleOptionToolButton frame = option;
        frame.state &= ~(QStyle::State_On | QStyle::State_Sunken);
        frame.text.clear();
        frame.icon = QIcon();
        painter.drawComplexControl(QStyle::CC_ToolButton, frame);
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        painter.fillRect(rect().adjusted(2, 2, -2, -2), palette().color(group, QPalette::Highlight));
        option.palette.setColor(QPalette::ButtonText, palette().color(group, QPalette::HighlightedText));
        option.rect = rect();
        painter.drawControl(QStyle::CE_ToolButtonLabel, option);
        if (option.state & QStyle::State_HasFocus)
            drawFocusOnFill(painter, frame, palette().color(group, QPalette::HighlightedText));
    }

private:
    // The fill hides the style's own focus mark, so a segment that is
    // chosen shows the keyboard focus as a line in the label's colour
    // inside the fill, where styles put their focus frame, whenever the
    // style shows the focus on the segment as it looks unchosen (some show
    // it only once the keyboard has been used).
    void drawFocusOnFill(QStylePainter& painter, const QStyleOptionToolButton& frame, const QColor& colour)
    {
        QStyleOptionToolButton unchosen = frame;
        unchosen.state |= QStyle::State_Raised;
        const bool shown = ReadableStyle::showsFocus(rect(), this, [&](QPainter* probe, bool focused) {
            QStyleOptionToolButton look = unchosen;
            if (!focused)
                look.state &= ~QStyle::State_HasFocus;
            style()->drawComplexControl(QStyle::CC_ToolButton, &look, probe, this);
        });
        const QRect bounds = rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
        if (shown && bounds.width() > 1 && bounds.height() > 1)
            ReadableStyle::outline(&painter, bounds, colour);
    }

    // How far inside the segment's edges its focus line runs: one pixel
    // inside the fill.
    static constexpr int kFocusInset = 3;
};

} // namespace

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
        auto* button = new SegmentButton(this);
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
