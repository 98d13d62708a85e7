#pragma once

#include <QDialog>

class ContactImportPlan;
class QLabel;
class QPushButton;
class QTableWidget;

// " Kontakte importieren": the preview of an import before anything is
// stored, one line per contact of the file with the values it maps to and
// what is left out, cut or skipped (and why); "Importieren" stores the
// accepted ones.
class ContactImportDialog : public QDialog
{
    Q_OBJECT

public:
    ContactImportDialog(const ContactImportPlan& plan, const QString& fileName, const QString& folderName,
                        QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QLabel* summary() const { return m_summary; }
    QPushButton* importButton() const { return m_import; }

private:
    QTableWidget* m_table;
    QLabel* m_summary;
    QPushButton* m_import;
};
