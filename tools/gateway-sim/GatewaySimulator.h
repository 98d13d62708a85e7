#pragma once

#include "Account.h"
#include "GatewayRequest.h"
#include "SimConfig.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class OfferCatalog;
class RequestRecorder;
class GatewayRequest;

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// The gateway's web service on 127.0.0.1: the message and update endpoints
// and the downloads, over plain HTTP and, with a certificate, over HTTPS.
// Both servers share one account, one record file and one set of offers.
class GatewaySimulator
{
public:
    // offers and recorder must outlive the simulator.
    GatewaySimulator(SimConfig config, const OfferCatalog& offers, RequestRecorder& recorder);
    ~GatewaySimulator();

    GatewaySimulator(const GatewaySimulator&) = delete;
    GatewaySimulator& operator=(const GatewaySimulator&) = delete;

    // Opens the listening sockets; connections queue from here on.
    bool bind(QString& error);
    int httpPort() const { return m_httpPort; }
    int httpsPort() const { return m_httpsPort; }

    // Serves on background threads and returns once they accept
    // connections. onFailure runs (on such a thread) when a server stops by
    // itself.
    void start(std::function<void()> onFailure);

    // Ends waiting answers and both servers, and waits for their threads.
    void stop();

private:
    void configure(httplib::Server& server);
    void handleMessage(const httplib::Request& request, httplib::Response& response);
    void handleUpdate(const httplib::Request& request, httplib::Response& response);
    void handleDownload(const httplib::Request& request, httplib::Response& response) const;

    // The faults configured for a destination number. True when the answer
    // is settled by them.
    // Records the body and answers what never reaches the account: an
    // unreadable request or a fault chosen for its number. Nullopt then.
    std::optional<GatewayRequest> admit(const httplib::Request& request, httplib::Response& response);
    bool applyFaults(const std::string& dnr, const httplib::Request& request, httplib::Response& response);
    void waitUnlessStopping(int milliseconds);
    std::string downloadUrl() const;

    const SimConfig m_config;
    const OfferCatalog& m_offers;
    RequestRecorder& m_recorder;
    Account m_account;

    std::unique_ptr<httplib::Server> m_http;
    std::unique_ptr<httplib::Server> m_https;
    int m_httpPort = 0;
    int m_httpsPort = 0;
    std::vector<std::thread> m_threads;

    std::mutex m_stopMutex;
    std::condition_variable m_stopCondition;
    bool m_stopping = false;
};
