#include "Registry.h"

#include "core/TextLines.h"
#include "platform/SafeFile.h"
#include "services/AppContext.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

constexpr ErrorKind kRegistryError = ErrorKind::ERegistryException;

// One value per line: type, TAB, name, TAB, percent-encoded value.
struct Value {
    QByteArray type;
    QString name;
    QString text;
};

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

qsizetype find(const QList<Value>& values, const QString& name) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Error registryError(const Error& e) {
    return Error{kRegistryError, e.message};
}

} // namespace

QString RegistryStore::keyFile(const QString& key) const {
    QString k = key;
    while (k.endsWith(QLatin1Char('\\')))
        k.chop(1);
    return m_folder + QLatin1Char('/') +
           QString::fromLatin1(k.toLower().toUtf8().toPercentEncoding()) + QStringLiteral(".key");
}

std::optional<Error> RegistryStore::read(const QString& key, const QString& name, QString* value,
                                         bool createKey) const {
    value->clear();
    const QString file = keyFile(key);
    if (!QFile::exists(file)) {
        if (createKey && QDir().mkpath(m_folder))
            replaceFileContents(file, QByteArray(), 0600);
        return std::nullopt;
    }
    Error error;
    std::optional<TextLines> lines = readTextFile(file, &error);
    if (!lines)
        return std::nullopt; // a key that cannot be opened reads as empty
    const QList<Value> values = parse(*lines);
    qsizetype i = find(values, name);
    if (i < 0)
        return std::nullopt;
    if (values[i].type != "sz")
        return Error{kRegistryError,
                     QStringLiteral("Invalid data type for value \"%1\"").arg(values[i].name)};
    *value = values[i].text;
    return std::nullopt;
}

std::optional<Error> RegistryStore::write(const QString& key, const QString& name,
                                          const QString& value, const QByteArray& type) const {
    if (!QDir().mkpath(m_folder))
        return Error{kRegistryError,
                     QStringLiteral("Cannot create the store folder %1").arg(m_folder)};
    const QString file = keyFile(key);
    QList<Value> values;
    if (QFile::exists(file)) {
        Error error;
        std::optional<TextLines> lines = readTextFile(file, &error);
        if (!lines)
            return registryError(error);
        values = parse(*lines);
    }
    qsizetype i = find(values, name);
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
    if (!QFile::exists(file))
        return std::nullopt;
    Error error;
    std::optional<TextLines> lines = readTextFile(file, &error);
    if (!lines)
        return registryError(error);
    QList<Value> values = parse(*lines);
    qsizetype i = find(values, name);
    if (i < 0)
        return std::nullopt;
    values.removeAt(i);
    if (std::optional<Error> e = replaceFileContents(file, serialise(values), 0600))
        return registryError(*e);
    return std::nullopt;
}

QString Registry::ReadRegistry(const QString& name) {
    QString value;
    if (std::optional<Error> e = m_store.read(kProgramKey, name, &value, true)) {
        m_ctx.reportError(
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
    if (e->kind == kRegistryError)
        m_ctx.reportError(QStringLiteral("[P_WriteOutsideRegistry/ERegistryException] ") +
                              m_ctx.LoadTranslation(errorKindName(kRegistryError)),
                          Priority::Serious, QStringLiteral("ERegistryException_More"));
    else
        m_ctx.reportError(
            QStringLiteral("[P_WriteOutsideRegistry/%1] Error %2.").arg(e->kindName(), e->message),
            Priority::Result, QStringLiteral("ReadMore"));
}

void Registry::DeleteRegistryKey(const QString& key, const QString& name) {
    if (std::optional<Error> e = m_store.remove(key, name))
        m_ctx.reportError(
            QStringLiteral("[P_DeleteRegistryKey/%1] %2").arg(e->kindName(), e->message),
            Priority::Result, QStringLiteral("ReadMore"));
}
