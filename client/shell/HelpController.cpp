/*
 * Routes the help-menu commands and the customer-centre button to their handlers. The constructor
 * connects five actions to four slots; the info slot shows a modal dialog built with the version
 * as it reads at that moment, and the three link slots pass the maker's addresses through one
 * helper to the URL opener, reporting through the prompts when that fails.
 */
#include "shell/HelpController.h"

#include "base/UrlOpener.h"
#include "base/UserPrompts.h"
#include "shell/InfoDialog.h"
#include "shell/MainCommands.h"

#include <QAction>
#include <QUrl>

namespace {

using Command = MainCommands::Command;

} // namespace

HelpController::HelpController(MainCommands& commands, const MakerLinks& links, UrlOpener& urls, UserPrompts& prompts,
                               std::function<QString()> appVersion, QWidget* dialogParent)
    : QObject(dialogParent)
    , m_links(links)
    , m_urls(urls)
    , m_prompts(prompts)
    , m_appVersion(std::move(appVersion))
    , m_dialogParent(dialogParent)
{
    connect(commands.action(Command::About), &QAction::triggered, this, &HelpController::showInfo);
    // The menu entry and the tool button share one handler.
    connect(commands.action(Command::CustomerCentre), &QAction::triggered, this, &HelpController::openCustomerCentre);
    connect(commands.action(Command::CustomerCentreButton), &QAction::triggered, this,
            &HelpController::openCustomerCentre);
    connect(commands.action(Command::Homepage), &QAction::triggered, this, &HelpController::openHomepage);
    connect(commands.action(Command::SupportMail), &QAction::triggered, this, &HelpController::writeSupportMail);
}

void HelpController::showInfo()
{
    InfoDialog info(m_appVersion(), m_links, m_dialogParent);
    info.exec();
}

void HelpController::openCustomerCentre()
{
    openLink(m_links.kundencenterUrl());
}

void HelpController::openHomepage()
{
    openLink(m_links.homepageUrl());
}

void HelpController::writeSupportMail()
{
    openLink(m_links.supportMailUrl());
}

void HelpController::openLink(const QUrl& url)
{
    // An invalid or empty address is reported without calling the opener at all; a valid one is
    // reported only when the opener returns false.
    if (!url.isValid() || url.isEmpty() || !m_urls.open(url))
        m_prompts.showError(QStringLiteral("Die Adresse %1 konnte nicht geöffnet werden.").arg(url.toDisplayString()));
}
