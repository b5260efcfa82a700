/*
 * Checks the reader and writer of the 38-line equipment configuration. LoadConfigFile parses bytes
 * written to a temporary file and returns the first failing file line, or 0 on success.
 * SaveConfigFile writes ConfigData back. Fixture bytes come from configBytes, a valid file whose
 * lines can be patched, given other line ends or cut short. The load rows give the expected
 * failing line, flags, count, two names and the four limits; the save tests check exact bytes, a
 * round trip and a missing folder.
 */
#include "settings/configfile.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A well-formed file: flags, count, 32 names, four limits; `patch` replaces lines by number.
QByteArray configBytes(const QMap<int, QByteArray> &patch = {}, const QByteArray &eol = "\r\n",
                       int keepLines = ConfigLineCount) {
    // Patch keys are file line numbers counted from 1: key 1 is the flags, key 2 the count, key 3
    // the first name and key 35 the first limit.
    QList<QByteArray> lines;
    lines << "11"
          << "3";
    for (int i = 1; i <= ConfigNameCount; ++i)
        lines << (i <= 3 ? "Liof-" + QByteArray::number(i) : QByteArray());
    lines << "-40"
          << "60"
          << "10"
          << "1500";
    for (auto it = patch.begin(); it != patch.end(); ++it)
        lines[it.key() - 1] = it.value();
    QByteArray out;
    // keepLines cuts the file after that many lines. Every kept line, the last included, ends with
    // eol, so chopping two bytes from the CRLF version gives a file with no final line end.
    for (int i = 0; i < keepLines; ++i)
        out += lines[i] + eol;
    return out;
}

} // namespace

class TestConfigFile : public QObject {
    Q_OBJECT

private:
    // One temporary folder serves the whole test object; each load row rewrites CONFIG.INI in it,
    // and opening with WriteOnly discards the previous row's bytes.
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }

private slots:
    void load_data();
    void load();
    void missingFile();
    void saveWritesAll38Lines();
    void saveLoadRoundTrip();
    void saveIntoMissingFolderFails();
};

void TestConfigFile::load_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("failedLine");
    QTest::addColumn<bool>("noMessage");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name3");
    QTest::addColumn<QList<int>>("limits");
    // Defaults are what LoadConfigFile leaves in the limits (temperature min and max, then vacuum
    // min and max) when a limit line fails; given are configBytes' own values.
    const QList<int> defaults = {0, 200, 0, 2200};
    const QList<int> given = {-40, 60, 10, 1500};

    QTest::newRow("crlf") << configBytes() << 0 << true << 3 << "Liof-1"
                          << "Liof-3" << given;
    QTest::newRow("lf") << configBytes({}, "\n") << 0 << true << 3 << "Liof-1"
                        << "Liof-3" << given;
    QTest::newRow("no final line end") << configBytes().chopped(2) << 0 << true << 3 << "Liof-1"
                                       << "Liof-3" << given;
    QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF") + configBytes() << 0 << true << 3 << "Liof-1"
                         << "Liof-3" << given;
    QTest::newRow("1252 name") << configBytes({{3, "C\xE2mara fria"}}) << 0 << true << 3
                               << QStringLiteral("Câmara fria") << "Liof-3" << given;
    QTest::newRow("utf8 name") << configBytes({{3, "Câmara fria"}}) << 0 << true << 3
                               << QStringLiteral("Câmara fria") << "Liof-3" << given;
    QTest::newRow("names keep blanks")
        << configBytes({{3, "  Liof A  "}}) << 0 << true << 3 << "  Liof A  "
        << "Liof-3" << given;
    // The second flag character sets SadecNoMessage: "01" gives true and "10" false. A
    // one-character line has no second character, so it also gives false.
    QTest::newRow("flags 01") << configBytes({{1, "01"}}) << 0 << true << 3 << "Liof-1"
                              << "Liof-3" << given;
    QTest::newRow("flags 10") << configBytes({{1, "10"}}) << 0 << false << 3 << "Liof-1"
                              << "Liof-3" << given;
    QTest::newRow("one flag only") << configBytes({{1, "1"}}) << 0 << false << 3 << "Liof-1"
                                   << "Liof-3" << given;
    QTest::newRow("blanks around numbers")
        << configBytes({{2, "  4 "}, {35, " -10\t"}}) << 0 << true << 4 << "Liof-1"
        << "Liof-3" << QList<int>{-10, 60, 10, 1500};
    // A limit line takes its leading number and ignores what follows, so "60 graus" gives 60
    // without failing.
    QTest::newRow("text after a number")
        << configBytes({{36, "60 graus"}}) << 0 << true << 3 << "Liof-1"
        << "Liof-3" << given;
    // A count above 30 is cut to 30 rather than failing.
    QTest::newRow("count above 30") << configBytes({{2, "45"}}) << 0 << true << 30 << "Liof-1"
                                    << "Liof-3" << given;
    QTest::newRow("letters on line 35") << configBytes({{35, "abc"}}) << 35 << true << 3 << "Liof-1"
                                        << "Liof-3" << defaults;
    QTest::newRow("letters on line 38")
        << configBytes({{38, "22OO"}}) << 38 << true << 3 << "Liof-1"
        << "Liof-3" << defaults;
    QTest::newRow("letters on line 2") << configBytes({{2, "tres"}}) << 2 << true << 0 << ""
                                       << "" << defaults;
    QTest::newRow("negative count") << configBytes({{2, "-1"}}) << 2 << true << 0 << ""
                                    << "" << defaults;
    QTest::newRow("empty count line") << configBytes({{2, ""}}) << 2 << true << 0 << ""
                                      << "" << defaults;
    QTest::newRow("truncated in the names")
        << configBytes({}, "\r\n", 4) << 5 << true << 3 << "Liof-1"
        << "" << defaults;
    QTest::newRow("truncated before limits")
        << configBytes({}, "\r\n", 34) << 35 << true << 3 << "Liof-1"
        << "Liof-3" << defaults;
    QTest::newRow("empty file") << QByteArray("") << 1 << false << 0 << ""
                                << "" << defaults;
}

void TestConfigFile::load() {
    QFETCH(QByteArray, content);
    QFETCH(int, failedLine);
    QFETCH(bool, noMessage);
    QFETCH(int, count);
    QFETCH(QString, name1);
    QFETCH(QString, name3);
    QFETCH(QList<int>, limits);
    const QString file = path(QStringLiteral("CONFIG.INI"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Preset fields show that LoadConfigFile resets data instead of keeping old values: both the
    // count 17 and the name in the last slot must be replaced.
    ConfigData data;
    data.EquipmentCount = 17; // must not leak into the result
    data.Names[31] = QStringLiteral("stale");
    QCOMPARE(LoadConfigFile(file, data), failedLine);
    // Line 1's first character is the start search, kept from one start to the next.
    const QByteArray body = content.startsWith("\xEF\xBB\xBF") ? content.mid(3) : content;
    // The start flag is true only when the first character after any BOM is '1'.
    QCOMPARE(data.SadecOnStart, body.startsWith('1'));
    QCOMPARE(data.SadecNoMessage, noMessage);
    QCOMPARE(data.EquipmentCount, count);
    QCOMPARE(data.Names[0], name1);
    QCOMPARE(data.Names[2], name3);
    QCOMPARE(data.Names[31], QString());
    QCOMPARE((QList<int>{data.TempScaleMin, data.TempScaleMax, data.VacuumScaleMin,
                         data.VacuumScaleMax}),
             limits);
}

void TestConfigFile::missingFile() {
    ConfigData data;
    data.TempScaleMax = 5;
    QCOMPARE(LoadConfigFile(path(QStringLiteral("absent.ini")), data), 1);
    QCOMPARE(data.EquipmentCount, 0);
    QCOMPARE(data.SadecNoMessage, false);
    QCOMPARE(data.TempScaleMax, 200);
    QCOMPARE(data.VacuumScaleMax, 2200);
}

void TestConfigFile::saveWritesAll38Lines() {
    ConfigData data;
    data.SadecOnStart = true;
    data.SadecNoMessage = false;
    data.EquipmentCount = 3;
    data.Names[0] = QStringLiteral("Liof Câmara");
    data.Names[1] = QStringLiteral("two\r\nlines");
    data.Names[2] = QStringLiteral("Ω");
    data.TempScaleMin = -5;
    data.TempScaleMax = 200;
    data.VacuumScaleMin = 0;
    data.VacuumScaleMax = 2200;
    const QString file = path(QStringLiteral("save.ini"));
    QVERIFY(SaveConfigFile(file, data));

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // SadecOnStart true and SadecNoMessage false give the flags "10". Names are written in
    // Windows-1252 ('â' as one byte), each CR and each LF becomes one blank, and a character 1252
    // lacks becomes '?'.
    QByteArray expected = "10\r\n3\r\nLiof C\xE2mara\r\ntwo  lines\r\n?\r\n";
    for (int i = 4; i <= ConfigNameCount; ++i)
        expected += "\r\n";
    expected += "-5\r\n200\r\n0\r\n2200\r\n";
    QCOMPARE(bytes, expected);
    // Every line ends with CRLF, so the number of CRLFs equals ConfigLineCount.
    QCOMPARE(bytes.count("\r\n"), ConfigLineCount);
}

void TestConfigFile::saveLoadRoundTrip() {
    ConfigData data;
    data.SadecNoMessage = true;
    // All 32 names are filled although the count is 30, and every one comes back, so names beyond
    // the count are saved and read as well.
    data.EquipmentCount = 30;
    for (int i = 0; i < ConfigNameCount; ++i)
        data.Names[size_t(i)] = QStringLiteral("Liofilizador nº %1 – ação").arg(i + 1);
    data.TempScaleMin = -80;
    data.TempScaleMax = 40;
    data.VacuumScaleMin = 5;
    data.VacuumScaleMax = 9999;
    const QString file = path(QStringLiteral("roundtrip.ini"));
    QVERIFY(SaveConfigFile(file, data));
    ConfigData back;
    QCOMPARE(LoadConfigFile(file, back), 0);
    QCOMPARE(back.SadecNoMessage, true);
    QCOMPARE(back.EquipmentCount, 30);
    QCOMPARE(back.Names, data.Names);
    QCOMPARE(back.TempScaleMin, -80);
    QCOMPARE(back.TempScaleMax, 40);
    QCOMPARE(back.VacuumScaleMin, 5);
    QCOMPARE(back.VacuumScaleMax, 9999);
}

void TestConfigFile::saveIntoMissingFolderFails() {
    // SaveConfigFile returns false when the parent folder does not exist.
    QVERIFY(!SaveConfigFile(path(QStringLiteral("missing/CONFIG.INI")), ConfigData{}));
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
