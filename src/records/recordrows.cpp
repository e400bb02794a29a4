#include "records/recordrows.h"

#include "app/parallel.h"
#include "controls/liststore.h"
#include "importing/datetime.h"

namespace Records {

void appendRecords(
    const ListStore& editor, const RecordBuilder& builder, const RecordHeader& header, ListStore& records)
{
    const int rows = editor.rows();
    const int timeColumn
        = header.timeColumn >= 0 && header.timeColumn < editor.columns() ? header.timeColumn : -1;
    // A record for every checked row of each chunk, the chunks' records one
    // after another: the same records as one pass would give.
    const std::vector<Parallel::Chunk> chunks = Parallel::chunks(rows, Parallel::kMinimumChunkRows);
    std::vector<size_t> recordsPerChunk;
    for (const Parallel::Chunk& chunk : chunks) {
        size_t checked = 0;
        for (int i = int(chunk.begin); i < int(chunk.end); ++i)
            checked += editor.cellCheck(i, 0) ? 1 : 0;
        recordsPerChunk.push_back(checked);
    }
    // About what a record's own text takes: the header fields, the stamp and
    // short protocol fields.
    const size_t perRecord
        = size_t(header.protocol.size() + header.user.size() + header.site.size()) + kStampDigits + 16 * 6;
    records.appendRows(
        recordsPerChunk, RecordCells::kColumns,
        [&](size_t c, ListStore::RowWriter& writer) {
            RecordCells record;
            char stamp[kStampDigits];
            for (int i = int(chunks[c].begin); i < int(chunks[c].end); ++i) {
                if (!editor.cellCheck(i, 0))
                    continue;
                record.clear();
                record.set(0, header.protocol);
                record.set(1, header.user);
                record.set(2, header.site);
                // Without a usable date the stamp keeps the missing-value marker.
                if (stampDigits(timeColumn >= 0 ? editor.cellUtf8(i, timeColumn) : QByteArrayView(),
                        header.dateFormat, header.utcOffset, stamp))
                    record.set(3, QByteArrayView(stamp, kStampDigits));
                builder.fill(editor, i, record);
                writer.append(record.cells());
            }
        },
        perRecord);
}

} // namespace Records
