/*
 * Shows a send report's failed recipients in a three-column list, with the code legend below.
 * Print and Close buttons are always shown, plus an optional keep-failed button. Printing goes
 * through m_chooser, which by default runs a QPrintDialog and can be replaced so no dialog
 * appears. The chosen printer gets SendReportPage's layout, and a printer that will not start is
 * reported through UserPrompts. The size is fixed in the constructor and again on each show, after
 * offerKeepFailed may have changed the buttons.
 */
#include "messaging/widgets/SendErrorReportDialog.h"

#include "base/UserPrompts.h"
#include "base/widgets/WindowTitleFit.h"
#include "messaging/widgets/SendReportPage.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Lower bound for the fixed size. A smaller size hint is raised per dimension, e.g. 300×250
// becomes 360×300.
const QSize kMinimumSize(360, 300);

} // namespace

SendErrorReportDialog::SendErrorReportDialog(SendReport report, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_report(std::move(report))
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("sendErrorReport"));
    setWindowTitle(QStringLiteral(" Versandprotokoll"));

    auto* group = new QGroupBox(QStringLiteral("SMS wurde nicht gesendet an:"), this);
    group->setObjectName(QStringLiteral("failedRecipientsGroup"));
    m_list = new QTreeWidget(group);
    m_list->setObjectName(QStringLiteral("failedRecipients"));
    m_list->setAccessibleName(group->title());
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Telefonnummer"), QStringLiteral("Fehler")});
    // Without a stretching last section, the columns keep their set widths of 120, 120 and 60.
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 120);
    m_list->setColumnWidth(1, 120);
    m_list->setColumnWidth(2, 60);
    // The selection stays visible when the list loses the focus.
    QPalette palette = m_list->palette();
    // Copies the active highlight colours into the inactive group.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_list->setPalette(palette);
    // One row per failure in report order, with the code written as a number. Each item has the
    // list as parent, so the list owns it.
    for (const FailureRecord& failure : std::as_const(m_report.failures))
        new QTreeWidgetItem(m_list, {failure.name, failure.number, QString::number(failure.code)});
    (new QVBoxLayout(group))->addWidget(m_list);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    for (const QString& legend : {QStringLiteral("Fehler 10: API-Key / Kundenummer / Passwort falsch"),
                                  QStringLiteral("Fehler 20: SMS-Credits Guthaben aufgebraucht"),
                                  QStringLiteral("Fehler 30: Rufnummer falsch oder ungültig")}) {
        auto* label = new QLabel(legend, this);
        label->setObjectName(QStringLiteral("legend"));
        layout->addWidget(label);
    }

    m_printButton = new QPushButton(QStringLiteral("Drucken"), this);
    m_printButton->setObjectName(QStringLiteral("printButton"));
    // As the default button, Print is triggered by Enter.
    m_printButton->setDefault(true);
    m_closeButton = new QPushButton(QStringLiteral("Schließen"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // The filter watches the close button's focus (see eventFilter).
    m_closeButton->installEventFilter(this);
    m_keepFailedButton = new QPushButton(QStringLiteral("Nur fehlgeschlagene behalten"), this);
    m_keepFailedButton->setObjectName(QStringLiteral("keepFailedButton"));
    // Never becomes the default button, not even while focused.
    m_keepFailedButton->setAutoDefault(false);
    // Stays hidden until offerKeepFailed(true).
    m_keepFailedButton->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_keepFailedButton);
    buttons->addStretch();
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    // The size fixed here and when it shows includes the title's width.
    WindowTitleFit::apply(*this);

    connect(m_printButton, &QPushButton::clicked, this, &SendErrorReportDialog::print);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // KeepFailedResult is Accepted + 1, so callers can tell it apart from both Accepted and
    // Rejected.
    connect(m_keepFailedButton, &QPushButton::clicked, this, [this] { done(KeepFailedResult); });
    // A double click on a row has nothing behind it: no help text per code.

    m_chooser = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    setFixedSize(sizeHint().expandedTo(kMinimumSize));
}

void SendErrorReportDialog::offerKeepFailed(bool offered)
{
    m_keepFailedButton->setVisible(offered);
}

void SendErrorReportDialog::showEvent(QShowEvent* event)
{
    // Measured on the screen it opens on, with every button it shows.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(kMinimumSize));
    QDialog::showEvent(event);
}

bool SendErrorReportDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Once Close has the focus it becomes the default, so Enter closes instead of printing. Print
    // is not made default again when the focus moves on.
    if (watched == m_closeButton && event->type() == QEvent::FocusIn) {
        m_closeButton->setDefault(true);
        m_printButton->setDefault(false);
    }
    // Passes every event on; nothing is filtered out.
    return QDialog::eventFilter(watched, event);
}

void SendErrorReportDialog::print()
{
    QPrinter printer;
    // With no chooser, or when the user cancels, nothing is printed.
    if (!m_chooser || !m_chooser(printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        // Names the printer, or the output file when the printer has no name, as when printing to
        // a file.
        m_prompts.showError(
            QStringLiteral("Der Drucker \u201E%1\u201C konnte nicht gestartet werden; es wurde "
                           "nichts gedruckt.")
                .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName()));
        return;
    }
    // The printer's width in device pixels sets the scale of the whole page layout.
    SendReportPage::paint(painter, printer.width(), m_report);
    painter.end();
}
