/*
 * Declares the Qt implementation of UserPrompts; every box opens over the parent given to the
 * constructor or later to setParentWindow.
 */
#pragma once

#include "base/UserPrompts.h"

class QWidget;

// Message boxes on top of a parent window.
class QtUserPrompts final : public UserPrompts
{
public:
    explicit QtUserPrompts(QWidget* parent = nullptr);

    void setParentWindow(QWidget* parent) { m_parent = parent; }

    void showError(const QString& text) override;
    void showInformation(const QString& text) override;
    bool confirm(const QString& question) override;
    bool confirmWarning(const QString& question) override;
    Answer ask(const Question& question) override;
    bool offerAction(const QString& text, const QString& actionButton) override;
    std::optional<Secret> askSecret(const QString& question, const QString& checkBox) override;

private:
    // Not owned: a parent deleted elsewhere must be replaced or cleared through setParentWindow
    // before the next prompt.
    QWidget* m_parent;
};
