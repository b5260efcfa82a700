#pragma once

#include "recording/runfilereader.h"

#include <QObject>
#include <QString>

#include <atomic>

class QThread;

// Loads a run data file on a thread of its own, so a window stays responsive while a
// month of records is read. Signals arrive on the loader's thread.
class RunFileLoader : public QObject {
    Q_OBJECT
public:
    explicit RunFileLoader(QObject *parent = nullptr);
    ~RunFileLoader() override; // cancels a load under way and waits for it

    // Starts loading; a load under way is cancelled first.
    void start(const QString &path);
    void cancel();
    bool isRunning() const { return thread_ != nullptr; }
    // The outcome, once finished() has been emitted.
    const RunFileData &result() const { return result_; }
    RunFileData takeResult() { return std::move(result_); }

Q_SIGNALS:
    void progress(qint64 done, qint64 total);
    void finished();

private:
    void stopThread();

    QThread *thread_ = nullptr;
    quint64 generation_ = 0;
    std::atomic_bool cancel_{false};
    RunFileData result_;
};
