#pragma once

#include "base/NumberRules.h"
#include "contacts/ComposeMode.h"
#include "contacts/ContactDate.h"
#include "contacts/ContactSource.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>

// One folder or contact of the contact tree, and the unit in which contacts
// travel through the program (recipient list, search results, reminders).
// It holds what the contact or folder is; how a view shows it (counted,
// expanded, chosen as a recipient) lives in the model that shows it.
//
// An address book holds tens of thousands of entries, so the texts are kept
// small: all texts of an entry lie one after the other in one block of
// characters, each ending at a small offset. An empty text costs nothing, a
// text equal to an earlier one (the own contacts' full name is their
// save-as name) is kept once, and all texts of an entry cost one
// allocation. A text is handed out as a view into that block, valid until
// the entry's texts change; toString() keeps a copy. The numbers, flags and
// dates have no such rule and stay plain members.
class ContactEntry
{
public:
    enum class Text : quint8 {
        FileAs, // display and sort name of a contact
        Salutation,
        FirstName,
        LastName,
        CompanyName,
        FullName,
        Mobile, // the number in SMS mode
        BusinessPhone,
        HomePhone,
        BusinessFax, // the number in fax mode
        HomeFax,
        FolderName,
    };
    static constexpr int kTextCount = int(Text::FolderName) + 1;
    // Every text of an entry, indexed by Text.
    struct Texts
    {
        std::array<QStringView, kTextCount> values;
        QStringView& operator[](Text which) { return values[size_t(which)]; }
        QStringView operator[](Text which) const { return values[size_t(which)]; }
    };

    ContactEntry() = default;
    ContactEntry(const ContactEntry& other);
    ContactEntry& operator=(const ContactEntry& other);
    ContactEntry(ContactEntry&& other) noexcept = default;
    ContactEntry& operator=(ContactEntry&& other) noexcept = default;
    ~ContactEntry() = default;

    qint32 entryId = 0;                            // unique within the run; 0 for source roots and external folders
    qint32 ownContactId = 0;                       // own contacts: the row's kontakte.ID
    qint32 folderId = 0;                           // own-contacts folder: gruppen.ID
    Gender gender = Gender::Male;                  // derived from the salutation by the source
    ContactSource source = ContactSource::Unknown; // typed or saved numbers come from no address book
    bool isFolder = false;
    ContactDate birthday;
    ContactDate anniversary;

    QStringView text(Text which) const
    {
        int i = int(which);
        if (const int earlier = int((m_repeats >> (4 * i)) & 0xF) - 1; earlier >= 0)
            i = earlier;
        const quint16 start = i == 0 ? 0 : m_ends[size_t(i - 1)];
        return QStringView(m_chars.get() + start, m_ends[size_t(i)] - start);
    }
    Texts texts() const;
    // Replaces one text, or all at once with a single allocation. The values
    // may be views into this entry. The texts of one entry hold at most
    // 65,535 characters together; what goes beyond is cut off.
    void setText(Text which, QStringView value);
    void setTexts(const Texts& values);

    QStringView fileAs() const { return text(Text::FileAs); }
    QStringView salutation() const { return text(Text::Salutation); }
    QStringView firstName() const { return text(Text::FirstName); }
    QStringView lastName() const { return text(Text::LastName); }
    QStringView companyName() const { return text(Text::CompanyName); }
    QStringView fullName() const { return text(Text::FullName); }
    QStringView mobile() const { return text(Text::Mobile); }
    QStringView businessPhone() const { return text(Text::BusinessPhone); }
    QStringView homePhone() const { return text(Text::HomePhone); }
    QStringView businessFax() const { return text(Text::BusinessFax); }
    QStringView homeFax() const { return text(Text::HomeFax); }
    QStringView folderName() const { return text(Text::FolderName); }

    void setFileAs(QStringView value) { setText(Text::FileAs, value); }
    void setSalutation(QStringView value) { setText(Text::Salutation, value); }
    void setFirstName(QStringView value) { setText(Text::FirstName, value); }
    void setLastName(QStringView value) { setText(Text::LastName, value); }
    void setCompanyName(QStringView value) { setText(Text::CompanyName, value); }
    void setFullName(QStringView value) { setText(Text::FullName, value); }
    void setMobile(QStringView value) { setText(Text::Mobile, value); }
    void setBusinessPhone(QStringView value) { setText(Text::BusinessPhone, value); }
    void setHomePhone(QStringView value) { setText(Text::HomePhone, value); }
    void setBusinessFax(QStringView value) { setText(Text::BusinessFax, value); }
    void setHomeFax(QStringView value) { setText(Text::HomeFax, value); }
    void setFolderName(QStringView value) { setText(Text::FolderName, value); }

    // The number a compose mode uses: the mobile number for an SMS, the
    // business fax for a fax.
    static Text numberText(ComposeMode mode) { return mode == ComposeMode::Fax ? Text::BusinessFax : Text::Mobile; }
    QStringView number(ComposeMode mode) const { return text(numberText(mode)); }

private:
    qsizetype length() const { return m_ends.back(); }

    // Text i owns the characters from the end of text i-1 to m_ends[i]; a
    // text that repeats an earlier one owns none and names that one in its
    // four bits of m_repeats (its index + 1; 0: none).
    std::unique_ptr<char16_t[]> m_chars;
    std::array<quint16, kTextCount> m_ends {};
    quint64 m_repeats = 0;
};

// An entry is shared between the contact tree node that shows it and the
// recipient list that holds it, so neither can leave the other with a freed
// entry when a source is re-read or a subtree rebuilt.
using ContactEntryPtr = std::shared_ptr<ContactEntry>;
