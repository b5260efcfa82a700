/*
 * Searches ports as a chain of steps from the event loop. nextPort opens one port; ask sends an
 * identification request and arms a single-shot wait; a matching burst or the timeout leads to
 * nextAddress, which asks the next address or ends the port. endPort closes the port, stores its
 * PortProbe and queues the next port until finish. done_ counts finished requests, so progress
 * reaches stepCount() even for ports that fail to open or are cancelled.
 */
#include "link/portsearch.h"

#include "link/devicelink.h"
#include "link/equipment.h"
#include "link/frame.h"
#include "link/portaccess.h"
#include "link/portlist.h"
#include "link/statusdecoder.h"

#include <QFileInfo>

namespace {
constexpr int TypeIdentification = 1;
}

PortSearch::PortSearch(const Options &options, QObject *parent)
    : QObject(parent), settings_(options.settings), count_(qMax(1, options.count)),
      timings_(options.timings), ports_(options.ports.isEmpty() ? SystemPortList() : options.ports),
      line_(options.timings) {
    wait_.setSingleShot(true);
    connect(&wait_, &QTimer::timeout, this, &PortSearch::onTimeout);
    line_.setHandler([this](const QByteArray &burst) { onBurst(burst); });
}

PortSearch::~PortSearch() {
    line_.detach();
    if (serial_.isOpen())
        serial_.close();
}

void PortSearch::start() {
    if (running_)
        return;
    running_ = true;
    cancelled_ = false;
    results_.clear();
    portIndex_ = -1;
    done_ = 0;
    // From the event loop: whoever started us connects its signals first.
    QTimer::singleShot(0, this, &PortSearch::nextPort);
}

void PortSearch::cancel() {
    cancelled_ = true;
}

void PortSearch::nextPort() {
    if (cancelled_ || ++portIndex_ >= ports_.size()) {
        finish();
        return;
    }
    current_ = PortProbe{};
    current_.port = ports_.at(portIndex_);
    // Qt locks a port by the path it is given: the device a link points to is the port.
    const QFileInfo info(current_.port);
    const QString device =
        SerialDeviceLocation(info.isSymLink() ? info.canonicalFilePath() : current_.port);
    serial_.setPortName(device);
    ApplyLineSettings(serial_, settings_);
    if (!serial_.open(QIODevice::ReadWrite)) {
        // Refused for exclusive use (a lock file or an exclusive terminal of another
        // program): in use, and left so.
        // A device we may use that still refuses us is one somebody else holds.
        const bool mayUse = MayReadWrite(device);
        current_.outcome = serial_.error() == QSerialPort::PermissionError && mayUse
                               ? PortProbe::Outcome::InUse
                               : PortProbe::Outcome::OpenFailed;
        current_.systemText = serial_.errorString();
        current_.accessDenied = PortAccessDenied(serial_.error(), mayUse);
        serial_.clearError();
        // A port that did not open counts all count_ of its requests as done; here the progress
        // signal's third argument is count_, not an address.
        done_ += count_;
        Q_EMIT progress(done_, current_.port, count_);
        endPort();
        return;
    }
    DriveModemLines(serial_, settings_);
    serial_.clearError();
    // Bytes already buffered by the driver are dropped, so the first burst belongs to the first
    // request.
    serial_.clear();
    line_.attach(&serial_);
    address_ = 1;
    ask();
}

void PortSearch::ask() {
    Q_EMIT progress(done_, current_.port, address_);
    line_.write(BuildRequest(address_, TypeIdentification));
    wait_.start(timings_.answerWaitMs);
}

void PortSearch::onBurst(const QByteArray &burst) {
    if (!wait_.isActive())
        return;
    const QByteArray frame = DropBeforeSoh(burst);
    if (!CheckTrailer(frame))
        return;
    const std::optional<FrameView> view = SplitFrame(frame);
    // Only an identification answer from the asked address ends the wait; anything else leaves it
    // running until it times out.
    if (!view || view->address != address_ || view->type != TypeIdentification)
        return;
    aparelho e;
    int variant = 0;
    DecodeIdentification(e, view->body, &variant);
    // Only the model is kept, trimmed of its fixed-width padding; the scratch entry is then
    // discarded.
    current_.found.append({address_, e.Model.trimmed()});
    wait_.stop();
    nextAddress();
}

void PortSearch::onTimeout() {
    nextAddress();
}

void PortSearch::nextAddress() {
    ++done_;
    // On cancel, the addresses never asked are counted too. Example: count_ 4, cancelled while
    // address 2 waits: done_ gains 1, then 4 − 2 = 2, so all four steps of the port are counted.
    if (cancelled_ || address_ >= count_) {
        if (cancelled_)
            done_ += count_ - address_;
        endPort();
        return;
    }
    ++address_;
    ask();
}

void PortSearch::endPort() {
    line_.detach();
    if (serial_.isOpen())
        serial_.close();
    // An outcome set when the open failed stays; a port that opened is Silent or Answered, by
    // whether any address identified itself.
    if (current_.outcome != PortProbe::Outcome::InUse &&
        current_.outcome != PortProbe::Outcome::OpenFailed)
        current_.outcome =
            current_.found.isEmpty() ? PortProbe::Outcome::Silent : PortProbe::Outcome::Answered;
    results_.append(current_);
    Q_EMIT portDone(current_);
    // Each port from the event loop, so a long list never deepens the stack.
    QTimer::singleShot(0, this, &PortSearch::nextPort);
}

void PortSearch::finish() {
    running_ = false;
    Q_EMIT finished();
}

// Answered lists address:model pairs joined by commas, such as "1:<model>, 3:<model>".
QString PortProbeText(const PortProbe &probe) {
    switch (probe.outcome) {
    case PortProbe::Outcome::Answered: {
        QStringList parts;
        for (const PortProbe::Found &f : probe.found)
            parts << QStringLiteral("%1:%2").arg(f.address).arg(f.model);
        return parts.join(QStringLiteral(", "));
    }
    case PortProbe::Outcome::Silent:
        return QStringLiteral("no answer");
    case PortProbe::Outcome::InUse:
        return QStringLiteral("in use by another program");
    case PortProbe::Outcome::OpenFailed:
        if (probe.accessDenied)
            return QStringLiteral("cannot be opened: permission denied (add the user %1 to the "
                                  "group %2, then log out and in again)")
                .arg(CurrentUserName(), QLatin1String(SerialDeviceGroup));
        return QStringLiteral("cannot be opened: ") + probe.systemText;
    }
    return {};
}
