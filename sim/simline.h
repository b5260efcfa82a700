#pragma once

#include "simequipment.h"
#include "simschedule.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <memory>

namespace sim {

// A pseudo-terminal with controllers behind it.
class Line : public QObject {
    Q_OBJECT
public:
    explicit Line(QObject *parent = nullptr);
    ~Line() override;

    bool open(QString *error);
    QString path() const { return slavePath_; }
    void addEquipment(const Equipment &e) { equipments_.insert(e.address, e); }
    void setVerbose(bool on) { verbose_ = on; }
    // Alarms and silences by the clock of the line, which starts when it opens.
    void setSchedule(const Schedule &schedule) { schedule_ = schedule; }
    // Runs the process model of every controller, speed times faster than real time.
    void startModel(double speed);
    int answerDelayMs = 5; // a controller's own reaction time

private:
    void onReadable();
    void handle(const Request &r);
    void send(const QByteArray &bytes);

    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray input_;
    QMap<int, Equipment> equipments_;
    bool verbose_ = false;
    QTimer modelTimer_;
    Schedule schedule_;
    QElapsedTimer clock_;
};

QString printable(const QByteArray &bytes);

} // namespace sim
