#pragma once
// The cell tests and replacement rules of find and replace, free of any
// window: which cells a find text matches under each of the six operators,
// and what a replacement makes of a matched cell.
//
// Text comparisons ignore letter case (Qt's case folding); nothing is trimmed,
// and a text of blanks is a text like any other. Numbers are read without any
// locale through leadingNumber().
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace Editing {

// The six operators, numbered as the items of the operator popup.
enum class FindOperator {
    None = -1, // a text that names no operator: nothing is a hit
    Contains = 0,
    ContainsNot = 1,
    Equals = 2,
    EqualsNot = 3,
    Less = 4,
    Greater = 5,
};

// The six operator texts in popup order ("contains" ... "is greater than").
QStringList findOperatorTexts();

// The operator whose text equals `text`, letter case aside; None for any
// other text.
FindOperator findOperatorFromText(QStringView text);

// The value of a text that reads wholly as a number: optional blanks, the
// number leadingNumber() reads, optional blanks. No value for anything else
// ("", "abc", "12abc", "ten").
std::optional<double> wholeNumber(QStringView text);

// Whether cells are hits for a find text under an operator, the test
// prepared once for one search, for cells held as UTF-8 (the list store's
// form):
//   Contains / ContainsNot   the find text occurs / does not occur in the cell
//                            (an empty find text occurs in every cell)
//   Equals / EqualsNot       the cell equals / does not equal the find text
//   Less / Greater           both read wholly as numbers (wholeNumber()) and
//                            the cell's value is strictly less / greater than
//                            the find text's
//   None                     no cell is a hit
// A find text and a cell that are both plain ASCII are compared byte by byte,
// ASCII letters folded, without building a QString; otherwise the cell is
// decoded into a QString and compared with Qt's case-insensitive compare()
// and contains(), since case folding outside ASCII may join texts of
// different byte lengths. For Less and Greater the find text's number is read
// once; a cell with any byte outside ASCII is no number, and any other cell
// is read by a quick reader of plain decimals, which leaves to wholeNumber()
// only what it cannot settle (more than 15 digits, an exponent).
class FindTest {
public:
    FindTest(FindOperator op, const QString& find);
    bool matches(QByteArrayView cellUtf8) const;

private:
    bool equalsCell(QByteArrayView cell) const;
    bool containsInCell(QByteArrayView cell) const;
    std::optional<double> cellNumber(QByteArrayView cell) const;

    FindOperator m_op;
    QString m_find;
    QByteArray m_lowerAscii; // the find text in lower case, when it is ASCII
    bool m_findAscii = false;
    std::optional<double> m_findNumber;
};

// `text` with every occurrence of `before` (letter case aside) replaced by
// `after`, left to right, without looking again at what was put in. An empty
// `before` occurs nowhere: the text comes back unchanged, so nothing is ever
// inserted between its characters.
QString replaceIgnoringCase(const QString& text, const QString& before, const QString& after);

// The new text of a matched cell, or no value when the cell is not to be
// written (an operator index outside 0 to 5):
//   0 contains, 2 is equal to: every occurrence of the find text replaced;
//   1, 3, 4, 5: an empty cell becomes the replacement, any other cell has
//   every occurrence of the text the search matched (`matchText`) replaced.
std::optional<QString> replacedCellText(int operatorIndex, const QString& cell, const QString& find,
    const QString& matchText, const QString& replacement);

} // namespace Editing
