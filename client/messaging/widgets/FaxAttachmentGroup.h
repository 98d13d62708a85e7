#pragma once

#include <QGroupBox>

class QListWidget;

// The group "PDF-Anlagen" with the list of a fax's attachments
// ("faxAttachmentList"), one item per file, captioned with its name.
class FaxAttachmentGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit FaxAttachmentGroup(QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list = nullptr;
};
