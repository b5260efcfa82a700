#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace sim {

struct Equipment;

// An alarm bit that a controller raises for a while: from `on` seconds after the line
// opened until `off` (0: it stays on). The bit is numbered as the console reads the
// alarms of the controller's family, whatever order its status page sends them in.
struct AlarmWindow {
    int address = 0;
    int bit = 0;
    double on = 0;
    double off = 0;
};

// A controller that does not answer at all from `from` to `to` seconds after the line
// opened, then answers again.
struct SilentWindow {
    int address = 0;
    double from = 0;
    double to = 0;
};

// "ADDR:BIT:ON[:OFF]" and "ADDR:FROM:TO" of the command line.
std::optional<AlarmWindow> parseAlarmWindow(const QString &text, QString *error);
std::optional<SilentWindow> parseSilentWindow(const QString &text, QString *error);

// What the controllers' schedules make of each moment of the line.
class Schedule {
public:
    void add(const AlarmWindow &w) { alarms_.append(w); }
    void add(const SilentWindow &w) { silences_.append(w); }
    // Empty when every window names a bit the controller at its address has; otherwise why.
    QString check(const QList<Equipment> &equipments) const;
    // The scheduled alarms of the controller at `address`, bit n for the console's element n.
    quint32 alarmsAt(int address, double seconds) const;
    bool silentAt(int address, double seconds) const;

private:
    QList<AlarmWindow> alarms_;
    QList<SilentWindow> silences_;
};

} // namespace sim
