#pragma once

#include "contacts/ContactImage.h"

#include <QIcon>
#include <QList>
#include <QStyledItemDelegate>

// Draws the contact tree's pictures: the model answers which kind of
// picture a node has (ContactTreeModel::ImageRole), this delegate chooses
// how it looks. Nodes whose kind has no picture draw none.
class ContactImageDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ContactImageDelegate(QObject* parent = nullptr);

    // The picture of this kind; a null icon for None.
    QIcon picture(ContactImage image) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QList<QIcon> m_images; // by ContactImage number
};
