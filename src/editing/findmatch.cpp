#include "editing/findmatch.h"

#include "app/lingua.h"
#include "app/numbers.h"

#include <QStringList>
#include <QVarLengthArray>

namespace Editing {

namespace {

bool isAscii(QByteArrayView bytes)
{
    unsigned char any = 0;
    for (char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// How a text reads as a whole number, as far as the quick reader can tell.
enum class PlainRead { Number, NoNumber, Unsure };

// Reads the plain decimal form that nearly every imported reading takes:
// blanks, an optional sign, at most 15 digits with at most one point, blanks.
// Such a number is a whole number below 2^53 divided by an exact power of ten,
// and that one division rounds exactly as leadingNumber() does, without its
// general scan. A text that stops being a plain decimal anywhere but at an
// exponent is no number for leadingNumber() either (its number would end
// there too). Longer numbers and exponents are left to it (Unsure).
template <class Char> PlainRead readPlainDecimal(const Char* text, qsizetype n, double* value)
{
    static constexpr double kPowers[]
        = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    qsizetype i = 0;
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    qint64 mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; i < n; ++i) {
        const Char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 15)
                return PlainRead::Unsure;
            mantissa = mantissa * 10 + (c - '0');
            if (point)
                ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E'))
        return PlainRead::Unsure;
    if (digits == 0)
        return PlainRead::NoNumber;
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i != n)
        return PlainRead::NoNumber;
    const double v = double(mantissa) / kPowers[decimals];
    *value = negative ? -v : v;
    return PlainRead::Number;
}

} // namespace

QStringList findOperatorTexts()
{
    return { Lingua::kOperatorContains(), Lingua::kOperatorContainsNot(), Lingua::kOperatorEquals(),
        Lingua::kOperatorEqualsNot(), Lingua::kOperatorLess(), Lingua::kOperatorGreater() };
}

FindOperator findOperatorFromText(QStringView text)
{
    // The equality operators are tried first, then the others.
    const std::pair<QString, FindOperator> order[] = {
        { Lingua::kOperatorEquals(), FindOperator::Equals },
        { Lingua::kOperatorEqualsNot(), FindOperator::EqualsNot },
        { Lingua::kOperatorContains(), FindOperator::Contains },
        { Lingua::kOperatorContainsNot(), FindOperator::ContainsNot },
        { Lingua::kOperatorLess(), FindOperator::Less },
        { Lingua::kOperatorGreater(), FindOperator::Greater },
    };
    for (const auto& [label, op] : order) {
        if (text.compare(label, Qt::CaseInsensitive) == 0)
            return op;
    }
    return FindOperator::None;
}

std::optional<double> wholeNumber(QStringView text)
{
    double value = 0;
    switch (readPlainDecimal(text.utf16(), text.size(), &value)) {
    case PlainRead::Number:
        return value;
    case PlainRead::NoNumber:
        return std::nullopt;
    case PlainRead::Unsure:
        break;
    }
    qsizetype used = scanLeadingNumber(text, &value);
    if (used == 0)
        return std::nullopt;
    while (used < text.size() && isBlank(text[used]))
        ++used;
    if (used != text.size())
        return std::nullopt;
    return value;
}

FindTest::FindTest(FindOperator op, const QString& find)
    : m_op(op)
    , m_find(find)
{
    const QByteArray utf8 = find.toUtf8();
    m_findAscii = isAscii(utf8);
    if (m_findAscii) {
        m_lowerAscii.resize(utf8.size());
        for (qsizetype i = 0; i < utf8.size(); ++i)
            m_lowerAscii[i] = lowerAscii(utf8[i]);
    }
    if (op == FindOperator::Less || op == FindOperator::Greater)
        m_findNumber = wholeNumber(find);
}

bool FindTest::matches(QByteArrayView cell) const
{
    switch (m_op) {
    case FindOperator::Contains:
        return containsInCell(cell);
    case FindOperator::ContainsNot:
        return !containsInCell(cell);
    case FindOperator::Equals:
        return equalsCell(cell);
    case FindOperator::EqualsNot:
        return !equalsCell(cell);
    case FindOperator::Less:
    case FindOperator::Greater: {
        if (!m_findNumber)
            return false;
        const std::optional<double> x = cellNumber(cell);
        if (!x)
            return false;
        return m_op == FindOperator::Less ? *x < *m_findNumber : *x > *m_findNumber;
    }
    case FindOperator::None:
        break;
    }
    return false;
}

bool FindTest::equalsCell(QByteArrayView cell) const
{
    if (m_findAscii && isAscii(cell)) {
        if (cell.size() != m_lowerAscii.size())
            return false;
        for (qsizetype i = 0; i < cell.size(); ++i) {
            if (lowerAscii(cell[i]) != m_lowerAscii[i])
                return false;
        }
        return true;
    }
    // Outside ASCII, case folding may join texts of different byte lengths.
    return QString::fromUtf8(cell).compare(m_find, Qt::CaseInsensitive) == 0;
}

bool FindTest::containsInCell(QByteArrayView cell) const
{
    if (m_find.isEmpty())
        return true;
    if (m_findAscii && isAscii(cell)) {
        const qsizetype n = m_lowerAscii.size();
        const char first = m_lowerAscii[0];
        for (qsizetype start = 0; start + n <= cell.size(); ++start) {
            if (lowerAscii(cell[start]) != first)
                continue;
            qsizetype i = 1;
            while (i < n && lowerAscii(cell[start + i]) == m_lowerAscii[i])
                ++i;
            if (i == n)
                return true;
        }
        return false;
    }
    return QString::fromUtf8(cell).contains(m_find, Qt::CaseInsensitive);
}

std::optional<double> FindTest::cellNumber(QByteArrayView cell) const
{
    // A number is made of ASCII characters only, so any other byte means no
    // number; ASCII bytes widen one to one into UTF-16.
    if (cell.isEmpty() || !isAscii(cell))
        return std::nullopt;
    double value = 0;
    switch (readPlainDecimal(cell.data(), cell.size(), &value)) {
    case PlainRead::Number:
        return value;
    case PlainRead::NoNumber:
        return std::nullopt;
    case PlainRead::Unsure:
        break;
    }
    QVarLengthArray<char16_t, 64> wide(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i)
        wide[i] = char16_t(static_cast<unsigned char>(cell[i]));
    return wholeNumber(QStringView(wide.data(), wide.size()));
}

QString replaceIgnoringCase(const QString& text, const QString& before, const QString& after)
{
    if (before.isEmpty())
        return text;
    QString result = text;
    result.replace(before, after, Qt::CaseInsensitive);
    return result;
}

std::optional<QString> replacedCellText(int operatorIndex, const QString& cell, const QString& find,
    const QString& matchText, const QString& replacement)
{
    switch (operatorIndex) {
    case int(FindOperator::Contains):
    case int(FindOperator::Equals):
        return replaceIgnoringCase(cell, find, replacement);
    case int(FindOperator::ContainsNot):
    case int(FindOperator::EqualsNot):
    case int(FindOperator::Less):
    case int(FindOperator::Greater):
        if (cell.isEmpty())
            return replacement;
        return replaceIgnoringCase(cell, matchText, replacement);
    default:
        return std::nullopt;
    }
}

} // namespace Editing
