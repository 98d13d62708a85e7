/*
 * Reads a PDF file into a base64 FaxPart while keeping the total of a fax's attachments within
 * kMaximumTotalBytes, and works out a stored part's decoded size from its base64 length. read
 * reports a limit breach as a refusal with no part. On a read failure it sets error and logLine,
 * and still returns a part with empty data.
 */
#include "messaging/PdfAttachment.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace PdfAttachment {

namespace {

QString megabytes(qint64 bytes)
{
    // For example, 1,572,864 bytes gives "1,5 MB".
    return QLocale(QLocale::German, QLocale::Germany).toString(double(bytes) / (1024.0 * 1024.0), 'f', 1)
           + QStringLiteral(" MB");
}

} // namespace

Result read(const QString& path, qint64 alreadyAttachedBytes)
{
    Result result;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A size the file system cannot tell (0) lets the read below decide.
    if (info.isFile() && alreadyAttachedBytes + info.size() > kMaximumTotalBytes) {
        result.refusal = QStringLiteral("Die Datei \u201E%1\u201C (%2) kann nicht angehängt werden: "
                                        "Alle PDF-Anlagen eines Faxes dürfen zusammen höchstens %3 groß sein.")
                             .arg(name, megabytes(info.size()), megabytes(kMaximumTotalBytes));
        return result;
    }

    QFile file(path);
    QByteArray bytes;
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        // Read one byte past the limit, so that a file that grew since its
        // size was looked at cannot fill the memory.
        bytes = file.read(kMaximumTotalBytes - alreadyAttachedBytes + 1);
        if (file.error() != QFileDevice::NoError) {
            error = file.errorString();
            // Data read before an error is discarded.
            bytes.clear();
        } else if (alreadyAttachedBytes + bytes.size() > kMaximumTotalBytes) {
            result.refusal = QStringLiteral("Die Datei \u201E%1\u201C kann nicht angehängt werden: "
                                            "Alle PDF-Anlagen eines Faxes dürfen zusammen höchstens %2 groß sein.")
                                 .arg(name, megabytes(kMaximumTotalBytes));
            return result;
        }
    }
    // error stays a null string unless one of the branches above set it.
    if (!error.isNull()) {
        result.error = error;
        result.logLine = QStringLiteral("Fehler:[") + error + QLatin1Char(']');
    }
    // A part is built even after an error, just with empty data, so callers have to check error.
    result.part = FaxPart::pdf(name, QString::fromLatin1(bytes.toBase64()));
    return result;
}

qint64 decodedSize(const FaxPart& part)
{
    const qsizetype length = part.pdfData.size();
    if (length == 0)
        return 0;
    qint64 padding = 0;
    if (part.pdfData.endsWith(QLatin1String("==")))
        padding = 2;
    else if (part.pdfData.endsWith(QLatin1Char('=')))
        padding = 1;
    // Every 4 base64 characters give 3 bytes, less the padding. For example, 8 characters ending
    // in "==" give 8 / 4 × 3 − 2 = 4 bytes. The count assumes the data has no line breaks, which
    // toBase64 does not add by default.
    return length / 4 * 3 - padding;
}

} // namespace PdfAttachment
