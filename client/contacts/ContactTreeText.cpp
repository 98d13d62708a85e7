/*
 * Builds a node's display text and tooltip from its entry and from the item count stored on the
 * node, which is only read here, never computed.
 */
#include "contacts/ContactTreeText.h"

#include "contacts/ContactNode.h"

#include <QDate>
#include <QStringBuilder>

namespace ContactTreeText {

QString displayText(const ContactNode& node)
{
    if (!node.entry)
        return {};
    const ContactEntry& e = *node.entry;
    if (!e.isFolder)
        return e.fileAs().toString();
    // A folder that shows its count but holds no visible contacts gets its bare name, not "(0
    // Einträge)".
    if (node.showsItemCount && node.itemCount > 0)
        return e.folderName() % QStringLiteral(" (") % QString::number(node.itemCount) % QStringLiteral(" Einträge)");
    return e.folderName().toString();
}

QString toolTip(const ContactNode& node)
{
    if (!node.entry)
        return {};
    const ContactEntry& e = *node.entry;
    if (e.isFolder)
        return displayText(node);

    QString hint = QStringLiteral("Name: ") % e.fullName();
    // Each detail line is skipped when its value is empty, so a contact with only a mobile number
    // gets two lines.
    const auto line = [&hint](const QString& label, QStringView value) {
        if (!value.isEmpty())
            hint += QLatin1Char('\n') % label % value;
    };
    line(QStringLiteral("Firma: "), e.companyName());
    line(QStringLiteral("Mobil: "), e.mobile());
    line(QStringLiteral("Fax: "), e.businessFax());
    line(QStringLiteral("Geburtstag: "), e.birthday.toText());
    line(QStringLiteral("Jahrestag: "), e.anniversary.toText());
    return hint;
}

} // namespace ContactTreeText
