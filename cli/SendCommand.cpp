#include "cli/SendCommand.h"

#include "base/FileVersion.h"
#include "base/NumberRules.h"
#include "cli/CliContext.h"
#include "gateway/GatewayClient.h"
#include "gateway/GatewayOptions.h"
#include "settings/SettingsKeys.h"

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
            error =
                QStringLiteral("Ungültiger Versandzeitpunkt: %1 (Format: jjjj-mm-tt hh:mm:ss)").arg(options.sendDate);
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
    const GatewayOptions gatewayOptions = GatewayOptions::fromKonfig(konfig, m_context.paths);
    if (!gatewayOptions.endpoints.usable()) {
        m_context.log.write(gatewayOptions.endpoints.problem + QStringLiteral(" – es wird nichts gesendet"));
        m_err << gatewayOptions.endpoints.problem << Qt::endl << "Es wurde nichts gesendet." << Qt::endl;
        return CliFailed;
    }
    GatewayClient client(gatewayOptions, m_context.log.sink());

    SendJob job;
    job.request = RequestType::Sms;
    job.messageType = options->flash ? MessageType::Flash : MessageType::Text;
    job.text = options->text;
    job.sender = sender;
    job.sendDate = options->sendDate;
    job.deliveryNotice = delivery;
    job.confirmEmail = delivery ? confirmEmail : QString();
    job.testMode = konfig.doNotSend;
    job.transport = secure ? Transport::Https : Transport::Http;
    job.apiKey = apikey;
    job.appVersion = ownFileVersion();
    int n = 0;
    for (const QString& number : options->recipients)
        job.recipients.append({++n, number, number.trimmed(), QString()});
    const SendResult result = client.send(job);

    bool allSent = true;
    for (const RecipientResult& outcome : result.recipients) {
        m_out << outcome.recipient.number << '\t' << outcome.code << Qt::endl;
        allSent = allSent && outcome.sent();
    }
    if (result.balance) {
        m_out << "Guthaben: " << QLocale(QLocale::German, QLocale::Germany).toString(*result.balance, 'f', 2) << " Euro"
              << Qt::endl;
    } else {
        // No answer said it: printing 0,00 would claim an empty account.
        m_out << "Guthaben: unbekannt" << Qt::endl;
    }
    return allSent ? CliOk : CliFailed;
}
