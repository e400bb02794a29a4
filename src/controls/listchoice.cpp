#include "controls/listchoice.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>

namespace {

// Watches the drop-down list for the gestures that choose an entry: a mouse
// release in the list, Return or Enter on it. Event filters installed later
// run first, so this one sees the gesture before the combo box's own popup
// turns it into a choice; the mark it sets lasts until the events of this
// gesture are done.
class ListChoiceFilter : public QObject {
public:
    ListChoiceFilter(QComboBox* combo, std::function<void()> handler)
        : QObject(combo)
        , m_handler(std::move(handler))
    {
        // Asking for the view makes the popup, which installs its filters.
        QAbstractItemView* view = combo->view();
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(combo, &QComboBox::activated, this, [this] {
            if (!m_choosing)
                return;
            m_choosing = false;
            m_handler();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isChoosingGesture(event) && !m_choosing) {
            m_choosing = true;
            QTimer::singleShot(0, this, [this] { m_choosing = false; });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool isChoosingGesture(const QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            return true;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
        }
        default:
            return false;
        }
    }

    std::function<void()> m_handler;
    bool m_choosing = false;
};

} // namespace

void hookListChoice(QComboBox* combo, std::function<void()> handler)
{
    new ListChoiceFilter(combo, std::move(handler));
}
