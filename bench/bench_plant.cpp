// The plant link's cost: CPU of polling a line of 30 controllers (lyosim) with publishing to
// a local mosquitto broker on, against off. Needs the mosquitto program (Debian: mosquitto).
#include "../tests/support/testbroker.h"
#include "benchline.h"
#include "link/devicelink.h"
#include "plant/plantlink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int count = 30;
    const double seconds = 20;

    QProcess sim;
    // The simulator serves 30 dryers; an empty line name means it did not start.
    const QString line = benchline::start(sim, benchline::dryers(count));
    if (line.isEmpty()) {
        out << "lyosim did not start\n";
        return 1;
    }

    // A local broker is started for publishing; if it fails, the run ends with status 1 before
    // polling begins.
    TestBroker broker;
    if (!broker.start()) {
        out << "mosquitto did not start\n";
        return 1;
    }

    DeviceLink link;
    // Addresses 1 to count are polled.
    link.poller().setEquipmentCount(count);
    ComSettings com;
    com.Port = line;
    if (!link.OpenPort(com).isOpen()) {
        out << "cannot open " << line << "\n";
        return 1;
    }
    link.poller().ResumePolling();
    // Every controller identified and read once before measuring.
    QElapsedTimer wait;
    wait.start();
    // The run waits until the last address has fresh readings, taken as every controller having
    // been read once; after 60 s the measurement goes ahead regardless.
    while (wait.elapsed() < 60000 && !link.equipments()[count].readingsFresh())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    // The CPU with publishing off is measured first, over the same 20 s that the publishing run
    // uses.
    double before = benchline::cpuSeconds();
    waitWithEvents(int(seconds * 1000));
    const double off = benchline::cpuSeconds() - before;

    PlantSettings settings;
    settings.url = broker.url();
    settings.prefix = QStringLiteral("bench");
    settings.intervalSeconds = 1; // every reading the poller brings is published
    QString error;
    // On failure, create() returns null and fills `error`, which is printed before exiting with
    // status 1.
    std::unique_ptr<PlantLink> plant = PlantLink::create(
        settings, QStringLiteral("bench"), link.equipments(), link.poller(), count, &error);
    if (!plant) {
        out << "no plant link: " << error << "\n";
        return 1;
    }
    int readings = 0;
    // Counts each decoded frame whose equipment has fresh readings; it runs from here through the
    // 2 s settle and the 20 s measurement.
    QObject::connect(&link.poller(), &Poller::frameDecoded, [&](int address, int) {
        readings += link.equipments()[address].readingsFresh() ? 1 : 0;
    });
    // These 2 s are kept out of the CPU figure, so the start-up messages are not counted.
    waitWithEvents(2000); // connected, identities and states out
    before = benchline::cpuSeconds();
    waitWithEvents(int(seconds * 1000));
    const double on = benchline::cpuSeconds() - before;
    // The connection state is read before finish().
    const bool connected = plant->broker().isConnected();
    plant->finish();

    out << QString::asprintf("polling %d controllers for %.0f s, publishing off: %.2f %% of a "
                             "core\n",
                             count, seconds, 100.0 * off / seconds);
    out << QString::asprintf("polling %d controllers for %.0f s, publishing on (%s, %d decoded "
                             "frames): %.2f %% of a core\n",
                             count, seconds, connected ? "connected" : "NOT connected", readings,
                             100.0 * on / seconds);
    sim.terminate();
    sim.waitForFinished();
    return 0;
}
