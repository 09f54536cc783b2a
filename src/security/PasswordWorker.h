#pragma once

#include "PasswordRecord.h"

#include <QFutureWatcher>
#include <QObject>
#include <functional>

// The outcome of HashPassword run by a PasswordWorker.
struct HashResult {
    std::optional<QString> record;
    Error error{ErrorKind::EOSError, QString()}; // why no record was made
};

// Runs password work (hundreds of milliseconds per check) on a pool thread, one job at a time,
// and hands the result back on the thread that owns the worker, whose event loop keeps running
// meanwhile. A request made while a job runs is refused and changes nothing.
class PasswordWorker : public QObject {
    Q_OBJECT
public:
    explicit PasswordWorker(QObject* parent = nullptr);
    ~PasswordWorker() override;

    bool isBusy() const { return m_busy; }

    // CheckPassword off the thread; the result comes with checked().
    bool check(const QString& typed, const QString& stored);
    // HashPassword off the thread; the result comes with hashed().
    bool hash(const QString& password);

    // Runs work on a pool thread, then done on this object's thread; false, and nothing runs,
    // while another job is running. work must not touch objects of the caller's thread. When
    // the worker is destroyed first, work still ends on its own and done is dropped.
    bool run(std::function<void()> work, std::function<void()> done);

Q_SIGNALS:
    void checked(PasswordCheck result);
    void hashed(HashResult result);

private:
    QFutureWatcher<void> m_watcher;
    std::function<void()> m_done;
    bool m_busy = false;
};
