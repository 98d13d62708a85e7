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
