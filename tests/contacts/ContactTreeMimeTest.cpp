/*
 * Checks that ContactTreeMime::encode packs entry ids into a QMimeData holding the tree's single
 * format. The bytes are the decimal ids joined by commas, in the given order. An empty list gives
 * null instead of empty data.
 */
#include "contacts/ContactTreeMime.h"

#include "common/QtPrinters.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

TEST(ContactTreeMime, carriesTheEntryIdsCommaSeparatedUnderTheTreesFormat)
{
    EXPECT_EQ(ContactTreeMime::format(), QStringLiteral("application/x-tavrinsms-contact-tree"));
    const struct
    {
        QList<qint32> ids;
        QByteArray data;
    } cases[] = {
        {{7}, "7"}, {{3, 12, 400}, "3,12,400"}, {{0, 5}, "0,5"}, // a source root carries 0
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QMimeData> mime(ContactTreeMime::encode(c.ids));
        ASSERT_NE(mime, nullptr) << c.data.toStdString();
        EXPECT_EQ(mime->formats(), QStringList {ContactTreeMime::format()});
        EXPECT_EQ(mime->data(ContactTreeMime::format()), c.data);
    }
    EXPECT_EQ(ContactTreeMime::encode({}), nullptr) << "nothing dragged, nothing to carry";
}
