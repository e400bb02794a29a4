#pragma once
// The record-builder scheme that every protocol shares.
//
// A protocol is described by a table: its export columns with their
// headings, the catalogue row each field reads and the kind of field, plus
// the column-width template and the last column that is sent. The scheme
// turns such a table into the export list's headings and template (done by
// windowMain::mBuildRecords) and into a RecordBuilder, which the assembly
// applies to each checked editor row while it appends that row's record, so
// a record is written once, with all of its cells, in one pass.
//
// A protocol file (records/protocols/<code>.cpp) holds only its table and
// its windowMain::mBuild<code>, which hands the table to mBuildRecords.
#include "records/converters.h"
#include "records/numberformat.h"
#include "variables/catalogue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <span>
#include <vector>

class ListStore;

namespace Records {

// How a protocol field gets its text. A field that gets none keeps the
// missing-value marker "X".
enum class FieldKind {
    // The cell passes the numeric test: its value, converted to the record's
    // unit from the catalogue row's Attribute, as "-#.000". A unit the
    // converter does not know gives no value.
    Converted,
    // The cell passes the numeric test: its value as it is, as "-#.000".
    Numeric,
    // The catalogue row's Attribute (an option code), unchanged, in every
    // record; the row's Column cell is not read. An empty or blank code is
    // left as "X", so the message's fields never shift.
    Option,
    // The cell's text unchanged, when the cell is not empty.
    Text,
    // The cell's text unchanged, when the cell passes the numeric test.
    NumericText,
    // A fixed text in every record.
    Fixed,
    // The cell passes the numeric test: its value cut to whole degrees and
    // written as a compass text ("X" outside the compass table).
    Compass,
    // A heading and nothing else.
    HeadingOnly,
};

// Where a field finds its import column.
enum class SourceRule {
    // The number at the start of the catalogue row's Column cell, cut to a
    // whole number; "-", " " and other texts without a number give 0, the
    // check column, whose cells are empty.
    Column,
    // The same after the first "(" is removed. The dry-bulb row may hold
    // "(n)", a reference to the air-temperature row's column n; the reading
    // then is the air temperature's, so its unit is the air-temperature
    // row's Attribute, not the referring row's own.
    AirTemperatureReference,
};

// A converter of records/converters.h, as the formula lookup of its units
// (temperatureFormula for convertTemperature, and so on).
using Converter = std::optional<UnitFormula> (*)(QStringView unit);
// A Lingua text constant.
using LinguaText = QString (*)(const QString& language);

// One protocol field. Its heading is heading + headingSuffix + subheading
// + subheadingSuffix, such as "Water temperature" " (" "Sample" " 1) [°C]".
struct FieldSpec {
    int column = 0; // export column, 4 to 15
    LinguaText heading = nullptr; // heading text; none for a literal heading
    const char8_t* headingSuffix
        = u8""; // appended to the heading, such as " [°C]" (the whole heading when `heading` is none)
    FieldKind kind = FieldKind::HeadingOnly;
    int catalogueRow = -1; // the catalogue row read; -1 for none
    Converter convert = nullptr; // Converted fields only
    const char8_t* fixedText = u8""; // Fixed fields only
    SourceRule source = SourceRule::Column;
    LinguaText subheading = nullptr; // a second text in the heading, after headingSuffix
    const char8_t* subheadingSuffix = u8"";
    // A gated field is written only while the protocol's gate is open (see
    // ProtocolTable::gateRows); otherwise it keeps "X" in every record.
    bool gated = false;
};

// One protocol: its code, fields, column-width template and the last
// export column that sending sends (vVariables).
struct ProtocolTable {
    const char* code;
    std::span<const FieldSpec> fields;
    const char* widthTemplate; // sixteen entries, "*" shown and "0" hidden, joined by ", "
    int lastColumn;
    // The catalogue rows that open the gate of the gated fields: the gate is
    // open for a whole build when the Column cell of at least one of them is
    // other than "-" (the CO contrail group, written only once a contrail row
    // is assigned). No rows: the gate stays shut.
    std::span<const int> gateRows = {};
};

// The heading text of a field.
QString fieldHeading(const FieldSpec& field);

// The sixteen cells of one record on their way into the export list, held as
// UTF-8 views: "X" at first, header fields and protocol fields written over
// it. A view set with set() must stay valid until the record is appended;
// numbers are formatted into the record's own storage.
class RecordCells {
public:
    static constexpr int kColumns = 16;

    RecordCells() { clear(); }
    // Every cell back to the missing-value marker "X".
    void clear();
    void set(int column, QByteArrayView text) { m_cells[size_t(column)] = text; }
    // The value in the number form of measured fields ("-#.000").
    void setMeasure(int column, double value);
    QByteArrayView cell(int column) const { return m_cells[size_t(column)]; }
    const QByteArrayView* cells() const { return m_cells.data(); }

private:
    std::array<QByteArrayView, kColumns> m_cells;
    std::array<std::array<char, kMeasureBufferSize>, kColumns> m_numbers;
};

// A protocol table made ready for one build: source columns, units and
// option codes read from the catalogue once, texts encoded once.
class RecordBuilder {
public:
    // A builder without fields: every protocol field keeps "X".
    RecordBuilder() = default;
    RecordBuilder(const ProtocolTable& table, const VariableTable& catalogue, const QStringList& compass);

    // Writes the protocol fields of the record of editor row `row`.
    void fill(const ListStore& editor, int row, RecordCells& record) const;

    bool isEmpty() const { return m_fields.empty(); }

private:
    struct Field {
        int column = 0;
        FieldKind kind = FieldKind::HeadingOnly;
        int source = 0; // editor column; -1 reads nothing
        std::optional<UnitFormula> formula; // Converted fields: none for an unknown unit
        QByteArray text; // option code or fixed text, UTF-8
    };
    std::vector<Field> m_fields;
    std::vector<QByteArray> m_compass; // the compass table, UTF-8
};

// The editor column that a Column cell names: the number at its start cut
// to a whole number, 0 when there is none; -1 (no column) for a number that
// no editor column can have.
int sourceColumn(QStringView columnCell);

} // namespace Records
