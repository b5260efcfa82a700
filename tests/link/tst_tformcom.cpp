/*
 * Checks how serial settings go to and from COM.INI, and how the TFormCom dialog shows, confirms
 * and cancels them. Each test builds a temporary folder holding COM.INI and CONFIG.INI and loads
 * ConsoleSettings from it. It then calls saveComSettings and loadComSettings directly, or drives
 * the form. The form is given a callback that receives the chosen settings and returns whether the
 * line opened, and ScriptedBoxes collects the warnings the form raises. On confirm the tests
 * expect the callback first, then COM.INI and CONFIG.INI written, then acceptance. A failed open
 * or write leaves the files and in-memory settings as they were.
 */
#include "../support/scriptedboxes.h"
#include "link/ui/tformcom.h"
#include "pty.h"
#include "settings/comsettings.h"
#include "settings/consolesettings.h"
#include "settings/inifile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failed open marks the test failed but returns only from this helper, so the test goes on and
// fails at its next check.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    // Gives an empty array when the file cannot be opened, so comparisons with expected content
    // fail instead of reading garbage.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A settings folder with a COM.INI that also carries a line of its own.
struct Folder {
    // Removed together with its files when the Folder goes away.
    QTemporaryDir dir;
    ConsoleSettings settings;
    explicit Folder(const QByteArray &comIni) {
        writeFile(dir.filePath("COM.INI"), comIni);
        // The first line "01" loads as search-on-start off and no-message on, which
        // cancelChangesNothing relies on.
        writeFile(dir.filePath("CONFIG.INI"), "01\r\n2\r\n");
        // Both folders point at the temporary directory, so load reads exactly these two files.
        settings.setFolders(dir.path(), dir.path());
        settings.load();
    }
    QString com() const { return dir.filePath("COM.INI"); }
};

// The text keys go through applyComValue so they are parsed as they would be from the file.
// CustomBaudRate is set as a number because make has no text for it.
ComSettings make(const QString &port, const QString &baud, int custom, const QString &stop,
                 const QString &data, const QString &parity, const QString &flow) {
    ComSettings s;
    s.Port = port;
    applyComValue(s, "BaudRate", baud);
    s.CustomBaudRate = custom;
    applyComValue(s, "StopBits", stop);
    applyComValue(s, "DataBits", data);
    applyComValue(s, "Parity", parity);
    applyComValue(s, "FlowControl", flow);
    return s;
}

} // namespace

class TestTFormCom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every key written, read back key by key and as settings.
    void writtenAndReadBack_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<int>("custom");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("parity");
        QTest::addColumn<QString>("flow");
        QTest::newRow("line defaults") << "COM8"
                                       << "38400" << 9600 << "1"
                                       << "8"
                                       << "None"
                                       << "None";
        QTest::newRow("custom rate") << "/dev/ttyUSB1"
                                     << "Custom" << 250000 << "2"
                                     << "7"
                                     << "Even"
                                     << "Hardware";
        QTest::newRow("odd, 1.5 stop, software") << "COM3"
                                                 << "115200" << 9600 << "1.5"
                                                 << "5"
                                                 << "Odd"
                                                 << "Software";
        QTest::newRow("mark, custom flow") << "/dev/serial/by-id/usb-x"
                                           << "300" << 9600 << "1"
                                           << "6"
                                           << "Mark"
                                           << "Custom";
        QTest::newRow("space") << "COM1"
                               << "256000" << 9600 << "2"
                               << "8"
                               << "Space"
                               << "None";
    }
    void writtenAndReadBack() {
        QFETCH(QString, port);
        QFETCH(QString, baud);
        QFETCH(int, custom);
        QFETCH(QString, stop);
        QFETCH(QString, data);
        QFETCH(QString, parity);
        QFETCH(QString, flow);
        // The file starts with a comment, holds an older Port and has a second section, so a save
        // must replace keys in place and keep everything else.
        Folder f("; the plant's note\r\n[ComPort1]\r\nPort=COM9\r\n[Other]\r\nKeep=1\r\n");
        const ComSettings s = make(port, baud, custom, stop, data, parity, flow);
        QVERIFY(saveComSettings(f.com(), s));

        const IniDocument doc = IniFile(f.com()).load();
        QCOMPARE(doc.value(u"ComPort1", u"Port", "?"), port);
        QCOMPARE(doc.value(u"ComPort1", u"BaudRate", "?"), baud);
        // CustomBaudRate must be absent for a standard rate, not left behind empty.
        QCOMPARE(doc.value(u"ComPort1", u"CustomBaudRate").has_value(), baud == "Custom");
        if (baud == "Custom")
            QCOMPARE(doc.value(u"ComPort1", u"CustomBaudRate", "?"), QString::number(custom));
        QCOMPARE(doc.value(u"ComPort1", u"StopBits", "?"), stop);
        QCOMPARE(doc.value(u"ComPort1", u"DataBits", "?"), data);
        QCOMPARE(doc.value(u"ComPort1", u"Parity", "?"), parity);
        QCOMPARE(doc.value(u"ComPort1", u"FlowControl", "?"), flow);
        // The rest of the file is the plant's and stays.
        QVERIFY(readAll(f.com()).startsWith("; the plant's note\r\n"));
        QCOMPARE(doc.value(u"Other", u"Keep", "?"), QString("1"));

        const ComSettings back = loadComSettings(f.com());
        QCOMPARE(back.Port, port);
        // Compares effective rates, so "Custom" with 250000 reads back as 250000.
        QCOMPARE(back.baudRate(), s.baudRate());
        QCOMPARE(back.StopBits, s.StopBits);
        QCOMPARE(back.DataBits, s.DataBits);
        QCOMPARE(back.Parity, s.Parity);
        QCOMPARE(flowControlText(back), flow);
        // Only COM.INI and CONFIG.INI may remain; a temporary file left by the save would make
        // three.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).size(), 2); // no temporary left
    }

    // A read-only COM.INI is refused as such, even for a user who could override the mark,
    // and keeps every byte.
    void readOnlyFileReported() {
        const QByteArray before = "[ComPort1]\r\nPort=COM2\r\nBaudRate=9600\r\n";
        Folder f(before);
        // The owner loses write permission but keeps read, so the file can still be loaded and
        // compared byte by byte.
        QVERIFY(QFile::setPermissions(f.com(), QFile::ReadOwner | QFile::ReadGroup));
        IniFile::WriteError error;
        QVERIFY(
            !saveComSettings(f.com(), make("COM5", "19200", 0, "1", "8", "None", "None"), &error));
        QCOMPARE(error.kind, IniFile::WriteError::Kind::ReadOnly);
        QCOMPARE(readAll(f.com()), before);
        // Gives write permission back before the temporary folder is cleaned up.
        QFile::setPermissions(f.com(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // A file that cannot be read whole is never replaced by one holding only our keys.
    void unreadableFileNotReplaced() {
        Folder f("");
        QFile::remove(f.com());
        // A directory named COM.INI cannot be read as a file, so the save has nothing whole to
        // merge into.
        QVERIFY(QDir(f.dir.path()).mkdir("COM.INI")); // a folder where the file should be
        IniFile::WriteError error;
        QVERIFY(!saveComSettings(f.com(), ComSettings{}, &error));
        QVERIFY(error.kind != IniFile::WriteError::Kind::None);
        // The directory must still be there, not replaced by a new file.
        QVERIFY(QFileInfo(f.com()).isDir());
    }

    void formShowsTheSettingsInUse() {
        // Parity is written in lower case here, and the form still selects "Even".
        Folder f("[ComPort1]\r\nPort=COM4\r\nBaudRate=Custom\r\nCustomBaudRate=31250\r\n"
                 "StopBits=2\r\nDataBits=7\r\nParity=even\r\nFlowControl=Software\r\n");
        // Search on start ticked and the message option unticked, which the two checkboxes must
        // show.
        QVERIFY(f.settings.saveSadecOptions(true, false));
        ScriptedBoxes boxes;
        TFormCom form(f.settings, boxes, [](const ComSettings &) { return true; });
        QCOMPARE(form.cbPort->currentText(), QString("COM4"));
        QCOMPARE(form.cbBaud->currentData().toString(), QString("Custom"));
        QVERIFY(form.edtCustomBaud->isEnabled());
        QCOMPARE(form.edtCustomBaud->value(), 31250);
        QCOMPARE(form.cbStopBits->currentData().toString(), QString("2"));
        QCOMPARE(form.cbDataBits->currentData().toString(), QString("7"));
        QCOMPARE(form.cbParity->currentData().toString(), QString("Even"));
        QCOMPARE(form.cbFlow->currentData().toString(), QString("Software"));
        QVERIFY(form.CkBuscaporta->isChecked());
        QVERIFY(!form.CkMsgSadec->isChecked());
        // No search function is passed, so the search button stays hidden; searchFillsThePort
        // shows it appear when one is given.
        QVERIFY(!form.btnProcurar->isVisible() && form.btnProcurar->isHidden());
    }

    // A pseudo-terminal the system list leaves out is offered, and typed paths are taken.
    void portListHasTheConfiguredDevice() {
        Pty pty;
        QVERIFY(pty.isValid());
        Folder f(("[ComPort1]\r\nPort=" + pty.slavePath() + "\r\n").toUtf8());
        ScriptedBoxes boxes;
        ComSettings opened;
        TFormCom form(f.settings, boxes, [&](const ComSettings &s) {
            opened = s;
            return true;
        });
        // The configured pseudo-terminal must be in the list even though the system port list
        // leaves it out.
        QVERIFY(form.cbPort->findText(pty.slavePath()) >= 0);
        // Blanks around typed text are trimmed before the settings reach the callback.
        form.cbPort->setEditText("  /dev/serial/by-id/usb-typed  ");
        form.btConfirmaClick();
        QCOMPARE(opened.Port, QString("/dev/serial/by-id/usb-typed"));
    }

    // Confirmar: the line first, then every key in COM.INI, then the window closes.
    void confirmOpensThenWrites() {
        Folder f("[ComPort1]\r\nPort=COM4\r\n");
        ScriptedBoxes boxes;
        QList<ComSettings> opened;
        TFormCom form(f.settings, boxes, [&](const ComSettings &s) {
            opened << s;
            return true;
        });
        form.cbPort->setEditText("COM6");
        form.cbBaud->setCurrentIndex(form.cbBaud->findData("57600"));
        form.cbParity->setCurrentIndex(form.cbParity->findData("Odd"));
        form.cbFlow->setCurrentIndex(form.cbFlow->findData("Hardware"));
        form.CkMsgSadec->setChecked(true);
        form.CkBuscaporta->setChecked(true);
        form.btConfirmaClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].Port, QString("COM6"));
        QCOMPARE(opened[0].baudRate(), 57600);
        const IniDocument doc = IniFile(f.com()).load();
        QCOMPARE(doc.value(u"ComPort1", u"Port", "?"), QString("COM6"));
        QCOMPARE(doc.value(u"ComPort1", u"BaudRate", "?"), QString("57600"));
        QCOMPARE(doc.value(u"ComPort1", u"Parity", "?"), QString("Odd"));
        QCOMPARE(doc.value(u"ComPort1", u"FlowControl", "?"), QString("Hardware"));
        QCOMPARE(doc.value(u"ComPort1", u"StopBits", "?"), QString("1"));
        QCOMPARE(doc.value(u"ComPort1", u"DataBits", "?"), QString("8"));
        // Besides the file, the in-memory settings take the new port and both options.
        QCOMPARE(f.settings.com().Port, QString("COM6"));
        QVERIFY(f.settings.config().SadecNoMessage);
        QVERIFY(f.settings.config().SadecOnStart);
        // Kept in CONFIG.INI line 1 at once, so the next start searches.
        QVERIFY(readAll(f.dir.filePath("CONFIG.INI")).startsWith("11\r\n2\r\n"));
        QVERIFY(boxes.warnings.isEmpty());
    }

    // A port that does not open keeps the window open and the file as it was.
    void failedOpenWritesNothing() {
        const QByteArray before = "[ComPort1]\r\nPort=COM4\r\n";
        Folder f(before);
        ScriptedBoxes boxes;
        // The open always fails here.
        TFormCom form(f.settings, boxes, [](const ComSettings &) { return false; });
        form.cbPort->setEditText("COM7");
        form.CkBuscaporta->setChecked(true);
        form.btConfirmaClick();
        QVERIFY(form.result() != int(QDialog::Accepted));
        QCOMPARE(readAll(f.com()), before);
        // The loaded settings keep the old port and the unticked search option.
        QCOMPARE(f.settings.com().Port, QString("COM4"));
        QVERIFY(!f.settings.config().SadecOnStart);
    }

    void readOnlyFileKeepsTheWindowOpen() {
        const QByteArray before = "[ComPort1]\r\nPort=COM4\r\n";
        Folder f(before);
        // Only the owner read bit is left, so the form's save must fail.
        QVERIFY(QFile::setPermissions(f.com(), QFile::ReadOwner));
        ScriptedBoxes boxes;
        TFormCom form(f.settings, boxes, [](const ComSettings &) { return true; });
        form.cbPort->setEditText("COM7");
        form.btConfirmaClick();
        QVERIFY(form.result() != int(QDialog::Accepted));
        // Exactly one warning, naming the file and using the read-only wording.
        QCOMPARE(boxes.warnings.size(), 1);
        QVERIFY(boxes.warnings[0].contains("somente leitura"));
        QVERIFY(boxes.warnings[0].contains(f.com()));
        QCOMPARE(readAll(f.com()), before);
        QFile::setPermissions(f.com(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // The search hands back a port; Confirmar then writes it like a chosen one.
    void searchFillsThePort() {
        Folder f("[ComPort1]\r\nPort=COM4\r\nBaudRate=19200\r\n");
        ScriptedBoxes boxes;
        ComSettings searchedWith;
        // The fourth argument is the search function, given the parent widget and the settings the
        // window shows, and returning the port found.
        TFormCom form(
            f.settings, boxes, [](const ComSettings &) { return true; },
            [&](QWidget *, const ComSettings &s) {
                searchedWith = s;
                return QStringLiteral("/dev/ttyUSB3");
            });
        QVERIFY(!form.btnProcurar->isHidden());
        form.btnProcurarClick();
        QCOMPARE(searchedWith.baudRate(), 19200); // at the speed the window shows
        QCOMPARE(form.cbPort->currentText(), QString("/dev/ttyUSB3"));
        form.btConfirmaClick();
        QCOMPARE(IniFile(f.com()).readString("ComPort1", "Port", "?"), QString("/dev/ttyUSB3"));
    }

    void cancelChangesNothing() {
        const QByteArray before = "[ComPort1]\r\nPort=COM4\r\n";
        Folder f(before);
        ScriptedBoxes boxes;
        bool called = false;
        // Sets the flag and returns true, so a call from Cancel would show up.
        TFormCom form(f.settings, boxes, [&](const ComSettings &) { return called = true; });
        form.cbPort->setEditText("COM7");
        form.CkBuscaporta->setChecked(true);
        form.CkMsgSadec->setChecked(true);
        form.btCancelClick();
        QVERIFY(!called);
        QCOMPARE(readAll(f.com()), before);
        QVERIFY(!f.settings.config().SadecOnStart);
        QVERIFY(f.settings.config().SadecNoMessage); // "01" in CONFIG.INI, left unticked
        // Unticking and cancelling again also leaves the stored option set.
        form.CkMsgSadec->setChecked(false);
        form.btCancelClick();
        QVERIFY(f.settings.config().SadecNoMessage);
        // Opened again, the window shows what was last confirmed.
        TFormCom again(f.settings, boxes, [](const ComSettings &) { return true; });
        QVERIFY(!again.CkBuscaporta->isChecked());
        QVERIFY(again.CkMsgSadec->isChecked());
        QCOMPARE(again.cbPort->currentText(), QString("COM4"));
    }
};

// Widgets are created here, so the full application object is needed.
QTEST_MAIN(TestTFormCom)
#include "tst_tformcom.moc"
