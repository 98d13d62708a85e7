#pragma once

#include "base/UrlOpener.h"
#include "base/UserPrompts.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

// Answers message boxes as the test says and remembers what was shown.
class RecordingPrompts final : public UserPrompts
{
public:
    void showError(const QString& text) override { errors << text; }
    void showInformation(const QString& text) override { informations << text; }
    // Recorded among the informations; actionAnswer says whether the user
    // took the offered action.
    bool offerAction(const QString& text, const QString& actionButton) override
    {
        informations << text;
        actionsOffered << actionButton;
        return actionAnswer;
    }
    bool confirm(const QString& question) override
    {
        questions << question;
        return confirmAnswer;
    }
    // Recorded among the questions; secretAnswer answers (nothing: cancelled).
    std::optional<Secret> askSecret(const QString& question, const QString& checkBox) override
    {
        questions << question;
        secretCheckBoxes << checkBox;
        return secretAnswer;
    }
    // Recorded among the questions as well; confirmAnswer answers both kinds.
    bool confirmWarning(const QString& question) override
    {
        warnings << question;
        return confirm(question);
    }

    // Recorded apart from the OK/Cancel questions; answered by `answer`
    // when set, else by askAnswer.
    Answer ask(const Question& question) override
    {
        asked << question;
        return answer ? answer(question) : askAnswer;
    }

    QStringList errors;
    QStringList informations;
    QStringList actionsOffered;
    bool actionAnswer = false;
    QStringList questions;
    QStringList warnings; // the questions asked as warnings
    bool confirmAnswer = true;
    QList<Question> asked;
    QStringList secretCheckBoxes;
    std::optional<Secret> secretAnswer;
    Answer askAnswer {true, false};
    std::function<Answer(const Question&)> answer;
};

// Remembers the addresses the program asked the desktop to open.
class RecordingUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl& url) override
    {
        opened << url;
        return succeed;
    }

    QList<QUrl> opened;
    bool succeed = true;
};
