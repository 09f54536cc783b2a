/*
 * Loads the add-on catalogue from the service, downloads single add-ons into the program's add-ons
 * folder and builds the lines that importing one appends to the editor's text. The loading and
 * loaded flags allow one catalogue load at a time and none after a success. A set of file names
 * does the same for each download. Results come back through HttpClient callbacks, which update
 * the status and emit the signals the page waits for.
 */
#include "AddOns.h"

#include "HttpClient.h"
#include "ServiceValues.h"
#include "services/AppContext.h"

#include <QFile>

AddOns::AddOns(AppContext& ctx, HttpClient& client, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_client(client) {}

void AddOns::downloadAddOns() {
    if (m_loading || m_loaded)
        return;
    m_loading = true;
    const QUrl url =
        serviceUrl(m_ctx.ReadOption(Option::ServiceUrl), QStringLiteral("add-ons/list.dat"));
    m_client.get(url, ReplyLimit::Text, this, [this](const HttpResult& result) {
        // The loading flag is cleared whatever the result, and loaded is set only on success, so a
        // failed load can be started again.
        m_loading = false;
        if (!result.ok()) {
            const QString text = m_ctx.LoadTranslation(QStringLiteral("CantDownloadAddOns_List"));
            m_ctx.UpdateStatus(text, StatusIcon::Error, Priority::Result);
            emit catalogueFailed(text);
            return;
        }
        m_catalogue = readAddOnCatalogue(TextLines::fromBytes(result.body));
        m_loaded = true;
        emit catalogueLoaded();
    });
}

QString AddOns::downloadedPath(const AddOnRecord& record) const {
    return m_ctx.binPath(QStringLiteral("add-ons/")) + record.fileName;
}

bool AddOns::isDownloaded(const AddOnRecord& record) const {
    // A name that is not a bare file name is never looked up on disk.
    return record.downloadable() && QFile::exists(downloadedPath(record));
}

QString AddOns::featuredTitle(const AddOnRecord& record) const {
    return m_ctx.LoadTranslation(QStringLiteral("Featured")) + QStringLiteral(": ") + record.title;
}

QString AddOns::authorCaption(const AddOnRecord& record) const {
    return m_ctx.LoadTranslation(QStringLiteral("AddOnBy")) + QStringLiteral(": ") + record.author;
}

void AddOns::openAuthorLink(const AddOnRecord& record) {
    // The link opens only when it is not NoLink and is also a service link.
    if (record.hasAuthorLink() && isServiceLink(record.authorLink))
        m_ctx.platform().openLink(record.authorLink);
}

bool AddOns::downloading(const AddOnRecord& record) const {
    return m_downloading.contains(record.fileName);
}

void AddOns::download(const AddOnRecord& record) {
    if (!record.downloadable() || downloading(record))
        return;
    const QString fileName = record.fileName;
    // The file name is marked before the request and unmarked in the callback on every outcome, so
    // a second click in the meantime does nothing.
    m_downloading.insert(fileName);
    m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("DownloadingAddOn")), StatusIcon::File,
                       Priority::Result);
    const QUrl url = serviceUrl(m_ctx.ReadOption(Option::ServiceUrl),
                                QStringLiteral("add-ons/") + urlPathPiece(fileName));
    m_client.download(
        url, downloadedPath(record), ReplyLimit::AddOn, this,
        [this, fileName](const HttpResult& result) {
            m_downloading.remove(fileName);
            if (result.ok())
                m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("AddOnDownloaded")),
                                   StatusIcon::Add, Priority::Result);
            else
                m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("CantDownloadAddOn")),
                                   StatusIcon::Error, Priority::Result);
            emit downloadFinished(fileName, result.ok());
        });
}

std::optional<TextLines> AddOns::addToHosts(const AddOnRecord& record, bool featured,
                                            const TextLines& editorLines) {
    // The error starts with an empty message. A record that is not downloadable skips the read,
    // and any failure still without a message gets the "Not a file name" text.
    Error error{ErrorKind::EFOpenError, QString()};
    std::optional<QByteArray> file =
        record.downloadable() ? readWholeFile(downloadedPath(record), &error) : std::nullopt;
    if (!file) {
        if (error.message.isEmpty())
            error.message = QStringLiteral("Not a file name: %1").arg(record.fileName);
        m_ctx.reportFailure(QStringLiteral("BTN_AddToHosts"), error);
        return std::nullopt;
    }
    const QString title = featured ? featuredTitle(record) : record.title;
    QByteArray bytes;
    // Up to three UTF-8 bytes for each title character, plus room for the header's other parts.
    bytes.reserve(file->size() + title.size() * 3 + 64);
    // A leading newline puts an empty line between a non-empty last editor line and the header.
    if (!editorLines.isEmpty() && !editorLines.last().isEmpty())
        bytes.append('\n');
    bytes.append("# ")
        .append(m_ctx.LoadTranslation(QStringLiteral("ImportedAddOn")).toUtf8())
        .append(": ")
        .append(title.toUtf8())
        .append('\n');
    bytes.append(*file);
    *file = QByteArray(); // the lines below take the one copy
    m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("AddOnImported")), StatusIcon::Add,
                       Priority::Result);
    return TextLines::fromBytes(std::move(bytes));
}
