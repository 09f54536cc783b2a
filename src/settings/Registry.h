#pragma once

#include "core/Error.h"

#include <QString>
#include <optional>

class FailureReporter;

// The machine-wide value store that stands in for the registry: one file per key in a store
// folder (mode 0700), each file mode 0600, replaced atomically. Every change reads, changes and
// writes a key under an exclusive lock of the store (.lock in its folder), so two running
// copies of the program keep each other's values. Only a missing key file reads as an empty
// key: any other failure to read it is the store's failure, and a change then writes nothing. Key
// paths are matched without regard to case and a trailing '\' names the same key; value names are
// matched without regard to case. Values are text ("sz"); other types may be present and fail to
// read as text.
class RegistryStore {
public:
    explicit RegistryStore(QString folder) : m_folder(std::move(folder)) {}

    // A missing key or value gives an empty text and no error.
    std::optional<Error> read(const QString& key, const QString& name, QString* value,
                              bool createKey) const;
    std::optional<Error> write(const QString& key, const QString& name, const QString& value,
                               const QByteArray& type = "sz") const;
    std::optional<Error> remove(const QString& key, const QString& name) const;

    QString keyFile(const QString& key) const;

private:
    class Lock;
    std::optional<Error> makeStoreFolder() const;

    QString m_folder;
};

inline const QString kProgramKey = QStringLiteral("SOFTWARE\\Tarnwick");

// The three registry operations with their reports.
class Registry {
public:
    Registry(FailureReporter& reporter, QString folder)
        : m_reporter(reporter), m_store(std::move(folder)) {}

    QString ReadRegistry(const QString& name);
    void WriteRegistry(const QString& key, const QString& name, const QString& value);
    void DeleteRegistryKey(const QString& key, const QString& name);

    const RegistryStore& store() const { return m_store; }

private:
    FailureReporter& m_reporter;
    RegistryStore m_store;
};
