#pragma once

#include <QUrl>

// Opens a web page, a mail form or a folder with the desktop's default
// handler. Tests record the addresses instead.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};

class DesktopUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl& url) override;
};
