#include "importing/csvsplit.h"

#include "app/largepages.h"
#include "app/parallel.h"
#include "app/seams.h"
#include "app/wholefile.h"

#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>
#include <bit>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Offsets are kept in 32 bits to keep the index small: four bytes per field.
constexpr qint64 kMaxBytes = std::numeric_limits<quint32>::max() - 1;

bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char c : prefix) {
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    }
    return true;
}

// The scans below take the text in blocks of 64 bytes and turn each block
// into bit masks, bit i standing for byte i of the block, so that the split
// walks from one delimiter or line end to the next without testing the bytes
// in between.
constexpr qsizetype kBlock = 64;

struct BlockMasks {
    quint64 delimiters = 0;
    quint64 lineEnds = 0; // LF and CR
};

// Masks of `length` bytes at p, one byte at a time: the last, partial
// block, and every block where no vector instructions are at hand.
inline BlockMasks tailMasks(char* p, qsizetype length, char delimiter, bool replaceCommas)
{
    BlockMasks m;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = p[i];
        if (c == delimiter)
            m.delimiters |= quint64(1) << i;
        else if (c == '\n' || c == '\r')
            m.lineEnds |= quint64(1) << i;
        else if (replaceCommas && c == ',')
            p[i] = '.';
    }
    return m;
}

#if defined(__SSE2__)
// Masks of a full block at p; with `replaceCommas`, turns the block's commas
// into points on the way.
inline BlockMasks blockMasks(char* p, char delimiter, bool replaceCommas)
{
    const __m128i d = _mm_set1_epi8(delimiter);
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i comma = _mm_set1_epi8(',');
    // ',' and '.' differ in one bit: flipping it turns one into the other.
    const __m128i flip = _mm_set1_epi8(',' ^ '.');
    BlockMasks m;
    for (int i = 0; i < 4; ++i) {
        auto* chunk = reinterpret_cast<__m128i*>(p + 16 * i);
        __m128i x = _mm_loadu_si128(chunk);
        if (replaceCommas) {
            const __m128i commas = _mm_cmpeq_epi8(x, comma);
            if (_mm_movemask_epi8(commas)) {
                x = _mm_xor_si128(x, _mm_and_si128(commas, flip));
                _mm_storeu_si128(chunk, x);
            }
        }
        const auto dm = quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(x, d)));
        const auto lm
            = quint32(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr))));
        m.delimiters |= quint64(dm) << (16 * i);
        m.lineEnds |= quint64(lm) << (16 * i);
    }
    return m;
}
#else
inline BlockMasks blockMasks(char* p, char delimiter, bool replaceCommas)
{
    return tailMasks(p, kBlock, delimiter, replaceCommas);
}
#endif

// Calls f(offset, masks) for each block of [begin, end), offsets from begin.
template <typename F>
inline void forEachBlock(char* begin, char* end, char delimiter, bool replaceCommas, F&& f)
{
    qsizetype offset = 0;
    const qsizetype size = end - begin;
    for (; size - offset >= kBlock; offset += kBlock)
        f(offset, blockMasks(begin + offset, delimiter, replaceCommas));
    if (offset < size)
        f(offset, tailMasks(begin + offset, size - offset, delimiter, replaceCommas));
}

QByteArray latin1ToUtf8(const QByteArray& bytes)
{
    qsizetype high = 0;
    for (char c : bytes)
        high += static_cast<unsigned char>(c) >> 7;
    QByteArray out(bytes.size() + high, Qt::Uninitialized);
    char* o = out.data();
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            *o++ = c;
        } else {
            *o++ = char(0xC0 | (u >> 6));
            *o++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Brings the bytes to UTF-8 and tells where the text starts (after a UTF-8
// byte-order mark, which is left in the buffer to save a copy).
CsvEncoding toUtf8(QByteArray& bytes, qsizetype* textStart)
{
    *textStart = 0;
    if (startsWith(bytes, { 0xEF, 0xBB, 0xBF })) {
        *textStart = 3;
        if (QByteArrayView(bytes).sliced(3).isValidUtf8())
            return CsvEncoding::Utf8;
        *textStart = 0;
        bytes = latin1ToUtf8(bytes.sliced(3));
        return CsvEncoding::Latin1;
    }
    if (startsWith(bytes, { 0xFF, 0xFE }) || startsWith(bytes, { 0xFE, 0xFF })) {
        // The decoder reads the byte-order mark and drops it.
        QStringDecoder decoder(QStringDecoder::Utf16);
        bytes = QString(decoder(bytes)).toUtf8();
        return CsvEncoding::Utf16;
    }
    if (bytes.isValidUtf8())
        return CsvEncoding::Utf8;
    bytes = latin1ToUtf8(bytes);
    return CsvEncoding::Latin1;
}

// Where the run after `at` begins: just after the next line end (both bytes
// of a CR LF); `end` when no line end follows.
const char* nextLineStart(const char* at, const char* end)
{
    while (at < end && *at != '\n' && *at != '\r')
        ++at;
    if (at < end && *at == '\r')
        ++at;
    if (at < end && *at == '\n')
        ++at;
    return at;
}

} // namespace

bool prepareCsvText(QByteArray& bytes, char delimiter, qsizetype* textStart, CsvEncoding* encoding)
{
    // The split turns commas into points before it cuts, so a point as the
    // delimiter would cut every field that held a comma.
    if (delimiter == '\n' || delimiter == '\r' || delimiter == '.'
        || static_cast<unsigned char>(delimiter) >= 0x80)
        return false;
    *encoding = toUtf8(bytes, textStart);
    return bytes.size() <= kMaxBytes;
}

// The buffer is made at the file's size first and read into, so that it is
// written once.
bool readCsvFileBytes(const QString& path, QByteArray* bytes)
{
    // Only a regular file is opened: a named pipe would block the open.
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    const qint64 size = file.size();
    if (size > kMaxBytes)
        return false;
    if (Seams::fileSizeTakenHook)
        Seams::fileSizeTakenHook(path);
    QByteArray buffer;
    try {
        LargePages::reserve(buffer, size_t(size));
        buffer.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        return false; // more than memory holds
    }
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(buffer.data() + got, size - got);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += n;
    }
    // A file cut short while it was read ends early: what was read is only
    // a part of it, which would pass for the whole file.
    if (got < size)
        return false;
    // A file that grew while it was read: the rest too.
    if (!file.atEnd())
        buffer.append(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return false;
    *bytes = std::move(buffer);
    return true;
}

CsvLinesResult splitCsvLines(QByteArray bytes, char delimiter, qsizetype chunkBytes)
{
    CsvLinesResult result;
    qsizetype textStart = 0;
    if (!prepareCsvText(bytes, delimiter, &textStart, &result.encoding)) {
        result.error = CsvError::NotSupported;
        return result;
    }

    char* const data = bytes.data(); // detaches: the comma replacement writes in place
    char* const begin = data + textStart;
    char* const end = data + bytes.size();
    const bool replaceCommas = delimiter != ',';

    // Runs of whole lines: each border moved on to the start of a line.
    const std::vector<Parallel::Chunk> parts
        = Parallel::chunks(end - begin, std::max<qsizetype>(chunkBytes, 1));
    std::vector<char*> borders { begin };
    for (size_t i = 1; i < parts.size(); ++i) {
        char* at = const_cast<char*>(nextLineStart(begin + parts[i].begin, end));
        borders.push_back(std::max(at, borders.back()));
    }
    borders.push_back(end);

    const size_t runCount = borders.size() - 1;

    // Calls f(lineStart, lineEnd, fields) for every non-empty line of run r.
    const auto forEachLine = [&](size_t r, bool firstPass, auto&& f) {
        char* const from = borders[r];
        char* const to = borders[r + 1];
        quint32 lineStart = quint32(from - data);
        quint32 fields = 1;
        const auto endLine = [&](quint32 lineEnd) {
            // A wholly empty line makes no row.
            if (lineEnd != lineStart)
                f(lineStart, lineEnd, fields);
            lineStart = lineEnd + 1;
            fields = 1;
        };
        forEachBlock(
            from, to, delimiter, firstPass && replaceCommas, [&](qsizetype offset, const BlockMasks& m) {
                quint64 marks = m.delimiters | m.lineEnds;
                while (marks) {
                    const int bit = std::countr_zero(marks);
                    marks &= marks - 1;
                    if ((m.delimiters >> bit) & 1)
                        ++fields;
                    else
                        endLine(quint32(from - data + offset + bit));
                }
            });
        // The last line may have no line end.
        if (lineStart < quint32(to - data))
            endLine(quint32(to - data));
    };

    // First pass: the rows of each run (and commas made points), so that
    // the rows' spans are then written once, each run straight into its
    // place.
    std::vector<size_t> firstRow(runCount + 1, 0);
    Parallel::forEachChunk(runCount, [&](size_t r) {
        size_t rows = 0;
        forEachLine(r, true, [&](quint32, quint32, quint32) { ++rows; });
        firstRow[r + 1] = rows;
    });
    for (size_t r = 0; r < runCount; ++r)
        firstRow[r + 1] += firstRow[r];
    const size_t rows = firstRow[runCount];

    CsvLines& lines = result.lines;
    std::vector<quint32> rowFields;
    LargePages::reserve(lines.start, rows);
    LargePages::reserve(lines.end, rows);
    LargePages::reserve(rowFields, rows);
    lines.start.resize(rows);
    lines.end.resize(rows);
    rowFields.resize(rows);
    Parallel::forEachChunk(runCount, [&](size_t r) {
        size_t row = firstRow[r];
        forEachLine(r, false, [&](quint32 lineStart, quint32 lineEnd, quint32 fields) {
            lines.start[row] = lineStart;
            lines.end[row] = lineEnd;
            rowFields[row] = fields;
            ++row;
        });
    });

    // The widest line so far sets the columns, and a non-empty line with
    // fewer fields than that fails.
    qint64 columns = 0;
    qint64 fields = 0;
    bool sameWidth = true;
    for (size_t row = 0; row < rows; ++row) {
        const qint64 count = rowFields[row];
        if (count > columns) {
            sameWidth = sameWidth && columns == 0;
            columns = count;
        } else if (count < columns) {
            // The line's number: one more than the line ends before it, the
            // LF of a CR LF not counted.
            qsizetype lineNumber = 1;
            for (const char* p = begin; p < data + lines.start[row]; ++p) {
                if (*p == '\r' || (*p == '\n' && !(p > begin && p[-1] == '\r')))
                    ++lineNumber;
            }
            CsvLinesResult failed;
            failed.error = CsvError::OutOfBounds;
            failed.errorLine = lineNumber;
            failed.encoding = result.encoding;
            return failed;
        }
        fields += count;
    }
    lines.columns = columns;
    lines.fields = fields;
    lines.sameWidth = sameWidth;
    lines.text = std::move(bytes);
    return result;
}

CsvLinesResult readCsvFileLines(const QString& path, char delimiter)
{
    QByteArray bytes;
    if (!readCsvFileBytes(path, &bytes)) {
        CsvLinesResult failed;
        failed.error = CsvError::NotSupported;
        return failed;
    }
    return splitCsvLines(std::move(bytes), delimiter);
}
