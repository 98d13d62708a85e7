#pragma once

#include <QString>

// One part of a fax: a cover sheet (subject and body, no PDF name) or one
// PDF file (name without folder, bytes in Base64). A part whose PDF name is
// blank goes out as a cover sheet.
struct FaxPart
{
    QString coverSubject;
    QString coverText;
    QString pdfName;
    QString pdfData;

    static FaxPart coverSheet(const QString& subject, const QString& text) { return {subject, text, {}, {}}; }
    static FaxPart pdf(const QString& name, const QString& base64Data) { return {{}, {}, name, base64Data}; }
};
