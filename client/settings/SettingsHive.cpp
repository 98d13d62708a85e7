/*
 * In-memory form of one hive: m_keys maps each case-folded full key path to a Key that keeps the
 * path's first spelling and its values, keyed by folded value name, each with its own spelling and
 * data (text, a 32-bit number, or any other JSON value kept unchanged). parse() builds this from
 * JSON and refuses anything that is not an object of key objects; serialize() writes it back. Only
 * keys that were created have entries; every key above them exists implicitly, which keyExists,
 * spelled and subKeyNames work out from the stored paths.
 */
#include "settings/SettingsHive.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

constexpr QChar kSeparator = u'\\';

QString fold(QStringView text)
{
    // Case folding makes "Foo", "FOO" and "foo" one key or value name.
    return text.toString().toCaseFolded();
}

bool isBelow(const QString& foldedPath, const QString& foldedAncestor)
{
    // The separator check keeps "ab" from counting as below "a", while "a\\b" does; an empty
    // ancestor, the root, holds every path.
    return foldedAncestor.isEmpty()
           || (foldedPath.size() > foldedAncestor.size() && foldedPath.startsWith(foldedAncestor)
               && foldedPath.at(foldedAncestor.size()) == kSeparator);
}

QString parentPath(const QString& path)
{
    // Example: "a\\b\\c" gives "a\\b"; a path with no separator gives an empty string.
    const qsizetype cut = path.lastIndexOf(kSeparator);
    return cut < 0 ? QString() : path.left(cut);
}

// Qt's reader refuses a number beyond the range of a double (1e400) and with
// it the whole file. Such a number, and only a number of valid form, is
// turned into null at the place the reader names: a value of a wrong type
// that reads as its default, while the rest of the file is used.
bool nullOutOfRangeNumber(QByteArray& text, qsizetype at)
{
    static const QRegularExpression number(QStringLiteral(R"(^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?$)"));
    // Characters that can be part of a JSON number; the run around the reported offset is widened
    // over them in both directions.
    const auto inNumber = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    // The offset comes from the parser and is kept within the text before it is used to scan.
    at = std::clamp<qsizetype>(at, 0, text.size());
    qsizetype start = at;
    while (start > 0 && inNumber(text.at(start - 1)))
        --start;
    qsizetype end = at;
    while (end < text.size() && inNumber(text.at(end)))
        ++end;
    // The run is replaced only when it is one complete JSON number, so a truly malformed number
    // still fails the parse.
    if (start == end || !number.match(QString::fromLatin1(text.mid(start, end - start))).hasMatch())
        return false;
    // Changes the length of the text, so each later error offset must come from parsing the
    // changed text again.
    text.replace(start, end - start, "null");
    return true;
}

QJsonDocument readJson(const QByteArray& bytes, QJsonParseError& error)
{
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QByteArray text;
    while (error.error == QJsonParseError::IllegalNumber) {
        // The input is copied only once a number needs replacing.
        if (text.isNull())
            text = bytes;
        // When no valid number is found at the offset, the IllegalNumber error stays and parse()
        // rejects the file.
        if (!nullOutOfRangeNumber(text, error.offset))
            break;
        document = QJsonDocument::fromJson(text, &error);
    }
    return document;
}

SettingsHive::Data parseValue(const QJsonValue& value)
{
    if (value.isString())
        return SettingsHive::Data(value.toString());
    if (value.isDouble()) {
        constexpr qint64 kInvalid = std::numeric_limits<qint64>::min();
        // toInteger gives kInvalid for a number that is not a whole number, such as 1.5, so it
        // stays a raw JSON value.
        const qint64 number = value.toInteger(kInvalid);
        // Negative numbers are taken as their two's complement, which is what
        // a hand edit of a signed value means.
        if (number >= std::numeric_limits<qint32>::min() && number <= qint64(std::numeric_limits<quint32>::max()))
            return SettingsHive::Data(static_cast<quint32>(number));
    }
    return SettingsHive::Data(value);
}

} // namespace

std::optional<SettingsHive> SettingsHive::parse(const QByteArray& bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = readJson(bytes, error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    SettingsHive hive;
    const QJsonObject root = document.object();
    for (auto keyIt = root.begin(); keyIt != root.end(); ++keyIt) {
        // JSON keys that differ only in case or extra backslashes merge into one Key, which keeps
        // the first spelling met.
        const QString path = SettingsFile::normalizedKeyPath(keyIt.key());
        // An empty path or a key that is not an object makes the whole file damaged.
        if (path.isEmpty() || !keyIt.value().isObject())
            return std::nullopt;
        Key& key = hive.m_keys[fold(path)];
        if (key.path.isEmpty())
            key.path = path;
        const QJsonObject values = keyIt.value().toObject();
        for (auto valueIt = values.begin(); valueIt != values.end(); ++valueIt) {
            const QString foldedName = fold(valueIt.key());
            // Two spellings of one name would leave open which one counts.
            if (key.values.contains(foldedName))
                return std::nullopt;
            key.values.insert(foldedName, Value {valueIt.key(), parseValue(valueIt.value())});
        }
    }
    return hive;
}

QByteArray SettingsHive::serialize() const
{
    QJsonObject root;
    for (const Key& key : m_keys) {
        QJsonObject values;
        for (const Value& value : key.values) {
            if (const auto* text = std::get_if<QString>(&value.data))
                values.insert(value.name, *text);
            else if (const auto* number = std::get_if<quint32>(&value.data))
                values.insert(value.name, qint64(*number));
            else
                values.insert(value.name, std::get<QJsonValue>(value.data));
        }
        root.insert(key.path, values);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool SettingsHive::keyExists(const QString& path) const
{
    const QString folded = fold(path);
    // The empty path is the hive itself and always exists.
    if (folded.isEmpty() || m_keys.contains(folded))
        return true;
    // In the sorted map, stored paths that start with this text follow it, so the scan stops at
    // the first path that does not; a path such as "a0" starts with "a" but is skipped because it
    // is not below it.
    for (auto it = m_keys.lowerBound(folded); it != m_keys.cend(); ++it) {
        if (!it.key().startsWith(folded))
            break;
        if (isBelow(it.key(), folded))
            return true;
    }
    return false;
}

bool SettingsHive::hasOwnKey(const QString& path) const
{
    return m_keys.contains(fold(path));
}

QString SettingsHive::spelled(const QString& path) const
{
    // Every key name that exists already is spelt as it was first created.
    QStringList names = path.split(kSeparator);
    QString foldedPrefix;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Each level builds the folded path up to name i, for comparison with stored folded paths.
        foldedPrefix += (i ? QString(kSeparator) : QString()) + fold(names.at(i));
        const Key* match = nullptr;
        for (auto it = m_keys.cbegin(); it != m_keys.cend() && !match; ++it) {
            // Any stored key at or below this level supplies its spelling; a linear scan over all
            // keys for each level.
            if (it.key() == foldedPrefix || isBelow(it.key(), foldedPrefix))
                match = &*it;
        }
        // Once a level has no match, nothing deeper can exist, so the rest keeps the caller's
        // spelling.
        if (!match)
            break;
        // Example: with "Foo\\Bar" stored, "foo\\bar\\Baz" becomes "Foo\\Bar\\Baz".
        names[i] = match->path.split(kSeparator).at(i);
    }
    return names.join(kSeparator);
}

void SettingsHive::materialize(const QString& path)
{
    const QString folded = fold(path);
    // Adds only this key's own entry; the keys above it stay implicit.
    if (!m_keys.contains(folded))
        m_keys.insert(folded, Key {spelled(path), {}});
}

const SettingsHive::Data* SettingsHive::find(const QString& path, QStringView name) const
{
    // Only a key with its own entry holds values; an implicit ancestor has none.
    const auto key = m_keys.constFind(fold(path));
    if (key == m_keys.cend())
        return nullptr;
    const auto value = key->values.constFind(fold(name));
    return value == key->values.cend() ? nullptr : &value->data;
}

bool SettingsHive::write(const QString& path, QStringView name, const Data& data, KeyCreation creation)
{
    // MustExist also accepts a key that exists only implicitly; that key then receives its own
    // entry.
    if (creation == KeyCreation::MustExist && !keyExists(path))
        return false;
    materialize(path);
    Key& key = m_keys[fold(path)];
    const QString foldedName = fold(name);
    auto existing = key.values.find(foldedName);
    if (existing == key.values.end())
        key.values.insert(foldedName, Value {name.toString(), data});
    else
        existing->data = data; // keeps the name's first spelling
    return true;
}

bool SettingsHive::removeValue(const QString& path, QStringView name)
{
    auto key = m_keys.find(fold(path));
    // False when the key has no entry or the value is absent.
    return key != m_keys.end() && key->values.remove(fold(name)) > 0;
}

void SettingsHive::removeTree(const QString& foldedPath)
{
    m_keys.removeIf(
        [&foldedPath](const auto& entry) { return entry.key() == foldedPath || isBelow(entry.key(), foldedPath); });
}

bool SettingsHive::removeKey(const QString& path)
{
    if (path.isEmpty() || !keyExists(path))
        return false;
    // The parent's spelling is taken before removal, because afterwards no stored path might spell
    // it any more. Example: with only "A\\B" stored, removing "a\\b" leaves "A".
    const QString parent = parentPath(spelled(path));
    removeTree(fold(path));
    // The key above stays, even when it so far existed only through this one.
    if (!parent.isEmpty() && !keyExists(parent))
        materialize(parent);
    return true;
}

void SettingsHive::clearKey(const QString& path)
{
    // Keys below are removed as well, then the key comes back empty.
    removeTree(fold(path));
    materialize(path);
}

QStringList SettingsHive::valueNames(const QString& path) const
{
    QStringList names;
    const auto key = m_keys.constFind(fold(path));
    if (key == m_keys.cend())
        return names;
    for (const Value& value : key->values) // ordered by folded name
        names.append(value.name);
    return names;
}

QStringList SettingsHive::subKeyNames(const QString& path) const
{
    const QString folded = fold(path);
    // The number of names in the path, which is also the index of the child name within a
    // descendant path; "a" gives 1, so "A\\B\\C" yields "B".
    const qsizetype depth = folded.isEmpty() ? 0 : folded.count(kSeparator) + 1;
    QMap<QString, QString> byFolded;
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        if (it.key() == folded || !isBelow(it.key(), folded))
            continue;
        const QString name = it->path.split(kSeparator).at(depth);
        // A child seen through several descendants is listed once, spelt as in the first path met
        // in folded order; the QMap returns the names sorted by folded name.
        if (!byFolded.contains(fold(name)))
            byFolded.insert(fold(name), name);
    }
    return byFolded.values();
}
