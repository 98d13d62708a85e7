/*
 * Turns the command-line arguments into a SimConfig, refusing the whole line at the first bad
 * value. Every option takes a value. Single-value options are checked for repeats, and ports,
 * amounts, delays and status codes are checked for form and range. The repeatable fault options
 * are gathered into sets of destination texts, or into maps from destination to a number. Options
 * left out keep the defaults in SimConfig.
 */
#include "SimConfig.h"

#include "Money.h"

#include <QCommandLineParser>

namespace {

const QString DataOption = QStringLiteral("data");
const QString PortOption = QStringLiteral("port");
const QString HttpsPortOption = QStringLiteral("https-port");
const QString CertOption = QStringLiteral("cert");
const QString KeyOption = QStringLiteral("key");
const QString BalanceOption = QStringLiteral("balance");
const QString PriceOption = QStringLiteral("price");
const QString InvalidKeyOption = QStringLiteral("invalid-key");
const QString NoCreditKeyOption = QStringLiteral("no-credit-key");
const QString InvalidKeyNumberOption = QStringLiteral("invalid-key-number");
const QString NoCreditNumberOption = QStringLiteral("no-credit-number");
const QString InvalidNumberOption = QStringLiteral("invalid-number");
const QString UnknownNumberOption = QStringLiteral("unknown-number");
const QString SlowOption = QStringLiteral("slow");
const QString GarbageOption = QStringLiteral("garbage");
const QString StatusOption = QStringLiteral("status");
const QString CloseOption = QStringLiteral("close");
const QString OffersOption = QStringLiteral("offers");

// toInt's ok flag also refuses text that is not a whole decimal number, such as "80x" or an empty
// value.
std::optional<int> parseInt(const QString& text, int min, int max)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

// Duplicates collapse into one entry; each text is stored as UTF-8, the form the requests use.
std::set<std::string> textSet(const QStringList& values)
{
    std::set<std::string> result;
    for (const QString& value : values)
        result.insert(value.toStdString());
    return result;
}

// "NR:VALUE" -> {NR, VALUE}; the number is what stands before the last colon.
bool parsePairs(const QStringList& values, int min, int max, std::map<std::string, int>& result)
{
    for (const QString& value : values) {
        // Splitting at the last colon lets the number part itself contain colons, so "a:b:250"
        // maps "a:b" to 250.
        const qsizetype colon = value.lastIndexOf(u':');
        if (colon < 0)
            return false;
        const std::optional<int> number = parseInt(value.mid(colon + 1), min, max);
        if (!number)
            return false;
        // A destination given twice takes the value of its later pair.
        result[value.left(colon).toStdString()] = *number;
    }
    return true;
}

} // namespace

std::optional<SimConfig> SimConfig::fromArguments(const QStringList& arguments, QString& error)
{
    QCommandLineParser parser;
    // Lets -data mean the same as --data, so long names written with a single dash are accepted.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Every option is declared as taking a value, so an option written without one is a parse
    // error.
    for (const QString& name :
         {DataOption, PortOption, HttpsPortOption, CertOption, KeyOption, BalanceOption, PriceOption, InvalidKeyOption,
          NoCreditKeyOption, InvalidKeyNumberOption, NoCreditNumberOption, InvalidNumberOption, UnknownNumberOption,
          SlowOption, GarbageOption, StatusOption, CloseOption, OffersOption})
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));

    // QCommandLineParser expects the program name first.
    if (!parser.parse(QStringList {QStringLiteral("gateway-sim")} + arguments)) {
        // errorText names the unknown option or the missing value.
        error = parser.errorText();
        return std::nullopt;
    }
    // Every argument must belong to an option, so a stray word fails here.
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument: ") + parser.positionalArguments().constFirst();
        return std::nullopt;
    }
    // The repeatable fault options are left out of this list. For the options listed, value()
    // would quietly keep just one of several values, so repeats are refused instead.
    for (const QString& name :
         {DataOption, PortOption, HttpsPortOption, CertOption, KeyOption, BalanceOption, PriceOption, OffersOption}) {
        if (parser.values(name).size() > 1) {
            error = QStringLiteral("--%1 may be given only once").arg(name);
            return std::nullopt;
        }
    }

    // Starts from the defaults of SimConfig, which the options below only overwrite.
    SimConfig config;
    config.dataDir = parser.value(DataOption);
    if (config.dataDir.isEmpty()) {
        error = QStringLiteral("--data DIR is required");
        return std::nullopt;
    }
    config.offersDir = parser.value(OffersOption);
    config.certFile = parser.value(CertOption);
    config.keyFile = parser.value(KeyOption);
    // Giving only one of the two is refused; giving neither means no HTTPS server.
    if (config.certFile.isEmpty() != config.keyFile.isEmpty()) {
        error = QStringLiteral("--cert and --key go together");
        return std::nullopt;
    }
    // Tested with isSet, so even --https-port 0 without a certificate is refused.
    if (parser.isSet(HttpsPortOption) && config.certFile.isEmpty()) {
        error = QStringLiteral("--https-port needs --cert and --key");
        return std::nullopt;
    }

    // Each pair points at the field it fills, so an unset option keeps its default of 0, which
    // means any free port.
    for (const auto& [name, target] :
         {std::pair {PortOption, &config.httpPort}, std::pair {HttpsPortOption, &config.httpsPort}}) {
        if (!parser.isSet(name))
            continue;
        const std::optional<int> port = parseInt(parser.value(name), 0, 65535);
        if (!port) {
            error = QStringLiteral("--%1 wants a port number from 0 to 65535").arg(name);
            return std::nullopt;
        }
        *target = *port;
    }
    // Amounts go through parseCents, so "0.09" becomes 9 cents, while a sign or a third decimal
    // place is refused.
    for (const auto& [name, target] :
         {std::pair {BalanceOption, &config.balanceCents}, std::pair {PriceOption, &config.priceCents}}) {
        if (!parser.isSet(name))
            continue;
        const std::optional<qint64> cents = parseCents(parser.value(name));
        if (!cents) {
            error = QStringLiteral("--%1 wants an amount like 100.00").arg(name);
            return std::nullopt;
        }
        *target = *cents;
    }

    // All of these may be repeated and are empty when not given.
    config.invalidKeys = textSet(parser.values(InvalidKeyOption));
    config.noCreditKeys = textSet(parser.values(NoCreditKeyOption));
    config.invalidKeyNumbers = textSet(parser.values(InvalidKeyNumberOption));
    config.noCreditNumbers = textSet(parser.values(NoCreditNumberOption));
    config.invalidNumbers = textSet(parser.values(InvalidNumberOption));
    config.unknownNumbers = textSet(parser.values(UnknownNumberOption));
    config.garbageNumbers = textSet(parser.values(GarbageOption));
    config.closeNumbers = textSet(parser.values(CloseOption));
    // An hour is longer than any client waits.
    if (!parsePairs(parser.values(SlowOption), 0, 3600 * 1000, config.slowNumbers)) {
        error = QStringLiteral("--slow wants NR:MS");
        return std::nullopt;
    }
    // Informational 1xx answers would make a client wait for the real one.
    if (!parsePairs(parser.values(StatusOption), 200, 599, config.statusNumbers)) {
        error = QStringLiteral("--status wants NR:CODE with a code from 200 to 599");
        return std::nullopt;
    }
    return config;
}

const char* SimConfig::usage()
{
    // Returns a string literal, so the pointer stays valid for the whole run.
    return "usage: gateway-sim --data DIR [--port N] [--https-port N --cert FILE --key FILE]\n"
           "                   [--balance 100.00] [--price 0.09] [--offers DIR]\n"
           "                   [--invalid-key KEY]... [--no-credit-key KEY]...\n"
           "                   [--invalid-key-number NR]... [--no-credit-number NR]...\n"
           "                   [--invalid-number NR]... [--unknown-number NR]...\n"
           "                   [--slow NR:MS]... [--garbage NR]... [--status NR:CODE]...\n"
           "                   [--close NR]...\n";
}
