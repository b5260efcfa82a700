#pragma once

#include "fakeline.h"
#include "link/linkport.h"
#include "link/poller.h"
#include "link/transfer.h"

#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QTest>

// The console's transfer engine on a line that lives in the test, with no window around it.
// A test program plays the controller by setting line.onWrite.
struct EngineRig {
    LinkTimings timings = fastTimings();
    Equipments table;
    FakeLine line;
    LinkPort port{timings};
    Poller poller{table, port, timings};
    TransferEngine engine{poller, port, timings};
    int waitMs = 10000;         // the longest a plan may take
    QList<int> positions;       // every progress position of every run
    QList<WriteRecord> journal; // what the engine journals, once keepJournal() was called

    EngineRig() { port.attach(&line); }

    void keepJournal() {
        engine.setWriteRecorder([this](const WriteRecord &w) {
            journal << w;
            return true;
        });
    }

    // A plan that does not start or does not end leaves the test's checks nothing to look
    // at, so the program stops there.
    TransferResult run(const TransferPlan &plan) {
        TransferJob *job = engine.start(plan);
        if (!job)
            qFatal("transfer did not start");
        QObject::connect(job, &TransferJob::progress, job, [this](int p) { positions << p; });
        QSignalSpy done(job, &TransferJob::finished);
        if (!done.wait(waitMs))
            qFatal("transfer did not finish");
        return done.first().first().value<TransferResult>();
    }

    // What lies between a written frame's address and its trailer.
    static QByteArray typeAndBody(const QByteArray &frame) {
        return frame.mid(3, frame.size() - 3 - TrailerLength);
    }
    // The controller at address answers shortly after the request; nothing to say is silence.
    void answerLater(int address, const QByteArray &typeAndBody) {
        if (!typeAndBody.isEmpty())
            line.feedLater(2, answerFrame(address, typeAndBody));
    }
};
