/*
 * Runs one job at a time on the global thread pool and calls its completion on the worker's
 * thread. The completion comes through a QFutureWatcher whose finished signal is connected once,
 * in the constructor. m_busy and m_done are the state shared between run() and that handler.
 * check() and hash() wrap run() and turn its completion into signals.
 */
#include "PasswordWorker.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

PasswordWorker::PasswordWorker(QObject* parent) : QObject(parent) {
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, [this] {
        // Free before done runs, so done may start the next step of a longer operation.
        m_busy = false;
        // done is moved out before it is called, so a run() started from inside done keeps its own
        // completion.
        std::function<void()> done = std::move(m_done);
        m_done = nullptr;
        if (done)
            done();
    });
}

PasswordWorker::~PasswordWorker() {
    // After the disconnect, a job that ends later calls nothing on this object.
    m_watcher.disconnect();
}

bool PasswordWorker::run(std::function<void()> work, std::function<void()> done) {
    if (m_busy)
        return false;
    m_busy = true;
    m_done = std::move(done);
    m_watcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), std::move(work)));
    return true;
}

bool PasswordWorker::check(const QString& typed, const QString& stored) {
    // The shared result outlives whichever lambda ends first.
    auto result = std::make_shared<PasswordCheck>();
    return run([typed, stored, result] { *result = CheckPassword(typed, stored); },
               [this, result] { Q_EMIT checked(*result); });
}

bool PasswordWorker::hash(const QString& password) {
    auto result = std::make_shared<HashResult>();
    return run([password, result] { result->record = HashPassword(password, &result->error); },
               [this, result] { Q_EMIT hashed(*result); });
}
