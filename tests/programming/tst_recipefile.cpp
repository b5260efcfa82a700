/*
 * Checks the recipe file format of each controller version. ParseRecipeFile turns file bytes into
 * a recipe plus its version, tray count and tag flag, RecipeFileBytes writes that recipe back, and
 * ApplyRecipeFile merges a parsed file into a working recipe for a controller with a given tray
 * count. The helpers build files line by line with CRLF ends, the way the console writes them, and
 * replaceLine spoils one line so a refusal can be checked to name it. After that come the compact
 * three-line format, the case-blind recipe folders, and saving and loading on disk.
 */
#include "programming/recipefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Ends every line with CRLF, the last one too. The round-trip tests compare the writer's output
// with these bytes exactly.
QByteArray crlf(const QList<QByteArray> &lines) {
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// Files as an older installation writes them, for two trays.
QByteArray version1File() {
    // Tag, then one segment line per tray holding two segments (setpoint, power and time of the
    // first, then setpoint and power of the second), then the tail: freeze flag, freeze hours and
    // defrost temperature.
    return crlf(
        {"Ver.1.x", "+025 050 00090 -030 040", "-010 100 05999 +000 000", "1", "024", "-030"});
}

QByteArray version2File() {
    // Tag, then a control line with mode and ramp type, then ten lines per tray of setpoint, ramp,
    // time and power, and the tail; 25 lines in all.
    QList<QByteArray> lines{"Ver.2.x", "0 1"};
    // Example for tray index 1, segment 9: setpoint 9·10−50+1 = 41, ramp 9, time 540, power 90,
    // which fieldsLandWhereTheLayoutSays expects.
    for (int t = 0; t < 2; ++t)
        for (int s = 0; s < 10; ++s)
            lines << QString::asprintf("%+04d %04d %05d %03d", s * 10 - 50 + t, s, s * 60, s * 10)
                         .toLatin1();
    lines << "0"
          << "001"
          << "+005";
    return crlf(lines);
}

QByteArray version3File(const QByteArray &name = "Ana Souza           ") {
    // Tag and operator name, then for each tray an enable line (first tray on, second off) and ten
    // lines of setpoint, time and power, then the tail; 27 lines for two trays.
    QList<QByteArray> lines{"Ver.3.x", name};
    for (int t = 0; t < 2; ++t) {
        lines << (t == 0 ? "1" : "0");
        // Tray index 1, segment 0 becomes "+024 00090 051": 25−0−1, 90+0, 50+1.
        for (int s = 0; s < 10; ++s)
            lines << QString::asprintf("%+04d %05d %03d", 25 - s - t, 90 + s, 50 + t).toLatin1();
    }
    lines << "1"
          << "024"
          << "-030";
    return crlf(lines);
}

// `line` counts from 1. Splitting on LF leaves each CR on its line, so the new text gets one back,
// and the empty piece after the final LF keeps the file ending in CRLF.
QByteArray replaceLine(QByteArray file, int line, const QByteArray &text) {
    QList<QByteArray> lines = file.split('\n');
    lines[line - 1] = text + "\r";
    return lines.join('\n');
}
} // namespace

class TestRecipeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A file of an older installation loads, and what the console writes for it is the same
    // bytes.
    void roundTripByteForByte_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("trays");
        QTest::newRow("v1") << version1File() << 1 << 2;
        QTest::newRow("v2") << version2File() << 2 << 2;
        QTest::newRow("v3") << version3File() << 3 << 2;
        // Non-ASCII bytes in the name must load and be written back unchanged.
        QTest::newRow("v3 name with Windows-1252 letters")
            << version3File("Jo\xe3o Concei\xe7\xe3o      ") << 3 << 2;
        // Ten trays, with every field at the edge the parser still accepts: setpoint −100, time
        // 5999, power 100, hours 96, defrost +100.
        QList<QByteArray> tenTrays{"Ver.3.x", QByteArray(20, ' ')};
        for (int t = 0; t < 10; ++t) {
            tenTrays << "1";
            for (int s = 0; s < 10; ++s)
                tenTrays << "-100 05999 100";
        }
        tenTrays << "0"
                 << "096"
                 << "+100";
        QTest::newRow("v3 ten trays at the limits") << crlf(tenTrays) << 3 << 10;
        // A tag and the tail alone: zero trays is still a valid file.
        QTest::newRow("v1 no trays") << crlf({"Ver.1.x", "0", "001", "+000"}) << 1 << 0;
    }
    void roundTripByteForByte() {
        QFETCH(QByteArray, file);
        QFETCH(int, version);
        QFETCH(int, trays);
        RecipeFileError error;
        // Loaded as the version it was written for; on failure the parser's message is shown.
        const auto loaded = ParseRecipeFile(file, version, &error);
        QVERIFY2(loaded, qPrintable(error.message));
        QCOMPARE(loaded->version, version);
        QCOMPARE(loaded->trays, trays);
        // Writing the parsed recipe back must give the original bytes.
        QCOMPARE(RecipeFileBytes(loaded->recipe, version, trays), file);
    }

    void fieldsLandWhereTheLayoutSays() {
        const auto v1 = ParseRecipeFile(version1File(), 1, nullptr);
        QVERIFY(v1);
        QCOMPARE(v1->recipe.Trays[0][0], (RecipeSegment{25, 0, 90, 50}));
        // The second segment on a version-1 line has no time field, so its Time is 0.
        QCOMPARE(v1->recipe.Trays[0][1], (RecipeSegment{-30, 0, 0, 40}));
        QCOMPARE(v1->recipe.Trays[1][0].Time, 5999);
        QCOMPARE(v1->recipe.FreezeEnabled, 1);
        QCOMPARE(v1->recipe.FreezeHours, 24);
        QCOMPARE(v1->recipe.DefrostTemp, -30);

        // control line 0 1: power control (the file's 1 is PID), ramp type 1
        const auto v2 = ParseRecipeFile(version2File(), 2, nullptr);
        QVERIFY(v2);
        QCOMPARE(v2->recipe.ControlMode, int(ControlPower));
        QCOMPARE(v2->recipe.RampType, int(RampTime));
        QCOMPARE(v2->recipe.Trays[1][9], (RecipeSegment{41, 9, 540, 90}));

        const auto v3 = ParseRecipeFile(version3File(), 3, nullptr);
        QVERIFY(v3);
        // The name is padded to 20 characters in the file and read without its trailing spaces.
        QCOMPARE(v3->recipe.OperatorName, QStringLiteral("Ana Souza"));
        QCOMPARE(v3->recipe.TrayEnabled[0], true);
        QCOMPARE(v3->recipe.TrayEnabled[1], false);
        // Tray index 1, segment 0: setpoint 25−0−1 = 24, time 90, power 50+1 = 51, and ramp 0
        // because version 3 files carry no ramp.
        QCOMPARE(v3->recipe.Trays[1][0], (RecipeSegment{24, 0, 90, 51}));
    }

    void operatorLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("name");
        // A name line longer than 20 characters is cut to 20.
        QTest::newRow("thirty characters keep twenty")
            << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd")
            << QStringLiteral("ABCDEFGHIJKLMNOPQRST");
        QTest::newRow("short, unpadded") << QByteArray("Rui") << QStringLiteral("Rui");
        QTest::newRow("blank") << QByteArray() << QString();
        // Windows-1252 whose bytes happen to be valid UTF-8 too: still Windows-1252.
        QTest::newRow("1252 that looks like UTF-8")
            << QByteArray("JOS\xC9\x92") << QStringLiteral("JOS\u00C9\u2019");
        // Without a BOM the bytes are read as Windows-1252 even when they form valid UTF-8, so the
        // two-byte sequence becomes two characters.
        QTest::newRow("UTF-8 bytes without a BOM")
            << QByteArray("Jo\xC3\xA3o") << QStringLiteral("Jo\u00C3\u00A3o");
    }
    void operatorLine() {
        QFETCH(QByteArray, line);
        QFETCH(QString, name);
        const auto loaded = ParseRecipeFile(version3File(line), 3, nullptr);
        QVERIFY(loaded);
        QCOMPARE(loaded->recipe.OperatorName, name);
    }

    // Whole or not at all: the first fault is named by its line and nothing is taken.
    void refusedFiles_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("line");
        QTest::newRow("bad token in a segment") << replaceLine(version3File(), 7, "+025 0x090 050")
                                                << 3 << int(RecipeFileError::Malformed) << 7;
        // A v2 segment line that has only three of its four numbers.
        QTest::newRow("missing number") << replaceLine(version2File(), 4, "+025 0001 00060") << 2
                                        << int(RecipeFileError::Malformed) << 4;
        // The letter O in place of a zero in the freeze hours.
        QTest::newRow("bad token in the tail")
            << replaceLine(version1File(), 5, "O24") << 1 << int(RecipeFileError::Malformed) << 5;
        // A first setpoint of +250 is outside the setpoint limits.
        QTest::newRow("setpoint outside the editor's limits")
            << replaceLine(version1File(), 2, "+250 050 00090 -030 040") << 1
            << int(RecipeFileError::Malformed) << 2;
        // 06000 is one past 5999 = 99 × 60 + 59, the 99:59 in the row's name.
        QTest::newRow("time above 99:59") << replaceLine(version3File(), 4, "+025 06000 050") << 3
                                          << int(RecipeFileError::Malformed) << 4;
        // chopped(6) drops "-030" and its CRLF, leaving 26 lines. When the line count is wrong,
        // the fault is expected at the file's last line, here 26.
        QTest::newRow("one line short")
            << version3File().chopped(6) << 3 << int(RecipeFileError::Malformed) << 26;
        QTest::newRow("v2: a segment line too many") << version2File() + "+000 0000 00000 000\r\n"
                                                     << 2 << int(RecipeFileError::Malformed) << 26;
        // A tag, eleven segment lines and a three-line tail make 15 lines, one tray over ten,
        // refused at the last line.
        QTest::newRow("eleven trays") <<
            [] {
                QByteArray f = "Ver.1.x\r\n";
                for (int t = 0; t < 11; ++t)
                    f += "+000 000 00000 +000 000\r\n";
                return f + "0\r\n001\r\n+000\r\n";
            }() << 1 << int(RecipeFileError::Malformed)
                                      << 15;
        QTest::newRow("v3 file on a v2 controller")
            << version3File() << 2 << int(RecipeFileError::VersionMismatch) << 0;
        QTest::newRow("v2 file on a v1 controller")
            << version2File() << 1 << int(RecipeFileError::VersionMismatch) << 0;
        // mid(9) drops "Ver.1.x" and its CRLF. An untagged file is taken only on version 1.
        QTest::newRow("untagged file on a v2 controller")
            << version1File().mid(9) << 2 << int(RecipeFileError::VersionMismatch) << 0;
        QTest::newRow("v1 file on a v3 controller")
            << version1File() << 3 << int(RecipeFileError::VersionMismatch) << 0;
        // An empty file has no tag either, so it is also a version mismatch.
        QTest::newRow("empty file")
            << QByteArray() << 3 << int(RecipeFileError::VersionMismatch) << 0;
    }
    void refusedFiles() {
        QFETCH(QByteArray, file);
        QFETCH(int, version);
        QFETCH(int, kind);
        QFETCH(int, line);
        RecipeFileError error;
        QVERIFY(!ParseRecipeFile(file, version, &error));
        QCOMPARE(int(error.kind), kind);
        QCOMPARE(error.line, line);
        // Every refusal carries a message, and one with a line number starts with "line N:".
        QVERIFY(!error.message.isEmpty());
        if (line > 0)
            QVERIFY2(error.message.startsWith(QStringLiteral("line %1:").arg(line)),
                     qPrintable(error.message));
    }

    // A version-1 controller takes a file without tag as "Ver.1.x"; its tray count is its
    // line count less three.
    void untaggedOnVersion1() {
        const QByteArray untagged = version1File().mid(9);
        const auto loaded = ParseRecipeFile(untagged, 1, nullptr);
        QVERIFY(loaded);
        // The parse records that the tag was missing, yet the recipe equals the one from the
        // tagged file.
        QVERIFY(!loaded->tagged);
        QCOMPARE(loaded->trays, 2);
        const auto tagged = ParseRecipeFile(version1File(), 1, nullptr);
        QCOMPARE(loaded->recipe, tagged->recipe);
        // what the console writes back is tagged
        QCOMPARE(RecipeFileBytes(loaded->recipe, 1, 2), version1File());
    }

    // LF line ends and UTF-8 or UTF-16 that says so by its BOM, from other editors; blank
    // lines after the tail.
    void otherWriters() {
        // The name's UTF-8 bytes are read as UTF-8 only because of the BOM added below. LF line
        // ends and two blank lines after the tail are accepted.
        QByteArray f = version3File("Jo\xc3\xa3o").replace("\r\n", "\n") + "\n\n";
        auto loaded = ParseRecipeFile("\xEF\xBB\xBF" + f, 3, nullptr);
        QVERIFY(loaded);
        QCOMPARE(loaded->recipe.OperatorName, QStringLiteral("Jo\u00e3o"));
        QCOMPARE(loaded->trays, 2);

        const QString text = QStringLiteral("Jo\u00e3o \u2019");
        // The name holds U+2019, which is outside Latin-1, so it is spliced into the decoded text
        // afterwards instead of being passed as bytes.
        const QString utf16Text = QString::fromLatin1(version3File("@")).replace("@", text);
        QByteArray le = "\xFF\xFE";
        QByteArray be = "\xFE\xFF";
        for (const QChar c : utf16Text) {
            // Each UTF-16 unit becomes two bytes: low byte first after the FF FE mark, high byte
            // first after FE FF.
            le += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
            be += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xFF));
        }
        for (const QByteArray &bytes : {le, be}) {
            loaded = ParseRecipeFile(bytes, 3, nullptr);
            QVERIFY(loaded);
            QCOMPARE(loaded->recipe.OperatorName, text);
        }
    }

    // A file of two trays on a controller of three: the trays both have, the file's tail as
    // the tail, the third tray as it was.
    void otherTrayCount() {
        const auto file = ParseRecipeFile(version3File(), 3, nullptr);
        QVERIFY(file);
        Recipe working;
        // A third tray the file does not have, which ApplyRecipeFile must leave alone.
        working.Trays[2][0] = {7, 0, 8, 9};
        working.TrayEnabled[2] = true;
        // Takes the file's two trays with their enable flags, its tail and its operator name.
        ApplyRecipeFile(*file, 3, &working);
        QCOMPARE(working.Trays[0], file->recipe.Trays[0]);
        QCOMPARE(working.TrayEnabled[1], false);
        QCOMPARE(working.Trays[2][0], (RecipeSegment{7, 0, 8, 9}));
        QCOMPARE(working.TrayEnabled[2], true);
        QCOMPARE(working.FreezeEnabled, 1);
        QCOMPARE(working.FreezeHours, 24);
        QCOMPARE(working.DefrostTemp, -30);
        QCOMPARE(working.OperatorName, QStringLiteral("Ana Souza"));
        // and a controller of one tray takes the first only
        Recipe one;
        // With one tray on the controller, the file's second tray is not applied and that tray
        // stays default.
        ApplyRecipeFile(*file, 1, &one);
        QCOMPARE(one.Trays[0], file->recipe.Trays[0]);
        QCOMPARE(one.Trays[1], RecipeTray{});
    }

    void freezingHoursZeroReadsAsOne() {
        const auto loaded = ParseRecipeFile(replaceLine(version1File(), 5, "000"), 1, nullptr);
        QVERIFY(loaded);
        QCOMPARE(loaded->recipe.FreezeHours, 1);
    }

    void compactFiles_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("line");
        // Three lines, read in order into CompactRecipe{-40, 25, 80}.
        QTest::newRow("plain") << QByteArray("-40\r\n25\r\n80\r\n") << true << 0;
        // Signs, leading zeros and a zero fraction after a decimal comma are accepted. The bytes
        // written back are always the plain form.
        QTest::newRow("signed, zero-filled, decimal comma")
            << QByteArray("-040\n+025\n+080,0\n") << true << 0;
        QTest::newRow("first line not a number") << QByteArray("abc\r\n25\r\n80\r\n") << false << 1;
        // The third value must not exceed 100.
        QTest::newRow("power above 100") << QByteArray("-40\r\n25\r\n180\r\n") << false << 3;
        // A fraction other than zero is refused, reported at its own line.
        QTest::newRow("fraction") << QByteArray("-40\r\n25.5\r\n80\r\n") << false << 2;
        QTest::newRow("two lines") << QByteArray("-40\r\n25\r\n") << false << 2;
    }
    void compactFiles() {
        QFETCH(QByteArray, file);
        QFETCH(bool, ok);
        QFETCH(int, line);
        RecipeFileError error;
        const auto r = ParseCompactRecipeFile(file, &error);
        QCOMPARE(bool(r), ok);
        if (ok) {
            QCOMPARE(*r, (CompactRecipe{-40, 25, 80}));
            QCOMPARE(CompactRecipeFileBytes(*r), QByteArray("-40\r\n25\r\n80\r\n"));
        } else {
            QCOMPARE(error.line, line);
        }
    }

    // The folders are found whatever their case; a save may create them.
    void foldersWithoutRegardToCase() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("receitas/kv"));
        // An existing lower-case folder is found and returned as it is spelled on disk.
        QCOMPARE(RecipeFolder(dir.path(), RecipeKind::Full), dir.path() + "/receitas/kv");
        // With the third argument true, the missing compact folder is created, using the spelling
        // the function returns.
        const QString orbe = RecipeFolder(dir.path(), RecipeKind::Compact, true);
        QCOMPARE(orbe, dir.path() + "/receitas/ORBE");
        QVERIFY(QDir(orbe).exists());
    }

    void saveAndLoad() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.REC");
        // SaveRecipeFile writes raw bytes, and LoadRecipeFile then parses them as version 2.
        QCOMPARE(SaveRecipeFile(path, version2File()), RecipeSaveResult::Saved);
        RecipeFileError error;
        const auto loaded = LoadRecipeFile(path, 2, &error);
        QVERIFY(loaded);
        QCOMPARE(loaded->trays, 2);
        QVERIFY(!LoadRecipeFile(dir.filePath("missing.REC"), 2, &error));
        QCOMPARE(error.kind, RecipeFileError::Unreadable);
        // Missing parent folders are not created, so the save reports CannotCreate.
        QCOMPARE(SaveRecipeFile(dir.filePath("no/such/folder/a.REC"), "x"),
                 RecipeSaveResult::CannotCreate);
        // a folder of that name is no file
        QVERIFY(!LoadCompactRecipeFile(dir.path(), &error));
        QCOMPARE(error.kind, RecipeFileError::Unreadable);
    }
};

// GUI-less main, since no widgets are built here.
QTEST_GUILESS_MAIN(TestRecipeFile)
#include "tst_recipefile.moc"
