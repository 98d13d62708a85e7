#pragma once

#include "contacts/ComposeMode.h"
#include "gateway/ProgramFile.h"

#include <QList>
#include <QString>

#include <optional>

class QLocale;

// A recipient that did not receive the message, as the send error report
// lists it: the name cut to 60 characters, the number to 40.
struct FailureRecord
{
    static constexpr int kMaxNameLength = 60;
    static constexpr int kMaxNumberLength = 40;

    QString name;
    QString number;
    int code = -1;

    static FailureRecord of(const QString& name, const QString& number, int code);
    bool operator==(const FailureRecord&) const = default;
};

// A recipient an SMS went to, for the recipient history.
struct SentRecipient
{
    QString name;
    QString number;
    bool operator==(const SentRecipient&) const = default;
};

// What a finished send job comes to: the counts, the failures for the
// report, the balance, the update offers, and the job-level error.
struct SendOutcome
{
    // Job-level errors: every request that was made failed because no
    // connection could be made, or because the gateway did not answer in
    // time.
    enum class JobError { None, Connection, Timeout };
    // How the job went as the status bar shows it.
    enum class StatusKind { Success, Failure };

    ComposeMode mode = ComposeMode::Sms;
    int total = 0; // recipients of the job
    int sent = 0;
    QList<FailureRecord> failures;
    QList<SentRecipient> sentSms; // SMS jobs only, in list order
    std::optional<double> balance;
    QList<ProgramFile> updateOffers; // empty when konfig.ini says noupdate
    JobError jobError = JobError::None;
    bool stopped = false; // stopped on request; the rest was never sent
    int notSent = 0;      // recipients left out by the stop

    // The status-bar text of the job and its kind: a job-level error
    // outranks the counts.
    QString statusText() const;
    StatusKind statusKind() const;

    // "Fehler bei der Internetverbindung!" and the like; empty without one.
    QString jobErrorText() const;

    // "Guthaben: 1.234,56 Euro" in the given number format; empty when no
    // answer carried a balance or it is 0.
    QString balanceText(const QLocale& locale) const;
};
