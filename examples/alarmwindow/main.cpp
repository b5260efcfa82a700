// Renders the alarm window as an operator meets it during a night with trouble on two of
// three dryers: the active alarms and the history, one picture each.
// Usage: example_alarmwindow OUTPUT_DIR LANGUAGE(1 pt, 2 es, 3 en) SHARE_DIR

#include "../examplewindows.h"
#include "alarms/alarmrecorder.h"
#include "alarms/alarmsound.h"
#include "alarms/ui/alarmwindow.h"
#include "journal/chainedjournal.h"
#include "widgets/qttranslations.h"

#include <QTabWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    ExampleRun run;
    // Missing arguments end the run with 64 after the usage has been printed.
    if (!run.take(argc, argv, QStringLiteral("example_alarmwindow OUTPUT_DIR LANGUAGE SHARE_DIR")))
        return 64;
    run.loadSettings();
    installQtTranslations(run.language);
    UnattendedBoxes boxes;
    const WindowTexts texts =
        WindowTexts::load(run.settingsDir.path(), run.language, nullptr, boxes);

    // Three online dryers sit at addresses 1 to 3, with families F, X and B.
    Equipments table;
    const char *names[] = {"Liotop 1", "Piloto 2", "Mini 3"};
    const char families[] = {'F', 'X', 'B'};
    for (int a = 1; a <= 3; ++a) {
        aparelho &e = table[a];
        e.Name = QString::fromLatin1(names[a - 1]);
        e.Family = families[a - 1];
        e.Model = QStringLiteral("KV2101");
        e.TrayCount = 6;
        e.Online = true;
        e.Vacuum = 85;
        e.Condenser = -52.4;
    }
    AlarmRecorder recorder(table, AlarmJournal::pathIn(run.settingsDir.path()));
    recorder.setTexts(texts.texts());
    // The timeline starts six hours ago. Each scan first moves `t` on by the given minutes, so the
    // scans fall at 0, 12, 15, 55, 80 and 110 minutes.
    QDateTime t = QDateTime::currentDateTime().addSecs(-6 * 3600);
    auto scan = [&](int minutes) {
        t = t.addSecs(minutes * 60);
        recorder.scan(3, t);
    };
    scan(0);
    table[1].Alarms[11] = true; // the condenser warms
    scan(12);
    table[1].Alarms[2] = true;
    scan(3);
    // The acknowledgement is stamped 90 seconds after the scan at minute 15.
    recorder.acknowledge(1, QStringLiteral("condenser"), currentUserName(),
                         QStringLiteral("Porta do condensador verificada"), t.addSecs(90));
    // This compact alarm is raised at the minute-55 scan and clear by the minute-80 scan, so the
    // history gets an alarm that has come and gone.
    table[3].CompactAlarms[0] = true;
    scan(40);
    table[3].CompactAlarms[0] = false;
    scan(25);
    table[2].Online = false; // the cable of dryer 2
    scan(30);

    AlarmSound sound;
    AlarmWindow::Options options;
    options.settingsDir = run.settingsDir.path();
    AlarmWindow w(recorder, table, &sound, boxes, texts, options);
    w.resize(900, 420);
    // The first picture shows whichever tab the window opens on. The history tab is then selected
    // for the second.
    bool ok = run.save(w, QStringLiteral("AlarmWindow_active"));
    w.tabs->setCurrentWidget(w.tabHistorico);
    // The second picture is saved even if the first failed, and `ok` stays false once either save
    // fails.
    ok = run.save(w, QStringLiteral("AlarmWindow_history")) && ok;
    return ok ? 0 : 1;
}
