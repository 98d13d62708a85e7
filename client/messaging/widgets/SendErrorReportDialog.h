#pragma once

#include "messaging/SendOutcome.h"

#include <QDialog>
#include <QList>

#include <functional>

class QPrinter;
class QPushButton;
class QTreeWidget;

// The send error report: every recipient that did not receive the message,
// with its number and result code, the meaning of the codes, and printing of
// the list on one page.
class SendErrorReportDialog : public QDialog
{
    Q_OBJECT

public:
    // Lets the user pick a printer (the print dialog); false when cancelled.
    using PrinterChooser = std::function<bool(QPrinter& printer)>;

    // The dialog's result when the user chose "Nur fehlgeschlagene behalten".
    static constexpr int KeepFailedResult = QDialog::Accepted + 1;

    explicit SendErrorReportDialog(const QList<FailureRecord>& failures, QWidget* parent = nullptr);

    // After a job that reached some recipients: "Nur fehlgeschlagene
    // behalten" closes the dialog with KeepFailedResult, so that the
    // recipient list keeps only those who were missed.
    void offerKeepFailed(bool offered);

    // Tests print into a file instead of asking.
    void setPrinterChooser(PrinterChooser chooser) { m_chooser = std::move(chooser); }

    QTreeWidget* list() const { return m_list; }
    QPushButton* printButton() const { return m_printButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* keepFailedButton() const { return m_keepFailedButton; }

public slots:
    // Prints the list and closes the dialog with "accepted"; a cancelled
    // printer choice leaves it open.
    void print();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<FailureRecord> m_failures;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_keepFailedButton = nullptr;
    PrinterChooser m_chooser;
};
