// The overview of a line of thirty freeze dryers, fed from an equipment table: full-size and
// compact controllers in every process state, some in alarm, some recording, some that
// stopped answering (their link alarm raised) and one never identified. Saves overview.png
// at 1366 × 728 (a 1366 × 768 screen less a title bar) and overview-small.png at 800 × 600.
// Usage: example_overview OUTPUT_DIR LANGUAGE(1 pt, 2 es, 3 en) SHARE_DIR

#include "../examplewindows.h"

#include "alarms/alarmboard.h"
#include "console/ui/overviewwindow.h"
#include "settings/ui/windowtexts.h"

#include <QDateTime>

namespace {

void fill(Equipments &table, int count) {
    const char families[] = {'F', 'X', 'F', 'B', 'X', 'A', 'F', 'C', 'X', 'D'};
    for (int a = 1; a <= count; ++a) {
        aparelho &e = table[a];
        e.Name = QStringLiteral("Liofilizador %1").arg(a, 2, 10, QLatin1Char('0'));
        e.Family = families[(a - 1) % 10];
        e.Online = true;
        e.LinkCounter = LinkCounterFull;
        if (e.isCompact()) {
            e.Model = QStringLiteral("L10%1/%2").arg(a % 10).arg(QChar(e.Family));
            e.VersionLevel = 1;
            e.TrayCount = 1;
            e.ProcessState = a % 7;
            e.ElapsedMinutes = a * 437 % 5000;
        } else {
            e.Model = QStringLiteral("KV%1 LIOTOP").arg(2100 + a);
            e.VersionLevel = 3;
            e.TrayCount = quint8(2 + a % 9);
            e.ProcessState = a % 8;
        }
        e.Running = e.ProcessState != 0;
        e.Vacuum = e.Running ? 40 + (a * 97) % 900 : 2500;
        e.Condenser = e.Running ? -62 + (a * 7) % 15 : 18.5;
        for (int n = 0; n < e.TrayCount; ++n)
            e.Trays[std::size_t(n)].Temperature = -41.3 + a * 1.7 + n * 0.6 - (n % 3) * 1.1;
        e.Recording = a % 3 == 1;
    }
    // In alarm: a warm condenser, poor vacuum, a tray, several at once.
    table[4].CompactAlarms[0] = true;
    table[7].Alarms[11] = true;
    table[12].Alarms[2] = table[12].Alarms[5] = table[12].Alarms[10] = true;
    table[19].Alarms[0] = true;
    table[26].CompactAlarms[1] = true;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    ExampleRun run;
    if (!run.take(argc, argv, QStringLiteral("example_overview OUTPUT_DIR LANGUAGE SHARE_DIR")))
        return 64;
    ConsoleSettings &settings = run.loadSettings();
    UnattendedBoxes boxes;
    const WindowTexts texts = WindowTexts::load(settings, nullptr, boxes);

    const int count = 30;
    Equipments table;
    fill(table, count);
    AlarmBoard board;
    QDateTime now = QDateTime::currentDateTime();
    // The last address never answered at all; three others stop answering.
    table[count] = aparelho{};
    table[count].Name = QStringLiteral("Liofilizador %1").arg(count);
    for (int a = 1; a <= count; ++a)
        board.observe(a, table[a], now);
    now = now.addSecs(30);
    for (int a : {9, 17, 23})
        table[a].Online = false;
    for (int a = 1; a <= count; ++a)
        board.observe(a, table[a], now);

    OverviewWindow w(table, texts, [&board](int address) { return board.activeCount(address); });
    w.setCount(count);
    w.setSelected(12);
    w.resize(1366, 728);
    if (!run.save(w, QStringLiteral("overview")))
        return 1;
    w.resize(800, 600);
    return run.save(w, QStringLiteral("overview-small")) ? 0 : 1;
}
