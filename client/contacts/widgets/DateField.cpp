/*
 * A line edit for dates, with a calendar that opens in a popup menu from an action at the end of
 * the field. Typed text goes through parse, which turns it into a ContactDate, with or without a
 * year, or refuses it. setDate writes a date back as text. A date the calendar picks takes the
 * same path through setDate, so the field's text is the only place the date is kept.
 */
#include "contacts/widgets/DateField.h"

#include <QAction>
#include <QCalendarWidget>
#include <QIcon>
#include <QMenu>
#include <QRegularExpression>
#include <QWidgetAction>

DateField::DateField(QWidget* parent)
    : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    // Ten characters is the longest accepted form, "16.12.1980".
    setMaxLength(10);
    QAction* pick = addAction(QIcon::fromTheme(QStringLiteral("x-office-calendar")), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("pickDate"));
    pick->setToolTip(QStringLiteral("Datum im Kalender wählen"));

    m_menu = new QMenu(this);
    m_calendar = new QCalendarWidget(m_menu);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
    auto* holder = new QWidgetAction(m_menu);
    holder->setDefaultWidget(m_calendar);
    m_menu->addAction(holder);

    connect(pick, &QAction::triggered, this, &DateField::showCalendar);
    // A mouse click and activation by keyboard or double click both set the date and close the
    // menu; without the close, the popup would stay open over the field.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        setDate(ContactDate(date));
        m_menu->close();
    });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& date) {
        setDate(ContactDate(date));
        m_menu->close();
    });
}

std::optional<ContactDate> DateField::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    // An empty or blank field is a valid answer, "no date", and not a parse failure.
    if (trimmed.isEmpty())
        return ContactDate();
    // The year group is optional, so "16.12." matches with group 3 not captured and becomes a date
    // without a year.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})?$"));
    const QRegularExpressionMatch match = form.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const int day = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const ContactDate date = match.hasCaptured(3) ? ContactDate(QDate(match.captured(3).toInt(), month, day))
                                                  : ContactDate::withoutYear(month, day);
    // Matching the form does not make a date: day and month can still be out of range, and this
    // check turns that into nullopt.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void DateField::setDate(const ContactDate& date)
{
    setText(date.toText());
}

ContactDate DateField::date() const
{
    // A text that is no date reads the same as an empty field.
    return parse(text()).value_or(ContactDate());
}

void DateField::showCalendar()
{
    // A day without a year opens in this year.
    const ContactDate typed = date();
    QDate shown = typed.date();
    if (typed.isValid() && !typed.hasYear())
        shown = QDate(QDate::currentDate().year(), typed.month(), typed.day());
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    // The popup opens just below the field's left edge and takes the focus, so the arrow keys move
    // in the calendar at once.
    m_menu->popup(mapToGlobal(QPoint(0, height())));
    m_calendar->setFocus();
}
