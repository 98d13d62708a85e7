/*
 * Shows a ContactImportPlan as a read-only table. Each plan row gets its number, save-as name,
 * company, numbers, birthday and a note, and skipped rows are drawn in the disabled text colour. A
 * summary gives the accepted count and the target folder. The import button is enabled only when
 * some row is accepted, and it merely accepts the dialog, so storing is left to the caller. The
 * plan itself is only read.
 */
#include "transfer/widgets/ContactImportDialog.h"

#include "base/widgets/DialogButtons.h"
#include "contacts/ContactDate.h"
#include "transfer/ContactImportPlan.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The order must match both the header labels and the cells list. ColumnCount comes last so that
// it counts the columns.
enum Column { Row, Name, Company, Mobile, Phone, Fax, Birthday, Note, ColumnCount };

// A skipped row shows only its reason. An accepted row lists what was cut, then what was left out,
// and gets an empty note when neither applies.
QString noteFor(const ContactImportPlan::Row& row)
{
    if (!row.accepted())
        return u"übersprungen: "_s + row.skipReason;
    QStringList notes;
    if (!row.contact.cut.isEmpty())
        notes << u"gekürzt: "_s + row.contact.cut.join(u", "_s);
    if (!row.contact.notKept.isEmpty())
        notes << u"nicht übernommen: "_s + row.contact.notKept.join(u", "_s);
    return notes.join(u"; "_s);
}

} // namespace

// The table is created with all its rows, so setItem can fill each cell by index.
ContactImportDialog::ContactImportDialog(const ContactImportPlan& plan, const QString& fileName,
                                         const QString& folderName, QWidget* parent)
    : QDialog(parent)
    , m_table(new QTableWidget(static_cast<int>(plan.rows().size()), ColumnCount, this))
    , m_summary(new QLabel(this))
{
    setWindowTitle(u" Kontakte importieren"_s);
    auto* source = new QLabel(u"%1 (%2)"_s.arg(QFileInfo(fileName).fileName(), plan.formatName()), this);

    m_table->setObjectName(u"importPreview"_s);
    m_table->setAccessibleName(u"Vorschau"_s);
    m_table->setHorizontalHeaderLabels(
        {u"Zeile"_s, u"Name"_s, u"Firma"_s, u"Mobil"_s, u"Telefon"_s, u"Fax"_s, u"Geburtstag"_s, u"Hinweis"_s});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    int row = 0;
    for (const ContactImportPlan::Row& line : plan.rows()) {
        const OwnContactRecord& r = line.contact.record;
        // The Name column shows the save-as text, not first and last name.
        const QStringList cells =
            {QString::number(line.number),     r.fileAs,     r.companyName, r.mobile, r.businessPhone, r.fax,
             ContactDate(r.birthday).toText(), noteFor(line)};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            if (column == Note)
                item->setToolTip(cells.at(column));
            // Every cell of a skipped row is dimmed, not only its note.
            if (!line.accepted())
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            m_table->setItem(row, column, item);
        }
        ++row;
    }
    // Columns are sized to content before Note is set to stretch, so the other columns keep their
    // content widths.
    m_table->resizeColumnsToContents();
    // The notes can be long: the column takes the room there is, and the
    // full text is the tooltip.
    m_table->horizontalHeader()->setSectionResizeMode(Note, QHeaderView::Stretch);

    const int accepted = plan.acceptedCount();
    m_summary->setText(
        u"%1 von %2 Kontakten werden in „%3“ übernommen."_s.arg(accepted).arg(plan.rows().size()).arg(folderName));

    const DialogButtons buttons = DialogButtons::create(this);
    m_import = buttons.ok;
    m_import->setText(u"&Importieren"_s);
    // Example: if every row is skipped, accepted is 0 and only Cancel can close the dialog.
    m_import->setEnabled(accepted > 0);
    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_summary);
    layout->addWidget(buttons.box);
    resize(960, 460);
}
