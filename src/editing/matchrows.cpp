#include "editing/matchrows.h"

#include "app/parallel.h"
#include "controls/liststore.h"

#include <QVarLengthArray>
#include <bit>
#include <limits>
#include <vector>

namespace Editing {

void appendMatches(ListStore& editor, int first, int last, const FindTest& test, ListStore& matches)
{
    const int rows = editor.rows();
    if (rows <= 0 || first > last)
        return;
    const size_t searched = size_t(last - first + 1);
    // First each chunk of rows marks which of its cells match, one bit a
    // cell, and counts them; then each chunk writes its match rows straight
    // into their place in the match list, in row order.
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
            editor.cellsUtf8(row, first, int(searched), cells.data());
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
    // A list holds at most as many rows as an int counts: the chunks that
    // would go beyond are left out.
    size_t kept = 0;
    size_t keptChunks = 0;
    while (keptChunks < counts.size() && kept + counts[keptChunks] <= size_t(std::numeric_limits<int>::max()))
        kept += counts[keptChunks++];
    counts.resize(keptChunks);
    if (kept == 0)
        return;

    // The match list shares the editor's text: a match is a reference to it.
    // The editor never writes into text it shares, so the matches keep their
    // texts whatever is edited later.
    matches.shareText(editor);
    matches.appendRows(counts, 1, [&](size_t c, ListStore::RowWriter& writer) {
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
                    editor.cellsUtf8(row, first, int(searched), cells.data());
                    cellsRow = row;
                }
                const int32_t place[2] = { row, first + k };
                writer.append(&cells[k], place);
            }
        }
    });
}

} // namespace Editing
