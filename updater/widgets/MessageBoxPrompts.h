#pragma once

#include "base/UserPrompts.h"

class QWidget;

// The updater's message boxes, on top of its window.
class MessageBoxPrompts final : public UserPrompts
{
public:
    void setParentWindow(QWidget* parent) { m_parent = parent; }

    void showError(const QString& text) override;
    void showInformation(const QString& text) override;
    bool confirm(const QString& question) override;
    bool confirmWarning(const QString& question) override;

private:
    QWidget* m_parent = nullptr;
};
