/*
 * Tests PdfAttachment::read, which loads a PDF file into a fax part named after the file, with its
 * data as one line of standard Base64, and decodedSize, which gives the byte count that data
 * decodes to. The second argument of read is the size already attached. A file that would bring
 * the total over kMaximumTotalBytes is refused before it is read, while a file that cannot be
 * opened still yields a part without data plus a log line.
 */
#include "messaging/PdfAttachment.h"

#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PdfAttachment, fileBecomesNameAndStandardBase64WithoutLineBreaks)
{
    QTemporaryDir dir;
    // '+' and '/' of the standard alphabet, padding, and more than one
    // MIME line's worth of data.
    const QByteArray head("\xfb\xff\xbf%PDF", 7);
    // 7 + 101 + 7 gives 115 bytes. Their Base64 runs well past one 76-character MIME line, and
    // since 115 is not a multiple of 3 the result ends in padding.
    const QByteArray bytes = head + QByteArray(101, 'x') + QByteArray("\xfb\xff\xbf%PDF", 7);
    // The umlaut and the space in the file name must come through unchanged in pdfName.
    const QString path = dir.filePath(u"Angebot März.pdf"_s);
    ASSERT_TRUE(writeFile(path, bytes));

    const PdfAttachment::Result result = PdfAttachment::read(path, 0);
    ASSERT_TRUE(result.part.has_value());
    EXPECT_TRUE(result.refusal.isEmpty());
    EXPECT_TRUE(result.logLine.isEmpty());
    EXPECT_EQ(result.part->pdfName, u"Angebot März.pdf"_s);
    EXPECT_TRUE(result.part->pdfData.startsWith(u"+/+/JVBERn"_s)) << result.part->pdfData.left(20).toStdString();
    EXPECT_TRUE(result.part->pdfData.endsWith(u"+/+/JVBERg=="_s));
    EXPECT_FALSE(result.part->pdfData.contains(u'\n'));
    EXPECT_EQ(QByteArray::fromBase64(result.part->pdfData.toLatin1()), bytes);
    EXPECT_EQ(PdfAttachment::decodedSize(*result.part), bytes.size());
}

TEST(PdfAttachment, unreadableFileStillBecomesAnAttachmentWithoutData)
{
    QTemporaryDir dir;
    const PdfAttachment::Result result = PdfAttachment::read(dir.filePath(u"weg.pdf"_s), 0);
    ASSERT_TRUE(result.part.has_value());
    EXPECT_EQ(result.part->pdfName, u"weg.pdf"_s);
    EXPECT_TRUE(result.part->pdfData.isEmpty());
    EXPECT_TRUE(result.refusal.isEmpty());
    // A read error gives neither a refusal nor a missing part; the error text appears between the
    // brackets of the log line.
    EXPECT_TRUE(result.logLine.startsWith(u"Fehler:["_s)) << result.logLine.toStdString();
    EXPECT_TRUE(result.logLine.endsWith(u"]"_s));
    EXPECT_GT(result.logLine.size(), 9) << "the error text is in the line";
}

TEST(PdfAttachment, attachmentsBeyondTheLimitAreRefusedBeforeReading)
{
    QTemporaryDir dir;
    const auto sized = [&](const QString& name, qint64 size) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        return path;
    };
    const qint64 limit = PdfAttachment::kMaximumTotalBytes;

    // A file one byte over the limit on its own is refused with a message naming the file and the
    // limit. It gets no part and no log line.
    const PdfAttachment::Result tooLarge = PdfAttachment::read(sized(u"gross.pdf"_s, limit + 1), 0);
    EXPECT_FALSE(tooLarge.part.has_value());
    EXPECT_TRUE(tooLarge.logLine.isEmpty());
    EXPECT_EQ(tooLarge.refusal, u"Die Datei „gross.pdf“ (10,0 MB) kann nicht angehängt werden: Alle PDF-Anlagen "
                                u"eines Faxes dürfen zusammen höchstens 10,0 MB groß sein."_s);

    const QString half = sized(u"halb.pdf"_s, limit / 2);
    // Half the limit on top of half plus one is one byte over; on top of exactly half it lands on
    // the limit, which is allowed.
    EXPECT_FALSE(PdfAttachment::read(half, limit / 2 + 1).part.has_value()) << "together beyond the limit";
    const PdfAttachment::Result fits = PdfAttachment::read(half, limit / 2);
    ASSERT_TRUE(fits.part.has_value()) << "exactly at the limit";
    EXPECT_EQ(PdfAttachment::decodedSize(*fits.part), limit / 2);
}
