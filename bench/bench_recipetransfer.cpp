// A full ten-tray version-3 recipe sent to lyosim and read back at the line's real timings.
// The time is set by the waits of the procedure, so it is printed beside its floor (every
// pause plus, per frame, the controller's reaction and the 20 ms of silence that end a burst),
// with the CPU time the process used meanwhile. A pseudo-terminal moves characters at once;
// what a real 38,400-baud line adds for them is printed apart.
#include "benchline.h"
#include "link/devicelink.h"
#include "programming/recipeplans.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

namespace {
constexpr double BitsPerByte = 10; // 8N1
constexpr double Baud = 38400;
constexpr double SimReactionMs = 5; // lyosim's own answer delay

double bytesMs(qsizetype bytes) {
    return bytes * BitsPerByte * 1000 / Baud;
}

struct Run {
    bool ok = false;
    double wallMs = 0;
    double cpuMs = 0;
};

Run run(DeviceLink &link, const TransferPlan &plan) {
    Run r;
    QElapsedTimer clock;
    const double cpu0 = benchline::cpuSeconds();
    clock.start();
    TransferJob *job = link.engine().start(plan);
    if (!job)
        return r;
    QEventLoop loop;
    QObject::connect(job, &TransferJob::finished, &loop, [&](const TransferResult &result) {
        r.ok = result.ok;
        loop.quit();
    });
    loop.exec();
    r.wallMs = double(clock.nsecsElapsed()) / 1e6;
    r.cpuMs = (benchline::cpuSeconds() - cpu0) * 1000;
    return r;
}

// Pauses of the plan and, per exchange, the controller's reaction and the silence that
// ends its answer. A pseudo-terminal moves characters at once, so they are left out here and
// counted apart by characterMs().
double floorMs(const TransferPlan &plan, const LinkTimings &t) {
    double ms = t.suspendPauseMs + plan.pauseBeforeFirstMs + t.postSuccessMs;
    for (const Exchange &x : plan.exchanges)
        ms += x.pauseBeforeMs + SimReactionMs + t.interCharGapMs;
    return ms;
}

// What a real 38,400-baud line adds: the request and its answer (answerBytes), per exchange.
double characterMs(const TransferPlan &plan, const QList<int> &answerBytes) {
    double ms = 0;
    for (int i = 0; i < plan.exchanges.size(); ++i)
        ms += bytesMs(plan.exchanges.at(i).request.size()) + bytesMs(answerBytes.value(i));
    return ms;
}
} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QProcess sim;
    sim.start(LYOSIM_PATH, {"--equipment", "address=1 model=KV2101 version='Vers. 3.00' trays=10"});
    if (!sim.waitForReadyRead(5000)) {
        out << "lyosim did not start\n";
        return 1;
    }
    ComSettings com;
    com.Port = QString::fromLocal8Bit(sim.readLine()).trimmed();
    DeviceLink link;
    if (!link.OpenPort(com).isOpen()) {
        out << "cannot open " << com.Port << "\n";
        return 1;
    }
    link.poller().setEquipmentCount(0); // the line carries the transfers only
    const int trays = 10;
    Recipe recipe;
    for (int t = 0; t < trays; ++t)
        for (int s = 0; s < RecipeSegments; ++s)
            recipe.Trays[t][s] = {-40 + 5 * s, 0, 60 * (s + 1), 10 * t};

    const TransferPlan send = RecipeSendPlan(1, 3, trays, recipe, link.timings());
    QList<int> acks(send.exchanges.size(), 11); // "14" frames
    const Run sent = run(link, send);

    Recipe rx;
    const TransferPlan receive = RecipeReceivePlan(1, 3, trays, link.timings(), &rx);
    QList<int> answers;
    for (int i = 0; i < receive.exchanges.size() - 1; ++i) {
        const int block = receive.exchanges.at(i).request.at(7) - '0';
        answers << 11 + 2 + 10 * (block == 0 ? 4 : block == 2 ? 5 : 3);
    }
    answers << 11 + 20 + 2 + 8; // settings of version 3
    const Run received = run(link, receive);

    auto line = [&](const char *what, const TransferPlan &plan, const Run &r,
                    const QList<int> &answerBytes) {
        const double floor = floorMs(plan, link.timings());
        out << what << ": " << (r.ok ? "ok" : "FAILED") << ", " << plan.exchanges.size()
            << " frames, " << qRound(r.wallMs) << " ms; floor " << qRound(floor) << " ms ("
            << QString::number(r.wallMs / floor, 'f', 3) << " x); CPU " << qRound(r.cpuMs)
            << " ms (" << QString::number(100 * r.cpuMs / r.wallMs, 'f', 2)
            << " % of the time); a 38,400-baud line adds " << qRound(characterMs(plan, answerBytes))
            << " ms of characters\n";
    };
    out << "Version 3, 10 trays, real timings\n";
    line("send (17, 30 x 16, 18)", send, sent, acks);
    line("receive (30 x 16, 17)", receive, received, answers);
    out << "read back equal to what was sent: " << (rx.Trays == recipe.Trays ? "yes" : "NO")
        << "\n";
    sim.terminate();
    sim.waitForFinished(3000);
    return sent.ok && received.ok ? 0 : 1;
}
