#pragma once
// The find operators in their plain form, on texts, for the tests and fuzz
// targets to check the search's prepared test (Editing::FindTest) against.
// Text comparisons ignore letter case (Qt's case folding); nothing is
// trimmed; numbers are read through Editing::wholeNumber().
#include "editing/findmatch.h"

#include <QStringView>
#include <optional>

// Whether a cell is a hit for the find text under the operator:
//   Contains / ContainsNot   the find text occurs / does not occur in the cell
//                            (an empty find text occurs in every cell)
//   Equals / EqualsNot       the cell equals / does not equal the find text
//   Less / Greater           both read wholly as numbers and the cell's value
//                            is strictly less / greater than the find text's
inline bool cellMatches(Editing::FindOperator op, QStringView cell, QStringView find)
{
    using Editing::FindOperator;
    switch (op) {
    case FindOperator::Contains:
        return find.isEmpty() || cell.contains(find, Qt::CaseInsensitive);
    case FindOperator::ContainsNot:
        return !(find.isEmpty() || cell.contains(find, Qt::CaseInsensitive));
    case FindOperator::Equals:
        return cell.compare(find, Qt::CaseInsensitive) == 0;
    case FindOperator::EqualsNot:
        return cell.compare(find, Qt::CaseInsensitive) != 0;
    case FindOperator::Less:
    case FindOperator::Greater: {
        // A text that is no number is no hit.
        const std::optional<double> x = Editing::wholeNumber(cell);
        if (!x)
            return false;
        const std::optional<double> f = Editing::wholeNumber(find);
        if (!f)
            return false;
        return op == FindOperator::Less ? *x < *f : *x > *f;
    }
    case FindOperator::None:
        break;
    }
    return false;
}
