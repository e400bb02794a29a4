// The preset reader and writer. A preset read from any bytes is written and
// read again unchanged, and writing it again gives the same bytes; a preset
// made of any texts that the writer accepts reads back as it was.
#include "fuzzcheck.h"
#include "variables/presetfile.h"

namespace {

void checkSame(const Preset& actual, const Preset& expected)
{
    FUZZ_CHECK_EQUAL(actual.user, expected.user);
    FUZZ_CHECK_EQUAL(actual.site, expected.site);
    FUZZ_CHECK_EQUAL(actual.timeColumn, expected.timeColumn);
    FUZZ_CHECK_EQUAL(actual.offsetIndex, expected.offsetIndex);
    FUZZ_CHECK_EQUAL(actual.formatIndex, expected.formatIndex);
    FUZZ_CHECK_EQUAL(actual.variables.size(), expected.variables.size());
    for (qsizetype i = 0; i < actual.variables.size(); ++i) {
        FUZZ_CHECK_EQUAL(actual.variables[i].column, expected.variables[i].column);
        FUZZ_CHECK_EQUAL(actual.variables[i].attribute, expected.variables[i].attribute);
    }
    FUZZ_CHECK(actual == expected);
}

// Rules that take a column count and refuse attributes holding a "#", so
// that both checks are passed through.
PresetRules rulesFor(qsizetype columnCount)
{
    PresetRules rules;
    rules.columnCount = columnCount;
    rules.attributeFits = [](int, QStringView attribute) { return !attribute.contains(u'#'); };
    return rules;
}

void checkReadWriteRead(const QByteArray& bytes, const PresetRules& rules)
{
    const PresetReadResult first = parsePreset(bytes, rules);
    if (first.error != PresetError::None) {
        FUZZ_CHECK(first.error == PresetError::OutOfBounds);
        FUZZ_CHECK(first.errorLine >= 1);
        FUZZ_CHECK(first.preset == Preset());
        return;
    }
    FUZZ_CHECK(first.preset.variables.size() <= rules.maxVariables);
    const std::optional<QByteArray> written = presetBytes(first.preset);
    FUZZ_CHECK(written.has_value());
    const PresetReadResult second = parsePreset(*written, rules);
    FUZZ_CHECK(second.error == PresetError::None);
    checkSame(second.preset, first.preset);
    FUZZ_CHECK_EQUAL(*presetBytes(second.preset), *written);
}

// A preset of the input's texts, cut at byte 0x01: user, site, time column,
// then column and attribute of each variable.
void checkWriteRead(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return;
    const QList<QByteArray> texts = bytes.sliced(2).split('\x01');
    Preset preset;
    preset.offsetIndex = int(uchar(bytes[0]) % 38) - 1;
    preset.formatIndex = int(uchar(bytes[1]) % 9) - 1;
    preset.user = QString::fromUtf8(texts.value(0));
    preset.site = QString::fromUtf8(texts.value(1));
    preset.timeColumn = QString::fromUtf8(texts.value(2));
    for (qsizetype i = 3; i + 1 < texts.size(); i += 2)
        preset.variables.append({ QString::fromUtf8(texts[i]), QString::fromUtf8(texts[i + 1]) });

    const std::optional<QByteArray> written = presetBytes(preset);
    if (!written)
        return;
    const PresetReadResult read = parsePreset(*written, PresetRules());
    // Column texts that name no column (negative, too large) are refused on
    // reading; every preset that is read is the one written.
    if (read.error == PresetError::None)
        checkSame(read.preset, preset);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    checkReadWriteRead(bytes, PresetRules());
    checkReadWriteRead(bytes, rulesFor(size > 0 ? data[0] % 70 : 0));
    checkWriteRead(bytes);
    return 0;
}
