#pragma once

#include <QString>

// A private CA and a server certificate signed by it, valid for 127.0.0.1 and
// localhost, made with the openssl command line (EC P-256 keys, PEM files).
// The platform knows nothing of this CA: a client trusts the server only when
// it is given caFile.
struct TestCertificates
{
    QString caFile;   // CA certificate to trust
    QString certFile; // server certificate
    QString keyFile;  // server key
    QString error;    // why generation failed; empty on success

    bool ok() const { return error.isEmpty(); }

    // Writes the files into folder (which must exist).
    static TestCertificates generate(const QString& folder);
};
