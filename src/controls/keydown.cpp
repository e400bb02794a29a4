#include "controls/keydown.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Hands each key press of a combo box to the handler once.
//
// A key that arrives at the combo box passes its filters, and the box hands
// it to its line edit directly, past the line edit's filters. A key that
// arrives at the line edit passes the line edit's filters first; when the
// line edit leaves it unaccepted (Return, Enter) it goes on to the combo
// box, whose filters see the same event again. So for a key at the line
// edit the filter runs the line edit's own handling itself: it then knows
// whether the key goes on, and marks that event as handled for the combo
// box, the next to see it.
class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QComboBox* combo, std::function<bool(const QString&)> handler)
        : QObject(combo)
        , m_combo(combo)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const QString key = keyText(static_cast<QKeyEvent*>(event));
        if (watched == m_combo) {
            const bool handled = event == m_passedOn;
            m_passedOn = nullptr;
            return handled ? false : m_handler(key);
        }
        m_passedOn = nullptr;
        const QPointer<QObject> edit(watched);
        // A swallowed key, or one whose handler closed the field, goes no
        // further.
        if (m_handler(key) || !edit)
            return true;
        // What the line edit would have done next; then the event is done
        // with here: an accepted key stops, an unaccepted one goes on to the
        // combo box as before.
        edit->event(event);
        if (!event->isAccepted())
            m_passedOn = event;
        return true;
    }

private:
    static QString keyText(const QKeyEvent* key)
    {
        switch (key->key()) {
        case Qt::Key_Enter:
            return QString(QChar(3));
        case Qt::Key_Return:
            return QString(QChar(13));
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return QString(QChar(9));
        default:
            return key->text();
        }
    }

    QComboBox* m_combo;
    std::function<bool(const QString&)> m_handler;
    // The key event the line edit left unaccepted, after the handler had it.
    const QEvent* m_passedOn = nullptr;
};

} // namespace

void hookKeyDown(QComboBox* combo, std::function<bool(const QString&)> handler)
{
    // Keys typed into the field arrive at the combo box, which has the
    // focus; a key sent to the line edit arrives there. Watching both sees
    // every key, and the filter lets the handler have each one once.
    auto* filter = new KeyDownFilter(combo, std::move(handler));
    combo->installEventFilter(filter);
    if (QLineEdit* edit = combo->lineEdit())
        edit->installEventFilter(filter);
}
