#pragma once

#include "../support/scriptedboxes.h"
#include "../support/testpaths.h"
#include "link/devicelink.h"
#include "programming/ui/programmingwindow.h"
#include "programming/ui/tformprogress.h"
#include "settings/consolesettings.h"
#include "simline.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>
#include <initializer_list>

// The console's side of a simulated line at the real timings: the port and the poller that
// identifies the controllers.
struct LinkFixture {
    DeviceLink link;
    QList<QByteArray> written; // every frame the console wrote, polls included

    LinkFixture(const QString &path, int count) {
        ComSettings s;
        s.Port = path;
        QVERIFY(link.OpenPort(s).isOpen());
        link.poller().setEquipmentCount(count);
        link.poller().ResumePolling();
        QObject::connect(&link.port(), &LinkPort::frameWritten,
                         [this](const QByteArray &f) { written << f; });
    }

    aparelho &entry(int address) { return link.equipments()[address]; }
    bool identified(int address) {
        for (int waited = 0; !entry(address).hasKnownFamily() && waited < 10000; waited += 50)
            QTest::qWait(50);
        return entry(address).hasKnownFamily();
    }
    // The frames written of these message types, in order.
    QList<QByteArray> writtenOf(std::initializer_list<QByteArray> types) const {
        QList<QByteArray> frames;
        for (const QByteArray &f : written)
            if (std::find(types.begin(), types.end(), f.mid(3, 2)) != types.end())
                frames << f;
        return frames;
    }
    // A plan run to its end; one that does not start or end comes back as a failure.
    TransferResult run(const TransferPlan &plan) {
        TransferJob *job = link.engine().start(plan);
        if (!job)
            return {};
        QSignalSpy done(job, &TransferJob::finished);
        if (!done.wait(15000))
            return {};
        return done.first().first().value<TransferResult>();
    }
};

// ...and what a programming window has around it in the console: the shipped Portuguese
// texts, the progress window, message boxes and the status bar's error panel.
struct WindowFixture : LinkFixture {
    TFormProgress progress;
    ScriptedBoxes boxes;
    QString errorStatus;

    WindowFixture(const QString &path, int count) : LinkFixture(path, count) {
        consoleSettings().setFolders(LYO_SHARE_DIR, QString());
        consoleSettings().loadLanguageIndex();
    }

    ProgrammingContext context(int address) {
        ProgrammingContext c;
        c.link = &link;
        c.progress = &progress;
        c.boxes = &boxes;
        c.address = address;
        c.setErrorStatus = [this](const QString &text) { errorStatus = text; };
        return c;
    }
};

// Presses a window's button and waits for the transfer it started to end.
template <typename Window> void press(Window &w, QPushButton *button, int timeoutMs = 20000) {
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBusy(), timeoutMs);
}

// Sends values the test put in the window's controls itself, as if they had been received:
// "Enviar" rests until a receive succeeded.
template <typename Window> void pressSend(Window &w, int timeoutMs = 20000) {
    w.allowSend();
    press(w, w.btnEnvia, timeoutMs);
}

// The outputs (1..16) the status page shows switched on.
inline QList<int> outputsOn(const aparelho &e) {
    QList<int> on;
    for (int n = 0; n < 16; ++n)
        if (e.Outputs[size_t(n)])
            on << n + 1;
    return on;
}
