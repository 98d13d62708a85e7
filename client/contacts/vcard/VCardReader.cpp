#include "contacts/vcard/VCardReader.h"

#include "contacts/vcard/VCardContactBuilder.h"
#include "contacts/vcard/VCardContentLine.h"
#include "contacts/vcard/VCardFileText.h"
#include "contacts/vcard/VCardLineReader.h"
#include "contacts/vcard/VCardParameters.h"
#include "contacts/vcard/VCardTextDecoder.h"

#include <optional>
#include <utility>

namespace {

// Longest value of a property the contact list keeps; a longer one is no
// name or number but damage, and is passed over.
constexpr qsizetype kMaxValueBytes = 16 * 1024;

bool isVCardKeyword(const std::optional<QByteArrayView>& value)
{
    return value && sameKeyword(value->trimmed(), "VCARD");
}

// The structure of the cards in a file: where each begins and ends, which
// nested cards belong to an AGENT, which cards are damaged.
class CardReader
{
public:
    explicit CardReader(const QByteArray& fileBytes)
        : m_text(fileBytes)
        , m_lines(m_text.bytes())
        , m_decoder(m_text.wasUtf16())
    {
    }

    QList<VCardContact> readAll(int& skippedCards)
    {
        while (m_lines.next())
            readLine();
        if (m_depth > 0)
            ++m_skipped; // the last card never ended
        skippedCards = m_skipped;
        return m_contacts;
    }

private:
    void readLine()
    {
        const VCardContentLine line = VCardContentLine::fromHead(m_lines.head());
        const bool afterEmptyAgent = std::exchange(m_afterEmptyAgent, false);
        switch (line.field) {
        case VCardField::Begin:
            if (isVCardKeyword(m_lines.value(false, kMaxValueBytes)))
                begin(afterEmptyAgent);
            return;
        case VCardField::End:
            if (isVCardKeyword(m_lines.value(false, kMaxValueBytes)))
                end();
            return;
        case VCardField::Agent: {
            // Version 2.1 writes "AGENT:" and the agent's card on the lines after.
            const std::optional<QByteArrayView> value =
                m_lines.value(VCardParameters::isQuotedPrintable(line.parameters), kMaxValueBytes);
            m_afterEmptyAgent = value && value->trimmed().isEmpty();
            return;
        }
        default:
            break;
        }
        if (m_depth == 1 && m_lines.head().contains('\0'))
            m_damaged = true;
        if (m_depth != 1 || line.field == VCardField::Other) {
            m_lines.skipValue(VCardParameters::isQuotedPrintable(line.parameters));
            return;
        }
        const VCardParameters parameters = VCardParameters::parse(line.parameters);
        const bool quotedPrintable = parameters.encoding == VCardParameters::Encoding::QuotedPrintable;
        const std::optional<QByteArrayView> value = m_lines.value(quotedPrintable, kMaxValueBytes);
        if (!value)
            return;
        if (value->contains('\0')) {
            m_damaged = true;
            return;
        }
        m_card.add(line.field, line.group, parameters, m_decoder.decode(*value, parameters));
    }

    void begin(bool afterEmptyAgent)
    {
        if (m_depth > 0 && afterEmptyAgent) {
            ++m_depth;
            return;
        }
        // A card that begins while another is open: the open one never
        // ended and is damaged; the new one is read on its own.
        if (m_depth > 0)
            ++m_skipped;
        m_card = VCardContactBuilder();
        m_damaged = false;
        m_depth = 1;
    }

    void end()
    {
        if (m_depth == 0)
            return;
        if (--m_depth > 0)
            return;
        if (m_damaged)
            ++m_skipped;
        else
            m_contacts.append(m_card.build());
    }

    VCardFileText m_text;
    VCardLineReader m_lines;
    VCardTextDecoder m_decoder;
    QList<VCardContact> m_contacts;
    VCardContactBuilder m_card;
    int m_depth = 0; // 0 outside a card, 1 in a card, more in agent cards nested in it
    bool m_damaged = false;
    bool m_afterEmptyAgent = false;
    int m_skipped = 0;
};

} // namespace

QList<VCardContact> VCardReader::read(const QByteArray& fileBytes, int* skippedCards)
{
    int skipped = 0;
    QList<VCardContact> contacts = CardReader(fileBytes).readAll(skipped);
    if (skippedCards)
        *skippedCards = skipped;
    return contacts;
}
