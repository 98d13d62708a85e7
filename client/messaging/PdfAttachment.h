#pragma once

#include "gateway/FaxPart.h"

#include <QString>

#include <optional>

// Reading a PDF file into a fax part. A fax goes to the gateway as one
// request per recipient with every attachment inside it in Base64, so the
// attachments of one fax together stay below a limit the gateway can take
// for each of those requests.
namespace PdfAttachment {

// 10 MiB of PDF make about 13.4 MB of Base64 in every request of the job.
inline constexpr qint64 kMaximumTotalBytes = 10 * 1024 * 1024;

struct Result
{
    // Set when the file became an attachment; its data is empty when the
    // file could not be read.
    std::optional<FaxPart> part;
    // Why reading failed (the part then has no data), and the log line
    // that says it: "Fehler:[<error>]".
    QString error;
    QString logLine;
    // Why the file was refused (nothing was read or added).
    QString refusal;
};

// The file as a fax part: the name without folder, the whole content in
// Base64 (standard alphabet, padding, no line breaks). A file that would
// take the attachments beyond the limit (alreadyAttachedBytes are those
// the fax holds) is refused with a German message before it is read.
Result read(const QString& path, qint64 alreadyAttachedBytes);

// The bytes a fax part stands for, from its Base64 text.
qint64 decodedSize(const FaxPart& part);

} // namespace PdfAttachment
