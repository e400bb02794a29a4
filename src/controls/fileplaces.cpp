#include "controls/fileplaces.h"
#include <QFileDialog>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QSignalBlocker>

namespace {

// Keeps an entry of the places list current while the list has the focus.
class PlacesFocus : public QObject {
public:
    explicit PlacesFocus(QListView* places)
        : QObject(places)
        , m_places(places)
    {
        places->installEventFilter(this);
        // The list clears its current entry and then selects the one of the
        // folder it went to: once that is selected, it becomes current.
        connect(places->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (m_places->hasFocus() && m_places->selectionModel()->hasSelection())
                makeCurrent();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A click makes the clicked entry current, and goes there.
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            makeCurrent();
        return QObject::eventFilter(watched, event);
    }

private:
    // Makes the selected entry (the folder on show), else the first,
    // current, where none is; the list is not told, as it would go there.
    void makeCurrent()
    {
        QItemSelectionModel* selection = m_places->selectionModel();
        if (selection->currentIndex().isValid())
            return;
        const QModelIndexList selected = selection->selectedIndexes();
        const QModelIndex entry = selected.isEmpty()
            ? m_places->model()->index(0, m_places->modelColumn(), m_places->rootIndex())
            : selected.constFirst();
        if (!entry.isValid())
            return;
        {
            const QSignalBlocker untold(selection);
            selection->setCurrentIndex(entry, QItemSelectionModel::NoUpdate);
        }
        m_places->viewport()->update(m_places->visualRect(entry));
    }

    QListView* m_places;
};

} // namespace

void showPlacesFocus(QFileDialog& dialog)
{
    if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar")))
        new PlacesFocus(places);
}
