/*
 * Runs GET requests one at a time through one QNetworkAccessManager. get() and download() wrap
 * each call in a Request and queue it; startNext() moves the head into m_current and starts the
 * reply, whose signals feed checkAnnouncedSize(), readAvailable() and replyFinished(), while two
 * single-shot timers call fail(). fail() records the first failure and aborts, so a started
 * transfer ends in replyFinished(), which picks the result and hands it to finish(); finish()
 * discards a failed download's file, schedules the next request and calls the callback. m_current,
 * m_reply and m_startScheduled keep at most one request running and one start pending.
 */
#include "HttpClient.h"

#include "DownloadFile.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
const QByteArray kAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const QByteArray kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

bool isHttpUrl(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}
} // namespace

// One queued request: its limit and callback, the file of a download, the body gathered for get(),
// the bytes counted so far and the first failure that fail() recorded.
struct HttpClient::Request {
    QUrl url;
    qint64 maxBytes = 0;
    QPointer<const QObject> context;
    // Kept apart from context because a null QPointer cannot tell a request made without context,
    // which always gets its callback, from one whose context was destroyed, which does not.
    bool hasContext = false;
    Callback done;
    std::unique_ptr<DownloadFile> file; // set for downloads
    QByteArray body;
    qint64 received = 0;
    HttpFailure failure = HttpFailure::None;
    QString errorText;
};

HttpClient::HttpClient(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)) {
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_connectTimer.setSingleShot(true);
    m_stallTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        fail(HttpFailure::ConnectTimeout,
             QStringLiteral("No connection within %1 ms").arg(m_connectTimeoutMs));
    });
    connect(&m_stallTimer, &QTimer::timeout, this, [this] {
        fail(HttpFailure::Stalled, QStringLiteral("No data for %1 ms").arg(m_stallTimeoutMs));
    });
}

HttpClient::~HttpClient() {
    // Nobody is told: the owner is going away. A download's temporary file goes with it.
    if (m_reply) {
        // Disconnected first so that the finished() caused by abort() reaches neither
        // replyFinished() nor any callback.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply.data();
    }
}

void HttpClient::get(const QUrl& url, qint64 maxBytes, const QObject* context, Callback done) {
    auto request = std::make_unique<Request>();
    request->url = url;
    request->maxBytes = maxBytes;
    request->context = context;
    request->hasContext = context != nullptr;
    request->done = std::move(done);
    enqueue(std::move(request));
}

void HttpClient::download(const QUrl& url, const QString& path, qint64 maxBytes,
                          const QObject* context, Callback done) {
    auto request = std::make_unique<Request>();
    request->url = url;
    request->maxBytes = maxBytes;
    request->context = context;
    request->hasContext = context != nullptr;
    request->done = std::move(done);
    request->file = std::make_unique<DownloadFile>(path);
    enqueue(std::move(request));
}

void HttpClient::enqueue(std::unique_ptr<Request> request) {
    // The start is always queued, never called directly, so a callback cannot run inside get() or
    // download(), even for a request that fails at once; m_startScheduled folds several quick
    // calls into one pending start.
    m_queue.push_back(std::move(request));
    if (!m_current && !m_startScheduled) {
        m_startScheduled = true;
        QMetaObject::invokeMethod(this, &HttpClient::startNext, Qt::QueuedConnection);
    }
}

void HttpClient::startNext() {
    m_startScheduled = false;
    if (m_current || m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    Request& r = *m_current;

    // A bad address or a file that cannot be created ends the request before any network traffic,
    // with status 0.
    if (!isHttpUrl(r.url)) {
        finish({HttpFailure::BadAddress, 0, {}, QStringLiteral("Not an http or https address")});
        return;
    }
    if (r.file) {
        if (std::optional<Error> e = r.file->open()) {
            finish({HttpFailure::File, 0, {}, e->message});
            return;
        }
    }

    QNetworkRequest request(r.url);
    request.setRawHeader("Accept", kAccept);
    request.setRawHeader("User-Agent", kUserAgent);
    request.setMaximumRedirectsAllowed(1);
    request.setTransferTimeout(0); // the stall timer below does this job

    emit transferStarted();
    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    // Every phase has its bound: the stall timer until the connection starts, the connect
    // timer while it is being made, then the stall timer again while the request and the
    // reply travel.
    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
        m_stallTimer.stop();
        m_connectTimer.start(m_connectTimeoutMs);
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        m_connectTimer.stop();
        m_stallTimer.start(m_stallTimeoutMs);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpClient::checkAnnouncedSize);
    connect(reply, &QNetworkReply::readyRead, this, &HttpClient::readAvailable);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // Drops progress once a failure is recorded or the reply has been released.
        if (!m_current || m_current->failure != HttpFailure::None || !m_reply)
            return;
        // Only a size the reply announced counts: at the end Qt reports the received bytes as
        // the total of a reply that announced none.
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        emit progress(received, length.isValid() ? length.toLongLong() : -1);
    });
    connect(reply, &QNetworkReply::finished, this, &HttpClient::replyFinished);
    m_stallTimer.start(m_stallTimeoutMs);
}

void HttpClient::checkAnnouncedSize() {
    if (!m_current || !m_reply)
        return;
    // Headers count as data for the stall timer. With the add-on limit of 67108864 bytes, a
    // Content-Length of 70000000 fails here before any body arrives.
    m_stallTimer.start(m_stallTimeoutMs);
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_current->maxBytes)
        fail(HttpFailure::TooLarge,
             QStringLiteral("The reply announces %1 bytes").arg(length.toLongLong()));
}

void HttpClient::readAvailable() {
    if (!m_current || !m_reply || m_current->failure != HttpFailure::None)
        return;
    m_stallTimer.start(m_stallTimeoutMs);
    Request& r = *m_current;
    // received counts every delivered byte, error pages included; with maxBytes 1048576 the chunk
    // that takes the total to 1048577 fails the request and is not kept.
    const QByteArray chunk = m_reply->readAll();
    r.received += chunk.size();
    if (r.received > r.maxBytes) {
        fail(HttpFailure::TooLarge, QStringLiteral("The reply exceeds %1 bytes").arg(r.maxBytes));
        return;
    }
    if (!r.file) {
        r.body.append(chunk);
        return;
    }
    // An error page is not written into the file.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Bytes of a non-2xx reply still count against the limit above but are dropped;
    // replyFinished() then reports Status.
    if (status < 200 || status > 299)
        return;
    if (std::optional<Error> e = r.file->write(chunk))
        fail(HttpFailure::File, e->message);
}

void HttpClient::fail(HttpFailure failure, const QString& text) {
    // Only the first failure counts: a later timeout or size error cannot overwrite it.
    if (!m_current || m_current->failure != HttpFailure::None)
        return;
    m_current->failure = failure;
    m_current->errorText = text;
    m_connectTimer.stop();
    m_stallTimer.stop();
    // When the reply has already finished, as when a write fails inside replyFinished()'s own
    // readAvailable(), nothing is aborted and replyFinished() reads the recorded failure directly.
    if (m_reply && !m_reply->isFinished())
        m_reply->abort(); // finished() follows
}

void HttpClient::replyFinished() {
    m_connectTimer.stop();
    m_stallTimer.stop();
    if (!m_reply || !m_current)
        return;
    // Runs before m_reply is cleared, since readAvailable() needs it; a write failing here sets
    // r.failure for the checks below.
    readAvailable(); // what arrived with the end
    QNetworkReply* reply = m_reply.data();
    m_reply.clear();
    // deleteLater keeps reply usable for the attribute and error reads below.
    reply->deleteLater();

    Request& r = *m_current;
    HttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order decides the reported cause: a recorded failure wins, then a non-2xx status (a 404
    // is Status though the reply also carries an error), then a network error, then a reply
    // without status; only a clean 2xx download is committed.
    if (r.failure != HttpFailure::None) {
        result.failure = r.failure;
        result.errorText = r.errorText;
    } else if (result.status != 0 && (result.status < 200 || result.status > 299)) {
        result.failure = HttpFailure::Status;
        result.errorText = QStringLiteral("HTTP status %1").arg(result.status);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.failure = HttpFailure::Network;
        result.errorText = reply->errorString();
    } else if (result.status == 0) {
        result.failure = HttpFailure::Network;
        result.errorText = QStringLiteral("No HTTP reply");
    } else if (r.file) {
        if (std::optional<Error> e = r.file->commit()) {
            result.failure = HttpFailure::File;
            result.errorText = e->message;
        }
    }
    // A failed get() hands over an empty body even when bytes arrived.
    if (result.ok() && !r.file)
        result.body = std::move(r.body);
    finish(std::move(result));
}

void HttpClient::finish(HttpResult result) {
    // m_current is emptied first, so the callback can queue new requests and the next start finds
    // nothing running.
    std::unique_ptr<Request> request = std::move(m_current);
    if (request->file && !result.ok())
        request->file->discard();
    emit transferEnded();
    // Scheduled before the callback runs, so a request queued from inside the callback joins this
    // one pending start.
    if (!m_queue.empty() && !m_startScheduled) {
        m_startScheduled = true;
        QMetaObject::invokeMethod(this, &HttpClient::startNext, Qt::QueuedConnection);
    }
    // A destroyed context suppresses only the callback; the file is already committed or discarded
    // and transferEnded has been emitted.
    const bool contextGone = request->hasContext && !request->context;
    if (request->done && !contextGone)
        request->done(result);
}
