#pragma once

#include <QString>

// One recipient of a job.
struct Recipient
{
    int id = 0;     // running number within the job
    QString name;   // display name, for reports
    QString number; // destination: a mobile number, or a fax number for a fax
    QString text;   // the recipient's own text; empty: the job's text applies
};
