#pragma once

#include "base/UrlOpener.h"

// Hands addresses to the desktop (browser, mail program, file manager).
class DesktopUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl& url) override;
};
