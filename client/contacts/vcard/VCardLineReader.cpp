#include "contacts/vcard/VCardLineReader.h"

namespace {

bool isFoldBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

} // namespace

VCardLineReader::VCardLineReader(QByteArrayView text)
    : m_text(text)
{
}

qsizetype VCardLineReader::endOfLine(qsizetype from) const
{
    const char* data = m_text.data();
    const qsizetype size = m_text.size();
    while (from < size && data[from] != '\n' && data[from] != '\r')
        ++from;
    return from;
}

qsizetype VCardLineReader::afterLineBreak(qsizetype end) const
{
    // CR CR LF, as written by a program that turned LF into CRLF once too
    // often, is one line end like CRLF; so is a run of CRs alone.
    const qsizetype size = m_text.size();
    if (end < size && m_text.at(end) == '\n')
        return end + 1;
    while (end < size && m_text.at(end) == '\r')
        ++end;
    if (end < size && m_text.at(end) == '\n')
        ++end;
    return end;
}

bool VCardLineReader::isFolded(qsizetype lineStart) const
{
    return lineStart < m_text.size() && isFoldBlank(m_text.at(lineStart));
}

qsizetype VCardLineReader::colonIn(qsizetype from, qsizetype end) const
{
    // A quoted parameter value may hold a colon ("LABEL=\"a:b\""). The closing
    // quote is looked for on the same line only, so an unclosed quote costs
    // one pass and then counts as an ordinary character.
    const char* data = m_text.data();
    for (qsizetype i = from; i < end; ++i) {
        if (data[i] == ':')
            return i;
        if (data[i] == '"' && i > from && (data[i - 1] == '=' || data[i - 1] == ',')) {
            const qsizetype close = m_text.sliced(0, end).indexOf('"', i + 1);
            if (close >= 0)
                i = close;
        }
    }
    return -1;
}

qsizetype VCardLineReader::skipFoldedLines(qsizetype lineStart) const
{
    while (isFolded(lineStart))
        lineStart = afterLineBreak(endOfLine(lineStart + 1));
    return lineStart;
}

bool VCardLineReader::next()
{
    if (m_valuePending)
        skipValue(false);
    while (m_pos < m_text.size()) {
        if (readHead())
            return true;
    }
    return false;
}

bool VCardLineReader::readHead()
{
    qsizetype start = m_pos;
    // Files joined together keep each one's byte-order mark at a line start.
    if (m_text.sliced(start).startsWith(kUtf8ByteOrderMark))
        start += kUtf8ByteOrderMark.size();

    m_headBuffer.resize(0);
    bool buffered = false;
    qsizetype from = start;
    for (;;) {
        const qsizetype end = endOfLine(from);
        const qsizetype colon = colonIn(from, end);
        const qsizetype next = afterLineBreak(end);
        if (colon >= 0) {
            if (m_headBuffer.size() + (colon - from) > kMaxHeadBytes) {
                m_pos = skipFoldedLines(next);
                return false;
            }
            if (buffered) {
                m_headBuffer.append(m_text.sliced(from, colon - from));
                m_head = m_headBuffer;
            } else {
                m_head = m_text.sliced(from, colon - from);
            }
            m_valueStart = colon + 1;
            m_valueLineEnd = end;
            m_valuePending = true;
            return true;
        }
        if (!isFolded(next) || m_headBuffer.size() + (end - from) > kMaxHeadBytes) {
            m_pos = skipFoldedLines(next);
            return false;
        }
        // The head goes on in the folded line.
        m_headBuffer.append(m_text.sliced(from, end - from));
        buffered = true;
        from = next + 1;
    }
}

bool VCardLineReader::walkValue(bool quotedPrintable, QByteArray* into, qsizetype maxBytes)
{
    m_valuePending = false;
    bool fits = true;
    qsizetype from = m_valueStart;
    qsizetype end = m_valueLineEnd;
    for (;;) {
        const qsizetype next = afterLineBreak(end);
        const bool softBreak = quotedPrintable && end > from && m_text.at(end - 1) == '=';
        const bool goesOn = isFolded(next) || (softBreak && next < m_text.size());
        const qsizetype take = softBreak ? end - 1 : end;
        if (into && fits) {
            if (into->size() + (take - from) > maxBytes)
                fits = false;
            else
                into->append(m_text.sliced(from, take - from));
        }
        if (!goesOn) {
            m_pos = next;
            return fits;
        }
        // A soft line break keeps the next line as it is; a fold drops the
        // one blank that marks it.
        from = softBreak ? next : next + 1;
        end = endOfLine(from);
    }
}

std::optional<QByteArrayView> VCardLineReader::value(bool quotedPrintable, qsizetype maxBytes)
{
    if (!m_valuePending)
        return QByteArrayView();
    const qsizetype end = m_valueLineEnd;
    const qsizetype next = afterLineBreak(end);
    const bool softBreak = quotedPrintable && end > m_valueStart && m_text.at(end - 1) == '=';
    if (!softBreak && !isFolded(next)) {
        // The common case: the whole value on one line, read in place.
        m_valuePending = false;
        m_pos = next;
        if (end - m_valueStart > maxBytes)
            return std::nullopt;
        return m_text.sliced(m_valueStart, end - m_valueStart);
    }
    m_valueBuffer.resize(0);
    if (!walkValue(quotedPrintable, &m_valueBuffer, maxBytes))
        return std::nullopt;
    return QByteArrayView(m_valueBuffer);
}

void VCardLineReader::skipValue(bool quotedPrintable)
{
    if (m_valuePending)
        walkValue(quotedPrintable, nullptr, 0);
}
