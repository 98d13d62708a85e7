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
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        setDate(date);
        m_menu->close();
    });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& date) {
        setDate(date);
        m_menu->close();
    });
}

std::optional<QDate> DateField::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QDate();
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch match = form.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void DateField::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(u"dd.MM.yyyy") : QString());
}

QDate DateField::date() const
{
    return parse(text()).value_or(QDate());
}

void DateField::showCalendar()
{
    const QDate shown = date();
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_menu->popup(mapToGlobal(QPoint(0, height())));
    m_calendar->setFocus();
}
