#include "variables/presetfile.h"

#include "app/numbers.h"
#include "app/wholefile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// No preset written by the program comes near this; a larger file is not
// one, and is not read into memory whole.
constexpr qint64 kMaxFileSize = 1 << 20;

constexpr int kMaxVariablesWritten = 61;

QString decode(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // One mark is the file's; the decoder is told to keep any further one,
    // which belongs to the first line's text.
    if (view.isValidUtf8())
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(view);
    return QString::fromLatin1(view);
}

// Lines cut at CR LF, LF or CR; a line end at the very end makes no further
// line.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

// A menu index line: the number at its start cut toward zero.
std::optional<int> menuIndex(QStringView line, int itemCount)
{
    const std::optional<qint64> index = truncToInt64(leadingNumber(line));
    if (!index || *index < -1 || *index >= itemCount)
        return std::nullopt;
    return int(*index);
}

bool columnFits(QStringView columnText, qsizetype columnCount)
{
    const std::optional<qint64> column = columnNumber(columnText);
    return column && *column >= 0 && (columnCount < 0 || *column < columnCount);
}

bool hasLineEnd(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

std::optional<qint64> columnNumber(QStringView columnText)
{
    return truncToInt64(leadingNumber(columnText));
}

PresetReadResult parsePreset(const QByteArray& bytes, const PresetRules& rules)
{
    const QString text = decode(bytes);
    const QList<QStringView> lines = splitLines(text);

    PresetReadResult result;
    const auto misfit = [&result](int line) {
        result = PresetReadResult();
        result.error = PresetError::OutOfBounds;
        result.errorLine = line;
        return result;
    };

    if (lines.size() < 5)
        return misfit(int(lines.size()) + 1);
    Preset& preset = result.preset;
    preset.user = lines[0].toString();
    preset.site = lines[1].toString();
    preset.timeColumn = lines[2].toString();
    if (!columnFits(preset.timeColumn, rules.columnCount))
        return misfit(3);
    const std::optional<int> offset = menuIndex(lines[3], rules.offsetCount);
    if (!offset)
        return misfit(4);
    preset.offsetIndex = *offset;
    const std::optional<int> format = menuIndex(lines[4], rules.formatCount);
    if (!format)
        return misfit(5);
    preset.formatIndex = *format;

    if (lines.size() - 5 > rules.maxVariables)
        return misfit(5 + rules.maxVariables + 1);
    for (qsizetype i = 5; i < lines.size(); ++i) {
        const int row = int(i - 5);
        const int lineNumber = int(i + 1);
        const QStringView line = lines[i];
        const qsizetype cut = line.indexOf(u';');
        if (cut < 0)
            return misfit(lineNumber);
        const qsizetype next = line.indexOf(u';', cut + 1);
        PresetVariable variable;
        variable.column = line.first(cut).toString();
        variable.attribute = line.sliced(cut + 1, (next < 0 ? line.size() : next) - cut - 1).toString();
        if (!columnFits(variable.column, rules.columnCount))
            return misfit(lineNumber);
        if (rules.attributeFits && !rules.attributeFits(row, variable.attribute))
            return misfit(lineNumber);
        // A variable may hold the time column as well: the program saves
        // such a set-up itself (a column typed into the time-column box and
        // never confirmed), so it opens as it was saved.
        preset.variables.append(variable);
    }
    return result;
}

PresetReadResult readPreset(const QString& path, const PresetRules& rules)
{
    PresetReadResult failed;
    failed.error = PresetError::NotSupported;

    // Only a regular file is opened: a named pipe would block the open.
    QFile file(path);
    if (!openRegularFile(file))
        return failed;
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return failed;
    if (bytes.size() > kMaxFileSize) {
        failed.error = PresetError::OutOfBounds;
        return failed;
    }
    return parsePreset(bytes, rules);
}

std::optional<QByteArray> presetBytes(const Preset& preset)
{
    if (preset.variables.size() > kMaxVariablesWritten || hasLineEnd(preset.user) || hasLineEnd(preset.site)
        || hasLineEnd(preset.timeColumn))
        return std::nullopt;

    QString text;
    const auto line = [&text](const QString& content) {
        text += content;
        text += QLatin1String("\r\n");
    };
    line(preset.user);
    line(preset.site);
    line(preset.timeColumn);
    line(QString::number(preset.offsetIndex));
    line(QString::number(preset.formatIndex));
    for (const PresetVariable& variable : preset.variables) {
        for (const QString* field : { &variable.column, &variable.attribute }) {
            if (hasLineEnd(*field) || field->contains(u';'))
                return std::nullopt;
        }
        line(variable.column + u';' + variable.attribute);
    }
    // The reader takes a byte-order mark at the start for the file's own and
    // drops it; a text that starts with U+FEFF keeps it behind a mark of the
    // file's.
    if (text.startsWith(QChar(0xFEFF)))
        return "\xEF\xBB\xBF" + text.toUtf8();
    return text.toUtf8();
}

bool writePreset(const QString& path, const Preset& preset)
{
    const std::optional<QByteArray> bytes = presetBytes(preset);
    if (!bytes)
        return false;
    return writeWholeFile(path, *bytes);
}
