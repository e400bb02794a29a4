// The program's CSV splitter, and the tests' reference splitter, against a
// plain line-by-line split of the same text: the same rows and fields, the
// same short line, for both delimiters.
#include "csvreference.h"
#include "fuzzcheck.h"
#include "importing/csvsplit.h"

#include <QList>
#include <QStringDecoder>

namespace {

struct Expected {
    CsvError error = CsvError::None;
    qsizetype errorLine = 0;
    CsvEncoding encoding = CsvEncoding::Utf8;
    QList<QList<QByteArray>> rows;
    qsizetype columns = 0;
};

// The file's text as UTF-8, decoded the way the splitter documents it.
QByteArray decoded(const QByteArray& bytes, CsvEncoding* encoding)
{
    *encoding = CsvEncoding::Utf8;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArray rest = bytes.sliced(3);
        if (rest.isValidUtf8())
            return rest;
        *encoding = CsvEncoding::Latin1;
        return QString::fromLatin1(rest).toUtf8();
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        *encoding = CsvEncoding::Utf16;
        QStringDecoder decoder(QStringDecoder::Utf16);
        return QString(decoder(bytes)).toUtf8();
    }
    if (bytes.isValidUtf8())
        return bytes;
    *encoding = CsvEncoding::Latin1;
    return QString::fromLatin1(bytes).toUtf8();
}

Expected plainSplit(const QByteArray& bytes, char delimiter)
{
    Expected expected;
    const QByteArray text = decoded(bytes, &expected.encoding);
    qsizetype lineNumber = 1;
    qsizetype start = 0;
    const auto takeLine = [&](qsizetype end) {
        const QByteArray line = text.sliced(start, end - start);
        if (line.isEmpty())
            return true;
        QList<QByteArray> fields = line.split(delimiter);
        if (fields.size() < expected.columns) {
            expected.error = CsvError::OutOfBounds;
            expected.errorLine = lineNumber;
            return false;
        }
        expected.columns = fields.size();
        if (delimiter != ',') {
            for (QByteArray& field : fields)
                field.replace(',', '.');
        }
        expected.rows.append(fields);
        return true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        if (!takeLine(i))
            return expected;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
        ++lineNumber;
    }
    if (start < text.size())
        takeLine(text.size());
    return expected;
}

void check(const QByteArray& bytes, char delimiter)
{
    const Expected expected = plainSplit(bytes, delimiter);
    const CsvSplitResult result = splitCsv(bytes, delimiter);
    FUZZ_CHECK(result.encoding == expected.encoding);
    FUZZ_CHECK(result.error == expected.error);

    // The line split as the import calls it: fuzzsetup.cpp has it cut into
    // three runs, although the runs it asks for are far longer than an input.
    const CsvLinesResult split = splitCsvLines(bytes, delimiter);
    FUZZ_CHECK(split.encoding == expected.encoding);
    FUZZ_CHECK(split.error == expected.error);
    FUZZ_CHECK_EQUAL(split.errorLine, expected.errorLine);
    if (split.error == CsvError::None) {
        FUZZ_CHECK_EQUAL(split.lines.rowCount(), expected.rows.size());
        FUZZ_CHECK_EQUAL(split.lines.columns, expected.columns);
        qint64 fields = 0;
        bool sameWidth = true;
        for (qsizetype r = 0; r < split.lines.rowCount(); ++r) {
            const QList<QByteArray>& row = expected.rows[r];
            fields += row.size();
            sameWidth = sameWidth && row.size() == expected.columns;
            // The line is the row's fields joined by the delimiter.
            const QByteArray line = split.lines.text.sliced(
                split.lines.start[size_t(r)], split.lines.end[size_t(r)] - split.lines.start[size_t(r)]);
            FUZZ_CHECK_EQUAL(line, row.join(delimiter));
        }
        FUZZ_CHECK_EQUAL(split.lines.fields, fields);
        FUZZ_CHECK(split.lines.sameWidth == sameWidth);
    }

    if (result.error != CsvError::None) {
        FUZZ_CHECK_EQUAL(result.errorLine, expected.errorLine);
        FUZZ_CHECK(result.table.rowCount() == 0);
        return;
    }
    const CsvTable& table = result.table;
    FUZZ_CHECK_EQUAL(table.rowCount(), expected.rows.size());
    FUZZ_CHECK_EQUAL(table.columnCount(), expected.columns);
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        const QList<QByteArray>& fields = expected.rows[r];
        FUZZ_CHECK_EQUAL(table.fieldCount(r), fields.size());
        for (qsizetype k = 0; k < fields.size(); ++k) {
            FUZZ_CHECK_EQUAL(table.field(r, k).toByteArray(), fields[k]);
            FUZZ_CHECK_EQUAL(table.fieldText(r, k), QString::fromUtf8(fields[k]));
        }
        // Past a row's last field, and before its first, a field reads as empty.
        FUZZ_CHECK(table.field(r, fields.size()).isEmpty());
        FUZZ_CHECK(table.field(r, table.columnCount()).isEmpty());
        FUZZ_CHECK(table.field(r, -1).isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    check(bytes, ';');
    check(bytes, ',');
    return 0;
}
