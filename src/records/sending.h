#pragma once
// Texts that sending shows besides the program's Lingua constants. They are
// looked up like those (context "Lingua", key "Lingua." + name), so a
// translation can carry them too.
#include <QString>

namespace Lingua {

// Sending was refused because no row is checked, so there is no record.
QString kSendNoRecords(const QString& language = QString());
// Sending was refused because the link would be too long for the mail program.
QString kSendTooLong(const QString& language = QString());
// The system could not hand the message to a mail program.
QString kSendFailed(const QString& language = QString());

} // namespace Lingua
