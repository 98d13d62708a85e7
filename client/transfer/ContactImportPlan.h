#pragma once

#include "transfer/ImportedContact.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The preview of an import: every row of the file with the values it maps
// to, what is left out or cut, and why a row is skipped. Nothing here
// touches the database; OwnContactTransfer stores the accepted rows.
class ContactImportPlan
{
public:
    struct Row
    {
        int number = 0; // 1 for the first contact of the file (the row after a CSV header)
        ImportedContact contact;
        QString skipReason; // empty when the row is stored

        bool accepted() const { return skipReason.isEmpty(); }
    };

    // The rows of a vCard or CSV file; nullopt with a German `problem` when
    // the file is neither, or its columns are unknown.
    static std::optional<ContactImportPlan> read(const QByteArray& fileBytes, QString* problem);

    // Marks the rows to skip: without name and company, without a number,
    // and the ones already in `folderContacts` or on an earlier row of the
    // file (same first and last name, letter case aside, and the same
    // mobile, landline or fax number in the compared form).
    void check(const QList<OwnContactRecord>& folderContacts);

    const QString& formatName() const { return m_formatName; }
    const QList<Row>& rows() const { return m_rows; }
    QList<OwnContactRecord> accepted() const;
    int acceptedCount() const;

    // The preview as lines of text, for the command line.
    QStringList previewLines() const;

private:
    QString m_formatName;
    QList<Row> m_rows;
};
