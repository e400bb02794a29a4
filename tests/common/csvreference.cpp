#include "csvreference.h"

qsizetype CsvTable::fieldCount(qsizetype row) const
{
    return qsizetype(rowFirstField[row + 1]) - qsizetype(rowFirstField[row]);
}

QByteArrayView CsvTable::field(qsizetype row, qsizetype index) const
{
    const qsizetype first = rowFirstField[row];
    const qsizetype count = qsizetype(rowFirstField[row + 1]) - first;
    if (index < 0 || index >= count)
        return {};
    const qsizetype start = fieldStart[first + index];
    // A field ends at the delimiter before the next field, or at the line end.
    const qsizetype end
        = index + 1 < count ? qsizetype(fieldStart[first + index + 1]) - 1 : qsizetype(rowEnd[row]);
    return QByteArrayView(text.constData() + start, end - start);
}

QString CsvTable::fieldText(qsizetype row, qsizetype index) const
{
    return QString::fromUtf8(field(row, index));
}

CsvSplitResult splitCsv(QByteArray bytes, char delimiter)
{
    CsvSplitResult result;
    qsizetype textStart = 0;
    if (!prepareCsvText(bytes, delimiter, &textStart, &result.encoding)) {
        result.error = CsvError::NotSupported;
        return result;
    }

    CsvTable table;
    char* const data = bytes.data(); // detaches: commas become points in place
    const qsizetype size = bytes.size();
    qsizetype lineNumber = 1;
    qsizetype lineStart = textStart;
    // Where the fields of the line being read begin.
    std::vector<quint32> lineFields { quint32(lineStart) };

    // One step per byte, and one more past the last byte, where the last
    // line ends whether or not a line end follows it.
    for (qsizetype i = textStart; i <= size; ++i) {
        if (i < size) {
            const char c = data[i];
            if (c == delimiter) {
                lineFields.push_back(quint32(i + 1));
                continue;
            }
            if (c == ',') { // the delimiter is no comma here
                data[i] = '.';
                continue;
            }
            if (c != '\n' && c != '\r')
                continue;
        }
        // The line [lineStart, i) is complete.
        if (i > lineStart) {
            const auto fields = qsizetype(lineFields.size());
            if (fields < table.columns) {
                CsvSplitResult failed;
                failed.error = CsvError::OutOfBounds;
                failed.errorLine = lineNumber;
                failed.encoding = result.encoding;
                return failed;
            }
            table.columns = fields;
            table.rowFirstField.push_back(quint32(table.fieldStart.size()));
            table.fieldStart.insert(table.fieldStart.end(), lineFields.begin(), lineFields.end());
            table.rowEnd.push_back(quint32(i));
        }
        if (i == size)
            break;
        // CR LF is one line end.
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        ++lineNumber;
        lineStart = i + 1;
        lineFields.assign(1, quint32(lineStart));
    }

    table.rowFirstField.push_back(quint32(table.fieldStart.size()));
    table.text = std::move(bytes);
    result.table = std::move(table);
    return result;
}

CsvSplitResult readCsvFile(const QString& path, char delimiter)
{
    QByteArray bytes;
    if (!readCsvFileBytes(path, &bytes)) {
        CsvSplitResult failed;
        failed.error = CsvError::NotSupported;
        return failed;
    }
    return splitCsv(std::move(bytes), delimiter);
}
