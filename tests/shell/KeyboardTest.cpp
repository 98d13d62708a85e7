#include "common/ChildLookup.h"
#include "common/ContactFixtures.h"
#include "contacts/ContactSourceSetting.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/RecipientListModel.h"
#include "contacts/widgets/ContactTreeView.h"
#include "contacts/widgets/RecipientListView.h"
#include "messaging/MessageSendJob.h"
#include "messaging/widgets/LimitedTextEdit.h"
#include "shell/AddressBookController.h"
#include "shell/ComposeController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;

namespace {

// A started, active window whose tree holds two own contacts, one with a
// mobile number only, one with a fax number as well.
struct KeyboardWindow : MainWindowFixture
{
    KeyboardWindow()
    {
        // The tree's own contacts are the test's, not the database's.
        settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), false);
        MainWindow& form = start();
        ContactTreeModel& model = form.contactTree();
        ContactNode* root = model.addSourceRoot(folderEntry(u"eigene Kontaktdaten"_s, ContactSource::OwnContacts));
        model.addContact(root, contactEntry(1, u"Anna"_s, u"0171"_s, {}, ContactSource::OwnContacts));
        model.addContact(root, contactEntry(2, u"Bernd"_s, u"0172"_s, u"0611"_s, ContactSource::OwnContacts));
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    ContactTreeView* tree() { return window().addressBook()->contactTreeView(); }
    LimitedTextEdit* sms() { return child<LimitedTextEdit>(window(), u"messageEdit"_s); }

    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); })) << widget->objectName().toStdString();
    }
};

} // namespace

TEST(Keyboard, enterOnAFocusedButtonPressesItAsSpaceDoes)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        KeyboardWindow f;
        MainWindow& form = f.window();
        RecipientListModel& recipients = form.recipientList();
        int chooserCalls = 0;
        form.compose()->setFileChooser([&chooserCalls](QWidget*) {
            ++chooserCalls;
            return QString();
        });
        QSignalSpy sent(form.commands()->action(Command::SendMessage), &QAction::triggered);

        // Each button as the keyboard user reaches it, and what its press does.
        const struct
        {
            const char* button;
            std::function<void()> before;
            std::function<bool()> pressed;
        } steps[] = {
            {"addButton",
             [&] {
                 f.focus(f.tree());
                 QTest::keyClick(f.tree(), Qt::Key_Return); // selects and opens the root
             },
             [&] { return recipients.count() == 2; }},
            {"removeAllButton", [] {}, [&] { return recipients.isEmpty(); }},
            {"addAllButton", [] {}, [&] { return recipients.count() == 2; }},
            {"sendButton", [&] { QTest::keyClicks(f.sms(), u"Hallo"_s); }, [&] { return sent.count() == 1; }},
            {"attachButton", [&] { form.commands()->action(Command::ComposeModeButton)->trigger(); },
             [&] { return chooserCalls == 1; }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.button);
            step.before();
            auto* button = child<QAbstractButton>(form, QLatin1String(step.button));
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isEnabled());
            f.focus(button);
            ASSERT_FALSE(step.pressed());
            QTest::keyClick(button, key);
            EXPECT_TRUE(QTest::qWaitFor(step.pressed));
        }
        EXPECT_EQ(f.prompts.informations, QStringList {MessageSendJob::missingCredentialsText()})
            << "the send button ran the send command";

        // With a modifier Enter is not meant for the button, which a press
        // would hold down at once.
        auto* attach = child<QAbstractButton>(form, u"attachButton"_s);
        QTest::keyClick(attach, key, Qt::ControlModifier);
        EXPECT_FALSE(attach->isDown());
    }
}

TEST(Keyboard, theTreeShowsItsFocusAndAlwaysHasACurrentNodeWithIt)
{
    KeyboardWindow f;
    ContactTreeView* tree = f.tree();
    const QColor highlight = tree->palette().color(QPalette::Active, QPalette::Highlight);
    // The lower left corner, below the rows.
    const auto frameShows = [tree, &highlight] {
        const QImage shown = tree->viewport()->grab().toImage();
        return shown.pixelColor(0, shown.height() - 1) == highlight;
    };
    f.focus(f.sms());
    EXPECT_FALSE(frameShows()) << "no frame without the focus";

    f.focus(tree);
    ASSERT_TRUE(tree->currentIndex().isValid());
    EXPECT_TRUE(frameShows());
    // Down to the contact, which has no fax number.
    QTest::keyClick(tree, Qt::Key_Return);
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentIndex().data().toString(), u"Anna"_s);

    // In fax mode the contact is hidden, and with it the current node; the
    // tree, focused all along, goes on from the first node.
    QAction* switchMode = f.window().commands()->action(Command::ComposeModeButton);
    switchMode->trigger();
    ASSERT_TRUE(tree->hasFocus());
    EXPECT_EQ(tree->currentIndex(), tree->model()->index(0, 0));

    // The same while the focus is elsewhere: the tree shows where the
    // keyboard starts when it gets the focus back.
    switchMode->trigger();
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentIndex().data().toString(), u"Anna"_s);
    QWidget* list = f.window().addressBook()->recipientListView();
    f.focus(list);
    EXPECT_FALSE(frameShows());
    switchMode->trigger();
    ASSERT_FALSE(tree->currentIndex().isValid()) << "the hidden contact is current no more";
    ASSERT_TRUE(list->hasFocus());

    f.focus(tree);
    const QModelIndex current = tree->currentIndex();
    ASSERT_TRUE(current.isValid()) << "the first node becomes current";
    EXPECT_EQ(current, tree->model()->index(0, 0));
    const QRect row = tree->visualRect(current);
    EXPECT_TRUE(tree->viewport()->rect().contains(row.center())) << "where the user can see it";
    EXPECT_TRUE(frameShows());
    const QImage shown = tree->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(row.center().x(), row.top()), highlight) << "the current node is outlined";
}
