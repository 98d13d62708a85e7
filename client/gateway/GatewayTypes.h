#pragma once

#include <QString>

enum TMessageType { msgtypeText, msgtypeFlash, msgtypeFAX };
enum TSendSafety { sendHTTP, sendHTTPS };
enum TRequestType { request_sms, request_fax, request_update };

// One recipient of a job. `returnCode`: 0 sent, 10 key or login wrong, 20 no
// credit, 30 number wrong, -1 transfer failure or unspecified refusal.
struct myRec
{
    int id = 0;
    QString name;
    QString phone;
    QString msg; // the recipient's own text; empty: the job's text applies
    int returnCode = -1;
};

// One program file whose update state travels with every request, with the
// offer of the last answer that named it.
struct myFiles
{
    QString name;
    QString updatename;
    QString version;
    QString updatepath; // empty: no update offered
    QString updatehash;
};

// One part of a fax: a cover sheet (no `pdf_name`) or a PDF in Base64.
struct myFaxFile
{
    QString cover_betreff;
    QString cover_text;
    QString pdf_name;
    QString pdf_data;
};
