/*
 * Checks that each dialog of the program, opened at the normal font and at one and a half times
 * that size, is wide enough for its title bar and no smaller than its minimum size hint.
 * ApplicationFont scales the application font for its lifetime and restores it on destruction.
 * titleBarWidth estimates the title bar from the bold font plus WindowTitleFit::kTitleBarRoom.
 * Dialogs opens a database of its own and returns named factories, one per dialog variant. The
 * test builds the fixture after setting the font, so each dialog is made under the scaled font.
 */
#include "base/widgets/WindowTitleFit.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContactCommands.h"
#include "contacts/widgets/ContactDialog.h"
#include "contacts/widgets/ContactSearchDialog.h"
#include "contacts/widgets/FolderDialog.h"
#include "contacts/widgets/ManualEntryDialog.h"
#include "contacts/widgets/MarketingDialog.h"
#include "contacts/widgets/ReminderDialog.h"
#include "database/Database.h"
#include "database/FolderStore.h"
#include "database/OwnContactStore.h"
#include "lists/TextBlocks.h"
#include "lists/widgets/NewDistributionListDialog.h"
#include "lists/widgets/TextBlockDialog.h"
#include "messaging/SendReport.h"
#include "messaging/widgets/ProxyPasswordDialog.h"
#include "messaging/widgets/SendErrorReportDialog.h"
#include "messaging/widgets/SendTimeDialog.h"
#include "settings/MakerLinks.h"
#include "shell/InfoDialog.h"
#include "shell/MainWindowFixture.h"
#include "shell/StartupProgressDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The application font for one test, back to what it was afterwards.
class ApplicationFont
{
public:
    // A font carries either a point size or a pixel size, and pointSizeF returns -1 when only a
    // pixel size is set, so the branch scales whichever is in use; at scale 1.5 a 10 point font
    // becomes 15 points.
    explicit ApplicationFont(double scale)
    {
        QFont font = m_before;
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else
            font.setPixelSize(qRound(font.pixelSize() * scale));
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(m_before); }

private:
    // Initialised before the constructor body runs, so it holds the font as it was before scaling.
    QFont m_before = QApplication::font();
};

// What a title bar needs: the title in the bold application font and the
// room for the window's icon and buttons.
int titleBarWidth(const QString& title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + WindowTitleFit::kTitleBarRoom;
}

// Every dialog of the program, made as its caller makes it, on a database
// of its own.
struct Dialogs : MainWindowFixture
{
    Dialogs()
    {
        // The database is initialised and opened here because the stores below are built on its
        // connection.
        EXPECT_TRUE(database.initialize(QString())) << database.lastError().toStdString();
        EXPECT_TRUE(database.open());
        contacts = std::make_unique<OwnContactStore>(database.connection());
        folders = std::make_unique<FolderStore>(database.connection());
    }

    // Each entry makes a fresh dialog when called, so the test can show, check and destroy the
    // dialogs one at a time. The edit variants of ContactDialog and FolderDialog pass an id and a
    // source so that their edit form is measured too.
    std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> all()
    {
        return {
            {"SendTimeDialog", [this] { return std::make_unique<SendTimeDialog>(clock, prompts); }},
            {"ProxyPasswordDialog", [] { return std::make_unique<ProxyPasswordDialog>(); }},
            {"SendErrorReportDialog",
             [this] {
                 return std::make_unique<SendErrorReportDialog>(
                     SendReport {{FailureRecord::of(u"Muster, Max"_s, u"0171 1"_s, 30)}, {}, {}, {}}, prompts);
             }},
            {"ManualEntryDialog SMS", [] { return std::make_unique<ManualEntryDialog>(ComposeMode::Sms); }},
            {"ManualEntryDialog Fax", [] { return std::make_unique<ManualEntryDialog>(ComposeMode::Fax); }},
            {"ContactDialog new",
             [this] { return std::make_unique<ContactDialog>(ContactDialogRequest {}, database, *contacts, prompts); }},
            {"ContactDialog edit",
             [this] {
                 ContactDialogRequest request;
                 request.contactId = 7;
                 request.source = ContactSource::Outlook;
                 return std::make_unique<ContactDialog>(request, database, *contacts, prompts);
             }},
            {"FolderDialog new",
             [this] { return std::make_unique<FolderDialog>(FolderDialogRequest {}, database, *folders, prompts); }},
            {"FolderDialog edit",
             [this] {
                 return std::make_unique<FolderDialog>(FolderDialogRequest {ContactSource::Outlook, 3}, database,
                                                       *folders, prompts);
             }},
            {"TextBlockDialog", [this] { return std::make_unique<TextBlockDialog>(blocks, prompts); }},
            {"NewDistributionListDialog",
             [this] {
                 return std::make_unique<NewDistributionListDialog>([](const QString&) { return NewListResult {}; },
                                                                    prompts);
             }},
            {"InfoDialog", [] { return std::make_unique<InfoDialog>(u"1.2.3.4"_s, MakerLinks::defaults()); }},
            {"StartupProgressDialog", [] { return std::make_unique<StartupProgressDialog>(); }},
            {"ContactSearchDialog", [this] { return std::make_unique<ContactSearchDialog>(tree); }},
            {"MarketingDialog", [this] { return std::make_unique<MarketingDialog>(tree, clock.today()); }},
            {"ReminderDialog", [this] { return std::make_unique<ReminderDialog>(tree, clock.today()); }},
        };
    }

    // Declared before the stores so it exists when the constructor builds them; its paths, log and
    // prompts come from the fixture base, which is built first.
    Database database {paths, log.sink(), prompts};
    std::unique_ptr<OwnContactStore> contacts;
    std::unique_ptr<FolderStore> folders;
    TextBlocks blocks {log.sink()};
    // A default-built tree is enough for the three search dialogs, since only their size is
    // checked.
    ContactTreeModel tree;
};

} // namespace

TEST(DialogWidth, everyDialogShowsItsWholeTitleAndContentAtNormalAndLargerText)
{
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE("font scale " + std::to_string(scale));
        // Set before the fixture so every dialog is built with the scaled font. Declared first, it
        // is destroyed last and restores the font after the fixture is gone.
        const ApplicationFont font(scale);
        Dialogs f;
        for (const auto& [name, make] : f.all()) {
            SCOPED_TRACE(name);
            const std::unique_ptr<QDialog> dialog = make();
            dialog->show();
            // Waits until the window is exposed so the width and height read below are those of
            // the shown window.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            // Some dialogs name what they do only once they show.
            const QString title = dialog->windowTitle();
            EXPECT_FALSE(title.trimmed().isEmpty());
            // The width must cover the title text in bold plus the room for the window's icon and
            // buttons.
            EXPECT_GE(dialog->width(), titleBarWidth(title)) << title.toStdString();
            EXPECT_GE(dialog->width(), dialog->minimumSizeHint().width()) << "the content fits as well";
            EXPECT_GE(dialog->height(), dialog->minimumSizeHint().height());
            dialog->close();
        }
    }
}
