// The find tool's operators against their plain definition: contains and
// equals on case-folded texts, less and greater on texts that read wholly as
// numbers the way the C library reads them. The tests' reference form of
// the operators and the search's prepared test on UTF-8 cells agree with
// the plain one, and replacing follows a left-to-right scan.
#include "editing/findmatch.h"
#include "findreference.h"
#include "fuzzcheck.h"

#include <QRegularExpression>
#include <cerrno>
#include <cmath>

using Editing::FindOperator;

namespace {

// The value of a text that is, as a whole, blanks, a number and blanks.
std::optional<double> plainNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("\\A[ \\t]*([+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?)[ \\t]*\\z"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    errno = 0;
    const double value = std::strtod(match.captured(1).toLatin1().constData(), nullptr);
    if (errno == ERANGE && std::isinf(value))
        return std::nullopt; // too large for a double
    // Below the smallest normal double the library still gives the nearest
    // value (a subnormal one, or a signed 0), as the reader does.
    return value;
}

bool plainMatches(FindOperator op, const QString& cell, const QString& find)
{
    const QString foldedCell = cell.toCaseFolded();
    const QString foldedFind = find.toCaseFolded();
    switch (op) {
    case FindOperator::Contains:
        return foldedCell.contains(foldedFind);
    case FindOperator::ContainsNot:
        return !foldedCell.contains(foldedFind);
    case FindOperator::Equals:
        return foldedCell == foldedFind;
    case FindOperator::EqualsNot:
        return foldedCell != foldedFind;
    case FindOperator::Less:
    case FindOperator::Greater: {
        const std::optional<double> x = plainNumber(cell);
        const std::optional<double> f = plainNumber(find);
        if (!x || !f)
            return false;
        return op == FindOperator::Less ? *x < *f : *x > *f;
    }
    case FindOperator::None:
        break;
    }
    return false;
}

// Every occurrence of `before`, letter case aside, replaced by `after`,
// scanning left to right and going on after each replaced occurrence.
QString plainReplace(const QString& text, const QString& before, const QString& after)
{
    if (before.isEmpty())
        return text;
    const QString folded = text.toCaseFolded();
    const QString foldedBefore = before.toCaseFolded();
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        if (QStringView(folded).sliced(i).startsWith(foldedBefore)) {
            result += after;
            i += before.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int operatorIndex = int(data[0] % 8) - 1; // -1 and 6 name no operator
    const size_t findLength = std::min<size_t>(data[1], size - 3);
    const size_t replacementLength = std::min<size_t>(data[2] % 8, size - 3 - findLength);
    const char* text = reinterpret_cast<const char*>(data + 3);
    const QString find = QString::fromUtf8(text, qsizetype(findLength));
    const QString replacement = QString::fromUtf8(text + findLength, qsizetype(replacementLength));
    const QString cell = QString::fromUtf8(
        text + findLength + replacementLength, qsizetype(size - 3 - findLength - replacementLength));

    const FindOperator op
        = operatorIndex >= 0 && operatorIndex <= 5 ? FindOperator(operatorIndex) : FindOperator::None;
    if (op != FindOperator::None)
        FUZZ_CHECK(Editing::findOperatorFromText(Editing::findOperatorTexts().at(operatorIndex)) == op);

    const bool hit = cellMatches(op, cell, find);
    FUZZ_CHECK(hit == plainMatches(op, cell, find));
    FUZZ_CHECK(Editing::FindTest(op, find).matches(cell.toUtf8()) == hit);

    const std::optional<double> number = Editing::wholeNumber(cell);
    const std::optional<double> plain = plainNumber(cell);
    FUZZ_CHECK(number.has_value() == plain.has_value());
    FUZZ_CHECK(!number || *number == *plain);

    FUZZ_CHECK_EQUAL(
        Editing::replaceIgnoringCase(cell, find, replacement), plainReplace(cell, find, replacement));
    const std::optional<QString> replaced
        = Editing::replacedCellText(operatorIndex, cell, find, find, replacement);
    FUZZ_CHECK(replaced.has_value() == (op != FindOperator::None));
    if (replaced && cell.isEmpty() && op != FindOperator::Contains && op != FindOperator::Equals)
        FUZZ_CHECK_EQUAL(*replaced, replacement);
    else if (replaced)
        FUZZ_CHECK_EQUAL(*replaced, plainReplace(cell, find, replacement));
    return 0;
}
