#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>

class DownloadFile;
class QNetworkAccessManager;
class QNetworkReply;

// Largest replies the program accepts; a bigger one is a failed request.
namespace ReplyLimit {
inline constexpr qint64 Text = qint64(1) << 20;    // info.ini, id.php, add-ons/list.dat
inline constexpr qint64 Picture = qint64(2) << 20; // the advert picture
inline constexpr qint64 AddOn = qint64(64) << 20;  // an add-on
} // namespace ReplyLimit

// Why a request failed.
enum class HttpFailure {
    None,
    BadAddress,     // not an http or https URL (no service address set, for example)
    ConnectTimeout, // the connection was not made within the connect timeout
    Stalled,        // no data for the stall timeout
    TooLarge,       // the reply announced or delivered more than the request's limit
    Status,         // the service answered with a status other than 2xx
    Network,        // refused, reset, cut short, TLS, too many redirects, ...
    File,           // the download's file could not be created or written
};

struct HttpResult {
    HttpFailure failure = HttpFailure::None;
    int status = 0;    // the HTTP status, 0 when none arrived
    QByteArray body;   // the whole reply of get(); empty for download()
    QString errorText; // what went wrong, in the words of the layer that met it

    bool ok() const { return failure == HttpFailure::None; }
};

// The program's HTTP client: plain GET requests, one at a time. A request made while another
// runs waits in a queue and then runs. Every wait is bounded: the connection must be made
// within the connect timeout (from the moment the connection starts), and a transfer ends as
// failed after the stall timeout without data. Cookies are kept for the run, at most one
// redirect is followed (never from https to http), TLS certificates are verified.
//
// Nothing blocks: results arrive through the callbacks, on this object's thread, always after
// the call that made the request has returned.
class HttpClient : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const HttpResult&)>;

    static constexpr int DefaultConnectTimeoutMs = 3000;
    static constexpr int DefaultStallTimeoutMs = 30000;

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }
    int connectTimeout() const { return m_connectTimeoutMs; }
    int stallTimeout() const { return m_stallTimeoutMs; }

    // Queues a GET of url; the whole reply (at most maxBytes) reaches done. done is not called
    // once context has been destroyed (pass nullptr for no context).
    void get(const QUrl& url, qint64 maxBytes, const QObject* context, Callback done);
    // Queues a GET of url into the file path, which is replaced only by a complete reply.
    void download(const QUrl& url, const QString& path, qint64 maxBytes, const QObject* context,
                  Callback done);

    // A request is running or waiting.
    bool busy() const { return m_current != nullptr || !m_queue.empty(); }

signals:
    // A request's transfer began; progress follows, then transferEnded.
    void transferStarted();
    // Bytes received so far and the size the reply announced (0 or less when it announced
    // none).
    void progress(qint64 received, qint64 total);
    void transferEnded();

private:
    struct Request;

    void enqueue(std::unique_ptr<Request> request);
    void startNext();
    void readAvailable();
    void checkAnnouncedSize();
    void fail(HttpFailure failure, const QString& text);
    void replyFinished();
    void finish(HttpResult result);

    QNetworkAccessManager* m_manager;
    std::deque<std::unique_ptr<Request>> m_queue;
    std::unique_ptr<Request> m_current;
    QPointer<QNetworkReply> m_reply;
    QTimer m_connectTimer;
    QTimer m_stallTimer;
    int m_connectTimeoutMs = DefaultConnectTimeoutMs;
    int m_stallTimeoutMs = DefaultStallTimeoutMs;
    bool m_startScheduled = false;
};
