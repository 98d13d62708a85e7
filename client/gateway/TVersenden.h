#pragma once

#include "gateway/GatewayEndpoints.h"
#include "gateway/GatewayTypes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class HttpTransport;
struct GatewayAnswer;
struct GatewayRequest;

// The gateway client: turns a job (one text, its recipients, fax parts and the
// program's file list) into one request per recipient, and each answer into
// the recipient's result code, the balance and update offers. Transfer and
// answer failures never reach the caller as errors, only as codes and
// `Logging` lines. One instance serves the whole program run.
class TVersenden : public QObject
{
    Q_OBJECT

public:
    explicit TVersenden(GatewayEndpoints endpoints = {}, QObject* parent = nullptr);
    ~TVersenden() override;

    // Job properties; they keep their values from job to job.
    QString APIKey;
    QString SenderID;
    QString MessageText;
    TMessageType MessageType = msgtypeText;
    bool DeliveryNotification = false;
    QString ConfirmEmail;
    QString SendDate; // "yyyy-mm-dd hh:nn:ss" local time; empty: at once
    bool TestMessage = false;
    QString ApplicationVersion;
    TSendSafety SendSafety = sendHTTP;
    TRequestType RequestType = request_sms;
    int TimeOut = 30; // kept for callers; the transport has fixed time-outs
    QString proxy_server;
    int proxy_port = 0;
    QString proxy_username;
    QString proxy_password;
    int DebugLevel = 0;

    double Balance() const { return m_balance; }
    const QList<myRec>& GetList() const { return m_recipients; }
    const QList<myFiles>& GetUpdateFileList() const { return m_files; }
    const QList<myFaxFile>& faxParts() const { return m_faxParts; }

    void ClearRec();
    void AddRec(int id, const QString& name, const QString& phone, const QString& msg = {});
    void AddPDFDeckblatt(const QString& betreff, const QString& text);
    void AddPDFFile(const QString& filename, const QString& filedata);
    void AddFile(const QString& name, const QString& version, const QString& hash);
    void ClearFiles();

    // Runs the job: one request per recipient, or one update request.
    void SendData();

    // Fetches one offered file into the download folder; false only when the
    // folder or the file name is unusable.
    bool DoDownload(const QString& url, const QString& filename, const QString& hash);
    void setDownloadDir(const QString& dir) { m_downloadDir = dir; }
    QString downloadDir() const { return m_downloadDir; }

    // Extra CA certificates the transport trusts besides the platform's.
    void setCaFile(const QString& path);
    const GatewayEndpoints& endpoints() const { return m_endpoints; }

signals:
    void Logging(const QString& line);
    void transferFailed(const QString& error);
    void transferSucceeded();

private:
    int sendRequest(const GatewayRequest& request);
    GatewayRequest requestFor(const QString& destination, const QString& message) const;
    void applyAnswer(const GatewayAnswer& answer);
    void applyProxy();
    void logProxy();
    void log(const QString& line) { emit Logging(line); }

    GatewayEndpoints m_endpoints;
    std::unique_ptr<HttpTransport> m_transport;
    QList<myRec> m_recipients;
    QList<myFiles> m_files;
    QList<myFaxFile> m_faxParts;
    double m_balance = 0.0;
    QString m_downloadDir;
};
