// Find and replace on the sidebar's Tools page: the search over the editor
// list, the match list, Replace and Replace all, the find and replacement
// fields, the reset, and the column and operator choices.
//
// The search works on the editor list's store, cell by cell as UTF-8, on
// consecutive chunks of rows side by side, and fills the match list chunk by
// chunk in row order, so a search that hits every cell of a large file stays
// quick. Each match row holds the cell's text in its visible column 0, a
// reference into the editor's text, which the match list shares rather than
// copies, and the editor row and column as whole numbers in its hidden
// number columns 1 and 2: sixteen bytes a match.
#include "app/lingua.h"
#include "app/numbers.h"
#include "app/seams.h"
#include "controls/keydown.h"
#include "controls/listbox.h"
#include "controls/listchoice.h"
#include "editing/findmatch.h"
#include "editing/matchrows.h"
#include "mainwindow/windowmain.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <vector>

using Editing::FindOperator;

namespace {

using Editing::kMatchColumn;
using Editing::kMatchRow;
using Editing::kMatchText;

// How far left of the found column's right part the editor list scrolls.
constexpr qint64 kScrollLead = 200;

// Enter, Return and Tab commit a field's text.
bool isCommitKey(const QString& key)
{
    if (key.isEmpty())
        return false;
    const char16_t code = key.front().unicode();
    return code == 3 || code == 13 || code == 9;
}

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void windowMain::connectFindHandlers()
{
    lstMatches->store()->setNumberColumns(kMatchRow, Editing::kMatchColumns - kMatchRow);
    connect(lstMatches, &ListBox::change, this, &windowMain::lstMatches_Change);
    connect(btnReplace, &QPushButton::clicked, this, &windowMain::btnReplace_Action);
    connect(btnReplaceAll, &QPushButton::clicked, this, &windowMain::btnReplaceAll_Action);
    connect(btnReset, &QPushButton::clicked, this, &windowMain::btnReset_Action);
    hookKeyDown(cmbFind, [this](const QString& key) { return cmbFind_KeyDown(key); });
    connect(cmbFind, &QComboBox::editTextChanged, this, &windowMain::cmbFind_TextChanged);
    // Only a choice from the open list searches: Qt also reports leaving
    // the field on a text that equals an entry, or an arrow key in the
    // closed field, as activated.
    hookListChoice(cmbFind, [this] { cmbFind_Change(); });
    hookKeyDown(cmbReplace, [this](const QString& key) { return cmbReplace_KeyDown(key); });
    connect(cmbReplace, &QComboBox::editTextChanged, this, &windowMain::cmbReplace_TextChanged);
    connect(popColumn, &QComboBox::currentIndexChanged, this, &windowMain::popColumn_Change);
    connect(popOperator, &QComboBox::currentIndexChanged, this, &windowMain::popOperator_Change);
}

namespace {

// The search of the find field's text under the chosen column and operator.
// The matches are found aside while the match list still shows the earlier
// ones, and take their place only when they are whole; false when they do
// not fit, with the match list as it was and `refusal` deciding whether the
// user is told.
bool searchMatches(windowMain& w, Seams::Refusal refusal)
{
    ListStore& editor = *w.lstImport->store();
    const int columns = editor.columns();
    const QString find = w.cmbFind->currentText();

    // "All" searches every data column, item k column k alone; the check
    // column 0 is never searched.
    const int chosen = w.popColumn->currentIndex();
    int first = 1;
    int last = 0;
    if (chosen == 0) {
        last = columns - 1;
    } else if (chosen >= 1 && chosen < columns) {
        first = chosen;
        last = chosen;
    }
    const FindOperator op = Editing::findOperatorFromText(w.popOperator->currentText());

    struct Found {
        std::unique_ptr<ListStore> rows;
        ListBox::RoomToShow room;
    };
    return Seams::withRoom(
        [&] {
            Found found { std::make_unique<ListStore>(), {} };
            found.rows->configureLike(*w.lstMatches->store());
            if (op != FindOperator::None)
                Editing::appendMatches(editor, first, last, Editing::FindTest(op, find), *found.rows);
            found.room = ListBox::RoomToShow(found.rows->rows());
            return found;
        },
        [&](Found& found) {
            // The earlier matches go, the views get the room kept for them,
            // and the new matches take their place.
            w.highlightRemove();
            w.lstMatches->removeAllRows();
            found.room.release();
            w.lstMatches->store()->takeRows(*found.rows);
        },
        refusal);
}

// The search again after Replace or Replace all. Once a replacement has
// changed the editor, the match list cannot stay as it was when the new
// matches do not fit, since it shows the old texts: it is emptied, with
// its highlight and the buttons that act on it, and the user is not told,
// as the replacement was made.
void searchAfterReplacement(windowMain& w, bool replaced)
{
    if (!replaced) {
        // Nothing changed: a search like any other, refused as one.
        w.findString(w.cmbFind->currentText());
        return;
    }
    if (searchMatches(w, Seams::Refusal::Quiet)) {
        if (w.lstMatches->rowCount() > 0 && !w.cmbReplace->currentText().isEmpty())
            w.btnReplaceAll->setEnabled(true);
        return;
    }
    w.highlightRemove();
    w.lstMatches->removeAllRows();
    w.btnReplace->setEnabled(false);
    w.btnReplaceAll->setEnabled(false);
}

} // namespace

void windowMain::findString(const QString& text)
{
    // Every caller passes the find field's text; the field is the source.
    Q_UNUSED(text);
    if (!searchMatches(*this, Seams::Refusal::Told))
        return;
    if (lstMatches->rowCount() > 0 && !cmbReplace->currentText().isEmpty())
        btnReplaceAll->setEnabled(true);
}

void windowMain::lstMatches_Change()
{
    const int selected = lstMatches->listIndex();
    qint64 row = 0;
    qint64 column = 0;
    if (selected >= 0) {
        row = lstMatches->store()->cellNumber(selected, kMatchRow);
        column = lstMatches->store()->cellNumber(selected, kMatchColumn);
    }
    highlightRemove();
    if (selected >= 0) {
        lstImport->setListIndex(-1);
        highlightShow(row, column);
        // The found row to the top; column 1's width stands for every data
        // column's.
        lstImport->setScrollPosition(clampToInt(row));
        lstImport->setScrollPositionX(clampToInt(column * lstImport->columnWidth(1) - kScrollLead));
    }
    btnReplace->setEnabled(
        selected >= 0 && lstMatches->selectedCount() > 0 && !cmbReplace->currentText().isEmpty());
}

std::optional<windowMain::CellReplacement> windowMain::matchReplacement(
    int matchRow, int operatorIndex, const QString& find, const QString& replacement) const
{
    const ListStore* matches = lstMatches->store();
    const qint64 row = matches->cellNumber(matchRow, kMatchRow);
    const qint64 column = matches->cellNumber(matchRow, kMatchColumn);
    // A match row names a cell of the list it was found in; never write
    // outside the list or into the check column.
    if (row < 0 || row >= lstImport->rowCount() || column < 1 || column >= lstImport->columnCount())
        return std::nullopt;
    const QString cell = lstImport->cell(int(row), int(column));
    std::optional<QString> text = Editing::replacedCellText(
        operatorIndex, cell, find, matches->cell(matchRow, kMatchText), replacement);
    if (!text || *text == cell)
        return std::nullopt;
    return CellReplacement { int(row), int(column), std::move(*text) };
}

qint64 windowMain::replacementGrowth(const CellReplacement& change) const
{
    const qint64 before = lstImport->store()->cellUtf8(change.row, change.column).size();
    return std::max<qint64>(0, change.text.toUtf8().size() - before);
}

void windowMain::btnReplace_Action()
{
    const int selected = lstMatches->listIndex();
    bool replaced = false;
    if (selected >= 0) {
        const int operatorIndex = popOperator->currentIndex();
        const QString find = cmbFind->currentText();
        const QString replacement = cmbReplace->currentText();
        // The texts read and made grow with the cell, and the first change
        // of a file's rows gives every row its cells: all of it with room.
        bool tooLong = false;
        if (!Seams::withRoom([&] {
                const std::optional<CellReplacement> change
                    = matchReplacement(selected, operatorIndex, find, replacement);
                if (!change)
                    return;
                // A cell the editor list has no room for is not replaced.
                tooLong = replacementGrowth(*change) > lstImport->store()->textRoom();
                if (tooLong)
                    return;
                lstImport->setCell(change->row, change->column, change->text);
                replaced = true;
                // The export list was built from the old text.
                bDoRefresh = true;
            }))
            return;
        if (tooLong) {
            Seams::showMessage(Lingua::kOutOfBounds());
            return;
        }
    }
    highlightRemove();
    btnReplace->setEnabled(false);
    searchAfterReplacement(*this, replaced);
    if (lstMatches->rowCount() == 0)
        btnReplaceAll->setEnabled(false);
}

void windowMain::btnReplaceAll_Action()
{
    const int count = lstMatches->rowCount();
    const int operatorIndex = popOperator->currentIndex();
    const QString find = cmbFind->currentText();
    const QString replacement = cmbReplace->currentText();
    ListStore* editor = lstImport->store();
    // All or nothing: when the editor list has no room for every new text
    // (counting only the cells that grow, so no order of the changes can
    // overrun it), nothing is replaced; nor when memory runs out on the way.
    // The editor hears of all changes at once and repaints once.
    // The new texts are made aside, and let go before the user hears of
    // anything.
    const qint64 room = editor->textRoom();
    qint64 growth = 0;
    bool changed = false;
    if (!Seams::withRoom([&] {
            std::vector<ListStore::CellChange> changes;
            changes.reserve(size_t(count));
            for (int matchRow = 0; matchRow < count && growth <= room; ++matchRow) {
                if (const std::optional<CellReplacement> change
                    = matchReplacement(matchRow, operatorIndex, find, replacement)) {
                    QByteArray utf8 = change->text.toUtf8();
                    growth += std::max<qint64>(
                        0, utf8.size() - editor->cellUtf8(change->row, change->column).size());
                    changes.push_back(ListStore::CellChange { change->row, change->column, std::move(utf8) });
                }
            }
            if (growth <= room) {
                editor->setCells(changes);
                changed = !changes.empty();
            }
        }))
        return;
    if (growth > room) {
        Seams::showMessage(Lingua::kOutOfBounds());
        return;
    }
    // The export list was built from the old texts.
    if (changed)
        bDoRefresh = true;
    btnReplaceAll->setEnabled(false);
    searchAfterReplacement(*this, changed);
}

bool windowMain::cmbFind_KeyDown(const QString& key)
{
    if (!isCommitKey(key))
        return false;
    cmbFind->addItem(cmbFind->currentText());
    const QString text = cmbFind->currentText();
    if (!text.isEmpty()) {
        findString(text);
        btnReset->setEnabled(true);
    } else {
        btnReset->setEnabled(false);
    }
    return false;
}

void windowMain::cmbFind_TextChanged()
{
    btnReset->setEnabled(!cmbFind->currentText().isEmpty());
}

void windowMain::cmbFind_Change()
{
    findString(cmbFind->currentText());
}

bool windowMain::cmbReplace_KeyDown(const QString& key)
{
    if (isCommitKey(key))
        cmbReplace->addItem(cmbReplace->currentText());
    return false;
}

void windowMain::cmbReplace_TextChanged()
{
    const bool hasText = !cmbReplace->currentText().isEmpty();
    btnReplaceAll->setEnabled(hasText && lstMatches->rowCount() > 0);
    // Replace follows the replacement text too, so it never empties a cell
    // because the text was deleted after the match was chosen.
    btnReplace->setEnabled(hasText && lstMatches->selectedCount() > 0);
}

void windowMain::btnReset_Action()
{
    cmbFind->setEditText(QString());
    cmbReplace->setEditText(QString());
    if (lstMatches->rowCount() > 0)
        highlightRemove();
    lstMatches->removeAllRows();
    btnReset->setEnabled(false);
    btnReplace->setEnabled(false);
    btnReplaceAll->setEnabled(false);
}

void windowMain::popColumn_Change()
{
    const QString text = cmbFind->currentText();
    if (!text.isEmpty())
        findString(text);
}

void windowMain::popOperator_Change()
{
    popColumn_Change();
}
