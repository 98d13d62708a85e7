/*
 * Searches the contact tree as the user types. Each edit clears the results at once and, for a
 * searchable text, starts a single-shot timer with no delay. The search therefore runs in a later
 * event-loop turn, and several edits within one turn cost only one search. "Übernahme" stays
 * disabled until a result is selected. It stores the selected entry numbers before accepting, so
 * callers read chosenEntryIds() after exec() returns.
 */
#include "contacts/widgets/ContactSearchDialog.h"

#include "base/widgets/DialogButtons.h"
#include "contacts/ContactSearch.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/widgets/ContactResultView.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ContactSearchDialog::ContactSearchDialog(const ContactTreeModel& tree, QWidget* parent)
    : QDialog(parent)
    , m_tree(tree)
    , m_searchEdit(new QLineEdit(this))
    , m_results(new ContactResultView(ContactSearch::ResultList::Search, u" Suchergebnis "_s, this))
{
    setWindowTitle(u" Kontaktsuche"_s);
    m_searchEdit->setObjectName(u"searchEdit"_s);
    auto* label = new QLabel(u"Suchen nach:"_s, this);
    label->setBuddy(m_searchEdit);

    const DialogButtons buttons = DialogButtons::create(this);
    m_takeButton = buttons.ok;
    m_takeButton->setText(u"Übernahme"_s);
    m_takeButton->setDefault(true);
    m_takeButton->setEnabled(false);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(m_searchEdit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_results, 1);
    layout->addWidget(buttons.box);
    resize(420, 480);

    m_searchSoon.setSingleShot(true);
    // A zero interval fires once control returns to the event loop, and start() on a running timer
    // restarts it.
    m_searchSoon.setInterval(0);
    connect(&m_searchSoon, &QTimer::timeout, this, &ContactSearchDialog::runSearch);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &ContactSearchDialog::textChanged);
    connect(m_results, &ContactResultView::selectionChanged, this,
            [this] { m_takeButton->setEnabled(m_results->hasSelection()); });
    connect(m_takeButton, &QPushButton::clicked, this, &ContactSearchDialog::take);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ContactSearchDialog::textChanged()
{
    // Emptying first means results of an older text can never be taken; show() emits
    // selectionChanged, which disables the take button.
    m_results->show({});
    if (ContactSearch::searchable(m_searchEdit->text()))
        m_searchSoon.start();
    else
        m_searchSoon.stop();
}

void ContactSearchDialog::runSearch()
{
    // Reads the text when the timer fires, so it is always the latest.
    m_results->show(ContactSearch::search(m_tree, m_searchEdit->text()));
    m_results->selectFirst();
}

void ContactSearchDialog::take()
{
    // Captured before accept(), since the selection is read from the view.
    m_chosen = m_results->selectedEntryIds();
    accept();
}
