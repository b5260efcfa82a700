/*
 * Tests password hashing, colour text parsing, and the readers and writers of the settings file
 * that holds the language number, zone limits, series colours, menu password and access codes.
 * PBKDF2 is checked against fixed known-answer rows; hashPassword, isPasswordHash and
 * verifyPasswordHash are then checked together on generated hashes. The other groups write small
 * INI texts with writeFile, call a reader or writer, and compare the result or the raw bytes from
 * readAll. Every slot works in one temporary folder owned by the test object, and the last slot
 * loads the password.ini in the share folder.
 */
#include "../support/testpaths.h"
#include "settings/colortext.h"
#include "settings/inifile.h"
#include "settings/passwordhash.h"
#include "settings/passwordini.h"
#include "settings/pbkdf2.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestPasswordIni : public QObject {
    Q_OBJECT

private:
    // The folder lives as long as the test object, so files one slot leaves behind are still there
    // for the next. That is why slots that reuse a file name call QFile::remove first.
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }

private slots:
    void pbkdf2_data();
    void pbkdf2();
    void hashRoundTrip();
    void malformedHash_data();
    void malformedHash();

    void colorFromText_data();
    void colorFromText();
    void colorToText_data();
    void colorToText();
    void standardNamesRoundTrip();
    void readSeriesColors();
    void missingFileGivesDistinctDefaults();
    void writeSeriesColor_data();
    void writeSeriesColor();

    void zoneLimits_data();
    void zoneLimits();
    void writeZoneLimitsKeepsOtherKeys();
    void languageIndex_data();
    void languageIndex();
    void languageWriterRefusesMissingFile();

    void menuPassword_data();
    void menuPassword();
    void writeMenuPassword();
    void accessCodeDefaults();
    void accessCodeChanged();

    void shippedPasswordIni();
};

// Each row gives a password, a salt, an iteration count and the expected derived key as lower-case
// hex.
void TestPasswordIni::pbkdf2_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("c=1") << QByteArray("password") << QByteArray("salt") << 1
                         << QByteArray(
                                "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::newRow("c=2") << QByteArray("password") << QByteArray("salt") << 2
                         << QByteArray(
                                "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("c=4096")
        << QByteArray("password") << QByteArray("salt") << 4096
        << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // Forty output bytes are more than one 32-byte SHA-256 output, so the derivation must produce
    // a second block and join it to the first.
    QTest::newRow("two blocks")
        << QByteArray("passwordPASSWORDpassword")
        << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
        << QByteArray(
               "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
    // The explicit lengths keep the nul bytes inside the password and salt, so the result depends
    // on the whole byte arrays, not just the text up to the first nul.
    QTest::newRow("embedded nul") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096
                                  << QByteArray("89b69d0516f829893c696226650a8687");
    QTest::newRow("rfc7914 passwd")
        << QByteArray("passwd") << QByteArray("salt") << 1
        << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                      "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("rfc7914 NaCl")
        << QByteArray("Password") << QByteArray("NaCl") << 80000
        << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                      "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

void TestPasswordIni::pbkdf2() {
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, expected);
    // The key length asked for is half the hex length, since each byte takes two hex characters.
    // For example, 64 hex characters ask for 32 bytes and 80 ask for 40.
    const QByteArray key = pbkdf2HmacSha256(password, salt, iterations, int(expected.size() / 2));
    QCOMPARE(key.toHex(), expected);
}

// A hash is a "pbkdf2-sha256$<iterations>$..." string with a new salt on each call. Two hashes of
// "482" therefore differ, yet both verify, while a wrong digit, an extra digit or an empty input
// must not verify.
void TestPasswordIni::hashRoundTrip() {
    const QString a = hashPassword(QStringLiteral("482"), 1000);
    const QString b = hashPassword(QStringLiteral("482"), 1000);
    QVERIFY(a.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    QVERIFY(isPasswordHash(a));
    QVERIFY2(a != b, "the salt must differ between two hashes");
    QVERIFY(verifyPasswordHash(a, QStringLiteral("482")));
    QVERIFY(verifyPasswordHash(b, QStringLiteral("482")));
    QVERIFY(!verifyPasswordHash(a, QStringLiteral("483")));
    QVERIFY(!verifyPasswordHash(a, QStringLiteral("4820")));
    QVERIFY(!verifyPasswordHash(a, QString()));
}

void TestPasswordIni::malformedHash_data() {
    QTest::addColumn<QString>("stored");
    const QString good = hashPassword(QStringLiteral("ABC"), 10);
    // Splitting a real hash on '$' gives the scheme, the iteration count, the salt and the key.
    // Each row below changes one field, or the number of fields, so that change alone is what must
    // cause the refusal.
    const QStringList parts = good.split(u'$');
    QTest::newRow("empty") << QString();
    QTest::newRow("clear text") << QStringLiteral("ABC");
    QTest::newRow("scheme only") << QStringLiteral("pbkdf2-sha256$");
    QTest::newRow("other scheme") << QString(good).replace(QStringLiteral("sha256"),
                                                           QStringLiteral("sha1"));
    // An iteration count of zero, one written in letters, or one far above the count used
    // elsewhere here is refused.
    QTest::newRow("zero iterations") << QStringList{parts[0], "0", parts[2], parts[3]}.join(u'$');
    QTest::newRow("text iterations") << QStringList{parts[0], "ten", parts[2], parts[3]}.join(u'$');
    QTest::newRow("absurd iterations")
        << QStringList{parts[0], "2000000000", parts[2], parts[3]}.join(u'$');
    QTest::newRow("bad base64") << QStringList{parts[0], parts[1], "!!!", parts[3]}.join(u'$');
    // A key field that is too short for the derived key is refused.
    QTest::newRow("short key") << QStringList{parts[0], parts[1], parts[2], "AAAA"}.join(u'$');
    QTest::newRow("extra field") << good + QStringLiteral("$x");
}

// Every refused form must fail isPasswordHash and must never verify, even against "ABC", the
// password the good hash was made from.
void TestPasswordIni::malformedHash() {
    QFETCH(QString, stored);
    QVERIFY(!isPasswordHash(stored));
    QVERIFY(!verifyPasswordHash(stored, QStringLiteral("ABC")));
}

// Text is accepted as a standard name in any case with blanks around it, as '$' and up to eight
// hex digits, or as a decimal number. The value must fit in 24 bits. Names give values with red in
// the low byte, so clRed is 0x0000FF.
void TestPasswordIni::colorFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("value");
    QTest::newRow("name") << "clRed" << true << 0x0000FFu;
    QTest::newRow("name any case") << "CLMONEYGREEN" << true << 0xC0DCC0u;
    QTest::newRow("name with blanks") << " clNavy " << true << 0x800000u;
    QTest::newRow("hex eight") << "$00FF8000" << true << 0xFF8000u;
    QTest::newRow("hex short lower") << "$ff" << true << 0xFFu;
    QTest::newRow("decimal") << "255" << true << 0xFFu;
    QTest::newRow("decimal max") << "16777215" << true << 0xFFFFFFu;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("unknown name") << "red" << false << 0u;
    // "clBtnFace" is not one of the accepted names, and "$FF00000F" has its top byte set, so both
    // are refused like any other value above 0xFFFFFF.
    QTest::newRow("system colour name") << "clBtnFace" << false << 0u;
    QTest::newRow("dollar only") << "$" << false << 0u;
    QTest::newRow("bad hex") << "$GG" << false << 0u;
    QTest::newRow("hex beyond rgb") << "$01000000" << false << 0u;
    QTest::newRow("system colour value") << "$FF00000F" << false << 0u;
    QTest::newRow("nine hex digits") << "$000000000" << false << 0u;
    QTest::newRow("negative") << "-1" << false << 0u;
    QTest::newRow("decimal beyond rgb") << "16777216" << false << 0u;
    QTest::newRow("fraction") << "1.5" << false << 0u;
}

void TestPasswordIni::colorFromText() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(uint, value);
    // The free function is called through :: because the slot of the same name hides it inside the
    // class.
    const std::optional<ColorRef> color = ::colorFromText(text);
    QCOMPARE(color.has_value(), valid);
    if (valid)
        QCOMPARE(*color, ColorRef(value));
}

void TestPasswordIni::colorToText_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("text");
    // colorToText gives a standard name only for an exact value match and otherwise gives '$' and
    // eight hex digits. The slot also parses each text back to the same value.
    QTest::newRow("pure red") << uint(colorRefFromRgb(255, 0, 0)) << "clRed";
    QTest::newRow("shade of red") << uint(colorRefFromRgb(254, 0, 0)) << "$000000FE";
    QTest::newRow("sky blue") << uint(colorRefFromRgb(0xA6, 0xCA, 0xF0)) << "clSkyBlue";
    QTest::newRow("med gray") << 0xA4A0A0u << "clMedGray";
    // The three components land in the text with red 0x56 in the low byte, green 0x34 in the
    // middle and blue 0x12 above, so the text reads "$00123456".
    QTest::newRow("blue high byte") << uint(colorRefFromRgb(0x56, 0x34, 0x12)) << "$00123456";
}

void TestPasswordIni::colorToText() {
    QFETCH(uint, value);
    QFETCH(QString, text);
    QCOMPARE(::colorToText(value), text);
    QCOMPARE(::colorFromText(text), std::optional<ColorRef>(value));
}

// Each StandardColors entry must print as its own name. The size check requires every value to be
// distinct, because a value shared by two names could print as only one of them.
void TestPasswordIni::standardNamesRoundTrip() {
    QSet<ColorRef> values;
    for (const StandardColor &c : StandardColors) {
        QCOMPARE(::colorToText(c.value), QString::fromLatin1(c.name));
        values.insert(c.value);
    }
    QCOMPARE(values.size(), int(StandardColors.size()));
}

void TestPasswordIni::readSeriesColors() {
    const QString file = path(QStringLiteral("colors.ini"));
    // The key case is ignored (series0). Series2 is invalid, Series3 absent, Series4 is decimal
    // 255 (0x0000FF), Series5 is empty and Series12 is quoted. Invalid, absent and empty slots all
    // take defaultSeriesColor for their index.
    writeFile(file, "[color]\r\nseries0=clRed\r\nSeries1=$00123456\r\nSeries2=garbage\r\n"
                    "Series4=255\r\nSeries12=\"clWhite\"\r\nSeries5=\r\n");
    const SeriesColorSet set = ::readSeriesColors(file);
    QCOMPARE(set.colors[0], ColorRef(0x0000FF));
    QCOMPARE(set.colors[1], ColorRef(0x123456));
    QCOMPARE(set.colors[2], defaultSeriesColor(2));
    QCOMPARE(set.colors[3], defaultSeriesColor(3));
    QCOMPARE(set.colors[4], ColorRef(0x0000FF));
    QCOMPARE(set.colors[5], defaultSeriesColor(5));
    QCOMPARE(set.colors[12], ColorRef(0xFFFFFF));
    // labelTexts keeps each valid entry's text as written. For a refused entry it holds the
    // default colour's text, which parses again.
    QCOMPARE(set.labelTexts[0], QStringLiteral("clRed"));
    QCOMPARE(set.labelTexts[1], QStringLiteral("$00123456"));
    QCOMPARE(set.labelTexts[2], ::colorToText(defaultSeriesColor(2)));
    QVERIFY(::colorFromText(set.labelTexts[2]).has_value());
}

// Without a file every slot takes its default, and the defaults must be pairwise distinct and must
// not include white.
void TestPasswordIni::missingFileGivesDistinctDefaults() {
    const SeriesColorSet set = ::readSeriesColors(path(QStringLiteral("none.ini")));
    QSet<ColorRef> distinct;
    for (int i = 0; i < SeriesColorCount; ++i) {
        QCOMPARE(set.colors[size_t(i)], defaultSeriesColor(i));
        distinct.insert(set.colors[size_t(i)]);
    }
    QCOMPARE(distinct.size(), SeriesColorCount);
    QVERIFY2(!distinct.contains(0xFFFFFF), "white would vanish on the white chart");
}

void TestPasswordIni::writeSeriesColor_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("color");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("standard") << 5 << uint(colorRefFromRgb(255, 0, 0))
                              << QByteArray("Series5=clRed");
    // colorRefFromRgb(200, 16, 1) is written as "$000110C8": 200 is 0xC8 in the low byte, then 16
    // is 0x10 and 1 is 0x01.
    QTest::newRow("shade") << 0 << uint(colorRefFromRgb(200, 16, 1))
                           << QByteArray("Series0=$000110C8");
}

void TestPasswordIni::writeSeriesColor() {
    QFETCH(int, index);
    QFETCH(uint, color);
    QFETCH(QByteArray, line);
    const QString file = path(QStringLiteral("writecolor.ini"));
    QFile::remove(file);
    QString written;
    // The file was just removed, so the writer must create it. The written out-parameter receives
    // only the text after '='.
    QVERIFY(::writeSeriesColor(file, index, color, &written));
    QVERIFY(readAll(file).contains(line + "\r\n"));
    QCOMPARE(written.toLatin1(), line.mid(line.indexOf('=') + 1));
    QCOMPARE(::readSeriesColors(file).colors[size_t(index)], ColorRef(color));
    // An index equal to SeriesColorCount is one past the last slot and is refused.
    QVERIFY(!::writeSeriesColor(file, SeriesColorCount, color));
}

void TestPasswordIni::zoneLimits_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // A missing file, missing sections or values that are not numbers give low 0 and high 100.
    QTest::newRow("missing file") << QByteArray() << 0 << 100;
    QTest::newRow("no zone sections") << QByteArray("[Idiomas]\r\nLanguage=1\r\n") << 0 << 100;
    QTest::newRow("set") << QByteArray("[LowZone]\nLowZone=20\n[HighZone]\nHighZone=80\n") << 20
                         << 80;
    QTest::newRow("not numbers") << QByteArray("[LowZone]\nLowZone=x\n[HighZone]\nHighZone=8o\n")
                                 << 0 << 100;
    // Each key is read only from its own section, so HighZone under [LowZone] is ignored.
    QTest::newRow("key of other section") << QByteArray("[LowZone]\nHighZone=5\n") << 0 << 100;
}

void TestPasswordIni::zoneLimits() {
    QFETCH(QByteArray, content);
    QFETCH(int, low);
    QFETCH(int, high);
    const QString file = path(QStringLiteral("zones.ini"));
    QFile::remove(file);
    // A null content leaves the file absent, so writeFile runs only for rows that have content.
    if (!content.isNull())
        writeFile(file, content);
    const ZoneLimits limits = readZoneLimits(file);
    QCOMPARE(limits.low, low);
    QCOMPARE(limits.high, high);
}

void TestPasswordIni::writeZoneLimitsKeepsOtherKeys() {
    const QString file = path(QStringLiteral("zones-write.ini"));
    QFile::remove(file);
    // The zone writer creates a missing file.
    QVERIFY(writeZoneLimits(file, {20, 80}));
    QCOMPARE(readZoneLimits(file).low, 20);
    QCOMPARE(readZoneLimits(file).high, 80);

    const QByteArray before = "; plant settings\r\n[Color]\r\nSeries0=clRed\r\n\r\n"
                              "[LowZone]\r\nLowZone = 5\r\n";
    writeFile(file, before);
    // On an existing file, LowZone is changed in place, keeping the comment, the [Color] section
    // and the " = " spacing. The missing [HighZone] section is added at the end after a blank
    // line.
    QVERIFY(writeZoneLimits(file, {10, 90}));
    QCOMPARE(readAll(file),
             QByteArray("; plant settings\r\n[Color]\r\nSeries0=clRed\r\n\r\n"
                        "[LowZone]\r\nLowZone = 10\r\n\r\n[HighZone]\r\nHighZone=90\r\n"));
}

void TestPasswordIni::languageIndex_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("expected");
    // A missing file or a value that is not a number gives 1. Section and key case are ignored,
    // and 7 comes back unchanged because the reader does not check the range.
    QTest::newRow("missing file") << QByteArray() << 1;
    QTest::newRow("spanish") << QByteArray("[Idiomas]\r\nLanguage=2\r\n") << 2;
    QTest::newRow("any case") << QByteArray("[IDIOMAS]\nlanguage=3\n") << 3;
    QTest::newRow("not a number") << QByteArray("[Idiomas]\nLanguage=en\n") << 1;
    QTest::newRow("out of range kept") << QByteArray("[Idiomas]\nLanguage=7\n") << 7;
}

void TestPasswordIni::languageIndex() {
    QFETCH(QByteArray, content);
    QFETCH(int, expected);
    const QString file = path(QStringLiteral("lang.ini"));
    QFile::remove(file);
    if (!content.isNull())
        writeFile(file, content);
    QCOMPARE(readLanguageIndex(file), expected);
}

// The language writer does not create a file: on a missing file it fails and leaves nothing
// behind. On an existing file it replaces the value.
void TestPasswordIni::languageWriterRefusesMissingFile() {
    const QString file = path(QStringLiteral("lang-write.ini"));
    QFile::remove(file);
    QVERIFY(!writeLanguageIndex(file, 2));
    QVERIFY(!QFile::exists(file));
    writeFile(file, "[Idiomas]\r\nLanguage=1\r\n");
    QVERIFY(writeLanguageIndex(file, 3));
    QCOMPARE(readLanguageIndex(file), 3);
}

void TestPasswordIni::menuPassword_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    const QString hash = hashPassword(QStringLiteral("ABC123"), 1000);
    // Stored text that is not a hash is compared as clear text, exactly and in full, so a case
    // difference, a prefix or an empty input fails. With nothing stored, every input is refused,
    // even an empty one.
    QTest::newRow("legacy match") << "123"
                                  << "123" << true;
    QTest::newRow("legacy exact case") << "abc"
                                       << "ABC" << false;
    QTest::newRow("legacy prefix") << "123"
                                   << "12" << false;
    QTest::newRow("legacy empty typed") << "123"
                                        << "" << false;
    QTest::newRow("nothing stored, empty typed") << ""
                                                 << "" << false;
    QTest::newRow("nothing stored") << ""
                                    << "123" << false;
    // A stored hash is checked through verification, so typing the hash text itself fails. A
    // broken "pbkdf2-sha256$x" value is refused rather than compared as clear text.
    QTest::newRow("hash match") << hash << "ABC123" << true;
    QTest::newRow("hash mismatch") << hash << "ABC124" << false;
    QTest::newRow("hash empty typed") << hash << "" << false;
    QTest::newRow("typed the hash text") << hash << hash << false;
    QTest::newRow("broken hash") << "pbkdf2-sha256$x"
                                 << "pbkdf2-sha256$x" << false;
}

void TestPasswordIni::menuPassword() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QCOMPARE(verifyMenuPassword(stored, typed), accepted);
}

void TestPasswordIni::writeMenuPassword() {
    const QString file = path(QStringLiteral("menu.ini"));
    QFile::remove(file);
    // On a missing file the write is refused and no file is created. Reading then gives an empty
    // string, which hasMenuPassword does not count as a password.
    QVERIFY(!::writeMenuPassword(file, QStringLiteral("777")));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(readMenuPassword(file), QString());
    QVERIFY(!hasMenuPassword(readMenuPassword(file)));

    writeFile(file, "[Password]\r\nSenha=123\r\n[Idiomas]\r\nLanguage=2\r\n");
    QCOMPARE(readMenuPassword(file), QStringLiteral("123"));
    // An empty new password is refused, and the old value stays.
    QVERIFY(!::writeMenuPassword(file, QString()));
    QCOMPARE(readMenuPassword(file), QStringLiteral("123"));

    // The new password is stored as a hash with no "Senha=777" line, and the [Idiomas] section
    // keeps language 2.
    QVERIFY(::writeMenuPassword(file, QStringLiteral("777")));
    const QString stored = readMenuPassword(file);
    QVERIFY(isPasswordHash(stored));
    QVERIFY(!readAll(file).contains("Senha=777"));
    QVERIFY(verifyMenuPassword(stored, QStringLiteral("777")));
    QVERIFY(!verifyMenuPassword(stored, QStringLiteral("123")));
    QCOMPARE(readLanguageIndex(file), 2);
}

void TestPasswordIni::accessCodeDefaults() {
    const QString none = path(QStringLiteral("no-password.ini"));
    // Without a file, each access level has a built-in code that is compared case-sensitively.
    // readAccessCodeHash still returns a hash for that code.
    QCOMPARE(matchAccessCode(none, QStringLiteral("7K31Q2")), AccessCode::Factory);
    QCOMPARE(matchAccessCode(none, QStringLiteral("RAV4863")), AccessCode::Technician);
    QVERIFY(verifyAccessCode(none, AccessCode::Factory, QStringLiteral("7K31Q2")));
    QVERIFY(!verifyAccessCode(none, AccessCode::Technician, QStringLiteral("7K31Q2")));
    QCOMPARE(matchAccessCode(none, QStringLiteral("7k31q2")), AccessCode::None);
    QCOMPARE(matchAccessCode(none, QString()), AccessCode::None);
    QVERIFY(isPasswordHash(readAccessCodeHash(none, AccessCode::Factory)));

    const QString broken = path(QStringLiteral("broken-access.ini"));
    // Factory holds clear text and Technician holds a hash with an empty salt and key.
    // matchAccessCode accepts neither stored value and falls back to the built-in code for each
    // level.
    writeFile(broken, "[Access]\r\nFactory=7K31Q3\r\nTechnician=pbkdf2-sha256$1$$\r\n");
    QCOMPARE(matchAccessCode(broken, QStringLiteral("7K31Q3")), AccessCode::None);
    QCOMPARE(matchAccessCode(broken, QStringLiteral("7K31Q2")), AccessCode::Factory);
    QCOMPARE(matchAccessCode(broken, QStringLiteral("RAV4863")), AccessCode::Technician);
}

void TestPasswordIni::accessCodeChanged() {
    const QString file = path(QStringLiteral("access.ini"));
    QFile::remove(file);
    // An empty code is refused. A valid code creates the missing file and is stored hashed, so its
    // clear text is not in the file.
    QVERIFY(!writeAccessCode(file, AccessCode::Factory, QString()));
    QVERIFY(writeAccessCode(file, AccessCode::Factory, QStringLiteral("NEW123")));
    QVERIFY(!readAll(file).contains("NEW123"));
    QCOMPARE(matchAccessCode(file, QStringLiteral("NEW123")), AccessCode::Factory);
    // Replacing the factory code stops the built-in factory code from matching, while the
    // technician level still uses its built-in code.
    QCOMPARE(matchAccessCode(file, QStringLiteral("7K31Q2")), AccessCode::None);
    QCOMPARE(matchAccessCode(file, QStringLiteral("RAV4863")), AccessCode::Technician);
}

void TestPasswordIni::shippedPasswordIni() {
    const QString file = QDir(LYO_SHARE_DIR).filePath(QStringLiteral("password.ini"));
    const IniDocument doc = IniFile(file).load();
    // The share-folder file must give language 1 and the default zones, a parseable and distinct
    // colour for each series, and a hashed menu password that verifies "482".
    QCOMPARE(readLanguageIndex(file), 1);
    QCOMPARE(readZoneLimits(file).low, 0);
    QCOMPARE(readZoneLimits(file).high, 100);
    QSet<ColorRef> colors;
    for (int i = 0; i < SeriesColorCount; ++i) {
        const std::optional<ColorRef> c =
            ::colorFromText(doc.value(u"Color", QStringLiteral("Series%1").arg(i), QString()));
        QVERIFY2(c.has_value(), qPrintable(QStringLiteral("Series%1").arg(i)));
        colors.insert(*c);
    }
    QCOMPARE(colors.size(), SeriesColorCount);
    const QString senha = readMenuPassword(file);
    QVERIFY2(isPasswordHash(senha), "the shipped menu password must be stored hashed");
    QVERIFY(verifyMenuPassword(senha, QStringLiteral("482")));
    // Senha must be the only key in [Password], so the hash has no other entry beside it.
    QCOMPARE(doc.keys(u"Password"), QStringList{QStringLiteral("Senha")});
}

QTEST_GUILESS_MAIN(TestPasswordIni)
#include "tst_passwordini.moc"
