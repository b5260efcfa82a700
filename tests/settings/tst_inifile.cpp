/*
 * Tests the INI reader and writer and the text coding beneath them. decodeWindows1252 and
 * encodeWindows1252 map bytes and text both ways, and detectEncoding classes a file as ASCII,
 * UTF-8 or Windows-1252. IniFile reads strings and integers by section and key, ignoring case, and
 * writes one key in place while keeping the rest of the file, its line ends and its coding. Each
 * data function pairs raw bytes with an expected result, written to a file in one temporary folder
 * shared by all rows.
 */
#include "settings/inifile.h"
#include "settings/textcodec.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Copies a literal whose bytes are meant as UTF-8 text unchanged, up to its first zero byte.
QByteArray utf8(const char *s) {
    return QByteArray(s);
}

// Writes bytes to path and returns them as given, or an empty array when the file cannot be
// opened; nothing is read back.
QByteArray writeAndRead(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    f.close();
    return bytes;
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

private:
    // This folder is shared by every test function, and each one uses a fixed file name, so each
    // row overwrites the previous row's file.
    QTemporaryDir dir_;
    QString file(const QString &name) const { return dir_.filePath(name); }

private slots:
    void windows1252_data();
    void windows1252();
    void windows1252RoundTripsEveryByte();
    void detect_data();
    void detect();

    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void missingFile();

    void writeString_data();
    void writeString();
    void writeReadsBack_data();
    void writeReadsBack();
    void writeIntoMissingFolderFails();
    void writeCreatesFile();
};

void TestIniFile::windows1252_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("Abc 09") << QStringLiteral("Abc 09");
    // Bytes 0x80 to 0x9F decode to the characters 1252 assigns them; the euro sign is one.
    QTest::newRow("euro") << QByteArray("\x80") << QStringLiteral("\u20AC");
    QTest::newRow("quotes") << QByteArray("\x93x\x94") << QStringLiteral("\u201Cx\u201D");
    QTest::newRow("Y diaeresis") << QByteArray("\x9F") << QStringLiteral("\u0178");
    // A byte that 1252 leaves undefined decodes to the code point with the same number, so
    // encoding gives the byte back.
    QTest::newRow("undefined 0x81") << QByteArray("\x81") << QStringLiteral("\u0081");
    QTest::newRow("latin1 part") << QByteArray("V\xE1"
                                               "cuo \xB0"
                                               "C \xBA")
                                 << QStringLiteral("Vácuo °C º");
}

void TestIniFile::windows1252() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeWindows1252(bytes), text);
    QCOMPARE(encodeWindows1252(text), bytes);
}

void TestIniFile::windows1252RoundTripsEveryByte() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 bytes survive a decode followed by an encode, which the undefined-byte rule makes
    // possible.
    QCOMPARE(encodeWindows1252(decodeWindows1252(all)), all);
    QCOMPARE(encodeWindows1252(u"Ω→"), QByteArray("??"));
    QVERIFY(!canEncodeWindows1252(u"Ω"));
    QVERIFY(canEncodeWindows1252(u"Ação €"));
}

void TestIniFile::detect_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected");
    // Text of ASCII bytes only is classed Ascii; a BOM makes a file UTF-8 whatever follows it.
    QTest::newRow("ascii") << QByteArray("[S]\r\nK=1") << int(TextEncoding::Ascii);
    QTest::newRow("utf8") << utf8("K=Vácuo") << int(TextEncoding::Utf8);
    QTest::newRow("bom ascii") << QByteArray("\xEF\xBB\xBFK=1") << int(TextEncoding::Utf8);
    QTest::newRow("1252") << QByteArray("K=V\xE1"
                                        "cuo")
                          << int(TextEncoding::Windows1252);
    // Invalid UTF-8, such as a cut sequence or an overlong form, falls back to Windows-1252.
    QTest::newRow("truncated sequence") << QByteArray("K=\xC3") << int(TextEncoding::Windows1252);
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << int(TextEncoding::Windows1252);
    // Bytes that are valid UTF-8 are taken as UTF-8 even when they were meant as 1252, because
    // detection cannot tell the two apart.
    QTest::newRow("1252 that reads as utf8") << QByteArray("\xC3\xA1") << int(TextEncoding::Utf8);
}

void TestIniFile::detect() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    QCOMPARE(int(detectEncoding(bytes)), expected);
}

void TestIniFile::readString_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString def = QStringLiteral("<def>");

    QTest::newRow("plain crlf") << QByteArray("[Sec]\r\nKey=Value\r\n") << "Sec"
                                << "Key"
                                << "Value";
    // Section and key names match without regard to case.
    QTest::newRow("case") << QByteArray("[sEc]\nkEY=v\n") << "SEC"
                          << "key"
                          << "v";
    QTest::newRow("blanks trimmed") << QByteArray("[S]\n  Key  = \tsome value \t\n") << "S"
                                    << "Key"
                                    << "some value";
    // After trimming, one pair of surrounding quotes is removed and the blanks inside it are kept.
    // A second pair stays as text, a lone quote stays, and an empty pair gives an empty string.
    QTest::newRow("quoted keeps blanks") << QByteArray("[S]\nK=  \"  padded  \"  \n") << "S"
                                         << "K"
                                         << "  padded  ";
    QTest::newRow("one pair only") << QByteArray("[S]\nK=\"\"x\"\"\n") << "S"
                                   << "K"
                                   << "\"x\"";
    QTest::newRow("lone quote") << QByteArray("[S]\nK=\"abc\n") << "S"
                                << "K"
                                << "\"abc";
    QTest::newRow("empty quotes") << QByteArray("[S]\nK=\"\"\n") << "S"
                                  << "K"
                                  << "";
    // A key with nothing after '=' returns an empty string, not the default.
    QTest::newRow("empty value is not missing") << QByteArray("[S]\nK=\n") << "S"
                                                << "K"
                                                << "";
    // Of duplicate keys, the first one is returned.
    QTest::newRow("first duplicate wins") << QByteArray("[S]\nK=first\nK=second\n") << "S"
                                          << "K"
                                          << "first";
    // Sections with the same name in any case act as one, so K is found under the later [s].
    QTest::newRow("repeated section") << QByteArray("[S]\nA=1\n[T]\nK=t\n[s]\nK=later\n") << "S"
                                      << "K"
                                      << "later";
    QTest::newRow("other section") << QByteArray("[T]\nK=t\n[S]\nA=1\n") << "S"
                                   << "K" << def;
    // Keys before the first header belong to no section.
    QTest::newRow("before any section") << QByteArray("K=x\n[S]\nA=1\n") << "S"
                                        << "K" << def;
    // A line starting with ';' is a comment and never a key.
    QTest::newRow("comment") << QByteArray("[S]\n;K=x\nK=y\n") << "S"
                             << "K"
                             << "y";
    QTest::newRow("missing section") << QByteArray("[S]\nK=1\n") << "X"
                                     << "K" << def;
    QTest::newRow("bom utf8") << utf8("\xEF\xBB\xBF[S]\r\nK=Vácuo\r\n") << "S"
                              << "K"
                              << "Vácuo";
    QTest::newRow("utf8") << utf8("[S]\nK=Configuração\n") << "S"
                          << "K"
                          << "Configuração";
    QTest::newRow("1252") << QByteArray("[S]\r\nK=V\xE1"
                                        "cuo \x80\r\n")
                          << "S"
                          << "K" << QStringLiteral("Vácuo €");
    QTest::newRow("no final newline") << QByteArray("[S]\nK=v") << "S"
                                      << "K"
                                      << "v";
    // The value starts after the first '=' only.
    QTest::newRow("equals in value") << QByteArray("[S]\nK=a=b\n") << "S"
                                     << "K"
                                     << "a=b";
    QTest::newRow("backslashes") << QByteArray("[S]\nK=C:\\Dados\\x\n") << "S"
                                 << "K"
                                 << "C:\\Dados\\x";
    QTest::newRow("commas") << QByteArray("[S]\nK=a, b, c\n") << "S"
                            << "K"
                            << "a, b, c";
    // [General] gets no special handling and matches like any other section.
    QTest::newRow("General is ordinary") << QByteArray("[General]\nK=v\n") << "general"
                                         << "K"
                                         << "v";
    // Blanks inside the header brackets are trimmed.
    QTest::newRow("blanks in header") << QByteArray("[ S ]\nK=v\n") << "S"
                                      << "K"
                                      << "v";
    // A no-break space is not trimmed as a blank.
    QTest::newRow("nbsp is text") << utf8("[S]\nK=\xC2\xA0x\n") << "S"
                                  << "K" << QStringLiteral("\u00A0x");
}

void TestIniFile::readString() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString path = file(QStringLiteral("read.ini"));
    writeAndRead(path, content);
    QCOMPARE(IniFile(path).readString(section, key, QStringLiteral("<def>")), expected);
}

void TestIniFile::readInteger_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << QByteArray("12") << 12;
    // Blanks around the number, a leading '+' or '-' and one pair of quotes are accepted. Anything
    // else in the value gives the default, which is -99 here.
    QTest::newRow("blanks and sign") << QByteArray("  -5 ") << -5;
    QTest::newRow("plus") << QByteArray("+7") << 7;
    QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
    QTest::newRow("letters") << QByteArray("abc") << -99;
    QTest::newRow("trailing letters") << QByteArray("12abc") << -99;
    QTest::newRow("empty") << QByteArray("") << -99;
    QTest::newRow("decimal point") << QByteArray("1.5") << -99;
    QTest::newRow("hex") << QByteArray("0x10") << -99;
    QTest::newRow("max") << QByteArray("2147483647") << 2147483647;
    // This is written as -2147483647 - 1 because 2147483648 does not fit in an int before the
    // negation.
    QTest::newRow("min") << QByteArray("-2147483648") << int(-2147483647 - 1);
    // A value one past the int maximum is refused as a whole rather than wrapped.
    QTest::newRow("overflow") << QByteArray("2147483648") << -99;
    QTest::newRow("sign alone") << QByteArray("-") << -99;
}

void TestIniFile::readInteger() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    const QString path = file(QStringLiteral("int.ini"));
    writeAndRead(path, "[Zone]\r\nLow=" + value + "\r\n");
    // The lower-case section and key are matched against "Zone" and "Low" in the file, so every
    // row also checks case folding.
    QCOMPARE(IniFile(path).readInteger(QStringLiteral("zone"), QStringLiteral("low"), -99),
             expected);
}

void TestIniFile::missingFile() {
    IniFile ini(file(QStringLiteral("absent.ini")));
    // A missing file is not an error: exists() is false and each read returns its default.
    QVERIFY(!ini.exists());
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
             QStringLiteral("d"));
    QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("K"), 5), 5);
}

void TestIniFile::writeString_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Only the value changes. The blanks around the key and '=', the comment line, the blank line
    // and the other section stay byte for byte.
    QTest::newRow("one line changes, comments and spacing stay")
        << QByteArray("; serial\r\n[ComPort1]\r\n  Port =  COM1\r\nBaudRate=38400\r\n\r\n"
                      "[Other]\r\nX=1\r\n")
        << "comport1"
        << "port"
        << "COM3"
        << QByteArray("; serial\r\n[ComPort1]\r\n  Port =  COM3\r\nBaudRate=38400\r\n\r\n"
                      "[Other]\r\nX=1\r\n");
    // A new key goes after the section's last key, ahead of any blank lines, and uses the file's
    // LF line ends.
    QTest::newRow("key added after last key, lf kept")
        << QByteArray("[A]\nx=1\n\n[B]\ny=2\n") << "A"
        << "z"
        << "3" << QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\n");
    // A comment just before the next header stays with that header, so the new key is inserted
    // above the comment.
    QTest::newRow("key added before comment of next section")
        << QByteArray("[A]\nx=1\n; about B\n[B]\n") << "A"
        << "y"
        << "2" << QByteArray("[A]\nx=1\ny=2\n; about B\n[B]\n");
    // The missing final line end is added first; then a blank line and the new section follow.
    QTest::newRow("section added to file without final newline")
        << QByteArray("[A]\nx=1") << "B"
        << "k"
        << "v" << QByteArray("[A]\nx=1\n\n[B]\nk=v\n");
    // A file with no line end at all gets CRLF, as a new file does.
    QTest::newRow("key under a bare last header") << QByteArray("[A]") << "A"
                                                  << "k"
                                                  << "v" << QByteArray("[A]\r\nk=v\r\n");
    QTest::newRow("empty file") << QByteArray() << "S"
                                << "K"
                                << "V" << QByteArray("[S]\r\nK=V\r\n");
    // The value is encoded in the coding detected for the file, so a 1252 file gets one byte for
    // each accented character.
    QTest::newRow("1252 file stays 1252") << QByteArray("[S]\r\nA=V\xE1"
                                                        "cuo\r\nB=1\r\n")
                                          << "S"
                                          << "B" << QStringLiteral("Pressão")
                                          << QByteArray("[S]\r\nA=V\xE1"
                                                        "cuo\r\nB=Press\xE3o\r\n");
    QTest::newRow("utf8 file stays utf8")
        << utf8("[S]\nA=Vácuo\nB=1\n") << "S"
        << "B" << QStringLiteral("Pressão") << utf8("[S]\nA=Vácuo\nB=Pressão\n");
    QTest::newRow("bom kept") << QByteArray("\xEF\xBB\xBF[S]\r\nK=1\r\n") << "S"
                              << "K"
                              << "2" << QByteArray("\xEF\xBB\xBF[S]\r\nK=2\r\n");
    // An ASCII file takes 1252 while the value fits in it; a value that 1252 cannot hold makes the
    // write use UTF-8.
    QTest::newRow("ascii file takes 1252") << QByteArray("[S]\r\nK=1\r\n") << "S"
                                           << "K" << QStringLiteral("Vácuo")
                                           << QByteArray("[S]\r\nK=V\xE1"
                                                         "cuo\r\n");
    QTest::newRow("ascii file takes utf8 beyond 1252")
        << QByteArray("[S]\r\nK=1\r\n") << "S"
        << "K" << QStringLiteral("Ω") << utf8("[S]\r\nK=Ω\r\n");
    // Leading or trailing blanks are wrapped in quotes so that the reader's trim keeps them.
    QTest::newRow("blanks quoted") << QByteArray("[S]\nK=1\n") << "S"
                                   << "K"
                                   << "  x " << QByteArray("[S]\nK=\"  x \"\n");
    // CR and LF each become one blank, which keeps the value on one line.
    QTest::newRow("line breaks flattened") << QByteArray("[S]\nK=1\n") << "S"
                                           << "K"
                                           << "a\r\nb" << QByteArray("[S]\nK=a  b\n");
    // Like the reader, the writer changes the first duplicate and leaves the second.
    QTest::newRow("first duplicate written") << QByteArray("[S]\nK=1\nK=2\n") << "S"
                                             << "K"
                                             << "9" << QByteArray("[S]\nK=9\nK=2\n");
    // When a key or header matches without regard to case, its existing spelling is kept.
    QTest::newRow("spelling kept") << QByteArray("[Color]\nSERIES0=clRed\n") << "color"
                                   << "series0"
                                   << "clBlue" << QByteArray("[Color]\nSERIES0=clBlue\n");
    // Any text after the old value, a ';' note included, is dropped with it.
    QTest::newRow("inline text after value replaced")
        << QByteArray("[S]\nK = old ; note\nL=2\n") << "S"
        << "K"
        << "new" << QByteArray("[S]\nK = new\nL=2\n");
}

void TestIniFile::writeString() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    const QString path = file(QStringLiteral("write.ini"));
    // Each row starts with no file. Only a null before array, as in the empty file row, leaves the
    // file absent, so that row tests creation.
    QFile::remove(path);
    if (!before.isNull())
        writeAndRead(path, before);
    IniFile ini(path);
    QVERIFY(ini.writeString(section, key, value));
    QCOMPARE(readAll(path), after);
}

void TestIniFile::writeReadsBack_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");
    const QList<QByteArray> files = {QByteArray("[S]\r\nK=1\r\n"), utf8("[S]\nX=ç\nK=1\n"),
                                     QByteArray("[S]\r\nX=\xE7\r\n")};
    // These values test the quoting and coding rules: edge blanks, quotes, '=', backslashes, an
    // empty string, accented and euro characters, and a leading ';'.
    const QStringList values = {QStringLiteral("  lead"),    QStringLiteral("trail  "),
                                QStringLiteral("\"q\""),     QStringLiteral("a=b"),
                                QStringLiteral("C:\\Dados"), QString(),
                                QStringLiteral("Vácuo"),     QStringLiteral("€"),
                                QStringLiteral("\""),        QStringLiteral(";x")};
    // Each value is tried against a CRLF ASCII file, an LF UTF-8 file and a CRLF 1252 file that
    // has no K, giving 30 rows.
    for (int f = 0; f < files.size(); ++f) {
        for (const QString &v : values) {
            const QString name = QStringLiteral("file%1 [%2]").arg(f).arg(v);
            QTest::newRow(name.toUtf8().constData()) << files[f] << v;
        }
    }
}

void TestIniFile::writeReadsBack() {
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    const QString path = file(QStringLiteral("roundtrip.ini"));
    writeAndRead(path, before);
    IniFile ini(path);
    QVERIFY(ini.writeString(QStringLiteral("S"), QStringLiteral("K"), value));
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("<def>")),
             value);
    // The other key of the file is untouched.
    const IniDocument doc = ini.load();
    // Only X and K may be in S: two keys when the file had X, otherwise one. So the write neither
    // duplicates K nor drops X.
    QCOMPARE(doc.keys(u"S").size(), before.contains("X=") ? 2 : 1);
}

void TestIniFile::writeIntoMissingFolderFails() {
    const QString path = file(QStringLiteral("no/such/folder/x.ini"));
    IniFile ini(path);
    QVERIFY(!ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
    // A failed write leaves no file behind.
    QVERIFY(!QFile::exists(path));
}

void TestIniFile::writeCreatesFile() {
    const QString path = file(QStringLiteral("new.ini"));
    QFile::remove(path);
    IniFile ini(path);
    QVERIFY(ini.writeInteger(QStringLiteral("LowZone"), QStringLiteral("LowZone"), 20));
    QVERIFY(ini.writeInteger(QStringLiteral("HighZone"), QStringLiteral("HighZone"), 80));
    // Every section after the first is preceded by a blank line, and a newly created file uses
    // CRLF.
    QCOMPARE(readAll(path),
             QByteArray("[LowZone]\r\nLowZone=20\r\n\r\n[HighZone]\r\nHighZone=80\r\n"));
    QVERIFY(ini.exists());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
