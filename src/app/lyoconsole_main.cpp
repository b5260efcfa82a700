#include "lyoconsole_starttrace.h"
#include "stopsignals.h"

#include "console/ui/splash.h"
#include "console/ui/tfmain.h"
#include "recording/ui/tformcharthist.h"
#include "settings/consolesettings.h"
#include "settings/paths.h"
#include "widgets/messageboxes.h"
#include "widgets/qttranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

void addOptions(QCommandLineParser &parser) {
    parser.setApplicationDescription(QStringLiteral("Freeze-dryer console."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("work-dir"),
                      QStringLiteral("Working folder: CONFIG.INI, Dados, Receitas, pictures "
                                     "(default: the current folder)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("settings-dir"),
                      QStringLiteral("Folder of password.ini, COM.INI and the language files."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Save the main window as a PNG picture and quit (with "
                                     "--quit-after); every box is answered Yes and logged."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("quit-after"),
                      QStringLiteral("Quit after S seconds without asking."), QStringLiteral("S")});
    parser.addOption({QStringLiteral("no-splash"), QStringLiteral("Start without the splash.")});
    parser.addOption({QStringLiteral("select-tab"),
                      QStringLiteral("Select the tab of equipment N at start."),
                      QStringLiteral("N")});
    parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                 QStringLiteral("Open this run data file in the history viewer "
                                                "(no line is opened)."),
                                 QStringLiteral("[FILE.dat]"));
    parser.addOption({QStringLiteral("record"),
                      QStringLiteral("Switch recording on for equipment N once it answers "
                                     "(may be given more than once)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("record-interval"),
                      QStringLiteral("Seconds between record lines (default 30)."),
                      QStringLiteral("S")});
}

// Help and version are answered before the window system is asked for: they must work
// over ssh and in scripts where there is no display.
bool asksHelpOrVersion(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--")
            return false;
        if (a == "-h" || a == "--help" || a == "-?" || a == "--help-all" || a == "-v" ||
            a == "--version")
            return true;
    }
    return false;
}

void setNames() {
    QCoreApplication::setApplicationName(QStringLiteral("lyoconsole"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LYO_VERSION));
}

} // namespace

int main(int argc, char *argv[]) {
    startTrace();
    setNames();
    if (asksHelpOrVersion(argc, argv)) {
        QCoreApplication core(argc, argv);
        QCommandLineParser parser;
        addOptions(parser);
        parser.process(core); // prints and exits
        return 0;
    }
    QApplication app(argc, argv);
    // The desktop entry's id: the desktop matches the running window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.lyoconsole.LyoConsole"));
    // No display name: Qt would add it to every window title, and a small dialog's own
    // title was cut to make room for it. The message boxes carry it as their title.

    QCommandLineParser parser;
    addOptions(parser);
    parser.process(app);
    if (parser.positionalArguments().size() > 1) {
        QTextStream(stderr) << "lyoconsole: one run data file at a time\n";
        return 64;
    }

    double quitAfter = 0;
    if (parser.isSet("quit-after")) {
        bool ok = false;
        quitAfter = parser.value("quit-after").toDouble(&ok);
        if (!ok || quitAfter <= 0) {
            QTextStream(stderr) << "lyoconsole: --quit-after takes a positive number of seconds\n";
            return 64;
        }
    }
    QList<int> recordAddresses;
    for (const QString &value : parser.values("record")) {
        bool ok = false;
        const int address = value.toInt(&ok);
        if (!ok || !Equipments::isValidAddress(address)) {
            QTextStream(stderr) << "lyoconsole: --record takes an equipment number 1..32\n";
            return 64;
        }
        recordAddresses.append(address);
    }
    int recordIntervalMs = 30000;
    if (parser.isSet("record-interval")) {
        bool ok = false;
        const double seconds = parser.value("record-interval").toDouble(&ok);
        if (!ok || seconds < 1 || seconds > 86400) {
            QTextStream(stderr) << "lyoconsole: --record-interval takes 1..86400 seconds\n";
            return 64;
        }
        recordIntervalMs = int(seconds * 1000);
    }
    const QString screenshot = parser.value("screenshot");
    if (!screenshot.isEmpty() && quitAfter <= 0)
        quitAfter = 5;

    FolderOptions folders = folderOptionsFromArguments(QApplication::arguments());
    if (folders.shareDir.isEmpty())
        folders.shareDir = findShareDir(folders.executableDir);
    const AppFolders resolved = resolveAppFolders(folders);
    // Every settings file is read here, once: the language number is needed before any
    // window, and the main window and the viewer take the rest from memory.
    ConsoleSettings &settings = consoleSettings();
    settings.setFolders(resolved.settingsDir, resolved.workDir);
    settings.load();
    installQtTranslations(settings.languageIndex());

    UnattendedBoxes unattended;
    if (!parser.positionalArguments().isEmpty()) {
        // A run file to look at: the viewer alone, the serial line left untouched.
        TFormChartHist viewer(nullptr, !screenshot.isEmpty() ? &unattended : nullptr);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            viewer.setGeometry(screen->availableGeometry());
        viewer.loadFile(parser.positionalArguments().first());
        onStopSignals([&viewer] { viewer.done(0); });
        if (quitAfter > 0) {
            QTimer::singleShot(int(quitAfter * 1000), &viewer, [&] {
                if (!screenshot.isEmpty() && !viewer.grab().save(screenshot))
                    QTextStream(stderr) << "lyoconsole: cannot write " << screenshot << "\n";
                viewer.done(0);
            });
        }
        viewer.exec();
        return 0;
    }
    TFMain::Options options;
    options.settingsDir = resolved.settingsDir;
    options.workDir = resolved.workDir;
    options.shareDir = folders.shareDir;
    options.loadSettings = false;
    options.recordAddresses = recordAddresses;
    options.recordIntervalMs = recordIntervalMs;
    if (!screenshot.isEmpty())
        options.boxes = &unattended;
    // An unattended run answers every question: it must not start a search nobody watches.
    options.offerPortSearch = screenshot.isEmpty();

    std::unique_ptr<TFMain> window;
    auto startConsole = [&] {
        traceStep("settings read");
        window = std::make_unique<TFMain>(options);
        traceStep("main window built");
        // Without a window manager (a bare X server) "maximized" means nothing: size it.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        traceFirstPaint(window.get());
        window->showMaximized();
        if (parser.isSet("select-tab"))
            window->selectTab(parser.value("select-tab").toInt() - 1);
        if (quitAfter > 0) {
            QTimer::singleShot(int(quitAfter * 1000), window.get(), [&] {
                if (!screenshot.isEmpty() && !window->grab().save(screenshot))
                    QTextStream(stderr) << "lyoconsole: cannot write " << screenshot << "\n";
                window->closeWithoutAsking();
                QApplication::quit();
            });
        }
    };

    // Asked to end from outside (a shutdown, a service stop): the console ends as if the
    // operator had closed it, so a technical menu hands its forced outputs back first.
    // A window it leaves open (a menu) must not hold the exit back once the console closed.
    onStopSignals([&window] {
        if (window)
            window->closeWithoutAsking();
        if (!window || !window->isVisible())
            QApplication::quit();
    });
    if (parser.isSet("no-splash") || !screenshot.isEmpty()) {
        startConsole();
    } else {
        auto *splash = new TAbertura;
        splash->show();
        splash->repaint();
        QTimer::singleShot(3000, splash, [splash, &startConsole] {
            startConsole();
            splash->deleteLater();
        });
    }
    return QApplication::exec();
}
