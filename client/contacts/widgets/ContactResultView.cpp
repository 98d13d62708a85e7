/*
 * Shows a ContactResultModel in a group box whose title counts the results, through a read-only
 * tree without a header that selects whole rows, several at once. Both show() and the view's
 * selection model end in this widget's selectionChanged signal, so listeners can read
 * hasSelection() again after either.
 */
#include "contacts/widgets/ContactResultView.h"

#include <QItemSelectionModel>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ContactResultView::ContactResultView(ContactSearch::ResultList list, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
    , m_model(list)
    , m_view(new QTreeView(this))
{
    setObjectName(u"resultGroup"_s);
    m_view->setObjectName(u"resultView"_s);
    // setModel gives the view a new selection model, so the connection below has to come after it.
    m_view->setModel(&m_model);
    m_view->setHeaderHidden(true);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ContactResultView::selectionChanged);
}

void ContactResultView::show(QList<ContactEntry> results)
{
    m_model.setResults(std::move(results));
    // Three results give the title "Suchergebnis (3)".
    setTitle(u"Suchergebnis (%1)"_s.arg(m_model.resultCount()));
    emit selectionChanged();
}

void ContactResultView::selectFirst()
{
    if (m_model.resultCount() == 0)
        return;
    const QModelIndex first = m_model.index(0, 0);
    m_view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
}

void ContactResultView::selectAll()
{
    const int count = m_model.resultCount();
    if (count == 0)
        return;
    const QItemSelection all(m_model.index(0, 0), m_model.index(count - 1, 0));
    m_view->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

QList<qint32> ContactResultView::selectedEntryIds() const
{
    QList<qint32> ids;
    // Walking the rows keeps list order, whatever order the user selected them in; only top-level
    // rows are checked.
    for (int row = 0; row < m_model.resultCount(); ++row) {
        if (m_view->selectionModel()->isRowSelected(row, QModelIndex()))
            ids << m_model.result(row).entryId;
    }
    return ids;
}

bool ContactResultView::hasSelection() const
{
    return m_view->selectionModel()->hasSelection();
}
