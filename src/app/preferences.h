#pragma once
// The preferences file "NuvekMesolyn": graph detail, anti-aliasing and the
// user and site ID tables. One record per line, fields joined by "<BREAK>",
// field 0 the key.
#include <QList>
#include <QString>

class QIODevice;

// A table of IDs: rows of (description, ID).
class IDTable {
public:
    int rowCount() const { return int(m_rows.size()); }
    // column 0 the description, column 1 the ID
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Keeps the first rows, adds empty rows or drops rows from n on.
    void resize(int n);
    bool operator==(const IDTable& other) const = default;

private:
    struct Row {
        QString description;
        QString id;
        bool operator==(const Row&) const = default;
    };
    QList<Row> m_rows;
};

struct PreferenceValues {
    qint64 detail = 50;
    qint64 antiAlias = 1;
    IDTable userIDs;
    IDTable siteIDs;
};

namespace Preferences {
// Full path of the preferences file in the per-user settings folder.
QString filePath();
// Applies the records of a file's text to `values`, as a read at start-up
// does: a record replaces only what it names; a short or malformed record is
// skipped.
void apply(const QString& text, PreferenceValues& values);
// The file's text for `values`, one record per line.
QString render(const PreferenceValues& values);
// Reads the file into `values`, line by line; a missing or unreadable file,
// or anything but a regular file, changes nothing.
void read(PreferenceValues& values);
// Reads the records of an open device, from where it stands to its end, as
// the file is read: in blocks, each byte once.
void read(QIODevice& device, PreferenceValues& values);
// Replaces the file whole; false when it could not be written.
bool write(const PreferenceValues& values);
} // namespace Preferences
