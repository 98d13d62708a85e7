#pragma once

#include "contacts/ContactDate.h"

#include <QDate>
#include <QLineEdit>

#include <optional>

class QCalendarWidget;
class QMenu;

// A date typed as "TT.MM.JJJJ" (16.12.1980, or 1.2.1980), as "TT.MM." when
// the year is not known, or left empty for no date; a calendar behind the button at its end picks one with the
// mouse. Unlike a spin-box date edit, what is typed is what is taken, and
// "no date" is an empty field rather than a made-up day.
class DateField : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateField(QWidget* parent = nullptr);

    // The text as a date: an invalid one for an empty field, nullopt for a
    // text that is no date.
    static std::optional<ContactDate> parse(const QString& text);

    // The date shown; an invalid one empties the field.
    void setDate(const ContactDate& date);
    // The date typed, invalid for none (and for a text that is no date).
    ContactDate date() const;
    // Empty, or a date.
    bool holdsDate() const { return parse(text()).has_value(); }

    QMenu* calendarMenu() const { return m_menu; }
    QCalendarWidget* calendar() const { return m_calendar; }

private:
    void showCalendar();

    QMenu* m_menu = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};
