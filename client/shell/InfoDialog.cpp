/*
 * Builds the fixed-size info dialog: the program icon on the left spanning three rows, then the
 * product line, the version and the maker's links stacked on the right, and an OK button across
 * the bottom that accepts the dialog.
 */
#include "shell/InfoDialog.h"

#include "base/widgets/ProgramIcon.h"
#include "base/widgets/WindowTitleFit.h"
#include "settings/MakerLinks.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

InfoDialog::InfoDialog(const QString& appVersion, const MakerLinks& links, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("infoDialog"));
    setWindowTitle(QStringLiteral("Info über Sendora"));

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon::icon().pixmap(64, 64));

    auto* product = new QLabel(QStringLiteral("<b>Sendora</b><br>SMS und Fax für Ihr Geschäft"), this);
    auto* version = new QLabel(QStringLiteral("Version ") + appVersion, this);
    version->setObjectName(QStringLiteral("versionLabel"));

    auto* maker = new QLabel(this);
    maker->setTextFormat(Qt::RichText);
    maker->setOpenExternalLinks(true);
    // Targets and texts are HTML-escaped before going into the rich-text label, and
    // setOpenExternalLinks lets a click hand the link to the desktop without any slot.
    maker->setText(QStringLiteral("Tavrin GmbH<br><a href=\"%1\">%2</a><br><a href=\"%3\">%4</a>")
                       .arg(links.homepageUrl().toString().toHtmlEscaped(), links.homepage.toHtmlEscaped(),
                            links.supportMailUrl().toString().toHtmlEscaped(), links.supportEmail.toHtmlEscaped()));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(product, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(maker, 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
    // setFixedSize comes last, so the size hint it freezes includes the finished layout and
    // whatever WindowTitleFit::apply has set.
    WindowTitleFit::apply(*this);
    setFixedSize(sizeHint());
}
