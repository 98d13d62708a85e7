#include "cli/SendCommand.h"

#include "cli/CliContext.h"
#include "gateway/GatewayEndpoints.h"
#include "gateway/TVersenden.h"
#include "settings/SettingsKeys.h"
#include "base/FileVersion.h"
#include "base/NumberRules.h"

#include <QDateTime>
#include <QLocale>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

std::optional<SendOptions> SendOptions::parse(const QStringList& arguments, QString& error)
{
    SendOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (word == u"--to" && hasValue) {
            options.recipients << arguments[++i];
        } else if (word == u"--text" && hasValue) {
            options.text = arguments[++i];
        } else if (word == u"--at" && hasValue) {
            options.sendDate = arguments[++i].trimmed();
        } else if (word == u"--flash") {
            options.flash = true;
        } else {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe: ") + word;
            return std::nullopt;
        }
    }
    if (options.recipients.isEmpty()) {
        error = QStringLiteral("Mindestens ein Empfänger (--to) fehlt.");
        return std::nullopt;
    }
    for (const QString& number : std::as_const(options.recipients)) {
        if (!isPhoneNumber(number)) {
            error = QStringLiteral("Ungültige Rufnummer: ") + number;
            return std::nullopt;
        }
    }
    if (options.text.isEmpty()) {
        error = QStringLiteral("Der Nachrichtentext (--text) fehlt.");
        return std::nullopt;
    }
    if (!options.sendDate.isEmpty()) {
        const QDateTime at = QDateTime::fromString(options.sendDate, kDateFormat);
        if (!at.isValid()) {
            error = QStringLiteral("Ungültiger Versandzeitpunkt: %1 (Format: jjjj-mm-tt hh:mm:ss)")
                        .arg(options.sendDate);
            return std::nullopt;
        }
        options.sendDate = at.toString(kDateFormat);
    }
    return options;
}

SendCommand::SendCommand(CliContext& context, QTextStream& out, QTextStream& err)
    : m_context(context)
    , m_out(out)
    , m_err(err)
{
}

int SendCommand::usage(const QString& error)
{
    m_err << error << Qt::endl
          << "Aufruf: tavrinsms-cli send --to NUMMER [--to NUMMER ...] --text TEXT [--flash]"
             " [--at \"jjjj-mm-tt hh:mm:ss\"]"
          << Qt::endl;
    return CliUsage;
}

int SendCommand::run(const QStringList& arguments)
{
    QString error;
    const std::optional<SendOptions> options = SendOptions::parse(arguments, error);
    if (!options)
        return usage(error);

    const Settings& settings = m_context.settings;
    const int maxLength = settings.value(SettingsKeys::kSMSlength);
    if (options->text.size() > maxLength)
        return usage(QStringLiteral("Der Text ist zu lang (höchstens %1 Zeichen).").arg(maxLength));

    const QString user = settings.value(SettingsKeys::kUser);
    const QString password = settings.value(SettingsKeys::kPassword);
    const QString apikey = settings.value(SettingsKeys::kApikey);
    if (!((!user.isEmpty() && !password.isEmpty()) || !apikey.isEmpty())) {
        m_err << "FEHLER 11: Kundennummer/Passwort" << Qt::endl
              << "Sie haben keine Kundennummer und/oder Passwort im Bereich Optionen eingetragen." << Qt::endl;
        return CliFailed;
    }
    const QString sender = settings.value(SettingsKeys::kSenderNr);
    const QString confirmEmail = settings.value(SettingsKeys::kConfirmEmailAddress);
    const bool delivery = settings.value(SettingsKeys::kDeliveryOK);
    const bool secure = settings.value(SettingsKeys::kSecureOK);

    const KonfigIni& konfig = m_context.konfig;
    TVersenden client(GatewayEndpoints::fromKonfig(konfig));
    QObject::connect(&client, &TVersenden::Logging, &client,
                     [this](const QString& line) { m_context.log.write(line); });
    client.setCaFile(konfig.ini_gateway_cafile);
    client.setDownloadDir(m_context.paths.tempDir());
    client.proxy_server = konfig.ini_proxy_server;
    client.proxy_port = konfig.ini_proxy_port;
    client.proxy_username = konfig.ini_proxy_username;
    client.proxy_password = konfig.ini_proxy_password;

    client.APIKey = apikey;
    client.SenderID = sender;
    client.DeliveryNotification = delivery;
    client.ConfirmEmail = delivery ? confirmEmail : QString();
    client.RequestType = request_sms;
    client.MessageType = options->flash ? msgtypeFlash : msgtypeText;
    client.MessageText = options->text;
    client.SendDate = options->sendDate;
    client.ApplicationVersion = ownFileVersion();
    client.SendSafety = secure ? sendHTTPS : sendHTTP;
    client.TestMessage = konfig.ini_donotsend;

    client.ClearRec();
    int n = 0;
    for (const QString& number : options->recipients)
        client.AddRec(++n, number, number.trimmed());
    client.SendData();

    bool allSent = true;
    for (const myRec& recipient : client.GetList()) {
        m_out << recipient.phone << '\t' << recipient.returnCode << Qt::endl;
        allSent = allSent && recipient.returnCode == 0;
    }
    m_out << "Guthaben: " << QLocale(QLocale::German, QLocale::Germany).toString(client.Balance(), 'f', 2)
          << " Euro" << Qt::endl;
    return allSent ? CliOk : CliFailed;
}
