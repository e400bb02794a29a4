#pragma once
// A list store driven through random changes side by side with a plain
// model of what it must read as: rows of texts and a check a row. The store's
// test and its fuzz target share it; they differ only in where the choices
// come from (random numbers or the fuzzer's bytes) and in how a mismatch is
// reported.
//
// Each run starts the store in one of its forms (rows appended one by one,
// rows kept as the lines of a file, lines cut into cells, ragged lines, rows
// written in chunks on several threads, rows referring to another store's
// text, blank rows, rows taken over from another store) and then changes it
// in every way the store offers. A match list beside it (number columns, a
// text shared with the store) is filled from the store's cells now and then
// and must keep reading the texts it was given, whatever the store does
// later.
#include "controls/liststore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace StoreScenario {

// Where the choices come from. next(bound) is a number below bound (0 for a
// bound of 0 or 1).
class Choices {
public:
    virtual ~Choices() = default;
    virtual uint32_t next(uint32_t bound) = 0;
    bool chance(uint32_t inHundred) { return next(100) < inHundred; }
};

// The rows a list must read as.
struct Plain {
    int columns = 1;
    std::vector<QStringList> rows; // each as long as the column count
    std::vector<bool> checks;

    int checkedCount() const { return int(std::count(checks.begin(), checks.end(), true)); }
    QStringList fitted(QStringList cells) const
    {
        cells = cells.mid(0, columns);
        while (cells.size() < columns)
            cells << QString();
        return cells;
    }
    void append(const QStringList& cells)
    {
        rows.push_back(fitted(cells));
        checks.push_back(false);
    }
    void setColumns(int n)
    {
        columns = std::max(1, n);
        for (QStringList& row : rows)
            row = fitted(row);
    }
    void clear()
    {
        rows.clear();
        checks.clear();
    }
};

// The starting forms.
enum class Form {
    Empty,
    Appended,
    Lines,
    LinesCut,
    RaggedLines,
    Chunks,
    SharedChunks,
    Blank,
    Taken,
};
inline constexpr int kForms = int(Form::Taken) + 1;

inline const char* formName(Form form)
{
    static const char* const names[] = { "empty", "rows appended", "lines", "lines cut into cells",
        "ragged lines", "rows in chunks", "chunks of a shared text", "blank rows", "rows taken over" };
    return names[int(form)];
}

// The match list beside the store: its text column and the editor row and
// column of each match, as the program's search fills it.
struct Matches {
    ListStore store;
    std::vector<QString> texts;
    std::vector<std::pair<int, int>> places;

    Matches()
    {
        store.setColumns(3);
        store.setNumberColumns(1, 2);
    }
};

class Run {
public:
    explicit Run(Choices& choices)
        : m_choices(choices)
    {
    }

    ListStore& store() { return m_store; }

    void start(Form form)
    {
        m_plain = Plain();
        m_plain.setColumns(1 + int(m_choices.next(8)));
        m_store.setColumns(m_plain.columns);
        if (form == Form::Taken)
            takeRows();
        else if (form != Form::Empty)
            startRows(m_store, m_plain, form);
    }

    // One change of any kind.
    void step()
    {
        const uint32_t action = m_choices.next(100);
        if (action < 30)
            setCell();
        else if (action < 35)
            setCells();
        else if (action < 52)
            appendRow(m_store, m_plain);
        else if (action < 60)
            removeRow();
        else if (action < 64)
            appendBlankRows(m_store, m_plain);
        else if (action < 70)
            appendChunks(m_store, m_plain, m_choices.chance(50));
        else if (action < 74)
            failingChunks();
        else if (action < 78)
            setColumns();
        else if (action < 86)
            check();
        else if (action < 88)
            checkAll();
        else if (action < 90)
            clear();
        else if (action < 93)
            takeRows();
        else
            fillMatches();
    }

    // What differs between the store and the plain rows, or nothing.
    QString mismatch() const
    {
        if (m_store.rows() != int(m_plain.rows.size()))
            return QStringLiteral("%1 rows, expected %2").arg(m_store.rows()).arg(m_plain.rows.size());
        if (m_store.columns() != m_plain.columns)
            return QStringLiteral("%1 columns, expected %2").arg(m_store.columns()).arg(m_plain.columns);
        if (m_store.checkedCount() != m_plain.checkedCount())
            return QStringLiteral("%1 checked, expected %2")
                .arg(m_store.checkedCount())
                .arg(m_plain.checkedCount());
        std::vector<QByteArrayView> cells(size_t(m_plain.columns) + 2);
        for (int row = 0; row < m_store.rows(); ++row) {
            const QStringList& expected = m_plain.rows[size_t(row)];
            if (m_store.cellCheck(row, 0) != bool(m_plain.checks[size_t(row)]))
                return QStringLiteral("row %1: check differs").arg(row);
            m_store.cellsUtf8(row, 0, m_plain.columns + 2, cells.data());
            for (int column = 0; column < m_plain.columns; ++column) {
                const QByteArray utf8 = expected[column].toUtf8();
                if (m_store.cell(row, column) != expected[column] || m_store.cellUtf8(row, column) != utf8
                    || cells[size_t(column)] != utf8)
                    return QStringLiteral("row %1 column %2: \"%3\", expected \"%4\"")
                        .arg(row)
                        .arg(column)
                        .arg(m_store.cell(row, column).left(40), expected[column].left(40));
            }
            if (!cells[size_t(m_plain.columns)].isEmpty()
                || !m_store.cellUtf8(row, m_plain.columns).isEmpty())
                return QStringLiteral("row %1: a cell past the last column").arg(row);
        }
        const ListStore& found = m_matches.store;
        if (found.rows() != int(m_matches.texts.size()))
            return QStringLiteral("%1 matches, expected %2").arg(found.rows()).arg(m_matches.texts.size());
        for (int row = 0; row < found.rows(); ++row) {
            if (found.cell(row, 0) != m_matches.texts[size_t(row)]
                || found.cellNumber(row, 1) != m_matches.places[size_t(row)].first
                || found.cellNumber(row, 2) != m_matches.places[size_t(row)].second
                || found.cell(row, 2) != QString::number(m_matches.places[size_t(row)].second))
                return QStringLiteral("match %1: \"%2\", expected \"%3\"")
                    .arg(row)
                    .arg(found.cell(row, 0).left(40), m_matches.texts[size_t(row)].left(40));
        }
        return {};
    }

private:
    // A cell's text: often empty, short ASCII, letters of two to four
    // bytes, now and then long. Never a ';' or a line end, so that it can
    // stand in a line of a file.
    QString text()
    {
        const uint32_t kind = m_choices.next(20);
        if (kind < 5)
            return QString();
        QString out;
        const int length = kind == 19 ? 300 + int(m_choices.next(5000)) : 1 + int(m_choices.next(12));
        static const char16_t letters[] = { u'a', u'b', u'7', u'.', u'-', u' ', u'é', u'µ', u'°', u'気' };
        for (int i = 0; i < length; ++i)
            out += QChar(letters[m_choices.next(std::size(letters))]);
        if (kind == 18)
            out += QStringLiteral("🌡"); // a character in two UTF-16 halves
        return out;
    }

    QStringList randomRow(int most)
    {
        QStringList cells;
        for (int n = int(m_choices.next(uint32_t(most) + 1)); n > 0; --n)
            cells << text();
        return cells;
    }

    int randomRowIndex() { return int(m_choices.next(uint32_t(m_plain.rows.size()))); }

    void appendRow(ListStore& store, Plain& plain)
    {
        const QStringList cells = randomRow(plain.columns + 2);
        store.appendRow(cells);
        plain.append(cells);
    }

    void removeRow()
    {
        if (m_plain.rows.empty()) {
            m_store.removeRowAt(0);
            return;
        }
        const int row = randomRowIndex();
        m_store.removeRowAt(row);
        m_plain.rows.erase(m_plain.rows.begin() + row);
        m_plain.checks.erase(m_plain.checks.begin() + row);
    }

    void setCell()
    {
        if (m_plain.rows.empty())
            return;
        const int row = randomRowIndex();
        const int column = int(m_choices.next(uint32_t(m_plain.columns)));
        const QString value = text();
        m_store.setCell(row, column, value);
        m_plain.rows[size_t(row)][column] = value;
    }

    // Several cells at once, a cell now and then twice: the last text wins.
    void setCells()
    {
        if (m_plain.rows.empty())
            return;
        std::vector<ListStore::CellChange> changes;
        for (int n = 1 + int(m_choices.next(8)); n > 0; --n) {
            if (!changes.empty() && m_choices.chance(20)) {
                ListStore::CellChange again = changes[m_choices.next(uint32_t(changes.size()))];
                again.utf8 = text().toUtf8();
                changes.push_back(again);
                continue;
            }
            changes.push_back(ListStore::CellChange {
                randomRowIndex(), int(m_choices.next(uint32_t(m_plain.columns))), text().toUtf8() });
        }
        m_store.setCells(changes);
        for (const ListStore::CellChange& change : changes)
            m_plain.rows[size_t(change.row)][change.column] = QString::fromUtf8(change.utf8);
    }

    void appendBlankRows(ListStore& store, Plain& plain)
    {
        const int count = 1 + int(m_choices.next(20));
        store.appendBlankRows(count);
        for (int n = 0; n < count; ++n)
            plain.append({});
    }

    // Rows written in chunks, each chunk on a thread of its own; with
    // `shared`, on a store without rows, many cells are views into a text
    // another store shares with this one, as the match list's cells are
    // views into the editor's text.
    void appendChunks(ListStore& store, Plain& plain, bool shared)
    {
        const int width = 1 + int(m_choices.next(uint32_t(plain.columns) + 1));
        ListStore source;
        if (shared && store.rows() == 0) {
            source.setColumns(2);
            QByteArray file;
            std::vector<uint32_t> starts;
            std::vector<uint32_t> ends;
            for (int n = 0; n < 20; ++n) {
                starts.push_back(uint32_t(file.size()));
                file += text().toUtf8();
                ends.push_back(uint32_t(file.size()));
                file += '\n';
            }
            source.adoptLines(file, starts, ends, ';', 1);
            store.shareText(source);
        }
        // Each cell as the chunk gives it: a view into the shared text (its
        // line), or a text of its own.
        struct Cell {
            int line = -1;
            QByteArray own;
        };
        std::vector<size_t> rowsPerChunk(1 + m_choices.next(4));
        std::vector<std::vector<std::vector<Cell>>> rows(rowsPerChunk.size());
        for (size_t c = 0; c < rowsPerChunk.size(); ++c) {
            rowsPerChunk[c] = m_choices.next(6);
            // Chunks may write fewer rows than they announce, or more: the
            // rest read empty, the extra ones are dropped.
            const size_t writes = rowsPerChunk[c] > 0 ? m_choices.next(uint32_t(rowsPerChunk[c]) + 2) : 0;
            for (size_t r = 0; r < writes; ++r) {
                std::vector<Cell> cells(static_cast<size_t>(width));
                for (Cell& cell : cells) {
                    if (source.rows() > 0 && m_choices.chance(50))
                        cell.line = int(m_choices.next(uint32_t(source.rows())));
                    else
                        cell.own = text().toUtf8();
                }
                rows[c].push_back(std::move(cells));
            }
        }
        store.appendRows(rowsPerChunk, width, [&](size_t c, ListStore::RowWriter& writer) {
            std::vector<QByteArrayView> views(static_cast<size_t>(width));
            for (const std::vector<Cell>& cells : rows[c]) {
                for (int k = 0; k < width; ++k) {
                    const Cell& cell = cells[size_t(k)];
                    views[size_t(k)]
                        = cell.line >= 0 ? source.cellUtf8(cell.line, 1) : QByteArrayView(cell.own);
                }
                writer.append(views.data());
            }
        });
        for (size_t c = 0; c < rowsPerChunk.size(); ++c) {
            for (size_t r = 0; r < rowsPerChunk[c]; ++r) {
                QStringList texts;
                if (r < rows[c].size()) {
                    for (const Cell& cell : rows[c][r])
                        texts << (cell.line >= 0 ? source.cell(cell.line, 1) : QString::fromUtf8(cell.own));
                }
                plain.append(texts);
            }
        }
    }

    // A fill that throws half way adds no row.
    void failingChunks()
    {
        const std::vector<size_t> rowsPerChunk { 2, 3 };
        try {
            m_store.appendRows(rowsPerChunk, m_plain.columns, [&](size_t c, ListStore::RowWriter& writer) {
                const QByteArray bytes("written");
                const std::vector<QByteArrayView> views(size_t(m_plain.columns), QByteArrayView(bytes));
                writer.append(views.data());
                if (c == 1)
                    throw std::runtime_error("no room");
            });
        } catch (const std::runtime_error&) {
            return;
        }
        throw std::logic_error("the failing fill did not fail");
    }

    void setColumns()
    {
        const int n = 1 + int(m_choices.next(10));
        m_store.setColumns(n);
        m_plain.setColumns(n);
    }

    void check()
    {
        if (m_plain.rows.empty())
            return;
        const int row = randomRowIndex();
        const bool checked = m_choices.chance(50);
        m_store.setCellCheck(row, 0, checked);
        m_plain.checks[size_t(row)] = checked;
    }

    void checkAll()
    {
        const bool checked = m_choices.chance(50);
        m_store.setAllChecks(checked);
        std::fill(m_plain.checks.begin(), m_plain.checks.end(), checked);
    }

    void clear()
    {
        m_store.clear();
        m_plain.clear();
    }

    // Rows built in a store of their own, in one of the forms, then moved
    // into this one (the import's way: nothing in place changes until the
    // new rows are whole); now and then a build that is thrown away.
    void takeRows()
    {
        ListStore aside;
        aside.setColumns(m_plain.columns);
        Plain plain;
        plain.setColumns(m_plain.columns);
        const auto form = Form(1 + m_choices.next(kForms - 2)); // neither empty nor taken
        startRows(aside, plain, form);
        if (m_choices.chance(20) || plain.columns != m_plain.columns)
            return; // the new rows are dropped, the old ones stand
        m_store.clear();
        m_plain.clear();
        if (!m_store.takeRows(aside))
            throw std::logic_error("takeRows refused stores that match");
        if (aside.rows() != 0)
            throw std::logic_error("takeRows left rows behind");
        m_plain = plain;
    }

    // The rows of a form, into a store without rows.
    void startRows(ListStore& store, Plain& plain, Form form)
    {
        switch (form) {
        case Form::Lines:
            adoptLines(store, plain, false, false);
            break;
        case Form::LinesCut:
            adoptLines(store, plain, true, false);
            break;
        case Form::RaggedLines:
            adoptLines(store, plain, false, true);
            break;
        case Form::Chunks:
        case Form::SharedChunks:
            appendChunks(store, plain, form == Form::SharedChunks);
            break;
        case Form::Blank:
            appendBlankRows(store, plain);
            break;
        default:
            for (int n = int(m_choices.next(40)); n > 0; --n)
                appendRow(store, plain);
            break;
        }
    }

    // The rows of a file: lines of fields cut at ';' after an empty first
    // column. `cut` makes a line long or the columns many, so that the store
    // cuts the lines into cells at once; `ragged` gives lines of any length.
    void adoptLines(ListStore& store, Plain& plain, bool cut, bool ragged)
    {
        if (cut && m_choices.chance(50))
            plain.setColumns(ListStore::kLineColumns + 2 + int(m_choices.next(6)));
        // Column 0 is the check column: a file needs one more.
        plain.setColumns(std::max(plain.columns, 2));
        store.setColumns(plain.columns);
        const int rows = int(m_choices.next(60));
        QByteArray file;
        std::vector<uint32_t> starts;
        std::vector<uint32_t> ends;
        const bool longLine = cut && plain.columns <= ListStore::kLineColumns + 1;
        for (int row = 0; row < rows; ++row) {
            const int fields
                = ragged ? int(m_choices.next(uint32_t(plain.columns) + 2)) : std::max(plain.columns - 1, 1);
            QStringList cells;
            for (int k = 0; k < fields; ++k)
                cells << text();
            if (longLine && row == rows / 2 && !cells.isEmpty())
                cells[0] = QString(int(ListStore::kLineBytes) + 10, QLatin1Char('L'));
            if (m_choices.chance(10))
                file += "\r\n"; // bytes between lines belong to no row
            starts.push_back(uint32_t(file.size()));
            file += cells.join(QLatin1Char(';')).toUtf8();
            ends.push_back(uint32_t(file.size()));
            file += '\n';
            plain.append(QStringList { QString() } + cells);
        }
        if (!store.adoptLines(file, starts, ends, ';', 1))
            throw std::logic_error("adoptLines refused a store without rows");
    }

    // The match list gets cells of the store: cells in the store's shared
    // text are shared, others are copied. Later changes of the store must not
    // change what the matches read.
    void fillMatches()
    {
        m_matches.store.clear();
        m_matches.texts.clear();
        m_matches.places.clear();
        if (m_plain.rows.empty())
            return;
        m_matches.store.shareText(m_store);
        const size_t count = 1 + m_choices.next(12);
        std::vector<std::pair<int, int>> places;
        for (size_t n = 0; n < count; ++n)
            places.emplace_back(randomRowIndex(), int(m_choices.next(uint32_t(m_plain.columns))));
        const std::vector<size_t> rowsPerChunk { count / 2, count - count / 2 };
        m_matches.store.appendRows(rowsPerChunk, 1, [&](size_t c, ListStore::RowWriter& writer) {
            const size_t first = c == 0 ? 0 : rowsPerChunk[0];
            for (size_t n = first; n < first + rowsPerChunk[c]; ++n) {
                const QByteArrayView cell = m_store.cellUtf8(places[n].first, places[n].second);
                const int32_t place[2] = { places[n].first, places[n].second };
                writer.append(&cell, place);
            }
        });
        for (const auto& place : places) {
            m_matches.texts.push_back(m_plain.rows[size_t(place.first)][place.second]);
            m_matches.places.push_back(place);
        }
    }

    Choices& m_choices;
    ListStore m_store;
    Plain m_plain;
    Matches m_matches;
};

} // namespace StoreScenario
