#pragma once

#include "contacts/ContactResultModel.h"

#include <QGroupBox>
#include <QList>

class QTreeView;

// The result group of both contact dialogs: its caption counts the results,
// the list selects whole result rows, several at once.
class ContactResultView : public QGroupBox
{
    Q_OBJECT

public:
    ContactResultView(ContactSearch::ResultList list, const QString& caption, QWidget* parent = nullptr);

    // Shows the results, caption "Suchergebnis (n)"; nothing selected.
    void show(QList<ContactEntry> results);
    void selectFirst();
    void selectAll();
    // The entry numbers of the selected results, in list order.
    QList<qint32> selectedEntryIds() const;
    bool hasSelection() const;

    const ContactResultModel& model() const { return m_model; }
    QTreeView* view() const { return m_view; }

signals:
    void selectionChanged();

private:
    ContactResultModel m_model;
    QTreeView* m_view;
};
