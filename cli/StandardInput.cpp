/*
 * Reads standard input as raw bytes and returns text only when the whole run of bytes is valid
 * UTF-8. readAll takes everything up to end of file, and readLine stops at the first line feed.
 */
#include "cli/StandardInput.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {

std::optional<QString> decoded(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

StandardInput::StandardInput(FILE* file)
    : m_file(file)
{
}

std::optional<QString> StandardInput::readAll()
{
    QByteArray bytes;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
        bytes.append(buffer, qsizetype(read));
    return decoded(bytes);
}

std::optional<QString> StandardInput::readLine()
{
    QByteArray bytes;
    int c = 0;
    // End of file without a line feed still returns what was read, and empty input gives an empty
    // string rather than nullopt.
    while ((c = std::fgetc(m_file)) != EOF && c != '\n')
        bytes.append(char(c));
    // A CRLF line end leaves a '\r' behind. It is dropped so that Windows line ends give the same
    // value.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return decoded(bytes);
}
