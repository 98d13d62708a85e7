#pragma once

#include "settings/MakerLinks.h"

#include <QObject>
#include <QPointer>

#include <functional>

class MainCommands;
class QUrl;
class QWidget;
class UrlOpener;
class UserPrompts;

// The help menu and the customer-centre button: the info dialog and the
// maker's web pages and support mail, opened through the desktop.
class HelpController : public QObject
{
    Q_OBJECT

public:
    // appVersion is asked at each use: the version is read during start-up.
    HelpController(MainCommands& commands, const MakerLinks& links, UrlOpener& urls, UserPrompts& prompts,
                   std::function<QString()> appVersion, QWidget* dialogParent);

public slots:
    void showInfo();
    void openCustomerCentre();
    void openHomepage();
    void writeSupportMail();

private:
    void openLink(const QUrl& url);

    MakerLinks m_links;
    UrlOpener& m_urls;
    UserPrompts& m_prompts;
    std::function<QString()> m_appVersion;
    QPointer<QWidget> m_dialogParent;
};
