// Renders every settings dialog as an operator sees it, in one language, and saves one
// picture per dialog. The port search runs against the ports given (simulated lines).
// Usage: example_settingsdialogs OUTPUT_DIR LANGUAGE(1 pt, 2 es, 3 en) SHARE_DIR [PORT...]

#include "link/ui/tformcom.h"
#include "link/ui/tformprocura.h"
#include "settings/consolesettings.h"
#include "settings/inifile.h"
#include "settings/ui/tconfigsys.h"
#include "settings/ui/tfaltsenha.h"
#include "settings/ui/tformcores.h"
#include "settings/ui/tformescala.h"
#include "settings/ui/tformidiomas.h"
#include "settings/ui/tformsobre.h"
#include "settings/ui/tqtdeid.h"
#include "widgets/messageboxes.h"
#include "widgets/qttranslations.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

bool save(QWidget &w, const QString &dir, const QString &name) {
    w.show();
    QApplication::processEvents();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!w.grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    w.hide();
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(LYO_VERSION));
    if (argc < 4) {
        QTextStream(stderr) << "usage: example_settingsdialogs OUTPUT_DIR LANGUAGE SHARE_DIR "
                               "[PORT...]\n";
        return 64;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const int language = QString::fromLocal8Bit(argv[2]).toInt();
    const QDir share(QString::fromLocal8Bit(argv[3]));
    QStringList ports;
    for (int i = 4; i < argc; ++i)
        ports << QString::fromLocal8Bit(argv[i]);
    QDir().mkpath(out);
    QTemporaryDir dir;
    for (const QString &name : share.entryList({QStringLiteral("*.ini")}))
        QFile::copy(share.filePath(name), QDir(dir.path()).filePath(name));
    IniFile(QDir(dir.path()).filePath(QStringLiteral("password.ini")))
        .writeInteger(QStringLiteral("Idiomas"), QStringLiteral("Language"), language);
    QFile config(QDir(dir.path()).filePath(QStringLiteral("CONFIG.INI")));
    if (config.open(QIODevice::WriteOnly)) {
        QByteArray lines = "00\r\n3\r\nLiotop 1\r\nPiloto 2\r\nMini 3\r\n";
        for (int i = 4; i <= 32; ++i)
            lines += "\r\n";
        config.write(lines + "-60\r\n60\r\n0\r\n2200\r\n");
        config.close();
    }
    ConsoleSettings &settings = consoleSettings();
    settings.setFolders(dir.path(), dir.path());
    settings.load();
    installQtTranslations(language);
    UnattendedBoxes boxes;

    bool ok = true;
    TFormEscala escala(settings, boxes);
    TConfigSys::Context context{&settings, &boxes, [](const ComSettings &) { return true; },
                                [](QWidget *, const ComSettings &) { return QString(); }, &escala};
    TConfigSys hub(context);
    ok = save(hub, out, QStringLiteral("TConfigSys")) && ok;
    TFormCom com(settings, boxes, context.openPort, context.search);
    ok = save(com, out, QStringLiteral("TFormCom")) && ok;
    TQtdeID count(settings, boxes);
    ok = save(count, out, QStringLiteral("TQtdeID")) && ok;
    TFAltSenha password(settings, boxes);
    password.edtSenha->setText(QStringLiteral("482"));
    password.edtNSenha->setText(QStringLiteral("ABC"));
    ok = save(password, out, QStringLiteral("TFAltSenha")) && ok;
    TformCores colours(settings, boxes);
    ok = save(colours, out, QStringLiteral("TformCores")) && ok;
    ok = save(escala, out, QStringLiteral("TFormEscala")) && ok;
    TFormIdiomas languages(settings, boxes);
    ok = save(languages, out, QStringLiteral("TFormIdiomas")) && ok;
    TFormSobre help(settings, boxes, QStringLiteral("Sistema de Monitoramento de Liofilizadores"));
    ok = save(help, out, QStringLiteral("TFormSobre")) && ok;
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
        ok = save(search, out, QStringLiteral("TFormProcura")) && ok;
    }
    return ok ? 0 : 1;
}
