// Find and replace on the sidebar's Tools page: the search over the editor
// list, the match list, Replace and Replace all, the find and replacement
// fields, the reset, and the column and operator choices.
//
// The search works on the editor list's store, cell by cell as UTF-8, on
// consecutive chunks of rows side by side, and fills the match list chunk by
// chunk in row order, so a search that hits every cell of a large file stays
// quick. Each match row holds the cell's text in its visible column 0 (a
// reference into the editor's file text, which the match list shares rather
// than copies, or a copy of a cell changed since the import) and the editor
// row and column as whole numbers in its hidden number columns 1 and 2:
// sixteen bytes a match.
#include "app/lingua.h"
#include "app/numbers.h"
#include "app/parallel.h"
#include "app/seams.h"
#include "controls/keydown.h"
#include "controls/listbox.h"
#include "controls/listchoice.h"
#include "editing/findmatch.h"
#include "mainwindow/windowmain.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <charconv>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

using Editing::FindOperator;

namespace {

// Match list columns.
constexpr int kMatchText = 0;
constexpr int kMatchRow = 1;
constexpr int kMatchColumn = 2;
constexpr int kMatchColumns = 3;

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
    lstMatches->store()->setNumberColumns(kMatchRow, 2);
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

void windowMain::findString(const QString& text)
{
    // Every caller passes the find field's text; the field is the source.
    Q_UNUSED(text);
    ListStore* editor = lstImport->store();
    const int rows = editor->rows();
    const int columns = editor->columns();
    const QString find = cmbFind->currentText();

    highlightRemove();
    lstMatches->removeAllRows();

    // "All" searches every data column, item k column k alone; the check
    // column 0 is never searched.
    const int chosen = popColumn->currentIndex();
    int first = 1;
    int last = 0;
    if (chosen == 0) {
        last = columns - 1;
    } else if (chosen >= 1 && chosen < columns) {
        first = chosen;
        last = chosen;
    }
    const FindOperator op = Editing::findOperatorFromText(popOperator->currentText());

    if (op != FindOperator::None && rows > 0 && first <= last) {
        const Editing::FindTest test(op, find);
        const size_t searched = size_t(last - first + 1);
        // First each chunk of rows marks which of its cells match, one bit
        // a cell, and counts them; then each chunk writes its match rows
        // straight into their place in the match list, in row order.
        const std::vector<Parallel::Chunk> chunks = Parallel::chunks(rows, Parallel::kMinimumChunkRows);
        std::vector<std::vector<quint64>> hits(chunks.size());
        std::vector<size_t> counts(chunks.size());
        Parallel::forEachChunk(chunks.size(), [&](size_t c) {
            std::vector<quint64>& bits = hits[c];
            bits.assign((size_t(chunks[c].end - chunks[c].begin) * searched + 63) / 64, 0);
            size_t cell = 0;
            size_t count = 0;
            QVarLengthArray<QByteArrayView, 32> cells(static_cast<qsizetype>(searched));
            for (int row = int(chunks[c].begin); row < int(chunks[c].end); ++row) {
                editor->cellsUtf8(row, first, int(searched), cells.data());
                for (const QByteArrayView text : cells) {
                    if (test.matches(text)) {
                        bits[cell / 64] |= quint64(1) << (cell % 64);
                        ++count;
                    }
                    ++cell;
                }
            }
            counts[c] = count;
        });
        // A list holds at most as many rows as an int counts: the chunks
        // that would go beyond are left out.
        size_t kept = 0;
        size_t keptChunks = 0;
        while (keptChunks < counts.size()
            && kept + counts[keptChunks] <= size_t(std::numeric_limits<int>::max()))
            kept += counts[keptChunks++];
        counts.resize(keptChunks);

        // The match list shares the editor's file text: a match there is a
        // reference to it, and only a cell changed since the import brings
        // its own copy. The editor never writes into that text, so the
        // matches keep their texts whatever is edited later.
        ListStore* matches = lstMatches->store();
        if (kept > 0) {
            try {
                matches->shareText(*editor);
                matches->appendRows(counts, 1, [&](size_t c, ListStore::RowWriter& writer) {
                    const std::vector<quint64>& bits = hits[c];
                    QVarLengthArray<QByteArrayView, 32> cells(static_cast<qsizetype>(searched));
                    // The rows with a match, each read once.
                    int cellsRow = -1;
                    for (size_t word = 0; word < bits.size(); ++word) {
                        for (quint64 set = bits[word]; set != 0; set &= set - 1) {
                            const size_t cell = word * 64 + size_t(std::countr_zero(set));
                            const int row = int(chunks[c].begin + qint64(cell / searched));
                            const int k = int(cell % searched);
                            if (row != cellsRow) {
                                editor->cellsUtf8(row, first, int(searched), cells.data());
                                cellsRow = row;
                            }
                            const int32_t place[2] = { row, first + k };
                            writer.append(&cells[k], place);
                        }
                    }
                });
            } catch (const std::length_error&) {
                // The list cannot index more cells.
                matches->clear();
            }
        }
    }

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

bool windowMain::replaceMatchCell(int matchRow, int operatorIndex, const QString& find,
    const QString& replacement, int* editorRow, int* editorColumn)
{
    const std::optional<CellReplacement> change
        = matchReplacement(matchRow, operatorIndex, find, replacement);
    if (!change)
        return false;
    lstImport->setCell(change->row, change->column, change->text);
    // The export list was built from the old text.
    bDoRefresh = true;
    if (editorRow)
        *editorRow = change->row;
    if (editorColumn)
        *editorColumn = change->column;
    return true;
}

void windowMain::btnReplace_Action()
{
    const int selected = lstMatches->listIndex();
    if (selected >= 0) {
        const int operatorIndex = popOperator->currentIndex();
        const QString find = cmbFind->currentText();
        const QString replacement = cmbReplace->currentText();
        // A cell the editor list has no room for is not replaced.
        const std::optional<CellReplacement> change
            = matchReplacement(selected, operatorIndex, find, replacement);
        if (change && replacementGrowth(*change) > lstImport->store()->textRoom()) {
            Seams::showMessage(Lingua::kOutOfBounds());
            return;
        }
        replaceMatchCell(selected, operatorIndex, find, replacement);
    }
    highlightRemove();
    btnReplace->setEnabled(false);
    findString(cmbFind->currentText());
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
    // overrun it), nothing is replaced.
    qint64 growth = 0;
    const qint64 room = editor->textRoom();
    for (int matchRow = 0; matchRow < count && growth <= room; ++matchRow) {
        if (const std::optional<CellReplacement> change
            = matchReplacement(matchRow, operatorIndex, find, replacement))
            growth += replacementGrowth(*change);
    }
    if (growth > room) {
        Seams::showMessage(Lingua::kOutOfBounds());
        return;
    }
    // One change notice for all cells instead of one per cell: the editor
    // list then repaints once, not once for each of many cells.
    int top = std::numeric_limits<int>::max();
    int bottom = -1;
    int left = std::numeric_limits<int>::max();
    int right = -1;
    {
        const QSignalBlocker quiet(editor);
        for (int matchRow = 0; matchRow < count; ++matchRow) {
            int row = 0;
            int column = 0;
            if (!replaceMatchCell(matchRow, operatorIndex, find, replacement, &row, &column))
                continue;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, column);
            right = std::max(right, column);
        }
    }
    if (bottom >= 0)
        emit editor->dataChanged(
            editor->index(top, left), editor->index(bottom, right), { Qt::DisplayRole, Qt::EditRole });
    btnReplaceAll->setEnabled(false);
    findString(cmbFind->currentText());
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
