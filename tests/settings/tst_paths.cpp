/*
 * Tests how the console chooses its settings and working folders. resolveAppFolders takes a
 * FolderOptions, filled by hand or by folderOptionsFromArguments, and returns an AppFolders
 * holding the chosen folders and the names of the files it copied in from the share folder. All
 * cases run inside one temporary root that initTestCase prepares: its share subfolder holds three
 * .ini files and one .txt file, so a seeding count of three means only the .ini files were copied.
 * Each test makes its own subfolders, so copies from one case never show up in another.
 * findFileNoCase and ConsoleSettings are also checked for matching file names without regard to
 * case.
 */
#include "settings/consolesettings.h"
#include "settings/paths.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPaths : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object; every folder made below sits inside it and is deleted with
    // it.
    QTemporaryDir root_;
    // Set once in initTestCase, which QtTest runs before any other slot; later tests read it as
    // the source of seeded files.
    QString share_;
    // mkpath creates any missing parents and succeeds on an existing folder, so making usr/bin
    // after usr is fine.
    QString makeDir(const QString &name) {
        const QString dir = root_.filePath(name);
        QDir().mkpath(dir);
        return dir;
    }

private slots:
    void initTestCase();
    void findFileNoCase_data();
    void findFileNoCase();
    void overrideIsTakenAsItIs();
    void executableFolderWithFiles();
    void writableExecutableFolderIsSeeded();
    void unusableExecutableFolderFallsBackToConfig();
    void installedProgramKeepsSettingsInConfig();
    void arguments();
    void passwordPathIgnoresCase();
};

void TestPaths::initTestCase() {
    QVERIFY(root_.isValid());
    share_ = makeDir(QStringLiteral("share"));
    // CR LF line endings and the Language=1 default are what seeded copies are compared against
    // byte for byte.
    writeFile(share_ + "/password.ini", "[Idiomas]\r\nLanguage=1\r\n");
    writeFile(share_ + "/ptbr.ini", "[Main]\r\ntitulo=x\r\n");
    writeFile(share_ + "/spn.ini", "[Main]\r\ntitulo=y\r\n");
    // Not an .ini file, so it must never reach a target folder; executableFolderWithFiles checks
    // this.
    writeFile(share_ + "/readme.txt", "not a settings file");
}

// Each row gives the entries to create (a trailing slash means a folder), the name asked for, and
// the name expected back joined to the folder.
void TestPaths::findFileNoCase_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    QTest::newRow("other case") << QStringList{"Password.ini"} << "password.ini"
                                << "Password.ini";
    QTest::newRow("folder") << QStringList{"dados/"} << "Dados"
                            << "dados";
    // Both spellings exist, and the exact one must be returned, not the other spelling.
    QTest::newRow("exact wins") << QStringList{"CONFIG.INI", "config.ini"} << "config.ini"
                                << "config.ini";
    // With no match, the asked spelling comes back unchanged, joined to the folder.
    QTest::newRow("absent keeps spelling") << QStringList{"other.ini"} << "COM.INI"
                                           << "COM.INI";
}

void TestPaths::findFileNoCase() {
    QFETCH(QStringList, present);
    QFETCH(QString, asked);
    QFETCH(QString, found);
    // A fresh folder per row, so entries from earlier rows cannot match.
    QTemporaryDir dir;
    for (const QString &entry : present) {
        if (entry.endsWith(u'/'))
            QDir(dir.path()).mkdir(entry.chopped(1));
        else
            writeFile(dir.filePath(entry), "x");
    }
    // The leading :: is required because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(::findFileNoCase(dir.path(), asked), QDir(dir.path()).filePath(found));
}

void TestPaths::overrideIsTakenAsItIs() {
    FolderOptions options;
    options.settingsDirOverride = makeDir(QStringLiteral("override"));
    options.workDirOverride = QStringLiteral("/some/work");
    options.currentDir = QStringLiteral("/current");
    options.executableDir = makeDir(QStringLiteral("exe-override"));
    options.shareDir = share_;
    // The overrides win even though the executable folder exists and a share folder is given.
    const AppFolders folders = resolveAppFolders(options);
    QCOMPARE(folders.settingsDir, options.settingsDirOverride);
    QCOMPARE(folders.workDir, QStringLiteral("/some/work"));
    QVERIFY(folders.seededFiles.isEmpty());
    // The override folder is still empty, so nothing was seeded into it.
    QVERIFY(QDir(options.settingsDirOverride).isEmpty());
}

void TestPaths::executableFolderWithFiles() {
    const QString exe = makeDir(QStringLiteral("exe-with-files"));
    writeFile(exe + "/PASSWORD.INI", "[Idiomas]\r\nLanguage=3\r\n");
    FolderOptions options;
    options.executableDir = exe;
    options.currentDir = QStringLiteral("/current");
    options.configDir = makeDir(QStringLiteral("config-unused"));
    options.shareDir = share_;
    // The executable folder already holds settings, so it is chosen over configDir, and the work
    // folder falls back to currentDir.
    const AppFolders folders = resolveAppFolders(options);
    QCOMPARE(folders.settingsDir, exe);
    QCOMPARE(folders.workDir, QStringLiteral("/current"));
    // Missing files come from the share folder; the operator's own file is never replaced.
    QCOMPARE(folders.seededFiles, (QStringList{"ptbr.ini", "spn.ini"}));
    // The operator's Language=3 survives; the share's Language=1 was not copied over it.
    QCOMPARE(readAll(exe + "/PASSWORD.INI"), QByteArray("[Idiomas]\r\nLanguage=3\r\n"));
    // Three files: PASSWORD.INI plus the two seeded ones. No lowercase password.ini was added, so
    // the existing file was matched without regard to case.
    QCOMPARE(QDir(exe).entryList(QDir::Files).size(), 3);
    QVERIFY(!QFile::exists(exe + "/readme.txt"));
}

void TestPaths::writableExecutableFolderIsSeeded() {
    const QString exe = makeDir(QStringLiteral("exe-empty"));
    FolderOptions options;
    options.executableDir = exe;
    options.shareDir = share_;
    // An empty but writable executable folder is used and receives all three .ini files.
    const AppFolders folders = resolveAppFolders(options);
    QCOMPARE(folders.settingsDir, exe);
    QCOMPARE(folders.seededFiles.size(), 3);
    QCOMPARE(readAll(exe + "/password.ini"), readAll(share_ + "/password.ini"));
    // A second start copies nothing.
    QVERIFY(resolveAppFolders(options).seededFiles.isEmpty());
}

void TestPaths::unusableExecutableFolderFallsBackToConfig() {
    FolderOptions options;
    // Neither folder exists. The settings go to configDir, which must be created for the ptbr.ini
    // check at the end to pass.
    options.executableDir = root_.filePath(QStringLiteral("no-such-exe-dir"));
    options.configDir = root_.filePath(QStringLiteral("config/lyoconsole"));
    options.shareDir = share_;
    const AppFolders folders = resolveAppFolders(options);
    QCOMPARE(folders.settingsDir, options.configDir);
    QCOMPARE(folders.seededFiles.size(), 3);
    QVERIFY(QFile::exists(options.configDir + "/ptbr.ini"));
}

// Installed, the programs' folder is /usr/bin: writable for root, and never anyone's settings.
void TestPaths::installedProgramKeepsSettingsInConfig() {
    const QString prefix = makeDir(QStringLiteral("usr"));
    const QString bin = makeDir(QStringLiteral("usr/bin"));
    const QString shipped = makeDir(QStringLiteral("usr/share/lyoconsole"));
    // Only the .ini files are copied, so the shipped folder looks like an install.
    for (const QString &name : QDir(share_).entryList({"*.ini"}))
        QVERIFY(QFile::copy(QDir(share_).filePath(name), QDir(shipped).filePath(name)));
    // findShareDir resolves bin to usr/share/lyoconsole under the same prefix.
    QCOMPARE(findShareDir(bin), shipped);
    QVERIFY(isInstalledLayout(bin));
    // Neither the prefix itself nor an empty path counts as an installed layout.
    QVERIFY(!isInstalledLayout(prefix));
    QVERIFY(!isInstalledLayout(QString()));

    FolderOptions options;
    options.executableDir = bin;
    options.currentDir = QStringLiteral("/home/operator");
    options.configDir = root_.filePath(QStringLiteral("home/.config/lyoconsole"));
    options.shareDir = findShareDir(bin);
    // bin exists and is writable here, yet an installed layout still sends the settings to
    // configDir.
    const AppFolders folders = resolveAppFolders(options);
    QCOMPARE(folders.settingsDir, options.configDir);
    QCOMPARE(folders.workDir, QStringLiteral("/home/operator"));
    QCOMPARE(folders.seededFiles.size(), 3);
    // Nothing was copied next to the program.
    QVERIFY(QDir(bin).isEmpty());
    // The build tree keeps its files next to the program.
    const QString buildApp = makeDir(QStringLiteral("build/src/app"));
    makeDir(QStringLiteral("build/src/app/share"));
    QVERIFY(QFile::copy(share_ + "/ptbr.ini", buildApp + "/share/ptbr.ini"));
    // A folder with its own share subfolder is a build tree, not an install.
    QVERIFY(!isInstalledLayout(buildApp));
}

void TestPaths::arguments() {
    // Both the separate-value form and the = form are accepted.
    const FolderOptions a = folderOptionsFromArguments(
        {"lyoconsole", "--settings-dir", "/etc/lyo", "--work-dir=/srv/plant"});
    QCOMPARE(a.settingsDirOverride, QStringLiteral("/etc/lyo"));
    QCOMPARE(a.workDirOverride, QStringLiteral("/srv/plant"));
    QCOMPARE(a.currentDir, QDir::currentPath());
    // A flag without a value leaves the override empty instead of taking the next token or
    // failing.
    const FolderOptions b = folderOptionsFromArguments({"lyoconsole", "--settings-dir"});
    QVERIFY(b.settingsDirOverride.isEmpty());
}

void TestPaths::passwordPathIgnoresCase() {
    const QString dir = makeDir(QStringLiteral("case"));
    writeFile(dir + "/Password.ini", "[Idiomas]\r\nLanguage=2\r\n");
    ConsoleSettings settings;
    // The settings folder and the work folder are the same directory here.
    settings.setFolders(dir, dir);
    // The stored spelling Password.ini is returned, not a lowercase name.
    QCOMPARE(settings.passwordIniPath(), dir + "/Password.ini");
    settings.load();
    QCOMPARE(settings.languageIndex(), 2);
    // saveZones writes into the same file that load reads; the second load proves the value came
    // back.
    QVERIFY(settings.saveZones({15, 85}));
    settings.load();
    QCOMPARE(settings.zones().high, 85);
    // Saving never created a second, lowercase file.
    QVERIFY(!QFile::exists(dir + "/password.ini"));
}

// The GUI-less main is enough here because no widgets are created.
QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
