#pragma once

#include "../link/fakeline.h"
#include "../support/scriptedboxes.h"
#include "link/devicelink.h"
#include "programming/ui/programmingwindow.h"
#include "programming/ui/tformprogress.h"
#include "settings/consolesettings.h"
#include "widgets/messageboxes.h"

#include "../support/testpaths.h"
#include "settings/inifile.h"
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

// One controller at address 5 on a line that lives in the test, and what a programming
// window needs around it. reply answers each frame the window writes (empty: silence).
struct Rig {
    static constexpr int Address = 5;

    FakeLine line;
    DeviceLink link{fastTimings()};
    TFormProgress progress;
    ScriptedBoxes boxes;
    QString errorStatus;
    std::function<QByteArray(const QByteArray &frame)> reply;
    ProgrammingContext context;

    explicit Rig(char family, int version, bool portOpen = true) {
        // The shipped language files, Portuguese.
        consoleSettings().setFolders(LYO_SHARE_DIR, QString());
        consoleSettings().loadLanguageIndex();
        aparelho &e = link.equipments()[Address];
        e.Family = family;
        e.VersionLevel = version;
        e.Online = true;
        if (portOpen)
            link.port().attach(&line);
        line.onWrite = [this](const QByteArray &frame) {
            const QByteArray answer = reply ? reply(frame) : QByteArray();
            if (!answer.isEmpty())
                line.feedLater(5, answer);
        };
        context.link = &link;
        context.progress = &progress;
        context.boxes = &boxes;
        context.address = Address;
        context.setErrorStatus = [this](const QString &s) { errorStatus = s; };
    }

    // The frames of one message type the window wrote, in order.
    QList<QByteArray> written(const QByteArray &type) const {
        QList<QByteArray> frames;
        for (const QByteArray &f : line.written)
            if (f.mid(3, 2) == type)
                frames << f;
        return frames;
    }
    QString memo() const { return progress.Memo->toPlainText(); }

    static QByteArray answer(const QByteArray &typeAndBody) {
        return answerFrame(Address, typeAndBody);
    }
    static QByteArray ack() { return answer("14"); }
    static QByteArray refusal(int code) {
        return answer("15" + QByteArray("000000") +
                      QByteArray::number(code).rightJustified(4, '0'));
    }
    // What the window writes: the type, the direction character and the body.
    static QByteArray request(int type, const QByteArray &directionAndBody) {
        return BuildRequest(Address, type, directionAndBody);
    }
};

// Presses a window's button and waits for the transfer it started to end.
template <typename Window> void press(Window &w, QAbstractButton *button, int timeoutMs = 8000) {
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBusy(), timeoutMs);
}

// Sends values the test put in the window's controls itself, as if they had been received:
// "Enviar" rests until a receive succeeded.
template <typename Window> void pressSend(Window &w, int timeoutMs = 8000) {
    w.allowSend();
    press(w, w.btnEnvia, timeoutMs);
}
