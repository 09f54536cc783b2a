#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// Watches the hosts file for changes made by other programs. A save that replaces the file
// by renaming a new one over it ends the watch on the old file: the folder is watched too and
// the file is watched again whenever it reappears. Bursts of notifications are gathered into
// one changed().
class HostsFileWatch : public QObject {
    Q_OBJECT
public:
    explicit HostsFileWatch(QObject* parent = nullptr);

    // Watches path from now on (an empty path: nothing).
    void watch(const QString& path);

signals:
    // The file or its folder changed; the receiver decides whether the content is new.
    void changed();

private:
    void rearm();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_path;
};
