#pragma once

#include "core/TextLines.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class AppContext;

// One listed backup: the bare name the list shows and the file it was found as.
struct BackupEntry {
    QString name;
    QString path;

    friend bool operator==(const BackupEntry&, const BackupEntry&) = default;
};

// Backups of the system's standard hosts file (not HostsPath) in AppDir + "bin/backups/".
class Backups {
public:
    explicit Backups(AppContext& ctx) : m_ctx(ctx) {}

    // AppDir + "bin/backups/".
    QString folder() const;
    // Where the file of a backup named name is looked for: folder() + name + ".txt".
    QString pathOf(const QString& name) const;

    // The file name (without folder) the next backup of name gets, or nothing when every
    // number up to kMaxBackupNumber is taken.
    std::optional<QString> nextFileName(const QString& name) const;

    // Copies the standard hosts file line by line into a new backup. Never replaces an existing
    // file. Report true shows the outcome on the status bar; false shows nothing.
    bool CreateBackup(const QString& name, bool report);

    // The start-up backup "autoBackup_start_" + date, made when AutoBackup is "true". Reports
    // nothing and never fails the caller.
    void AutoBackupAtStart(const QDate& today = QDate::currentDate());

    // Every "*.txt" below the folder: its own files first, then each subfolder's, unsorted.
    QList<BackupEntry> LoadBackups() const;

    // Replaces hostsLines with the backup's lines and reports it. An entry whose file is not
    // folder() + name + ".txt", or cannot be read, leaves hostsLines alone and is reported.
    bool ApplyBackup(const BackupEntry& entry, TextLines& hostsLines);

    // Deletes the entry's file when it is folder() + name + ".txt" and exists, and reports the
    // deletion or its failure. A missing file is neither deleted nor reported.
    void DeleteBackup(const BackupEntry& entry);

private:
    bool isOwnFile(const BackupEntry& entry) const;
    bool fail(bool report, const Error& error);

    AppContext& m_ctx;
};
