#pragma once

#include "gateway/ProgramFile.h"
#include "gateway/RecipientResult.h"

#include <QList>

#include <optional>

// What a send job or update query came back with.
struct SendResult
{
    QList<RecipientResult> recipients; // in the job's order; empty for an update query
    // The job was stopped on request: `recipients` holds only those whose
    // request was made, the rest of the job's list was never sent.
    bool stopped = false;
    // The balance of the last answer that carried one, in this job or an
    // earlier one of the same client; unknown while no answer ever did.
    std::optional<double> balance;
    QList<ProgramFile> programFiles; // the job's files, with the offers of the answers

    QList<ProgramFile> updateOffers() const
    {
        QList<ProgramFile> offers;
        for (const ProgramFile& file : programFiles)
            if (file.hasUpdate())
                offers.append(file);
        return offers;
    }
};
