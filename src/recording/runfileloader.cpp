/*
 * Runs RunFileReader::read on a QThread made for each start(), sharing cancel_ and result_ with
 * it. Progress callbacks run on the worker and are re-posted to the loader's thread with a queued
 * call. result_ is written by the worker and read only after finished(). generation_ tags each
 * start so the finished handler of a thread already replaced does nothing.
 */
#include "recording/runfileloader.h"

#include <QThread>

RunFileLoader::RunFileLoader(QObject *parent) : QObject(parent) {}

RunFileLoader::~RunFileLoader() {
    stopThread();
}

void RunFileLoader::stopThread() {
    if (!thread_)
        return;
    cancel_ = true;
    // Blocks the caller until read() returns; setting cancel_ first lets the reader stop at its
    // next check.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

void RunFileLoader::cancel() {
    cancel_ = true;
}

void RunFileLoader::start(const QString &path) {
    stopThread();
    // Reset only after the old thread is gone: done earlier, the old worker could miss its cancel.
    // result_ is emptied so result() never shows the previous file.
    cancel_ = false;
    result_ = RunFileData();
    thread_ = QThread::create([this, path] {
        RunFileReader reader;
        reader.setCancelFlag(&cancel_);
        // Off here, so paths other than regular files are read too; only cancel_ then ends a wait
        // on them.
        reader.setRegularFilesOnly(false);
        reader.setProgress([this](qint64 done, qint64 total) {
            QMetaObject::invokeMethod(
                this, [this, done, total] { Q_EMIT progress(done, total); }, Qt::QueuedConnection);
        });
        // Written before the thread ends; read only after finished, on this side.
        result_ = reader.read(path);
    });
    const quint64 generation = ++generation_;
    connect(thread_, &QThread::finished, this, [this, generation] {
        // Turns away a finished that arrives after a newer start() replaced this thread, or after
        // stopThread() already deleted it.
        if (generation != generation_ || !thread_)
            return; // a load replaced by a newer one
        // finished is emitted while the thread is still winding down; waiting here makes the
        // delete follow its real end.
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
        Q_EMIT finished();
    });
    thread_->start();
}
