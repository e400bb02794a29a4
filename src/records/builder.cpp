/*
 * Resolves a protocol's table against the variable catalogue once per build, then turns editor
 * rows into record cells by running through the resolved fields. The constructor settles source
 * columns, unit formulas, option codes and the gate, so that fill() has no unit text or catalogue
 * row to look up. A field that yields no value is left untouched, which is how the "X" put there
 * by RecordCells::clear() reaches the record. Cells travel as views into the editor, the builder
 * or the record's own number buffers, so all three must last until the record is appended.
 */
#include "records/builder.h"

#include "app/numbers.h"
#include "controls/liststore.h"
#include "variables/catalogue.h"

#include <limits>

namespace Records {

namespace {

const QByteArrayView kMissing("X");

} // namespace

QString fieldHeading(const FieldSpec& field)
{
    QString heading = field.heading ? field.heading(QString()) : QString();
    heading.append(QString::fromUtf8(field.headingSuffix));
    if (field.subheading)
        heading.append(field.subheading(QString()));
    heading.append(QString::fromUtf8(field.subheadingSuffix));
    return heading;
}

int sourceColumn(QStringView columnCell)
{
    const std::optional<qint64> column = truncToInt64(leadingNumber(columnCell));
    if (!column)
        return 0;
    // The range is tested before the cast: 4294967297 would otherwise narrow to 1 and read a real
    // but wrong column.
    if (*column < 0 || *column > std::numeric_limits<int>::max())
        return -1;
    return int(*column);
}

void RecordCells::clear()
{
    m_cells.fill(kMissing);
}

void RecordCells::setMeasure(int column, double value)
{
    // Each column has its own buffer, so formatting one number leaves the views of the others
    // intact.
    char* buffer = m_numbers[size_t(column)].data();
    m_cells[size_t(column)] = QByteArrayView(buffer, formatMeasureTo(value, buffer));
}

RecordBuilder::RecordBuilder(
    const ProtocolTable& table, const VariableTable& catalogue, const QStringList& compass)
{
    // Catalogue column 1 is the Column cell and column 2 the Attribute. A row outside the
    // catalogue, such as the -1 of a field that reads none, gives an empty text.
    auto catalogueCell = [&catalogue](int row, int column) -> QString {
        if (row < 0 || row >= Catalogue::kRows)
            return QString();
        return catalogue[size_t(row)][size_t(column)];
    };

    // The gate is the same for every record of the build.
    bool gateOpen = false;
    // Only the exact text "-" counts as unassigned; one other text in a valid gate row is enough
    // to open the gate.
    for (const int row : table.gateRows) {
        if (row >= 0 && row < Catalogue::kRows && catalogue[size_t(row)][1] != QLatin1String("-"))
            gateOpen = true;
    }

    m_fields.reserve(table.fields.size());
    for (const FieldSpec& entry : table.fields) {
        // A shut gate leaves its fields "X": they are not kept at all.
        if (entry.gated && !gateOpen)
            continue;
        Field field;
        field.column = entry.column;
        field.kind = entry.kind;
        QString attribute = catalogueCell(entry.catalogueRow, 2);
        switch (entry.kind) {
        case FieldKind::Option:
            // An empty or blank code would put an empty field or blanks into
            // the message; it is written as the missing-value marker instead.
            field.text = attribute.trimmed().isEmpty() ? QByteArray(kMissing.data(), kMissing.size())
                                                       : attribute.toUtf8();
            break;
        case FieldKind::Fixed:
            field.text = QByteArray(reinterpret_cast<const char*>(entry.fixedText));
            break;
        case FieldKind::HeadingOnly:
            break;
        default: {
            QString columnCell = catalogueCell(entry.catalogueRow, 1);
            if (entry.source == SourceRule::AirTemperatureReference) {
                // "(5)" becomes "5)", which still starts with its number and gives column 5. Only
                // a bracket in first place switches the unit to the air-temperature row's; one
                // further along is removed, but the row's own unit stays.
                const qsizetype paren = columnCell.indexOf(QLatin1Char('('));
                if (paren >= 0)
                    columnCell.remove(paren, 1);
                if (paren == 0)
                    attribute = catalogueCell(Catalogue::kAirTemperature, 2);
            }
            field.source = sourceColumn(columnCell);
            // Without a known unit the formula stays empty, and fill() then skips the field.
            if (entry.kind == FieldKind::Converted && entry.convert)
                field.formula = entry.convert(attribute);
            break;
        }
        }
        m_fields.push_back(std::move(field));
    }
    // Encoded here because fill() hands out views of these texts.
    m_compass.reserve(size_t(compass.size()));
    for (const QString& text : compass)
        m_compass.push_back(text.toUtf8());
}

// The record must be cleared before each call, or a field without a value would keep the previous
// row's text.
void RecordBuilder::fill(const ListStore& editor, int row, RecordCells& record) const
{
    for (const Field& field : m_fields) {
        switch (field.kind) {
        case FieldKind::Converted:
            // A unit the converter does not know gives no value: "X" stays.
            if (!field.formula)
                break;
            if (const std::optional<double> value = numericCellValue(editor.cellUtf8(row, field.source)))
                record.setMeasure(field.column, (*field.formula)(*value));
            break;
        case FieldKind::Numeric:
            if (const std::optional<double> value = numericCellValue(editor.cellUtf8(row, field.source)))
                record.setMeasure(field.column, *value);
            break;
        case FieldKind::Option:
        case FieldKind::Fixed:
            record.set(field.column, field.text);
            break;
        case FieldKind::Text: {
            const QByteArrayView text = editor.cellUtf8(row, field.source);
            if (!text.isEmpty())
                record.set(field.column, text);
            break;
        }
        // The number test only decides; the cell goes out as typed, not reformatted as Numeric
        // does.
        case FieldKind::NumericText: {
            const QByteArrayView text = editor.cellUtf8(row, field.source);
            if (numericCellValue(text))
                record.set(field.column, text);
            break;
        }
        case FieldKind::Compass: {
            const std::optional<double> value = numericCellValue(editor.cellUtf8(row, field.source));
            // Cutting comes before rounding to a compass point: 371.9 becomes 371, and 371 / 22.5
            // rounds to 16, the last of 17 entries, whereas 371.9 itself would round to 17 and
            // have no text.
            const std::optional<qint64> degrees = value ? truncToInt64(*value) : std::nullopt;
            if (degrees) {
                const std::optional<qsizetype> k = windDirectionIndex(*degrees, qsizetype(m_compass.size()));
                if (k)
                    record.set(field.column, m_compass[size_t(*k)]);
            }
            break;
        }
        case FieldKind::HeadingOnly:
            break;
        }
    }
}

} // namespace Records
