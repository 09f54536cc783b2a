#pragma once

#include "core/Notifier.h"
#include "core/Platform.h"
#include "i18n/Translator.h"
#include "services/AppContext.h"
#include "settings/Options.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// What the program told the user, in order.
class RecordingNotifier : public Notifier {
public:
    // The icon and the priority as their numbers, as the tests' tables give them.
    struct Status {
        QString text;
        int icon;
        int priority;
    };
    struct Message {
        QString text;
        QString link; // empty when the message has no link
    };
    void UpdateStatus(const QString& text, StatusIcon icon, Priority priority) override {
        statuses.append({text, int(icon), int(priority)});
    }
    void OpenMessage(const QString& text, const OptionalLink& link) override {
        messages.append({text, link.value_or(QString())});
    }
    Status lastStatus() const { return statuses.isEmpty() ? Status{{}, -1, -1} : statuses.last(); }
    void clear() {
        statuses.clear();
        messages.clear();
    }

    QList<Status> statuses;
    QList<Message> messages;
};

// The platform pointed at a temporary folder. Links, programs and sounds are recorded, not
// performed: there is no browser, desktop session or sound device here.
class TestPlatform : public Platform {
public:
    bool openLink(const QString& link) override {
        openedLinks.append(link);
        return true;
    }
    bool openProgram(const QString& path) override {
        startedPrograms.append(path);
        return true;
    }
    void playSound(const QString& path) override { playedSounds.append(path); }

    QStringList openedLinks;
    QStringList startedPrograms;
    QStringList playedSounds;
};

// A temporary application folder holding a copy of the shipped bin/ folder, a hosts file
// (HostsPath points at it), a registry folder and an autostart folder.
class TempAppDir {
public:
    TempAppDir();

    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QString hostsPath() const { return root() + QStringLiteral("hosts"); }
    QString bin(const QString& relative) const {
        return root() + QStringLiteral("bin/") + relative;
    }

    // Sets an option in bin/options.ini on disk (the line must exist).
    void setOption(const QString& name, const QString& value);
    QString optionOnDisk(const QString& name) const;

    TestPlatform platform;

private:
    QTemporaryDir m_dir;
};

// The logic's services on a temporary application folder, with English texts loaded.
class CoreFixture {
public:
    CoreFixture();

    TempAppDir app;
    Options options;
    Translator translator;
    RecordingNotifier notifier;
    AppContext ctx;
};

// While it lives, the process's random source fails (RAND_bytes returns 0), through OpenSSL's
// own hook for replacing it.
class FailingRandomSource {
public:
    FailingRandomSource();
    ~FailingRandomSource();
    FailingRandomSource(const FailingRandomSource&) = delete;
    FailingRandomSource& operator=(const FailingRandomSource&) = delete;

private:
    const struct rand_meth_st* m_old;
};

QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);

// Runs fn in a child process under the unprivileged user "nobody" (root ignores permission
// bits). Returns the child's exit status, or -1 when it could not be arranged.
int runAsNobody(const std::function<int()>& fn);

// Moves this process into a mount namespace of its own (root only), so the mounts a test
// makes are private to it and vanish with it.
bool privateMountNamespace();
// Mounts a small tmpfs on folder (created when missing) in this process's private mount
// namespace, so a test can fill a disk; the mount vanishes with the process. False when it
// cannot be arranged (not root): the caller skips.
bool mountSmallDisk(const QString& folder, const char* size = "64k");
// Lines enough to fill far more than a small disk.
QByteArray bigHostsFile();

// Makes this process and the programs it starts (ping) resolve host names from /etc/hosts
// only, in a private mount namespace, so a test can look up a name that does not resolve
// without a query leaving the machine. False when that cannot be arranged (not root): the
// caller must then skip such lookups.
bool resolveFromHostsFileOnly();
