#pragma once

#include <QString>

#include <optional>

// Every message box and modal question goes through this interface, so that
// tests can answer for the user. The window shows real message boxes.
class UserPrompts
{
public:
    // A question before something that cannot be taken back (sending): the
    // user confirms with `acceptButton`; "Abbrechen", the default and the
    // answer to Escape, stops it. With `checkBox` set, a check box offers
    // that choice beside the buttons.
    struct Question
    {
        QString text;
        QString acceptButton;
        QString checkBox;
    };
    struct Answer
    {
        bool accepted = false;
        bool checked = false; // the check box, when there was one
    };

    virtual ~UserPrompts() = default;

    virtual void showError(const QString& text) = 0;
    virtual void showInformation(const QString& text) = 0;
    // An OK/Cancel question; true when the user chose OK.
    virtual bool confirm(const QString& question) = 0;
    // A warning that asks before something is lost (the delete questions):
    // "Ja" and "Nein", with "Nein" the default and the answer to Escape;
    // true when the user chose "Ja".
    virtual bool confirmWarning(const QString& question) = 0;
    // Without a window of its own, a question is an OK/Cancel confirmation.
    virtual Answer ask(const Question& question) { return {confirm(question.text), false}; }
    // A secret the program needs and does not have (a password), typed
    // masked; `checkBox` offers to store it. Nothing when the user cancels;
    // without a window of its own nothing is asked.
    struct Secret
    {
        QString text;
        bool checked = false; // the check box
    };
    virtual std::optional<Secret> askSecret(const QString& question, const QString& checkBox)
    {
        Q_UNUSED(question);
        Q_UNUSED(checkBox);
        return std::nullopt;
    }
    // Information with a way on: "OK" (the default) and `actionButton`;
    // true when the user chose the action.
    virtual bool offerAction(const QString& text, const QString& actionButton)
    {
        Q_UNUSED(actionButton);
        showInformation(text);
        return false;
    }
};
