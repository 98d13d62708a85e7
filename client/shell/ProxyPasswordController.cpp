/*
 * Remembers a proxy password typed during the run, which knownPassword prefers over the konfig.ini
 * value. Both entry points go through ask, which runs the dialog through the replaceable runner,
 * stores a confirmed password and hands it to the gateway client if one exists by then.
 */
#include "shell/ProxyPasswordController.h"

#include "base/KonfigIni.h"
#include "gateway/GatewayClient.h"

#include <QWidget>

ProxyPasswordController::ProxyPasswordController(const KonfigIni& konfig, std::function<GatewayClient*()> gateway,
                                                 QWidget* dialogParent, QObject* parent)
    : QObject(parent)
    , m_konfig(konfig)
    , m_gateway(std::move(gateway))
    , m_dialogParent(dialogParent)
{
}

QString ProxyPasswordController::knownPassword() const
{
    return m_typed ? *m_typed : m_konfig.proxyPassword;
}

std::optional<QString> ProxyPasswordController::askBeforeSend()
{
    // An empty typed password counts as none known, so the prompt comes again before the next
    // send.
    if (!m_konfig.proxyPasswordRequired || !knownPassword().isEmpty())
        return std::nullopt;
    return ask();
}

void ProxyPasswordController::askFromMenu()
{
    ask();
}

std::optional<QString> ProxyPasswordController::ask()
{
    ProxyPasswordDialog dialog(m_dialogParent);
    if (m_runner(dialog) != QDialog::Accepted)
        return std::nullopt;
    m_typed = dialog.password();
    if (GatewayClient* gateway = m_gateway ? m_gateway() : nullptr)
        gateway->setProxyPassword(*m_typed);
    return m_typed;
}
