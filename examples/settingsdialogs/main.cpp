// Renders every settings dialog as an operator sees it, in one language, and saves one
// picture per dialog. The port search runs against the ports given (simulated lines).
// Usage: example_settingsdialogs OUTPUT_DIR LANGUAGE(1 pt, 2 es, 3 en) SHARE_DIR [PORT...]

#include "../examplewindows.h"
#include "console/ui/tconfigsys.h"
#include "link/ui/tformcom.h"
#include "link/ui/tformprocura.h"
#include "settings/ui/tfaltsenha.h"
#include "settings/ui/tformcores.h"
#include "settings/ui/tformescala.h"
#include "settings/ui/tformidiomas.h"
#include "settings/ui/tformsobre.h"
#include "settings/ui/tqtdeid.h"
#include "widgets/qttranslations.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(LYO_VERSION));
    ExampleRun run;
    if (!run.take(
            argc, argv,
            QStringLiteral("example_settingsdialogs OUTPUT_DIR LANGUAGE SHARE_DIR [PORT...]")))
        return 64;
    QFile config(run.settingsFile(QStringLiteral("CONFIG.INI")));
    if (config.open(QIODevice::WriteOnly)) {
        QByteArray lines = "00\r\n3\r\nLiotop 1\r\nPiloto 2\r\nMini 3\r\n";
        for (int i = 4; i <= 32; ++i)
            lines += "\r\n";
        config.write(lines + "-60\r\n60\r\n0\r\n2200\r\n");
        config.close();
    }
    ConsoleSettings &settings = run.loadSettings();
    const QStringList &ports = run.more;
    installQtTranslations(run.language);
    UnattendedBoxes boxes;

    bool ok = true;
    TFormEscala escala(settings, boxes);
    TConfigSys::Context context{&settings,
                                &boxes,
                                [](const ComSettings &) { return true; },
                                [](QWidget *, const ComSettings &) { return QString(); },
                                &escala,
                                {}};
    TConfigSys hub(context);
    ok = run.save(hub, QStringLiteral("TConfigSys")) && ok;
    TFormCom com(settings, boxes, context.openPort, context.search);
    ok = run.save(com, QStringLiteral("TFormCom")) && ok;
    TQtdeID count(settings, boxes);
    ok = run.save(count, QStringLiteral("TQtdeID")) && ok;
    TFAltSenha password(settings, boxes);
    password.edtSenha->setText(QStringLiteral("482"));
    password.edtNSenha->setText(QStringLiteral("ABC"));
    ok = run.save(password, QStringLiteral("TFAltSenha")) && ok;
    TformCores colours(settings, boxes);
    ok = run.save(colours, QStringLiteral("TformCores")) && ok;
    ok = run.save(escala, QStringLiteral("TFormEscala")) && ok;
    TFormIdiomas languages(settings, boxes);
    ok = run.save(languages, QStringLiteral("TFormIdiomas")) && ok;
    TFormSobre help(settings, boxes, QStringLiteral("Sistema de Monitoramento de Liofilizadores"));
    ok = run.save(help, QStringLiteral("TFormSobre")) && ok;
    if (!ports.isEmpty()) {
        PortSearch::Options options;
        options.ports = ports;
        options.count = 3;
        TFormProcura search(settings, boxes, options);
        QEventLoop loop;
        QObject::connect(&search.search(), &PortSearch::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(int(ports.size()) * 3000 + 3000, &loop, &QEventLoop::quit);
        search.startSearch();
        loop.exec();
        ok = run.save(search, QStringLiteral("TFormProcura")) && ok;
    }
    return ok ? 0 : 1;
}
