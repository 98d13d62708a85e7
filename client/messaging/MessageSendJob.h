#pragma once

#include "base/KonfigIni.h"
#include "base/LogSink.h"
#include "gateway/ProgramFile.h"
#include "gateway/SendJob.h"
#include "gateway/SendResult.h"
#include "messaging/MessageDraft.h"
#include "messaging/MessageRecipient.h"
#include "messaging/SendOutcome.h"
#include "messaging/SendSettings.h"

#include <QList>
#include <QString>

#include <functional>

// The send job between a send command and the gateway client, shared by the
// window and the command line: it turns the composed message, the recipients
// and the stored settings into the gateway job (with its log lines), and the
// client's results into the outcome the caller shows. Sending itself is the
// caller's: the window runs it off its thread, the command line in place.
class MessageSendJob
{
public:
    // The program's own files with their versions, asked for once per job.
    using ProgramFileProvider = std::function<QList<ProgramFile>()>;

    MessageSendJob(const KonfigIni& konfig, QString appVersion, LogSink log, ProgramFileProvider programFiles = {});

    // The message box text when neither customer number and password nor an
    // API key is stored; each line ends in "\n\r", the last one too.
    static QString missingCredentialsText();

    // Why this draft must not go out at all: an SMS text longer than the
    // stored maximum (the clipboard insert takes text beyond it), or a fax
    // whose attachments together exceed what one fax may carry. Empty when
    // it may go out.
    static QString refusal(const MessageDraft& draft, const SendSettings& settings);

    // The gateway job for these recipients (in list order, each with the
    // number of the draft's mode). Each recipient keeps its position in the
    // list (from 1) as its id. A number that would receive the same final
    // text a second time (numbers compared in their comparable form) is
    // left out with a log line, so its position is missing from the job.
    // `preparing` is called with the running number of each recipient
    // before it is added.
    SendJob prepare(const MessageDraft& draft, bool flash, const QList<MessageRecipient>& recipients,
                    const SendSettings& settings, const std::function<void(int n)>& preparing = {}) const;

    // What the results of a job of `total` recipients come to.
    SendOutcome evaluate(ComposeMode mode, int total, const SendResult& result) const;

    // The API key as the debug line shows it: all but the last four
    // characters replaced by "*".
    static QString maskedKey(const QString& key);

private:
    void log(const QString& line) const;
    void debug(const QString& line) const;

    const KonfigIni& m_konfig;
    QString m_appVersion;
    LogSink m_log;
    ProgramFileProvider m_programFiles;
};
