#pragma once
// The data-entry message that carries the records to the programme's
// mailbox, the mailto link that hands it to the mail program, and the user
// and site IDs that go into the records.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>
#include <functional>

namespace Records {

// "//AA", then one line per record holding the texts of columns 0 to
// `lastColumn` (vVariables), each followed by five blanks, then "//ZZ". Every
// line ends with CR LF except "//ZZ", which ends the message.
//
// `cell(row, column)` gives the text of one export cell; rows 0 to
// rowCount - 1 are sent in order. A line break inside a cell would split its
// record over two lines, so CR, LF and the Unicode line and paragraph
// separators inside a cell are sent as one blank each; every other
// character goes out as it stands.
QString buildDataEntryMessage(
    qsizetype rowCount, int lastColumn, const std::function<QString(qsizetype row, int column)>& cell);

// The same over rows of cell texts. A row shorter than lastColumn + 1 sends
// the missing-value marker "X" for the cells it lacks.
QString buildDataEntryMessage(const QList<QStringList>& records, int lastColumn);

// The records as the user reads them, for the clipboard: one line per row
// holding the texts of `columns` in that order, separated by tabs; the lines
// are joined by LF. A tab or a line break inside a cell would shift or split
// its record, so each is copied as one blank.
QString recordsAsTabbedText(qsizetype rowCount, const QList<int>& columns,
    const std::function<QString(qsizetype row, int column)>& cell);

// mailto:<address>?subject=DATA&body=<message>, with every character of the
// subject and the body other than A-Z, a-z, 0-9, "-", ".", "_" and "~"
// percent-encoded as UTF-8, so nothing in a record (an "&", "?", "#", "+",
// "=" or a line break) can end the body or add a header or a recipient.
QUrl buildMailtoUrl(const QString& address, const QString& message);

// The longest mailto link that is handed to the mail program; longer links
// are cut short or refused by mail programs and the system's URL opener, so
// they must not be sent.
inline constexpr qsizetype kMaxMailtoLength = 32000;

// True when the link, in its encoded form, is at most kMaxMailtoLength
// characters long.
bool isMailtoLengthSendable(const QUrl& url);

// The ID that a user or site combo text puts into a record: the text before
// its first "(", exactly as it stands (a picked row "ID (description)" gives
// the ID and one trailing blank; a text without "(" is taken whole).
QString idFromComboText(QStringView comboText);

// True when the combo text names an ID: the part before the first "(" still
// holds a character once every blank (spaces, tabs, line breaks) is removed.
// An empty text, blanks only or only "(description)" name no ID.
bool isIdSet(QStringView comboText);

} // namespace Records
