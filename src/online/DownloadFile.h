#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// A file that arrives in pieces. The bytes go to a hidden temporary file beside the target;
// only a complete transfer replaces the target (flushed to disk, then renamed), so a failed
// one leaves neither a partial target nor the temporary file behind.
class DownloadFile {
public:
    explicit DownloadFile(QString target);
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Creates the temporary file. Errors: EFCreateError.
    std::optional<Error> open();
    // Errors: EWriteError.
    std::optional<Error> write(QByteArrayView bytes);
    // Flushes the temporary file and renames it over the target. Errors: EWriteError.
    std::optional<Error> commit();
    // Deletes the temporary file; the target is left as it was.
    void discard();

    const QString& target() const { return m_target; }

private:
    QString m_target;
    QByteArray m_temporary;
    int m_fd = -1;
};
