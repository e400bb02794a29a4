#pragma once
// Preset files: the set-up of the Setup page (user, site, date/time column,
// offset and format) and each catalogue row's column and attribute, one
// line each. A file is read and checked whole before the caller applies
// anything, so a file that does not fit changes nothing.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <functional>
#include <optional>

struct PresetVariable {
    QString column; // a column number, "-" for none, " " on an option row, or "(n)"
    QString attribute; // a unit or option code, or the row's fixed text
    bool operator==(const PresetVariable&) const = default;
};

struct Preset {
    QString user; // line 1: the user combo box's text
    QString site; // line 2: the site combo box's text
    QString timeColumn; // line 3: the date/time column chooser's text
    int offsetIndex = 14; // line 4: chosen item of the offset menu, -1 for none
    int formatIndex = 0; // line 5: chosen item of the format menu, -1 for none
    // Lines 6 on: catalogue rows from row 0 on, in row order. A file may hold
    // fewer rows than the catalogue; the rows after them keep their values.
    QList<PresetVariable> variables;
    bool operator==(const Preset&) const = default;
};

enum class PresetError {
    None,
    OutOfBounds, // the file does not fit: lines missing, too many, or a value out of range
    NotSupported, // the file cannot be opened or read
};

// What a preset has to fit.
struct PresetRules {
    int offsetCount = 37; // items of the offset menu
    int formatCount = 8; // items of the format menu
    int maxVariables = 61; // rows of the catalogue table
    // The editor list's column count, check column included; every column a
    // preset names must lie below it. -1: not checked.
    qsizetype columnCount = -1;
    // Whether catalogue row `row` may hold `attribute`; the caller answers
    // from the row's context key, for instance with attributeFitsRow().
    // Empty: any attribute fits.
    std::function<bool(int row, QStringView attribute)> attributeFits;
};

struct PresetReadResult {
    PresetError error = PresetError::None;
    int errorLine = 0; // for OutOfBounds: the first line (from 1) that does not fit
    Preset preset; // filled only when error is None
};

// Reads a preset from the bytes of a file: UTF-8, or Latin-1 when the bytes
// are not valid UTF-8 (files of older versions). Lines end at CR LF, LF or
// CR. A file fits when it has the five set-up lines; offset and format
// indexes (the number at the start of the line, cut toward zero) from -1 to
// below the menu's item count; at most maxVariables variable lines, each
// holding ";" (a column, ";", an attribute; more fields are ignored); every
// attribute fitting its row; and no negative column number and, with a
// columnCount, none at or past it. The time column may name a column that a
// variable line holds too.
PresetReadResult parsePreset(const QByteArray& bytes, const PresetRules& rules);

// Reads and checks the preset file at `path`; NotSupported when it cannot
// be opened or read.
PresetReadResult readPreset(const QString& path, const PresetRules& rules);

// The bytes of a preset file: UTF-8, every line ended by CR LF. Empty when a
// text cannot be stored so that it reads back the same: a line end in any
// text, a ";" in a variable's column or attribute, or more than 61 variables.
std::optional<QByteArray> presetBytes(const Preset& preset);

// Writes the preset file at `path` whole or not at all (the old file stays
// when the save fails). False when the preset cannot be stored or the file
// cannot be written.
bool writePreset(const QString& path, const Preset& preset);

// The column that a catalogue column text or the time column text names:
// the number at its start cut toward zero, so "2", "02", "2.0" and "2.7" all
// name column 2, and "-", " ", "(2)" and "" name none (0). Empty when the
// number does not fit 64 bits.
std::optional<qint64> columnNumber(QStringView columnText);
