#pragma once

#include "messaging/SendReport.h"

#include <QDialog>
#include <QList>

#include <functional>

class QPrinter;
class QPushButton;
class QTreeWidget;
class UserPrompts;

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

    SendErrorReportDialog(SendReport report, UserPrompts& prompts, QWidget* parent = nullptr);

    // After a job that reached some recipients: "Nur fehlgeschlagene
    // behalten" closes the dialog with KeepFailedResult, so that the
    // recipient list keeps only those who were missed.
    void offerKeepFailed(bool offered);

    // Tests print into a file instead of asking.
    void setPrinterChooser(PrinterChooser chooser) { m_chooser = std::move(chooser); }

    QTreeWidget* list() const { return m_list; }
    QPushButton* printButton() const { return m_printButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* keepFailedButton() const { return m_keepFailedButton; }

public slots:
    // Prints the list; the dialog stays open (to print again, or to keep
    // only the failed recipients). A printer that cannot be started is
    // reported.
    void print();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SendReport m_report;
    UserPrompts& m_prompts;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_keepFailedButton = nullptr;
    PrinterChooser m_chooser;
};
