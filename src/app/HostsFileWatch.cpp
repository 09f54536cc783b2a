#include "HostsFileWatch.h"

#include <QFileInfo>

HostsFileWatch::HostsFileWatch(QObject* parent) : QObject(parent) {
    m_settle.setObjectName(QStringLiteral("timer_HostsWatch"));
    m_settle.setSingleShot(true);
    m_settle.setInterval(300);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        rearm();
        emit changed();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        rearm();
        // A folder changes for many files; only a change of the hosts file matters, which
        // the receiver recognises.
        m_settle.start();
    });
}

void HostsFileWatch::watch(const QString& path) {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_path = path;
    if (path.isEmpty())
        return;
    m_watcher.addPath(QFileInfo(path).absolutePath());
    rearm();
}

// After a rename over it the old watch follows the old file: watch the name afresh.
void HostsFileWatch::rearm() {
    if (m_path.isEmpty())
        return;
    if (m_watcher.files().contains(m_path))
        m_watcher.removePath(m_path);
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}
