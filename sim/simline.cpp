/*
 * Serves the simulated controllers on a pseudo-terminal. open() creates it, and a socket notifier
 * calls onReadable() as bytes arrive. Each complete request goes through handle() to answerTo()
 * for the equipment at its address; handle() then applies the transport faults and schedules the
 * frame on timers for send(). The clock started in open() drives the schedule, and startModel()
 * advances every process on a fixed tick.
 */
#include "simline.h"

#include "simprocess.h"

#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

// Bytes outside printable ASCII appear as two hex digits in angle brackets, e.g. a carriage return
// as <0d>.
QString printable(const QByteArray &bytes) {
    QString out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F)
            out += QChar(u);
        else
            out += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0'));
    }
    return out;
}

Line::Line(QObject *parent) : QObject(parent) {}

Line::~Line() {
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

bool Line::open(QString *error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        *error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(strerror(errno));
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(::ptsname(master_));
    // Holding the other end open keeps the line alive between two clients, and raw mode
    // keeps the terminal from echoing or translating the frames before a client sets it.
    slave_ = ::open(slavePath_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (slave_ >= 0) {
        termios t{};
        if (::tcgetattr(slave_, &t) == 0) {
            ::cfmakeraw(&t);
            ::cfsetispeed(&t, B38400);
            ::cfsetospeed(&t, B38400);
            ::tcsetattr(slave_, TCSANOW, &t);
        }
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // The master was made non-blocking just above, so onReadable can keep reading until nothing is
    // left.
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &Line::onReadable);
    clock_.start();
    return true;
}

void Line::startModel(double speed) {
    constexpr int tickMs = 250;
    connect(&modelTimer_, &QTimer::timeout, this, [this, speed] {
        // Each 250 ms tick advances every controller by speed quarter-seconds; speed 4 moves the
        // model one second per tick.
        for (Equipment &e : equipments_)
            advanceProcess(e, speed * tickMs / 1000.0);
    });
    modelTimer_.start(tickMs);
}

void Line::onReadable() {
    char buf[1024];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            break;
        input_.append(buf, n);
    }
    // A partial request stays in input_ until more bytes complete it.
    for (const Request &r : takeRequests(input_))
        handle(r);
}

void Line::handle(const Request &r) {
    if (verbose_)
        QTextStream(stderr) << "<- " << r.address << " type " << r.type << " body '"
                            << printable(r.body) << "'\n";
    auto it = equipments_.find(r.address);
    if (it == equipments_.end())
        return;
    Equipment &e = it.value();
    const double now = clock_.elapsed() / 1000.0;
    // Times are seconds since open(). A scheduled silence drops the request, and the scheduled
    // alarms are refreshed before every answer.
    if (schedule_.silentAt(e.address, now))
        return;
    e.scheduledAlarms = schedule_.alarmsAt(e.address, now);
    const auto answer = answerTo(e, r);
    if (!answer)
        return;
    const Faults &f = e.faults;
    // Identification and status always carry the real address; other answers may carry the
    // configured one.
    const int from = f.answerFrom && r.type != 1 && r.type != 2 ? f.answerFrom : e.address;
    QByteArray frame = encodeFrame(from, answer->type, answer->body,
                                   f.zeroTrailer ? Trailer::Zeros : Trailer::Sum);
    // The byte four from the end is XORed with 0x5A, but only when the sum trailer is used.
    if (f.badSum && !f.zeroTrailer)
        frame[frame.size() - 4] = char(frame[frame.size() - 4] ^ 0x5A);
    if (f.garbage)
        frame += "#garbage#";
    // Every answer waits at least the line's reaction time plus any configured delay, on a timer
    // so the event loop keeps reading meanwhile.
    const int delay = answerDelayMs + f.delayMs;
    if (f.split) {
        const QByteArray first = frame.left(frame.size() / 2);
        const QByteArray rest = frame.mid(frame.size() / 2);
        QTimer::singleShot(delay, this, [this, first] { send(first); });
        // Long enough for the reader to take the first piece as a whole answer.
        QTimer::singleShot(delay + 80, this, [this, rest] { send(rest); });
    } else {
        QTimer::singleShot(delay, this, [this, frame] { send(frame); });
    }
}

void Line::send(const QByteArray &bytes) {
    if (verbose_)
        QTextStream(stderr) << "-> " << printable(bytes) << "\n";
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            // Short writes resume where they stopped. A full or interrupted write retries after 1
            // ms, and any other error drops the rest of the frame.
            if (errno == EAGAIN || errno == EINTR) {
                ::usleep(1000);
                continue;
            }
            return;
        }
        done += n;
    }
}

} // namespace sim
