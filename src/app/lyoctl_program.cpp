/*
 * Shared pieces of the programming verbs: option reading, access checks, blocking transfer runs
 * and their reporting. parseGetSet and readProgramOptions turn the command line into a
 * ProgramTarget. askMenuPassword and checkFactoryAccessCode take a secret from the environment or
 * from the terminal with echo off, raise it to capitals, and check it against password.ini, first
 * noting any throttle wait. openAndIdentify opens the line and identifies the controller with one
 * exchange. runPlan blocks on a nested event loop until a plan ends. reportTransfer turns the
 * result into a message and an exit status, saying which writes of a send were acknowledged when
 * the send stopped part-way.
 */
#include "lyoctl_program.h"

#include "link/frame.h"
#include "link/statusdecoder.h"
#include "programming/factoryaccess.h"
#include "settings/guessthrottle.h"
#include "settings/passwordini.h"
#include "settings/paths.h"

#include <QEventLoop>
#include <QFile>
#include <QTextStream>

#include <optional>

#include <termios.h>
#include <unistd.h>

// Defined in lyoctl_poll.cpp; it prints the reason itself when the port cannot be opened.
bool openLine(DeviceLink &link, const LineOptions &line);

void addProgramOptions(QCommandLineParser &parser) {
    parser.addHelpOption();
    addLineOptions(parser);
    parser.addOption({QStringLiteral("address"), QStringLiteral("Controller address, 1..32."),
                      QStringLiteral("A")});
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print JSON.")});
}

int readProgramOptions(const QCommandLineParser &parser, ProgramTarget *out) {
    bool ok = false;
    // An unset option yields an empty value whose toInt fails, so a missing --address and a bad
    // one both end in the same usage error.
    out->address = parser.value("address").toInt(&ok);
    if (!parser.isSet("address") || !ok || !Equipments::isValidAddress(out->address))
        return usageError(QStringLiteral("--address takes 1..32"));
    QString error;
    if (!readLineOptions(parser, &out->line, &error))
        return usageError(error);
    out->json = parser.isSet("json");
    return ExitOk;
}

std::optional<int> parseGetSet(QCommandLineParser &parser, const QStringList &arguments,
                               const QString &verb, const QString &description,
                               const QList<QCommandLineOption> &verbOptions, GetSetCall *call) {
    // The order is description, the common program options, the verb's own options, then the
    // single action positional; exactly one positional, "get" or "set", is accepted.
    parser.setApplicationDescription(description);
    addProgramOptions(parser);
    parser.addOptions(verbOptions);
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("get or set"));
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;
    const QStringList actions = parser.positionalArguments();
    if (actions.size() != 1 || (actions.first() != "get" && actions.first() != "set"))
        return usageError(QStringLiteral("%1 takes get or set").arg(verb));
    call->set = actions.first() == "set";
    if (const int status = readProgramOptions(parser, &call->target); status != ExitOk)
        return status;
    return std::nullopt;
}

namespace {
int accessError(const QString &message) {
    QTextStream(stderr) << "lyoctl: " << message << "\n";
    return ExitAccess;
}

// Reads one line from the terminal with its echo off; nullopt when there is no terminal.
std::optional<QString> askWithoutEcho(const QString &prompt) {
    // Reads /dev/tty rather than stdin, so the prompt still works when stdin or stdout is
    // redirected. Opening it fails when the process has no controlling terminal.
    QFile tty(QStringLiteral("/dev/tty"));
    if (!tty.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return std::nullopt;
    const int fd = tty.handle();
    termios saved{};
    if (tcgetattr(fd, &saved) != 0)
        return std::nullopt;
    termios quiet = saved;
    quiet.c_lflag &= tcflag_t(~ECHO);
    // TCSAFLUSH drops any input typed before the prompt, so earlier keystrokes do not end up in
    // the secret.
    tcsetattr(fd, TCSAFLUSH, &quiet);
    tty.write(prompt.toUtf8());
    QByteArray typed;
    char c = 0;
    // Bytes are read one at a time until a newline, end of input or a read error; in the last two
    // cases whatever was typed so far is returned.
    while (::read(fd, &c, 1) == 1 && c != '\n')
        typed += c;
    // The saved settings bring the echo back; the newline is written because the Enter that ended
    // the input was not echoed.
    tcsetattr(fd, TCSAFLUSH, &saved);
    tty.write("\n");
    return QString::fromUtf8(typed).trimmed();
}
} // namespace

namespace {
// The check itself waits; this only says why nothing seems to happen.
void tellWait(const QString &secret) {
    // Only a positive wait is reported; the check that follows does the waiting.
    if (const qint64 seconds = GuessThrottle(secret).secondsBeforeNextCheck(); seconds > 0)
        QTextStream(stderr) << "lyoctl: too many wrong attempts; checking in " << seconds << " s\n";
}
} // namespace

int askMenuPassword(const LineOptions &line) {
    const QString path = findFileNoCase(line.settingsDir, QStringLiteral("password.ini"));
    // A password.ini without a menu password stops here, before anything is asked.
    const QString stored = readMenuPassword(path);
    if (!hasMenuPassword(stored))
        return accessError(QStringLiteral("no menu password is set; set one in the console "
                                          "under Configurar > Senha"));
    QString typed;
    // LYOCTL_PASSWORD, when set even to an empty value, takes precedence over the prompt; the
    // prompt is only the fallback.
    if (qEnvironmentVariableIsSet("LYOCTL_PASSWORD")) {
        typed = qEnvironmentVariable("LYOCTL_PASSWORD");
    } else if (const auto asked = askWithoutEcho(QStringLiteral("Menu password: "))) {
        typed = *asked;
    } else {
        return accessError(
            QStringLiteral("no terminal to ask the menu password on; set LYOCTL_PASSWORD"));
    }
    // The console's prompt turns letters into capitals as they are typed.
    tellWait(QStringLiteral("menu"));
    if (!checkMenuPassword(stored, typed.toUpper(), path))
        return accessError(QStringLiteral("wrong menu password"));
    return ExitOk;
}

int checkFactoryAccessCode(const LineOptions &line) {
    QString typed;
    // Same order as the menu password: the environment variable first, then the terminal,
    // otherwise ExitAccess.
    if (qEnvironmentVariableIsSet("LYOCTL_ACCESS_CODE")) {
        typed = qEnvironmentVariable("LYOCTL_ACCESS_CODE");
    } else if (const auto asked = askWithoutEcho(QStringLiteral("Factory access code: "))) {
        typed = *asked;
    } else {
        return accessError(QStringLiteral(
            "no terminal to ask the factory access code on; set LYOCTL_ACCESS_CODE"));
    }
    // As the console's prompt does: capitals as typed; only the factory code opens the menu.
    const QString path = findFileNoCase(line.settingsDir, QStringLiteral("password.ini"));
    tellWait(QStringLiteral("access"));
    // CheckAccessCode can recognise more than one kind of code; anything other than
    // AccessCode::Factory, the technician code included, is refused.
    if (CheckAccessCode(path, typed.toUpper()) != AccessCode::Factory)
        return accessError(QStringLiteral("wrong factory access code"));
    return ExitOk;
}

// Runs a plan synchronously: when the engine does not start a job, a default TransferResult is
// returned. Otherwise a nested event loop runs until finished hands over the result, which is
// copied out before the loop quits.
TransferResult runPlan(DeviceLink &link, const TransferPlan &plan) {
    TransferResult result;
    TransferJob *job = link.engine().start(plan);
    if (!job)
        return result;
    QEventLoop loop;
    QObject::connect(job, &TransferJob::finished, &loop, [&](const TransferResult &r) {
        result = r;
        loop.quit();
    });
    loop.exec();
    return result;
}

int openAndIdentify(DeviceLink &link, const ProgramTarget &target) {
    if (!openLine(link, target.line))
        return ExitPort;
    journalWrites(link, target.line.workDir);
    // The console polls before anything else; so does this, so that the exchange meets the
    // line as it would there.
    link.poller().setEquipmentCount(0);
    link.poller().ResumePolling();
    Equipments &table = link.equipments();
    Exchange x;
    // One exchange: message 1 to the address, an answer of type "01" and at least 11 bytes. The
    // decoder fills the entry and the table's ModelVariant and always returns true, so any answer
    // of that type and length counts as identified.
    x.request = BuildRequest(target.address, 1);
    x.expectedType = "01";
    x.minLength = 11;
    x.decode = [&table, address = target.address](const QByteArray &body) {
        DecodeIdentification(table[address], body, &table.ModelVariant);
        return true;
    };
    TransferPlan plan;
    plan.exchanges << x;
    if (!runPlan(link, plan).ok) {
        QTextStream(stderr) << "lyoctl: the controller at address " << target.address
                            << " did not answer the identification request\n";
        return ExitNoAnswer;
    }
    return ExitOk;
}

bool readRunningState(DeviceLink &link, int address) {
    aparelho &e = link.equipments()[address];
    Exchange x;
    x.request = BuildRequest(address, 2, "1");
    x.expectedType = "02";
    x.minLength = 11;
    // The answer must be page "1" and must decode; either failing makes the exchange, and so the
    // plan, fail.
    x.decode = [&e](const QByteArray &body) {
        return body.startsWith('1') && DecodeStatusPage(e, body);
    };
    TransferPlan plan;
    plan.exchanges << x;
    return runPlan(link, plan).ok;
}

namespace {
// A send that failed after some of its writes were acknowledged left part of it in the
// controller, beside what was there before: which part, and that it must be sent again.
void reportPartialSend(const TransferResult &result, const TransferPlan &plan) {
    QStringList acknowledged;
    QString failed;
    QStringList notSent;
    for (int i = 0; i < plan.exchanges.size(); ++i) {
        const QString &action = plan.exchanges.at(i).action;
        if (action.isEmpty())
            continue;
        if (i < result.exchangesDone)
            acknowledged << action;
        else if (i == result.failedExchange)
            failed = action;
        else
            notSent << action;
    }
    if (acknowledged.isEmpty())
        return;
    QTextStream err(stderr);
    err << "lyoctl: the send stopped part-way; acknowledged: " << acknowledged.join(", ") << "\n";
    err << "lyoctl: not acknowledged: " << (failed.isEmpty() ? QStringLiteral("-") : failed);
    if (!notSent.isEmpty())
        err << "; not sent: " << notSent.join(", ");
    err << "\n";
    err << "lyoctl: the controller may hold part of what was sent: repeat the send\n";
}
} // namespace

int reportTransfer(const TransferResult &result, const QString &what, const ProgramTarget &target,
                   const TransferPlan *plan) {
    // The journal is written first for every result, successes included.
    reportJournal(result, target.line.workDir);
    if (result.ok)
        return ExitOk;
    int status = ExitRefused;
    // A refusal prints the controller's code on stdout as "Erro: N" and keeps ExitRefused; any
    // other failure is no answer.
    if (result.refused()) {
        QTextStream(stdout) << "Erro: " << result.lastErrorCode << "\n";
    } else {
        QTextStream err(stderr);
        err << "lyoctl: the controller at address " << target.address << " did not answer the "
            << what;
        // Requests are numbered from 1 for the reader, e.g. failedExchange 2 prints "(request 3)";
        // a failure at the first request gets no number.
        if (result.failedExchange > 0)
            err << " (request " << result.failedExchange + 1 << ")";
        err << "\n";
        status = ExitNoAnswer;
    }
    if (plan)
        reportPartialSend(result, *plan);
    return status;
}
