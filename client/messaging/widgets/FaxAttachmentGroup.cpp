/*
 * Builds the titled group box around one list widget that fills it through a vertical layout. The
 * list allows multi-selection and emits customContextMenuRequested instead of showing a default
 * menu.
 */
#include "messaging/widgets/FaxAttachmentGroup.h"

#include <QListWidget>
#include <QVBoxLayout>

FaxAttachmentGroup::FaxAttachmentGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("PDF-Anlagen"), parent)
{
    setObjectName(QStringLiteral("faxAttachmentGroup"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("faxAttachmentList"));
    m_list->setAccessibleName(QStringLiteral("PDF-Anlagen"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    (new QVBoxLayout(this))->addWidget(m_list);
}
