#include "controls/longcombobox.h"
#include "app/seams.h"
#include "controls/popuplist.h"
#include <QLineEdit>

LongComboBox::LongComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

PopupList* LongComboBox::longList() const
{
    return m_list;
}

void LongComboBox::showPopup()
{
    // (A list closed a moment ago may still wait to be deleted.)
    if (m_list && m_list->isVisible())
        return;
    // Neither list holds anything of its own per entry (Qt's lays out the
    // entries it has): nothing grows aside; the list is made in the place
    // step, with the message reserve's room.
    Seams::withRoom([] { return true; },
        [this](bool) {
            if (count() <= PopupList::kLongList) {
                QComboBox::showPopup();
                return;
            }
            auto* list = new PopupList(this);
            m_list = list;
            list->setAttribute(Qt::WA_DeleteOnClose);
            connect(list, &PopupList::chosen, this, &LongComboBox::choose);
            // The box's own state (its arrow drawn pressed) ends with the list.
            connect(list, &PopupList::closed, this, [this] { QComboBox::hidePopup(); });
            list->dropDown();
        },
        Seams::Refusal::Told, [this] { hidePopup(); });
}

void LongComboBox::hidePopup()
{
    if (m_list)
        m_list->close();
    QComboBox::hidePopup();
}

void LongComboBox::choose(int row)
{
    if (row != currentIndex()) {
        setCurrentIndex(row);
    } else if (QLineEdit* edit = lineEdit()) {
        edit->selectAll();
        edit->setText(itemText(row));
    }
    emit activated(row);
    emit textActivated(itemText(row));
}
