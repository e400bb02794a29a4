// Sending: the data-entry message of every record, handed to the mail
// program as a mailto link for the data-entry or the training mailbox.
#include "records/sending.h"

#include "app/lingua.h"
#include "app/seams.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "records/message.h"

#include <QComboBox>
#include <QCoreApplication>

#include <algorithm>

QString Lingua::kSendNoRecords(const QString&)
{
    return QCoreApplication::translate("Lingua",
        "There is no record to send. Check the rows to send in the Editor view.", "Lingua.kSendNoRecords");
}

QString Lingua::kSendTooLong(const QString&)
{
    return QCoreApplication::translate("Lingua",
        "The message is too long for the mail program. Check fewer rows and send them in parts.",
        "Lingua.kSendTooLong");
}

QString Lingua::kSendFailed(const QString&)
{
    return QCoreApplication::translate(
        "Lingua", "The mail program could not be opened.", "Lingua.kSendFailed");
}

QString windowMain::dataMailbox()
{
    return QStringLiteral(MESOLYN_DATA_MAILBOX);
}

QString windowMain::trainingMailbox()
{
    return QStringLiteral(MESOLYN_TRAINING_MAILBOX);
}

void windowMain::exportData(const QString& address)
{
    const int count = lstExport->rowCount();
    // A message without a record would still reach the mailbox as a data
    // entry: with no checked row nothing is sent.
    if (count == 0) {
        Seams::showMessage(Lingua::kSendNoRecords());
        return;
    }
    if (!Records::isIdSet(cmbSite->currentText()) || !Records::isIdSet(cmbUser->currentText())) {
        Seams::showMessage(Lingua::kIncomplete());
        return;
    }
    const int lastColumn = int(std::clamp<qint64>(vVariables, 0, 15));
    // Every field is followed by five blanks, each "%20" in the link, and
    // every record line by "%0D%0A": when that alone exceeds the limit, the
    // message is not built at all.
    const qint64 leastPerRecord = qint64(lastColumn + 1) * 5 * 3 + 6;
    if (qint64(count) * leastPerRecord > Records::kMaxMailtoLength) {
        Seams::showMessage(Lingua::kSendTooLong());
        return;
    }
    // The message grows with the records: when it does not fit in memory,
    // nothing is sent.
    QUrl url;
    if (!Seams::withRoom([&] {
            const QString message = Records::buildDataEntryMessage(count, lastColumn,
                [this](qsizetype row, int column) { return lstExport->cell(int(row), column); });
            url = Records::buildMailtoUrl(address, message);
        }))
        return;
    if (!Records::isMailtoLengthSendable(url)) {
        Seams::showMessage(Lingua::kSendTooLong());
        return;
    }
    if (!Seams::openUrl(url))
        Seams::showMessage(Lingua::kSendFailed());
}
