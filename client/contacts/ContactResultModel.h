#pragma once

#include "contacts/ContactEntry.h"
#include "contacts/ContactSearch.h"

#include <QAbstractItemModel>
#include <QList>

// The result list of the contact search and the marketing selection: one
// row per contact found, each with its detail lines below it (mobile
// number; company, when there is one; the source's name), which can be
// neither selected nor taken. A row shows the contact's display name; its
// hint names it, its company and mobile number and, in the marketing
// selection, its birthday. Rows are built when asked for, so a result of
// thousands of contacts costs no more than the copies themselves.
class ContactResultModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ContactResultModel(ContactSearch::ResultList list, QObject* parent = nullptr);

    // Replaces the results (empty: clears them).
    void setResults(QList<ContactEntry> results);
    int resultCount() const { return int(m_results.size()); }
    const ContactEntry& result(int row) const { return m_results.at(row); }
    // The result a row stands for; null for a detail line.
    const ContactEntry* resultAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList detailLines(const ContactEntry& contact) const;
    QString hint(const ContactEntry& contact) const;

    ContactSearch::ResultList m_list;
    QList<ContactEntry> m_results;
};
