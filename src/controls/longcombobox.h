#pragma once
// A combo box whose list may hold very many entries (a column of a wide
// file each). Up to PopupList::kLongList entries its list is Qt's own;
// past that it drops down as a PopupList, which opens at once whatever the
// length, where Qt's own list lays out and measures every entry first. A
// choice from it does what a choice from Qt's list does: the entry becomes
// the current one (in an editable box, its text the box's text) and the box
// reports it as activated.
#include <QComboBox>
#include <QPointer>

class PopupList;

class LongComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LongComboBox(QWidget* parent = nullptr);

    // Drops the list down. The list's window is made with the room kept
    // for messages (Seams::withRoom): when even that runs short, the user is
    // told "Not supported" and the box stays as it was.
    void showPopup() override;
    void hidePopup() override;

    // The long list while it is open; null otherwise.
    PopupList* longList() const;

private:
    void choose(int row);

    QPointer<PopupList> m_list;
};
