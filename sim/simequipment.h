#pragma once

#include "simcodec.h"
#include "simfactory.h"
#include "simfaults.h"
#include "simmenus.h"
#include "simrecipe.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace sim {

// One controller on the simulated line, with fixed readings.
struct Equipment {
    int address = 1;
    QString model = QStringLiteral("KV2101");
    QString version = QStringLiteral("Vers. 1.00");
    bool eMark = false;
    int trays = 1;
    int products = 1;
    Faults faults;
    MenuState menus;
    FactoryState factory;
    RecipeState recipe;

    int processState = 0;
    int elapsedMinutes = 0;
    double voltage = 220;
    double vacuum = 2000; // uHg: chamber at rest
    double condenser = 22.0;
    double freezer = 21.5;
    quint32 alarmBits = 0;       // as the status page sends them
    quint32 scheduledAlarms = 0; // raised on a schedule, bit n for the console's element n
    quint32 outputBits = 0;
    std::array<double, 10> trayTemp{};
    std::array<int, 10> traySetpoint{};
    std::array<int, 10> trayStep{};
    std::array<int, 10> trayPower{};
    std::array<double, 10> productTemp{};

    // Process model (simprocess.cpp).
    bool fixedAlarms = false;  // alarms given on the command line stay as given
    bool fixedState = false;   // a state given on the command line: fixed readings
    bool modelStarted = false; // readings stay as configured until the first start
    int phase = 0;             // 0 idle, 1 freezing, 2 condenser, 3 vacuum, 4 drying, 5 done
    double phaseSeconds = 0;
    double runSeconds = 0;
    int dryingStep = 0;           // 1.. while drying
    std::array<bool, 16> alarm{}; // meaning of each element as the console reads it

    char family() const;
    int versionLevel() const;
    // The status page's alarm bits for the console's alarm elements (bit n: element n).
    quint32 wireAlarmBits(quint32 elements) const;
    void setIdleReadings();

    QByteArray identificationBody() const;
    QByteArray statusBody(char page) const;
};

// The answer body and type for a request, or nothing when the controller keeps quiet.
struct Answer {
    int type = 0;
    QByteArray body;
};
std::optional<Answer> answerTo(Equipment &e, const Request &r);

// Parses "address=3 model='KV2101 X' trays=4 silent ..." (one line of a line file).
std::optional<Equipment> parseEquipmentLine(const QString &definition, QString *error);

} // namespace sim
