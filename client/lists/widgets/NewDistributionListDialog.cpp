/*
 * Shows one name field with OK and Cancel, and on OK hands the typed name to the store function it
 * was given. The store's result decides how the dialog ends: a created list accepts it, nothing to
 * store rejects it, and a refusal or failure shows its message through the prompts and keeps the
 * dialog open. The prompts object is held by reference, so it must outlive the dialog.
 */
#include "lists/widgets/NewDistributionListDialog.h"

#include "base/UserPrompts.h"
#include "base/widgets/DialogButtons.h"
#include "base/widgets/WindowTitleFit.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewDistributionListDialog::NewDistributionListDialog(Store store, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_store(std::move(store))
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("newDistributionListDialog"));
    setWindowTitle(QStringLiteral("Verteilerliste erfassen"));

    auto* group = new QGroupBox(QStringLiteral(" Verteilerlistenbezeichnung "), this);
    group->setObjectName(QStringLiteral("nameGroup"));
    m_nameEdit = new QLineEdit(group);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_nameEdit->setAccessibleName(QStringLiteral("Verteilerlistenbezeichnung"));
    // Room for a name as long as the table takes.
    m_nameEdit->setMinimumWidth(m_nameEdit->fontMetrics().horizontalAdvance(QLatin1Char('M'))
                                * (DistributionLists::maxNameLength() * 2 / 3));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_nameEdit);

    const DialogButtons buttons = DialogButtons::create(this);
    m_okButton = buttons.ok;
    m_okButton->setDefault(true);
    m_cancelButton = buttons.cancel;
    // A dialog's push buttons become the default while they have the focus.
    m_cancelButton->setAutoDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons.box);
    WindowTitleFit::apply(*this);

    connect(m_okButton, &QPushButton::clicked, this, &NewDistributionListDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_nameEdit->setFocus();
}

QString NewDistributionListDialog::typedName() const
{
    return m_nameEdit->text();
}

void NewDistributionListDialog::confirm()
{
    // No second click while the first is stored.
    m_okButton->setEnabled(false);
    // Without a store function the dialog uses a default-constructed result rather than calling an
    // empty std::function, which would throw std::bad_function_call.
    const NewListResult result = m_store ? m_store(typedName()) : NewListResult {};
    // The button is enabled again before the result is handled, so after a refusal the user can
    // correct the name and press OK once more.
    m_okButton->setEnabled(true);
    switch (result.status) {
    case NewListResult::Created:
        accept();
        return;
    case NewListResult::NothingToStore:
        reject();
        return;
    case NewListResult::Refused:
    // Both cases keep the dialog open with the typed name intact.
    case NewListResult::Failed:
        m_prompts.showError(result.message);
        m_nameEdit->setFocus();
        return;
    }
}
