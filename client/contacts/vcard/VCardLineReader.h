#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Splits vCard text into content lines. Line ends may be CRLF, LF, CR or
// CR CR LF, mixed in one file; a line end followed by a blank or a tab
// folds the line, and in a quoted-printable value a "=" at the end of a line
// is a soft line break. The reader works on bytes, so a fold that splits a
// multi-byte character joins it again before anything is decoded.
//
// Every byte is looked at a bounded number of times, so the work stays
// linear in the input whatever it holds; nothing is copied unless a folded
// line is asked for, and a value that is passed over (a photo, a sound) is
// never copied at all.
class VCardLineReader
{
public:
    // Longest name-and-parameters part; a longer one makes the line no property.
    static constexpr qsizetype kMaxHeadBytes = 4096;

    explicit VCardLineReader(QByteArrayView text);

    // Moves to the next line that has a colon and reads its name and
    // parameters (the head). Lines without a colon, such as the base64 lines
    // some programs write unindented under a photo, are passed over, and so
    // is what the caller left of the previous line's value. False at the end.
    bool next();

    // Name and parameters of the current line, unfolded; valid until next().
    QByteArrayView head() const { return m_head; }

    // The current line's value, unfolded, with soft line breaks joined when
    // it is quoted-printable; valid until next(). Empty when the value has
    // more than `maxBytes` bytes (the value is then passed over).
    std::optional<QByteArrayView> value(bool quotedPrintable, qsizetype maxBytes);

    // Passes over the current line's value without keeping it.
    void skipValue(bool quotedPrintable);

private:
    qsizetype endOfLine(qsizetype from) const;
    qsizetype afterLineBreak(qsizetype end) const;
    bool isFolded(qsizetype lineStart) const;
    qsizetype colonIn(qsizetype from, qsizetype end) const;
    bool readHead();
    qsizetype skipFoldedLines(qsizetype lineStart) const;
    // Walks the value from the colon to its last line; appends it to `into`
    // when given, until it would grow past `maxBytes`. False when too long.
    bool walkValue(bool quotedPrintable, QByteArray* into, qsizetype maxBytes);

    QByteArrayView m_text;
    qsizetype m_pos = 0; // start of the next line once the current one is done
    QByteArrayView m_head;
    QByteArray m_headBuffer;
    QByteArray m_valueBuffer;
    qsizetype m_valueStart = 0;   // just after the colon
    qsizetype m_valueLineEnd = 0; // end of the physical line that holds the colon
    bool m_valuePending = false;
};
