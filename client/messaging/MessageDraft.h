#pragma once

#include "contacts/ComposeMode.h"
#include "gateway/FaxPart.h"

#include <QList>
#include <QString>

// What the compose area holds when a send job starts: the job reads this and
// the recipient list, nothing of the widgets.
struct MessageDraft
{
    ComposeMode mode = ComposeMode::Sms;
    QString smsText;
    QString faxSubject;
    QString faxBody;
    QList<FaxPart> attachments; // PDF parts in list order (FaxPart::pdf)
    QString sendDate;           // local "yyyy-MM-dd hh:mm:ss"; empty: at once

    // Something to send in the current mode: SMS text, or a fax body or at
    // least one attachment (a subject alone is not enough; blanks count).
    bool hasContent() const;
};
