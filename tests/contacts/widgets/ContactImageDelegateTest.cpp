/*
 * Tests the delegate that paints the tree's pictures. picture() maps each ContactImage kind to an
 * icon. initStyleOption reads the kind from the model's image role, puts that icon into the view
 * item option and leaves the text as the model gives it. Icons are compared by rendering them at
 * 16×16, so two kinds count as different only if their pixels differ.
 */
#include "contacts/widgets/ContactImageDelegate.h"

#include "common/ContactFixtures.h"
#include "contacts/ContactTreeModel.h"

#include <QImage>
#include <QSet>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The style option a view asks the delegate for, made reachable for the test.
class OptionProbe : public ContactImageDelegate
{
public:
    using ContactImageDelegate::initStyleOption;
};

QImage look(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

} // namespace

TEST(ContactImageDelegate, everyKindHasAPictureOfItsOwnAndNoneHasNone)
{
    const ContactImageDelegate delegate;
    const ContactImage kinds[] = {ContactImage::Folder, ContactImage::OpenFolder, ContactImage::Recipient,
                                  ContactImage::Contact};
    for (const ContactImage kind : kinds) {
        // Each drawn kind must differ in pixels from every other kind.
        EXPECT_FALSE(delegate.picture(kind).isNull()) << int(kind);
        for (const ContactImage other : kinds) {
            if (other != kind) {
                EXPECT_NE(look(delegate.picture(kind)), look(delegate.picture(other))) << int(kind) << int(other);
            }
        }
    }
    EXPECT_TRUE(delegate.picture(ContactImage::None).isNull());
    // None, and a value past the last kind, both give a null icon rather than a picture.
    EXPECT_TRUE(delegate.picture(static_cast<ContactImage>(4)).isNull()) << "a number beyond the list draws nothing";
}

TEST(ContactImageDelegate, theOptionCarriesThePictureOfTheKindTheModelNames)
{
    ContactTreeModel model;
    QSet<const ContactEntry*> recipients;
    // The model asks this callback whether an entry is a recipient; adding Bert's entry afterwards
    // changes his kind to Recipient.
    model.setRecipientCheck([&](const ContactEntry& e) { return recipients.contains(&e); });
    ContactNode* folder = model.addSourceRoot(folderEntry(u"Outlook"_s, ContactSource::Outlook));
    ContactNode* anna = model.addContact(folder, contactEntry(1, u"Anna"_s, u"0171"_s));
    ContactNode* bert = model.addContact(folder, contactEntry(2, u"Bert"_s, u"0172"_s));
    recipients.insert(bert->entry.get());

    OptionProbe probe;
    const struct
    {
        const char* what;
        const ContactNode* node;
        ContactImage kind;
    } cases[] = {
        {"folder", folder, ContactImage::Folder},
        {"free contact", anna, ContactImage::Contact},
        {"recipient", bert, ContactImage::Recipient},
    };
    for (const auto& c : cases) {
        QStyleOptionViewItem option;
        option.decorationSize = QSize(16, 16);
        option.state = QStyle::State_Enabled;
        probe.initStyleOption(&option, model.modelIndex(c.node));
        EXPECT_TRUE(option.features.testFlag(QStyleOptionViewItem::HasDecoration)) << c.what;
        EXPECT_EQ(look(option.icon), look(probe.picture(c.kind))) << c.what;
        EXPECT_EQ(option.text, model.modelIndex(c.node).data().toString()) << "the text stays the model's";
    }

    // A model that names no kind gets no picture.
    QStandardItemModel plain;
    plain.appendRow(new QStandardItem(u"Text"_s));
    QStyleOptionViewItem option;
    probe.initStyleOption(&option, plain.index(0, 0));
    EXPECT_FALSE(option.features.testFlag(QStyleOptionViewItem::HasDecoration));
    EXPECT_TRUE(option.icon.isNull());
}
