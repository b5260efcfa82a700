/*
 * Tests the gate in front of the factory and technician windows. It checks which key combination,
 * under which link state and firmware version, selects an access mode. It checks which window a
 * mode and a checked code open for a controller family and version. It also checks how access
 * codes are matched and stored in an ini file. AccessModeForKey and AccessWindowFor are driven by
 * data rows. CheckAccessCode and writeAccessCode work on files in a temporary directory that lives
 * as long as the test object. A path that does not exist falls back to the default codes, and
 * checking a code never creates the file.
 */
#include "programming/factoryaccess.h"
#include "settings/passwordhash.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The optional and enum types must be registered as metatypes so QTest data columns and QFETCH can
// carry them.
Q_DECLARE_METATYPE(std::optional<AccessMode>)
Q_DECLARE_METATYPE(AccessWindow)
Q_DECLARE_METATYPE(AccessCode)

namespace {
// The factory combination needs all three modifiers; the Ctrl+Shift row expects no mode.
const Qt::KeyboardModifiers ctrlShiftAlt =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;

// Returns an empty array when the file cannot be opened; the test reads only files that
// writeAccessCode reported as written.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestFactoryAccess : public QObject {
    Q_OBJECT
private:
    // One directory shared by every test of the object, so each test picks its own file names
    // inside it.
    QTemporaryDir dir_;

private Q_SLOTS:
    // Factory mode needs Ctrl+Shift+Alt+T, a controller online and no running process, at version
    // 2 as well. Technician mode needs Ctrl+R at version 3 and refuses version 2.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("version");
        QTest::addColumn<std::optional<AccessMode>>("mode");
        // The expectation of every refused combination.
        const std::optional<AccessMode> none;
        const auto factory = std::optional(AccessMode::Factory);
        const auto technician = std::optional(AccessMode::Technician);
        auto row = [](const char *name, int key, Qt::KeyboardModifiers m, bool online, bool running,
                      int version, std::optional<AccessMode> mode) {
            // Modifiers travel as int because the column is declared int; keys() converts them
            // back to Qt::KeyboardModifiers.
            QTest::newRow(name) << key << int(m) << online << running << version << mode;
        };
        row("Ctrl+Shift+Alt+T", Qt::Key_T, ctrlShiftAlt, true, false, 2, factory);
        row("factory keys while running", Qt::Key_T, ctrlShiftAlt, true, true, 2, none);
        // Being offline alone refuses the factory keys, even at version 3.
        row("factory keys while offline", Qt::Key_T, ctrlShiftAlt, false, false, 3, none);
        row("Ctrl+Shift+T is not enough", Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, true,
            false, 3, none);
        row("Ctrl+R on version 3", Qt::Key_R, Qt::ControlModifier, true, false, 3, technician);
        // Extra modifiers do not spoil Ctrl+R, unlike the factory keys, where a missing Alt
        // refuses.
        row("Ctrl+Shift+R: other modifiers allowed", Qt::Key_R,
            Qt::ControlModifier | Qt::ShiftModifier, true, false, 3, technician);
        row("Ctrl+R on version 2", Qt::Key_R, Qt::ControlModifier, true, false, 2, none);
        row("Ctrl+R while running", Qt::Key_R, Qt::ControlModifier, true, true, 3, none);
        row("R alone", Qt::Key_R, Qt::NoModifier, true, false, 3, none);
        // T with Ctrl alone gives no mode, so the factory window needs all three modifiers.
        row("Ctrl+T", Qt::Key_T, Qt::ControlModifier, true, false, 3, none);
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, online);
        QFETCH(bool, running);
        QFETCH(int, version);
        QFETCH(std::optional<AccessMode>, mode);
        // QCOMPARE on std::optional checks both that a value is present and that it is equal.
        QCOMPARE(AccessModeForKey(key, Qt::KeyboardModifiers(modifiers), online, running, version),
                 mode);
    }

    // Only the code of the combination pressed opens a window, and only one that fits the
    // family and version.
    void windows_data() {
        QTest::addColumn<AccessMode>("mode");
        QTest::addColumn<AccessCode>("code");
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("version");
        QTest::addColumn<AccessWindow>("window");
        auto row = [](const char *name, AccessMode m, AccessCode c, char f, int v, AccessWindow w) {
            QTest::newRow(name) << m << c << f << v << w;
        };
        const auto F = AccessMode::Factory;
        const auto T = AccessMode::Technician;
        // The factory code in factory mode opens the full window for families 'F' and 'X' at
        // versions 2 and 3.
        row("factory code, F v2", F, AccessCode::Factory, 'F', 2, AccessWindow::Factory);
        row("factory code, X v3", F, AccessCode::Factory, 'X', 3, AccessWindow::Factory);
        // Families 'B' and 'A' get the compact window instead, at version 1 too.
        row("factory code, B", F, AccessCode::Factory, 'B', 3, AccessWindow::CompactFactory);
        row("factory code, A", F, AccessCode::Factory, 'A', 1, AccessWindow::CompactFactory);
        // A family of '0' and a NUL byte both open nothing, whatever the code.
        row("factory code, not identified", F, AccessCode::Factory, '0', 3, AccessWindow::None);
        row("factory code, family 0 byte", F, AccessCode::Factory, '\0', 3, AccessWindow::None);
        // A code that does not match the mode that was entered opens nothing, in either direction.
        row("technician code after the factory keys", F, AccessCode::Technician, 'F', 3,
            AccessWindow::None);
        // The technician window needs family 'F' or 'X' and version 3; family 'B' and version 2
        // are refused.
        row("technician code, F v3", T, AccessCode::Technician, 'F', 3, AccessWindow::Technical);
        row("technician code, X v3", T, AccessCode::Technician, 'X', 3, AccessWindow::Technical);
        row("technician code, B v3", T, AccessCode::Technician, 'B', 3, AccessWindow::None);
        row("technician code, F v2", T, AccessCode::Technician, 'F', 2, AccessWindow::None);
        row("factory code after Ctrl+R", T, AccessCode::Factory, 'F', 3, AccessWindow::None);
        row("wrong code", F, AccessCode::None, 'F', 3, AccessWindow::None);
    }
    void windows() {
        QFETCH(AccessMode, mode);
        QFETCH(AccessCode, code);
        QFETCH(char, family);
        QFETCH(int, version);
        QFETCH(AccessWindow, window);
        QCOMPARE(AccessWindowFor(mode, code, family, version), window);
    }

    // A path that does not exist means no stored codes, so the defaults apply. Matching is exact:
    // one character short, a trailing space or an empty string each give AccessCode::None.
    void codesAgainstTheDefaults() {
        const QString none = dir_.filePath(QStringLiteral("none.ini"));
        QCOMPARE(CheckAccessCode(none, QStringLiteral("7K31Q2")), AccessCode::Factory);
        QCOMPARE(CheckAccessCode(none, QStringLiteral("RAV4863")), AccessCode::Technician);
        QCOMPARE(CheckAccessCode(none, QStringLiteral("7K31Q")), AccessCode::None);
        QCOMPARE(CheckAccessCode(none, QStringLiteral("RAV4863 ")), AccessCode::None);
        QCOMPARE(CheckAccessCode(none, QString()), AccessCode::None);
        QVERIFY(!QFile::exists(none)); // a check never writes
    }

    // Codes set in password.ini are kept as salted hashes: the file never holds them, and
    // the same code stored twice gives two different texts.
    void changedCodesAreNeverInClear() {
        const QString ini = dir_.filePath(QStringLiteral("password.ini"));
        // Both codes go to the same file; the second write must keep the first code readable.
        QVERIFY(writeAccessCode(ini, AccessCode::Factory, QStringLiteral("ZX81ZX")));
        QVERIFY(writeAccessCode(ini, AccessCode::Technician, QStringLiteral("ZX81ZX9")));
        const QByteArray bytes = readAll(ini);
        // Neither the new code nor the default codes may appear anywhere in the file's bytes.
        QVERIFY(!bytes.contains("ZX81ZX"));
        QVERIFY(!bytes.contains("7K31Q2"));
        QVERIFY(!bytes.contains("RAV4863"));
        // The stored text for the factory code must be in the format that isPasswordHash
        // recognises.
        QVERIFY(isPasswordHash(readAccessCodeHash(ini, AccessCode::Factory)));
        QCOMPARE(CheckAccessCode(ini, QStringLiteral("ZX81ZX")), AccessCode::Factory);
        QCOMPARE(CheckAccessCode(ini, QStringLiteral("ZX81ZX9")), AccessCode::Technician);
        // Once a factory code is stored, the default factory code no longer opens.
        QCOMPARE(CheckAccessCode(ini, QStringLiteral("7K31Q2")), AccessCode::None);

        // The same code written to a second file must give a different stored text, which shows
        // each write is salted.
        const QString again = dir_.filePath(QStringLiteral("again.ini"));
        QVERIFY(writeAccessCode(again, AccessCode::Factory, QStringLiteral("ZX81ZX")));
        QVERIFY(readAccessCodeHash(again, AccessCode::Factory) !=
                readAccessCodeHash(ini, AccessCode::Factory));
    }
};

// Runs without a GUI application because no widget is made; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestFactoryAccess)
#include "tst_factoryaccess.moc"
