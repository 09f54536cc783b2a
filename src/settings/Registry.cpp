/*
 * Implements RegistryStore as one file per key, plus Registry, which turns the store's errors into
 * reports. keyFile maps a key path to a file name. readValues loads and parses the tab-separated
 * lines, find locates a name without regard to case, and serialise writes the list back through
 * replaceFileContents. write and remove take the Lock before reading, so a whole read-change-write
 * is serialised. read takes the Lock only to create an empty key file.
 */
#include "Registry.h"

#include "core/FailureReporter.h"
#include "core/TextLines.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr ErrorKind kRegistryError = ErrorKind::ERegistryException;

// One value per line: type, TAB, name, TAB, percent-encoded value.
struct Value {
    // Kept as raw bytes, such as "sz", and compared bytewise in read.
    QByteArray type;
    QString name;
    QString text;
};

// A line without exactly three tab-separated fields is skipped. The type field is not
// percent-decoded. serialise percent-encodes tabs and line breaks inside names and values, so
// those characters never split a line.
QList<Value> parse(const TextLines& lines) {
    QList<Value> values;
    for (QByteArrayView line : lines.lines()) {
        QList<QByteArray> parts = line.toByteArray().split('\t');
        if (parts.size() != 3)
            continue;
        values.append({parts[0], QString::fromUtf8(QByteArray::fromPercentEncoding(parts[1])),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(parts[2]))});
    }
    return values;
}

QByteArray serialise(const QList<Value>& values) {
    TextLines lines;
    for (const Value& v : values)
        lines.append(v.type + '\t' + v.name.toUtf8().toPercentEncoding() + '\t' +
                     v.text.toUtf8().toPercentEncoding());
    return lines.toBytes();
}

// The first match wins, so write replaces that value and keeps its stored spelling.
qsizetype find(const QList<Value>& values, const QString& name) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Keeps the message and code and changes only the kind, so every store failure reaches callers as
// a registry error.
Error registryError(const Error& e) {
    return Error{kRegistryError, e.message, e.code};
}

} // namespace

// Trailing backslashes are dropped, the key is lowercased, and it is then percent-encoded, so
// backslashes become %5C and the key is a single file name. For example, "SOFTWARE\Tarnwick\"
// becomes software%5Ctarnwick.key.
QString RegistryStore::keyFile(const QString& key) const {
    QString k = key;
    while (k.endsWith(QLatin1Char('\\')))
        k.chop(1);
    return m_folder + QLatin1Char('/') +
           QString::fromLatin1(k.toLower().toUtf8().toPercentEncoding()) + QStringLiteral(".key");
}

namespace {

// Creates folder and any missing parent with mode 0700, whatever the umask.
int makeFolder(const QByteArray& folder) {
    // An existing path is accepted only if it is a folder, and its mode is left as it is. The
    // missing parents are created first through the recursion, which stops at the first component
    // (slash at index 0 or no slash). EEXIST counts as success, because another copy may have
    // created the folder meanwhile. chmod follows mkdir because the umask narrows mkdir's mode.
    struct stat st {};
    if (::stat(folder.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0) {
        if (int err = makeFolder(folder.first(slash)))
            return err;
    }
    if (::mkdir(folder.constData(), 0700) != 0)
        return errno == EEXIST ? 0 : errno;
    return ::chmod(folder.constData(), 0700) == 0 ? 0 : errno;
}

// The values of a key file; a missing file is an empty key, any other failure an error.
std::optional<Error> readValues(const QString& file, QList<Value>* values, bool* exists) {
    // On any failure values stays empty. exists records only whether bytes came back.
    values->clear();
    Error error;
    std::optional<QByteArray> bytes = readWholeFile(file, &error);
    *exists = bool(bytes);
    if (!bytes)
        return error.code == ENOENT ? std::nullopt : std::optional(registryError(error));
    *values = parse(TextLines::fromBytes(std::move(*bytes)));
    return std::nullopt;
}

} // namespace

// The store's lock: held across every read-change-write, so two running copies of the
// program never lose each other's values.
class RegistryStore::Lock {
public:
    // Errors are stored instead of thrown, so each caller must check error() before touching key
    // files. O_NOFOLLOW refuses a symlinked .lock. fchmod sets 0600 whatever the umask. flock is
    // retried after EINTR, and the lock is released when the destructor closes the descriptor.
    explicit Lock(const QString& folder) {
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.lock"));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        ::fchmod(m_fd, 0600);
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = errno;
                break;
            }
        }
    }
    ~Lock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    std::optional<Error> error() const {
        if (!m_error)
            return std::nullopt;
        return Error{kRegistryError, systemMessage(m_error), m_error};
    }

private:
    int m_fd = -1;
    int m_error = 0;
};

// Used by write and by read's key creation, because the Lock's .lock file can only be opened
// inside an existing folder.
std::optional<Error> RegistryStore::makeStoreFolder() const {
    if (int err = makeFolder(QFile::encodeName(m_folder)))
        return Error{kRegistryError, systemMessage(err), err};
    return std::nullopt;
}

std::optional<Error> RegistryStore::read(const QString& key, const QString& name, QString* value,
                                         bool createKey) const {
    value->clear();
    const QString file = keyFile(key);
    QList<Value> values;
    bool exists = false;
    if (std::optional<Error> e = readValues(file, &values, &exists))
        return e;
    // With createKey, an empty key file is created under the lock. Existence is checked again once
    // the lock is held, so a file another copy wrote meanwhile is not replaced by an empty one. A
    // failure to create the folder, lock or file is ignored, and the missing key still reads as
    // empty.
    if (!exists) {
        if (!createKey || makeStoreFolder())
            return std::nullopt; // a missing key reads as empty
        const Lock lock(m_folder);
        if (lock.error() || QFileInfo::exists(file))
            return std::nullopt;
        replaceFileContents(file, QByteArray(), 0600);
        return std::nullopt;
    }
    const qsizetype i = find(values, name);
    if (i < 0)
        return std::nullopt;
    // A value stored with any other type is an error, not empty text.
    if (values[i].type != "sz")
        return Error{kRegistryError,
                     QStringLiteral("Invalid data type for value \"%1\"").arg(values[i].name)};
    *value = values[i].text;
    return std::nullopt;
}

std::optional<Error> RegistryStore::write(const QString& key, const QString& name,
                                          const QString& value, const QByteArray& type) const {
    if (std::optional<Error> e = makeStoreFolder())
        return e;
    const Lock lock(m_folder);
    if (std::optional<Error> e = lock.error())
        return e;
    const QString file = keyFile(key);
    QList<Value> values;
    bool exists = false;
    // Reading only after the lock is held means this copy sees values another copy has just
    // written.
    if (std::optional<Error> e = readValues(file, &values, &exists))
        return e;
    const qsizetype i = find(values, name);
    if (i >= 0)
        values[i] = {type, values[i].name, value};
    else
        values.append({type, name, value});
    if (std::optional<Error> e = replaceFileContents(file, serialise(values), 0600))
        return registryError(*e);
    return std::nullopt;
}

std::optional<Error> RegistryStore::remove(const QString& key, const QString& name) const {
    const QString file = keyFile(key);
    // Without a store folder there is nothing to remove, and the folder is not created. A missing
    // key file gives an empty list, so find returns -1 and nothing is written.
    if (!QFileInfo::exists(m_folder))
        return std::nullopt;
    const Lock lock(m_folder);
    if (std::optional<Error> e = lock.error())
        return e;
    QList<Value> values;
    bool exists = false;
    if (std::optional<Error> e = readValues(file, &values, &exists))
        return e;
    const qsizetype i = find(values, name);
    if (i < 0)
        return std::nullopt;
    // The key file is rewritten even when no values remain, so the key itself stays.
    values.removeAt(i);
    if (std::optional<Error> e = replaceFileContents(file, serialise(values), 0600))
        return registryError(*e);
    return std::nullopt;
}

// Always reads under kProgramKey with createKey set, so the first read creates that key's file.
QString Registry::ReadRegistry(const QString& name) {
    QString value;
    if (std::optional<Error> e = m_store.read(kProgramKey, name, &value, true)) {
        m_reporter.reportError(
            QStringLiteral("[P_ReadRegistry/%1] Error %2.").arg(e->kindName(), e->message),
            Priority::Result, QStringLiteral("ReadMore"));
        return QString();
    }
    return value;
}

void Registry::WriteRegistry(const QString& key, const QString& name, const QString& value) {
    std::optional<Error> e = m_store.write(key, name, value);
    if (!e)
        return;
    // A registry error about access rights gets a translated, serious message. Every other error
    // shows its raw message.
    if (e->kind == kRegistryError && e->isAboutRights())
        m_reporter.reportError(QStringLiteral("[P_WriteOutsideRegistry/ERegistryException] ") +
                                   m_reporter.LoadTranslation(errorKindName(kRegistryError)),
                               Priority::Serious, QStringLiteral("ERegistryException_More"));
    else
        m_reporter.reportError(
            QStringLiteral("[P_WriteOutsideRegistry/%1] Error %2.").arg(e->kindName(), e->message),
            Priority::Result, QStringLiteral("ReadMore"));
}

void Registry::DeleteRegistryKey(const QString& key, const QString& name) {
    if (std::optional<Error> e = m_store.remove(key, name))
        m_reporter.reportError(
            QStringLiteral("[P_DeleteRegistryKey/%1] %2").arg(e->kindName(), e->message),
            Priority::Result, QStringLiteral("ReadMore"));
}
