/*
 * Builds the compose widget with one group for the SMS text and two for a fax, all children of
 * this widget, and shows only the groups of one mode. The constructor starts in SMS mode. showMode
 * only switches visibility, so text in the hidden controls stays as typed.
 */
#include "messaging/widgets/ComposeArea.h"

#include "messaging/MessageLength.h"
#include "messaging/widgets/LimitedTextEdit.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

LimitedTextEdit* messageEdit(QGroupBox* group, const char* name, int maximum)
{
    // The group owns the edit, and the layout built on the group installs itself there.
    auto* edit = new LimitedTextEdit(group);
    edit->setObjectName(QLatin1String(name));
    // Each edit gets its own limit: kMaximumSms for the SMS text, kMaximumFaxBody for the fax
    // body.
    edit->setMaximumLength(maximum);
    // Tab moves on to the next control; a message has no use for tabs.
    edit->setTabChangesFocus(true);
    edit->setAccessibleName(QStringLiteral("Nachricht"));
    (new QVBoxLayout(group))->addWidget(edit);
    return edit;
}

} // namespace

ComposeArea::ComposeArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("composeArea"));

    m_smsGroup = new QGroupBox(QStringLiteral("Nachricht"), this);
    m_smsGroup->setObjectName(QStringLiteral("messageGroup"));
    m_smsEdit = messageEdit(m_smsGroup, "messageEdit", MessageLength::kMaximumSms);
    // The SMS edit emits customContextMenuRequested instead of showing its standard menu, so the
    // menu is left to whoever handles that signal.
    m_smsEdit->setContextMenuPolicy(Qt::CustomContextMenu);

    m_faxSubjectGroup = new QGroupBox(QStringLiteral("Betreff"), this);
    m_faxSubjectGroup->setObjectName(QStringLiteral("faxSubjectGroup"));
    m_faxSubjectEdit = new QLineEdit(m_faxSubjectGroup);
    m_faxSubjectEdit->setObjectName(QStringLiteral("faxSubjectEdit"));
    m_faxSubjectEdit->setAccessibleName(QStringLiteral("Betreff"));
    (new QVBoxLayout(m_faxSubjectGroup))->addWidget(m_faxSubjectEdit);

    m_faxBodyGroup = new QGroupBox(QStringLiteral("Nachricht"), this);
    m_faxBodyGroup->setObjectName(QStringLiteral("faxBodyGroup"));
    m_faxBodyEdit = messageEdit(m_faxBodyGroup, "faxBodyEdit", MessageLength::kMaximumFaxBody);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_smsGroup);
    layout->addWidget(m_faxSubjectGroup);
    // Stretch 1 gives the fax body all spare height; the other groups keep their preferred height.
    layout->addWidget(m_faxBodyGroup, 1);
    // The chain runs through both modes' edits; focus skips hidden widgets, so Tab stays within
    // the mode shown.
    setTabOrder(m_smsEdit, m_faxSubjectEdit);
    setTabOrder(m_faxSubjectEdit, m_faxBodyEdit);

    showMode(ComposeMode::Sms);
}

void ComposeArea::showMode(ComposeMode mode)
{
    const bool fax = mode == ComposeMode::Fax;
    m_smsGroup->setVisible(!fax);
    m_faxSubjectGroup->setVisible(fax);
    m_faxBodyGroup->setVisible(fax);
}
