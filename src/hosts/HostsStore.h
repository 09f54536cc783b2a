#pragma once

#include "core/TextLines.h"
#include "hosts/DomainList.h"

#include <QString>
#include <optional>

class AppContext;

// Which in-memory copy of the hosts file an operation works on.
enum class LinesSource : int { HostsList = 1, EditorLines = 2 };

// The hosts list (HostsLines) and the only code that reads the hosts file into it and writes
// lines back. The file's path is the option HostsPath, read anew at every load and save.
class HostsStore {
public:
    explicit HostsStore(AppContext& ctx) : m_ctx(ctx) {}

    TextLines& lines() { return m_lines; }
    const TextLines& lines() const { return m_lines; }
    QString path() const;

    // BlockedList and BoostedList: the result of the last analysis, of either copy.
    DomainLists& domains() { return m_domains; }
    const DomainLists& domains() const { return m_domains; }

    // Start-up load: fills the list and shows HostsFileLoaded. The caller ends the program
    // on an error.
    std::optional<Error> LoadHostsFile();
    // Replaces the list with the file's lines; on error the list keeps its content.
    std::optional<Error> reload();

    // Writes lines to the hosts file, shows HostsFileSaved and records LastHostsEdit.
    // Failures are reported; the result says whether the file was written.
    bool SaveHosts(const TextLines& lines);

    // The file on disk as the program last read or wrote it (identity, size and change time).
    // changedOnDisk: another program has replaced or changed the file since.
    void rememberDiskState();
    bool changedOnDisk() const;
    QByteArray diskStateNow() const;

    // When bytes equal the file as the list was read from it, bytes becomes that very array:
    // a big file read again (into the editor) is then held once.
    void shareLoadedBytes(QByteArray& bytes) const;

    // Appends one line to a text file, creating it when missing.
    void WriteToFile(const QString& fileName, QByteArrayView line);

private:
    AppContext& m_ctx;
    TextLines m_lines;
    DomainLists m_domains;
    QByteArray m_diskState;
};

// The date, " at " and the time of the local clock, in the system's formats.
QString currentEditTime();
