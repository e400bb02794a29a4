#include "controls/keydown.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QObject* parent, std::function<bool(const QString&)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return m_handler(keyText(static_cast<QKeyEvent*>(event)));
        return QObject::eventFilter(watched, event);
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
    std::function<bool(const QString&)> m_handler;
};

} // namespace

void hookKeyDown(QComboBox* combo, std::function<bool(const QString&)> handler)
{
    // Typed keys arrive at the line edit, which has the focus; a key sent
    // to the combo box itself is passed to the line edit directly, past its
    // filters. Watching both sees each key once, wherever it arrives.
    auto* filter = new KeyDownFilter(combo, std::move(handler));
    combo->installEventFilter(filter);
    if (QLineEdit* edit = combo->lineEdit())
        edit->installEventFilter(filter);
}
