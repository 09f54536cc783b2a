/*
 * Adds a file's name to the .hidden list in its folder, or removes it from that list. hide and
 * unhide follow the same path. prepare makes the file owner-writable and then reads the list,
 * where a missing list counts as empty. isEntry compares each line to the file's encoded name.
 * hide appends the name only when no line matches it, and otherwise leaves the list as it is.
 * unhide drops every matching line. It deletes the list when only whitespace remains, and
 * otherwise replaces the whole list through replaceFileContents.
 */
#include "HiddenList.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace HiddenList {
namespace {

// A missing file is reported as ENOENT before anything is changed, so hiding a file that does not
// exist fails instead of listing its name. Existing permission bits are kept and only WriteOwner
// is added.
std::optional<Error> makeOwnerWritable(const QString& filePath) {
    QFile file(filePath);
    if (!file.exists())
        return errorFromErrno(ErrorKind::EFOpenError, ENOENT);
    if (!file.setPermissions(file.permissions() | QFileDevice::WriteOwner))
        return Error{ErrorKind::EOSError, file.errorString()};
    return std::nullopt;
}

// When neither a file nor a symlink exists, content stays empty and there is no error. A dangling
// symlink therefore still reaches open() and reports that failure. A folder named .hidden gives
// EISDIR instead of being read.
std::optional<Error> readList(const QString& path, QByteArray* content) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (info.isDir())
        return errorFromErrno(ErrorKind::EFOpenError, EISDIR);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{ErrorKind::EFOpenError, file.errorString()};
    *content = file.readAll();
    return std::nullopt;
}

// line is taken by value, so chop changes only the copy. One trailing CR is dropped so CRLF lists
// still match: "hosts\r" matches "hosts", but " hosts" does not.
bool isEntry(QByteArray line, const QByteArray& name) {
    if (line.endsWith('\r'))
        line.chop(1);
    return line == name;
}

} // namespace

// For "/etc/hosts" this gives "/etc/.hidden". A relative path is first resolved against the
// working folder.
QString listPath(const QString& filePath) {
    return QFileInfo(filePath).absoluteDir().filePath(QStringLiteral(".hidden"));
}

namespace {
// What hiding and unhiding both do first: the file becomes owner-writable and the list is read.
std::optional<Error> prepare(const QString& filePath, const QString& path, QByteArray* content) {
    // The order matters: a missing file stops the call before the list is read.
    if (std::optional<Error> e = makeOwnerWritable(filePath))
        return e;
    return readList(path, content);
}
} // namespace

std::optional<Error> hide(const QString& filePath) {
    const QString path = listPath(filePath);
    QByteArray content;
    if (std::optional<Error> e = prepare(filePath, path, &content))
        return e;
    // The name is compared in the local file-name encoding, the same bytes that are appended at
    // 155.
    const QByteArray name = QFile::encodeName(QFileInfo(filePath).fileName());
    for (const QByteArray& line : content.split('\n')) {
        if (isEntry(line, name))
            return std::nullopt;
    }
    // Keeps the last existing line whole. For example, content "a" becomes "a\nhosts\n" rather
    // than "ahosts\n".
    if (!content.isEmpty() && !content.endsWith('\n'))
        content += '\n';
    content += name + '\n';
    return replaceFileContents(path, content, 0644);
}

std::optional<Error> unhide(const QString& filePath) {
    const QString path = listPath(filePath);
    QByteArray content;
    if (std::optional<Error> e = prepare(filePath, path, &content))
        return e;
    const QByteArray name = QFile::encodeName(QFileInfo(filePath).fileName());
    // split keeps empty pieces, so a trailing line break survives the round trip. "a\nhosts\n"
    // splits to ["a","hosts",""], is filtered to ["a",""], and joins back to "a\n".
    QList<QByteArray> lines = content.split('\n');
    const qsizetype before = lines.size();
    lines.removeIf([&name](const QByteArray& line) { return isEntry(line, name); });
    // No line matched, so the list is not rewritten.
    if (lines.size() == before)
        return std::nullopt;
    const QByteArray rest = lines.join('\n');
    // "hosts\n" leaves [""], which joins to an empty text, so the list file is deleted instead of
    // being written empty.
    if (rest.trimmed().isEmpty()) {
        QFile file(path);
        if (!file.remove())
            return Error{ErrorKind::EOSError, file.errorString()};
        syncFolder(QFileInfo(path).absolutePath());
        return std::nullopt;
    }
    return replaceFileContents(path, rest, 0644);
}

} // namespace HiddenList
