#pragma once
// A row of segments, each with a title or an icon and a selected state.
// A click on a segment selects it alone and reports its number.
#include <QIcon>
#include <QWidget>
#include <vector>

class QToolButton;

class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    void setSegments(const QStringList& titles);
    int segmentCount() const { return int(m_buttons.size()); }
    QString segmentTitle(int index) const;
    void setSegmentIcon(int index, const QIcon& icon);
    QIcon segmentIcon(int index) const;
    bool isSelected(int index) const;
    void setSelected(int index, bool selected);
    QToolButton* segmentButton(int index) const;

signals:
    // The user clicked segment `index` (it is now the selected one).
    void action(int index);

private:
    std::vector<QToolButton*> m_buttons;
};
