/*
 * Loads, saves and appends to the hosts file, and keeps its lines in m_lines with a fingerprint of
 * the file on disk in m_diskState. Each successful load, reload or save records that fingerprint,
 * so changedOnDisk reports edits made elsewhere since then. Loading first settles an interrupted
 * save. Saving reports failures, stamps LastHostsEdit and flushes resolver caches.
 */
#include "HostsStore.h"

#include "platform/ResolverCache.h"
#include "platform/SafeFile.h"
#include "services/AppContext.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <sys/stat.h>

QString currentEditTime() {
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Drops the time-zone field, the " t" form first so that no stray space is left.
    timeFormat.remove(QStringLiteral(" t")).remove(QLatin1Char('t'));
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" at ") +
           locale.toString(now.time(), timeFormat.trimmed());
}

namespace {
// Device, inode, size and modification time to the nanosecond; empty when the file is missing.
QByteArray diskStateOf(const QString& path) {
    struct stat st {};
    // A failed stat gives the empty fingerprint, so a file that is missing both times counts as
    // unchanged.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Device and inode change when the file is replaced; size and nanosecond mtime catch edits
    // made in place.
    return QByteArray::number(qulonglong(st.st_dev)) + ':' +
           QByteArray::number(qulonglong(st.st_ino)) + ':' +
           QByteArray::number(qlonglong(st.st_size)) + ':' +
           QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}
} // namespace

void HostsStore::rememberDiskState() {
    m_diskState = diskStateOf(path());
}

bool HostsStore::changedOnDisk() const {
    return diskStateNow() != m_diskState;
}

QByteArray HostsStore::diskStateNow() const {
    return diskStateOf(path());
}

QString HostsStore::path() const {
    return m_ctx.ReadOption(Option::HostsPath);
}

std::optional<Error> HostsStore::LoadHostsFile() {
    // Cleared first, so on any error the store holds no lines rather than those of the previous
    // file.
    m_lines.clear();
    const QString file = path();
    // A save that a crash cut short in the middle of an in-place rewrite is settled first.
    if (std::optional<Error> e = recoverInterruptedSave(file))
        return e;
    Error error;
    std::optional<TextLines> read = readTextFile(file, &error);
    if (!read)
        return error;
    m_lines = std::move(*read);
    rememberDiskState();
    m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("HostsFileLoaded")) +
                           QStringLiteral(" (") + file + QLatin1Char(')'),
                       StatusIcon::File, Priority::Progress);
    return std::nullopt;
}

std::optional<Error> HostsStore::reload() {
    // Unlike LoadHostsFile, this keeps the current lines when recovery or reading fails, and it
    // shows no status.
    if (std::optional<Error> e = recoverInterruptedSave(path()))
        return e;
    Error error;
    std::optional<TextLines> read = readTextFile(path(), &error);
    if (!read)
        return error;
    m_lines = std::move(*read);
    rememberDiskState();
    return std::nullopt;
}

bool HostsStore::SaveHosts(const TextLines& lines) {
    // Usually the file as read with a few lines changed: written from where its lines lie.
    QList<QByteArrayView> pieces;
    // When toPieces can express the lines as views, those are written directly; otherwise the
    // whole text is built by toBytes.
    const std::optional<Error> e = lines.toPieces(&pieces, 4096)
                                       ? replaceFileContents(path(), pieces)
                                       : replaceFileContents(path(), lines.toBytes());
    if (e) {
        // A create error about access rights gets its own translated message and further help; any
        // other error is reported as it came.
        if (e->kind == ErrorKind::EFCreateError && e->isAboutRights())
            m_ctx.reportFailure(QStringLiteral("P_SaveHosts"), QStringLiteral("EFCreateFile"),
                                m_ctx.LoadTranslation(QStringLiteral("EFCreateError")),
                                Priority::Serious, QStringLiteral("EFCreateError_More"));
        else
            m_ctx.reportFailure(QStringLiteral("P_SaveHosts"), *e);
        return false;
    }
    // Taken after the write, so this store's own save is not later seen as an outside change.
    rememberDiskState();
    m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("HostsFileSaved")), StatusIcon::Info,
                       Priority::Result);
    m_ctx.WriteOption(Option::LastHostsEdit, currentEditTime());
    // Resolver caches would go on serving the old answers.
    flushResolverCachesAfterSave(m_ctx, path());
    return true;
}

void HostsStore::shareLoadedBytes(QByteArray& bytes) const {
    const QList<QByteArray>& blocks = m_lines.storage();
    // Equal bytes are swapped for the loaded block, so both hold one shared buffer instead of two
    // equal copies.
    if (!blocks.isEmpty() && blocks.first() == bytes)
        bytes = blocks.first();
}

void HostsStore::WriteToFile(const QString& fileName, QByteArrayView line) {
    TextLines lines;
    // A missing file starts from no lines; an existing file that cannot be read is reported and
    // left untouched.
    if (QFile::exists(fileName)) {
        Error error;
        std::optional<TextLines> read = readTextFile(fileName, &error);
        if (!read) {
            m_ctx.reportFailure(QStringLiteral("P_WriteToFile"), error);
            return;
        }
        lines = std::move(*read);
    }
    lines.append(line);
    if (std::optional<Error> e = replaceFileContents(fileName, lines.toBytes()))
        m_ctx.reportFailure(QStringLiteral("P_WriteToFile"), *e);
}
