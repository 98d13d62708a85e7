/*
 * Builds three rows of controls, one for each part of a forwarded e-mail, and copies them to and
 * from MailToSmsOptions. The dialog calls load once, when the page is first shown, and reads
 * options() only after isLoaded reports that.
 */
#include "settings/widgets/MailToSmsPage.h"

#include "settings/widgets/KeyFilter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

MailToSmsPage::MailToSmsPage(QWidget* parent)
    : QWidget(parent)
{
    // A default-constructed MailToSmsOptions supplies the limits shown before load. captions needs
    // one entry for each element of m_parts.
    const MailToSmsOptions initial;
    const QString captions[] = {QStringLiteral("Absender übertragen"), QStringLiteral("Betreff übertragen"),
                                QStringLiteral("Nachricht übertragen")};
    auto* grid = new QGridLayout(this);
    for (size_t i = 0; i < m_parts.size(); ++i) {
        PartControls& part = m_parts[i];
        part.used = new QCheckBox(captions[i], this);
        part.limited = new QCheckBox(QStringLiteral("begrenzen auf"), this);
        part.maxLength = new QLineEdit(QString::number(initial.parts[i].maxLength), this);
        // Three characters under the digit filter allow limits from 0 to 999.
        part.maxLength->setMaxLength(3);
        part.maxLength->setAccessibleName(captions[i] + QStringLiteral(": Zeichen"));
        applyKeyFilter(part.maxLength, KeyFilter::Digits);
        const int row = int(i);
        grid->addWidget(part.used, row, 0);
        grid->addWidget(part.limited, row, 1);
        grid->addWidget(part.maxLength, row, 2);
        // The lambda copies the three pointers, so it never refers to the loop variable. Only the
        // used box enables the limit controls.
        const auto follow = [part](bool used) {
            part.limited->setEnabled(used);
            part.maxLength->setEnabled(used);
        };
        connect(part.used, &QCheckBox::toggled, this, follow);
        // The used box starts unticked, and toggled fires only on a change, so the limit controls
        // are disabled here by hand.
        follow(false);
    }
}

void MailToSmsPage::load(const MailToSmsOptions& options)
{
    for (size_t i = 0; i < m_parts.size(); ++i) {
        m_parts[i].used->setChecked(options.parts[i].used);
        m_parts[i].limited->setChecked(options.parts[i].limited);
        m_parts[i].maxLength->setText(QString::number(options.parts[i].maxLength));
    }
    m_loaded = true;
}

MailToSmsOptions MailToSmsPage::options() const
{
    MailToSmsOptions options;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        options.parts[i].used = m_parts[i].used->isChecked();
        options.parts[i].limited = m_parts[i].limited->isChecked();
        // toInt gives 0 for an empty field, so a cleared limit is stored as 0.
        options.parts[i].maxLength = m_parts[i].maxLength->text().toInt();
    }
    return options;
}
