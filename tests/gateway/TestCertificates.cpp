/*
 * Builds a throwaway certificate chain in a folder by running the openssl command line: a
 * self-signed CA, then a server key, a signing request and a certificate that the CA signs using
 * the extensions written to server.ext. openssl() runs one command and turns a timeout, a crash or
 * a non-zero exit into an error text. generate() runs the steps in order and stops at the first
 * error, which it leaves in the result. The order matters because each step reads files that
 * earlier steps wrote.
 */
#include "gateway/TestCertificates.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Runs the openssl tool; returns an error text or an empty string.
QString openssl(const QString& folder, const QStringList& arguments)
{
    // Merged channels make readAll() in the failure message return stderr together with stdout.
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    // After a 30 second timeout the process is killed and waited for, so the QProcess is not
    // destroyed while it still runs; arguments.value(0) names the subcommand in the message.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("openssl %1: %2").arg(arguments.value(0), process.errorString());
    }
    // A crash and a non-zero exit both count as failure.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QStringLiteral("openssl %1 failed: %2")
            .arg(arguments.value(0), QString::fromLocal8Bit(process.readAll()));
    }
    return {};
}

QStringList newEcKey(const QString& file)
{
    // An EC key on curve P-256, written to file as PEM.
    return {QStringLiteral("genpkey"),
            QStringLiteral("-algorithm"),
            QStringLiteral("EC"),
            QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:P-256"),
            QStringLiteral("-out"),
            file};
}

} // namespace

TestCertificates TestCertificates::generate(const QString& folder)
{
    const QDir dir(folder);
    TestCertificates certificates;
    // The public paths are set before any step runs, so a failed result still names where the
    // files were meant to go.
    certificates.caFile = dir.filePath(QStringLiteral("test-ca.pem"));
    certificates.certFile = dir.filePath(QStringLiteral("server.pem"));
    certificates.keyFile = dir.filePath(QStringLiteral("server.key"));
    const QString caKey = dir.filePath(QStringLiteral("test-ca.key"));
    const QString request = dir.filePath(QStringLiteral("server.csr"));
    const QString extensions = dir.filePath(QStringLiteral("server.ext"));

    if (!writeFile(extensions, "basicConstraints = critical, CA:FALSE\n"
                               "keyUsage = critical, digitalSignature\n"
                               "extendedKeyUsage = serverAuth\n"
                               "subjectAltName = IP:127.0.0.1, DNS:localhost\n")) {
        certificates.error = QStringLiteral("cannot write %1").arg(extensions);
        return certificates;
    }

    // The order is: CA key, self-signed CA certificate valid for two days, server key, signing
    // request, then the server certificate signed by that CA with the fixed serial 2.
    const QList<QStringList> steps = {
        newEcKey(caKey),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-new"), QStringLiteral("-key"), caKey,
         QStringLiteral("-sha256"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         QStringLiteral("/CN=Sendora Test CA"), QStringLiteral("-addext"),
         QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
         QStringLiteral("keyUsage=critical,keyCertSign,cRLSign"), QStringLiteral("-out"), certificates.caFile},
        newEcKey(certificates.keyFile),
        {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-key"), certificates.keyFile,
         QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-out"), request},
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request, QStringLiteral("-CA"),
         certificates.caFile, QStringLiteral("-CAkey"), caKey, QStringLiteral("-set_serial"), QStringLiteral("2"),
         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-sha256"), QStringLiteral("-extfile"),
         extensions, QStringLiteral("-out"), certificates.certFile},
    };
    for (const QStringList& step : steps) {
        // Each step overwrites error, so it is empty after the last step only when every step
        // succeeded, which is what ok() checks.
        certificates.error = openssl(folder, step);
        if (!certificates.error.isEmpty())
            break;
    }
    return certificates;
}
