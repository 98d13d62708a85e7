#pragma once

#include "messaging/widgets/ProxyPasswordDialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class GatewayClient;
class QWidget;
struct KonfigIni;

// The proxy password that konfig.ini requires but may not hold: asked for
// through the "Proxy-Server" menu entry at any time, and before a send job
// while none is known. A password confirmed with OK becomes the known one
// for the rest of the run and goes to the gateway client at once; it lives
// only in memory and is never logged or written anywhere.
class ProxyPasswordController : public QObject
{
    Q_OBJECT

public:
    // konfig and gateway are read at each use: konfig.ini is read and the
    // gateway client created during start-up, after this object.
    ProxyPasswordController(const KonfigIni& konfig, std::function<GatewayClient*()> gateway, QWidget* dialogParent,
                            QObject* parent = nullptr);

    // Tests answer the dialog through this.
    void setRunner(ProxyPasswordRunner runner) { m_runner = std::move(runner); }

    // The password the next requests go through the proxy with: the one
    // typed here, else the one of konfig.ini.
    QString knownPassword() const;

    // Before a send job: when konfig.ini requires a password and none is
    // known, asks for it. Returns the password confirmed at this prompt
    // (already handed to the gateway client); std::nullopt when nothing was
    // asked or the prompt was closed without OK, and the job goes on with
    // what is known.
    std::optional<QString> askBeforeSend();

public slots:
    // "Proxy-Server": asks, and a confirmed password replaces the known one.
    void askFromMenu();

private:
    std::optional<QString> ask();

    const KonfigIni& m_konfig;
    std::function<GatewayClient*()> m_gateway;
    QPointer<QWidget> m_dialogParent;
    ProxyPasswordRunner m_runner = runProxyPasswordDialog;
    std::optional<QString> m_typed;
};
