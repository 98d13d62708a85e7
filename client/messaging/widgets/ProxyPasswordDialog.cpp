/*
 * Builds a small, fixed-size dialog with three parts: a masked password field, a checkable eye
 * button that switches the field between masked and clear echo, and an OK button. OK copies the
 * typed text into m_password before accepting. Closing the window any other way leaves m_password
 * empty. runProxyPasswordDialog is the default runner and just shows the dialog modally.
 */
#include "messaging/widgets/ProxyPasswordDialog.h"

#include "base/widgets/WindowTitleFit.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace {

// An eye, for desktops whose icon theme has none.
QIcon eyeIcon()
{
    // The theme icon is used when there is one. Otherwise a 16×16 transparent pixmap gets an
    // outlined ellipse and a filled pupil.
    const QIcon themed = QIcon::fromTheme(QStringLiteral("view-visible"));
    if (!themed.isNull())
        return themed;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    painter.drawEllipse(QRectF(1.5, 4.5, 13, 7));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    // Painting must end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

ProxyPasswordDialog::ProxyPasswordDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("proxyPasswordDialog"));
    setWindowTitle(QStringLiteral("Proxy Einstellungen"));
    // A fixed border with the system menu (and its close button) only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto* label = new QLabel(QStringLiteral("Passwort"), this);
    label->setObjectName(QStringLiteral("passwordLabel"));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("passwordEdit"));
    m_edit->setAccessibleName(QStringLiteral("Passwort"));
    // Every character shows as "*", whatever the style would use.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    label->setBuddy(m_edit);

    m_showButton = new QToolButton(this);
    m_showButton->setObjectName(QStringLiteral("showPasswordButton"));
    m_showButton->setCheckable(true);
    m_showButton->setAutoExclusive(false); // a released button stays released
    m_showButton->setIcon(eyeIcon());
    m_showButton->setToolTip(QStringLiteral("Im Klartext anzeigen"));
    m_showButton->setAccessibleName(QStringLiteral("Im Klartext anzeigen"));
    // Tab focus only: clicking the eye leaves the focus in the password field.
    m_showButton->setFocusPolicy(Qt::TabFocus);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // As the default button, OK is triggered by Enter in the field.
    ok->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(m_edit, 1, 0);
    grid->addWidget(m_showButton, 1, 1);
    grid->addWidget(ok, 2, 0, 1, 2, Qt::AlignRight);
    // The dialog takes the layout's size hint and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    WindowTitleFit::apply(*this);

    // Sets the masked state explicitly, since toggled fires only when the state changes.
    showInClear(false);
    connect(m_showButton, &QToolButton::toggled, this, &ProxyPasswordDialog::showInClear);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The only place m_password is set.
        m_password = m_edit->text();
        accept();
    });
}

void ProxyPasswordDialog::showInClear(bool clear)
{
    m_edit->setEchoMode(clear ? QLineEdit::Normal : QLineEdit::Password);
}

int runProxyPasswordDialog(ProxyPasswordDialog& dialog)
{
    return dialog.exec();
}
