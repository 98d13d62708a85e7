#pragma once

#include <QString>

// How long a message is as the gateway and the counters see it: UTF-16 code
// units of the whole text, a line break counting as two (carriage return and
// line feed, as it goes out).
namespace MessageLength {

inline constexpr int kSingleSms = 160;
inline constexpr int kMaximumSms = 918; // six parts of 153
inline constexpr int kMaximumFaxBody = 2000;

int of(const QString& text);

// The maximum length the compose area uses for a stored "SMSlength": a
// value that is not positive means the full six parts, and more than six
// parts cannot be sent, so a larger value is held to them.
int maximumSms(qint32 stored);

// The SMS a text of this length goes out as: one up to 160 characters,
// parts of 153 above, never counted as more than six.
int parts(int length);

// "" up to 160, "2 SMS" ... "6 SMS" above, by the parts of 153 characters
// that a longer message takes.
QString partText(int length);

// The longest start of the text whose length stays within the maximum; a
// character outside the Basic Multilingual Plane (two code units, an emoji)
// is never cut in half.
QString cutTo(const QString& text, int maximum);

} // namespace MessageLength
