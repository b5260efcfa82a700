/*
 * Checks the parts of the plant link that need no broker. These are parsing the broker URL and
 * checking the topic prefix, reading and writing MQTT.INI in a temporary folder under its
 * permission rule, the state text and readings JSON built from an aparelho record, and journal
 * entries handed to an observer and turned into JSON. Each test builds its own inputs and folders.
 */
#include "plant/plantpayloads.h"
#include "plant/plantsettings.h"
#include "programming/auditjournal.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

// MQTT.INI, the broker address and the payloads, apart from any broker.
class TestPlantSettings : public QObject {
    Q_OBJECT

    static void writeFile(const QString &path, const QByteArray &bytes,
                          QFileDevice::Permissions permissions) {
        // Permissions are applied after the bytes are written and the file closed, so the test
        // sets the final mode exactly.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QVERIFY(f.setPermissions(permissions));
    }

private Q_SLOTS:
    void brokerUrl_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // Valid rows cover the default ports, 1883 for mqtt and 8883 for mqtts, an upper-case
        // scheme and surrounding blanks, which are trimmed.
        QTest::newRow("plain") << "mqtt://broker.plant:1884" << true << false << "broker.plant"
                               << 1884;
        QTest::newRow("plain default port")
            << "mqtt://10.0.0.5" << true << false << "10.0.0.5" << 1883;
        QTest::newRow("tls default port") << "MQTTS://broker" << true << true << "broker" << 8883;
        QTest::newRow("blanks around") << "  mqtt://h:1  " << true << false << "h" << 1;
        // Credentials in the URL, another scheme, a missing host, a path and an empty string are
        // all refused; for these rows only the error text is checked.
        QTest::newRow("credentials refused")
            << "mqtt://user:secret@h:1883" << false << false << "" << 0;
        QTest::newRow("other scheme") << "http://h:1883" << false << false << "" << 0;
        QTest::newRow("no host") << "mqtt://:1883" << false << false << "" << 0;
        QTest::newRow("path") << "mqtt://h:1883/x" << false << false << "" << 0;
        QTest::newRow("empty") << "" << false << false << "" << 0;
    }
    void brokerUrl() {
        QFETCH(QString, url);
        QFETCH(bool, ok);
        QString error;
        // On failure the reason is written into error and no address is returned.
        const auto address = parseBrokerUrl(url, &error);
        QCOMPARE(address.has_value(), ok);
        if (!ok) {
            QVERIFY(!error.isEmpty());
            // The error must not echo the password from the refused URL.
            QVERIFY(!error.contains("secret"));
            return;
        }
        // QTEST compares each field with the current row's column of that name.
        QTEST(address->tls, "tls");
        QTEST(address->host, "host");
        QTEST(address->port, "port");
    }

    void topicPrefix_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("ok");
        // Spaces and hyphens inside a level are allowed.
        QTest::newRow("levels") << "plant/hall 2/line-a" << true;
        QTest::newRow("one level") << "lyo" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("single wildcard") << "plant/+/x" << false;
        QTest::newRow("multi wildcard") << "plant/#" << false;
        QTest::newRow("leading slash") << "/plant" << false;
        QTest::newRow("trailing slash") << "plant/" << false;
        QTest::newRow("broker's own topics") << "$SYS/plant" << false;
        QTest::newRow("broker's own root") << "$SYS" << false;
        // Only a first level of $SYS is refused; deeper down it is an ordinary level.
        QTest::newRow("$SYS deeper down") << "plant/$SYS" << true;
    }
    void topicPrefix() {
        QFETCH(QString, prefix);
        QTEST(isValidTopicPrefix(prefix), "ok");
    }

    void defaultPrefixIsAValidTopic() {
        QVERIFY(defaultTopicPrefix().startsWith("lyoconsole/"));
        // The built-in prefix must pass the same check as a configured one.
        QVERIFY(isValidTopicPrefix(defaultTopicPrefix()));
    }

    // The password stays with its owner: a file that others may read is not used at all, nor
    // one that they may change (to send the password to a broker of theirs), and what this
    // program writes is private.
    void fileReadableByOthersIsRefused_data() {
        QTest::addColumn<int>("permissions");
        QTest::addColumn<bool>("used");
        using P = QFileDevice;
        // The User bits go with Owner in every row; any read or write bit for group or others
        // makes the file Exposed.
        QTest::newRow("owner only")
            << int(P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser) << true;
        QTest::newRow("group may read")
            << int(P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser | P::ReadGroup)
            << false;
        QTest::newRow("everyone may read")
            << int(P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser | P::ReadOther)
            << false;
        QTest::newRow("everyone may write (0602)")
            << int(P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser | P::WriteOther)
            << false;
        QTest::newRow("group and everyone may write (0622)")
            << int(P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser | P::WriteGroup |
                   P::WriteOther)
            << false;
    }
    void fileReadableByOthersIsRefused() {
        QFETCH(int, permissions);
        QFETCH(bool, used);
        QTemporaryDir dir;
        writeFile(dir.filePath("mqtt.ini"),
                  "[MQTT]\r\nUrl=mqtt://h:1\r\nUser=u\r\nPassword=p w\r\nInterval=7\r\n",
                  QFileDevice::Permissions(permissions));
        const PlantSettingsRead read = loadPlantSettings(dir.path());
        QCOMPARE(read.status,
                 used ? PlantSettingsRead::Status::Loaded : PlantSettingsRead::Status::Exposed);
        QCOMPARE(read.settings.password, used ? QString("p w") : QString());
        QCOMPARE(read.settings.url, used ? QString("mqtt://h:1") : QString());
        // A refused file yields no values at all: an empty URL and password and the default
        // interval of 5.
        QCOMPARE(read.settings.intervalSeconds, used ? 7 : 5);
    }

    void savedFileIsPrivateAndReadsBack() {
        QTemporaryDir dir;
        // An existing file others could read becomes private with the save.
        writeFile(dir.filePath("MQTT.INI"), "[MQTT]\r\nUrl=mqtt://old\r\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        PlantSettings s;
        s.url = "mqtts://broker:8883";
        s.user = "line 1";
        // A non-ASCII letter and the characters ';' and '#' test that these survive being written
        // and read back.
        s.password = "sécret;#x";
        s.caFile = "/etc/ssl/plant-ca.pem";
        s.prefix = "plant/hall";
        s.intervalSeconds = 12;
        QVERIFY(savePlantSettings(dir.path(), s));
        // The save must clear every group and other bit, including the ReadOther bit the old file
        // had.
        const QFileDevice::Permissions p = QFile(dir.filePath("MQTT.INI")).permissions();
        QVERIFY(!(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                       QFileDevice::WriteOther)));
        const PlantSettingsRead read = loadPlantSettings(dir.path());
        QCOMPARE(read.status, PlantSettingsRead::Status::Loaded);
        QCOMPARE(read.settings.url, s.url);
        QCOMPARE(read.settings.user, s.user);
        QCOMPARE(read.settings.password, s.password);
        QCOMPARE(read.settings.caFile, s.caFile);
        QCOMPARE(read.settings.prefix, s.prefix);
        QCOMPARE(read.settings.intervalSeconds, 12);
    }

    void missingFileLeavesTheLinkOff() {
        QTemporaryDir dir;
        const PlantSettingsRead read = loadPlantSettings(dir.path());
        QCOMPARE(read.status, PlantSettingsRead::Status::Missing);
        // A missing file gives settings that are not enabled, so no link is made.
        QVERIFY(!read.settings.enabled());
    }

    void stateText_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        // The text depends on the family: state 5 reads as finished for 'A' but as running for 'C'
        // and 'D', and state 7 has a text for 'X' but none for 'B'.
        QTest::newRow("A finished") << 'A' << 5 << "PROCESS FINISHED";
        QTest::newRow("C running reads 5") << 'C' << 5 << "PROCESS RUNNING";
        QTest::newRow("D running reads 5") << 'D' << 5 << "PROCESS RUNNING";
        QTest::newRow("F defrosting") << 'F' << 6 << "DEFROSTING";
        QTest::newRow("X waiting") << 'X' << 7 << "WAITING FOR PRODUCT";
        QTest::newRow("compact beyond") << 'B' << 7 << "";
        QTest::newRow("full-size beyond") << 'F' << 8 << "";
        // A record with family zero gives no text.
        QTest::newRow("unidentified") << '\0' << 0 << "";
    }
    void stateText() {
        QFETCH(char, family);
        QFETCH(int, state);
        aparelho e;
        e.Family = family;
        e.ProcessState = state;
        QTEST(englishStateText(e), "text");
        // plantStateOf must carry exactly the same text.
        QCOMPARE(plantStateOf(e).stateText, englishStateText(e));
    }

    void readingsOfTheTraysAndProbesTheEquipmentHas() {
        aparelho e;
        e.Family = 'X';
        // Only TrayCount trays are sent, so the 99s in Trays[2] must not appear.
        e.TrayCount = 2;
        e.ProductCount = 1;
        e.Vacuum = 153;
        e.Condenser = -52.34;
        e.Freezer = -30; // an 'X' has no freezer probe: not sent
        e.Trays[0] = {-40.25, -40, 0, {}, 55};
        e.Trays[1] = {-39.9, -40, 0, {}, 60};
        e.Trays[2] = {99, 99, 0, {}, 99};
        e.Products[0].Temperature = -41.04;
        const QDateTime t =
            QDateTime::fromString("2026-03-01T10:20:30.456-03:00", Qt::ISODateWithMs);
        const QJsonObject r = readingsJson(4, e, t);
        // Time goes out in UTC with milliseconds: 10:20:30.456 at -03:00 becomes 13:20:30.456Z.
        QCOMPARE(r["time"], QString("2026-03-01T13:20:30.456Z"));
        QCOMPARE(r["address"], 4);
        QCOMPARE(r["vacuum"], 153);
        // Temperatures are rounded to one decimal: -52.34 to -52.3, -40.25 to -40.3 and -41.04 to
        // -41.0, while the whole-number vacuum 153 goes out unchanged.
        QCOMPARE(r["condenser"].toDouble(), -52.3);
        QVERIFY(!r.contains("freezer"));
        const QJsonArray trays = r["trays"].toArray();
        QCOMPARE(trays.size(), 2);
        QCOMPARE(trays[0].toObject()["temperature"].toDouble(), -40.3);
        QCOMPARE(trays[1].toObject()["power"], 60);
        // Only ProductCount products are listed, as bare numbers in an array.
        QCOMPARE(r["products"].toArray(), QJsonArray({-41.0}));
        // With the family switched to 'F', the same freezer value is sent.
        e.Family = 'F';
        QCOMPARE(readingsJson(4, e, t)["freezer"], -30);
    }

    // The plant hears of every write the journal records, and of one the file could not take.
    void journalRecorderTellsItsObserver() {
        QTemporaryDir dir;
        Equipments table;
        table[2].Name = "Secador 2";
        table[2].Model = "KV2101  ";
        for (const QString &path :
             {dir.filePath("journal.txt"), dir.filePath("none/journal.txt")}) {
            QList<JournalEntry> seen;
            const WriteRecorder recorder =
                JournalRecorder(std::make_shared<AuditJournal>(path), table, "console",
                                [&seen](const JournalEntry &e) { seen << e; });
            WriteRecord record;
            record.address = 2;
            record.action = "clock";
            record.body = "1230";
            record.outcome = WriteRecord::Outcome::Refused;
            record.errorCode = 7;
            // The recorder's result says whether the file took the entry, yet the observer is
            // called once in both cases.
            QCOMPARE(recorder(record), !path.contains("none"));
            QCOMPARE(seen.size(), 1);
            const QJsonObject j = journalEntryJson(seen[0]);
            // Name and model come from the table entry at record.address, with the model's
            // trailing blanks trimmed.
            QCOMPARE(j["name"], QString("Secador 2"));
            QCOMPARE(j["model"], QString("KV2101"));
            // A refused write with code 7 becomes the outcome text refused 7.
            QCOMPARE(j["outcome"], QString("refused 7"));
            QCOMPARE(j["program"], QString("console"));
        }
    }

    void journalLineAsJson() {
        JournalEntry e;
        e.time = QDateTime::fromString("2026-03-01T10:20:30.456-03:00", Qt::ISODateWithMs);
        e.user = "ana";
        e.program = "console";
        e.address = 3;
        e.equipmentName = "Liofilizador 3";
        e.model = "KV2101";
        e.action = "recipe";
        // The explicit length keeps all seven bytes, control byte 0x01 included.
        e.body = QByteArray("1+020\x01<", 7);
        e.outcome = "refused 12";
        const QJsonObject j = journalEntryJson(e);
        QCOMPARE(j["time"], QString("2026-03-01T13:20:30.456Z"));
        // The body is sent in the printable form PrintableBody gives, not as raw bytes.
        QCOMPARE(j["body"], PrintableBody(e.body));
        QCOMPARE(j["outcome"], QString("refused 12"));
        QCOMPARE(j["name"], QString("Liofilizador 3"));
        QCOMPARE(j["address"], 3);
    }
};

// No widgets are used here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestPlantSettings)
#include "tst_plantsettings.moc"
