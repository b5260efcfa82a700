// The JSON input every lyoctl verb that takes a file shares: what the parser would take
// silently (a key given twice) is refused, the user's keys reach the terminal escaped, and
// a bad value is reported once.

#include "../../src/app/lyoctl_json.cpp"

#include <QTest>

class TestLyoctlJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the raw text and the exact message expected, and an empty message means the
    // text parses; the rows cover a key repeated plainly, through an escape, nested inside an
    // array, only across sibling objects, and as key-like text inside string values.
    void duplicateKeys_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::newRow("plain twice")
            << QByteArray("{\"CondenserDelay\":10,\n\"CondenserDelay\":999}")
            << "f.json:2: key \"CondenserDelay\" given twice";
        QTest::newRow("escaped spelling of the same key")
            << QByteArray("{\"Power\":1,\"\\u0050ower\":2}")
            << "f.json:1: key \"Power\" given twice";
        QTest::newRow("inside a nested object")
            << QByteArray("{\"a\":[{\"x\":1},{\"y\":1,\"y\":2}]}")
            << "f.json:1: key \"y\" given twice";
        QTest::newRow("same key in sibling objects")
            << QByteArray("{\"a\":{\"x\":1},\"b\":{\"x\":2}}") << QString();
        QTest::newRow("key-like text inside strings")
            << QByteArray("{\"a\":\"\\\"a\\\":1\",\"b\":\"}{,\\\\\"}") << QString();
        QTest::newRow("key with a control character")
            << QByteArray("{\"k\\u0000\":1,\"k\\u0000\":2}")
            << "f.json:1: key \"k\\u0000\" given twice";
        QTest::newRow("syntax error keeps its line")
            << QByteArray("{\n\"a\":1,\n\"a\":}") << "f.json:3: object is missing after a comma";
    }
    // Both must agree: an object comes back exactly when no message was set.
    void duplicateKeys() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QString why;
        const auto object = parseJsonObject(text, QStringLiteral("f.json"), &why);
        QCOMPARE(why, error);
        QCOMPARE(object.has_value(), error.isEmpty());
    }

    void keysAreEscaped() {
        QCOMPARE(quotedKey(QStringLiteral("Power")), QStringLiteral("\"Power\""));
        QCOMPARE(quotedKey(QString::fromUtf8("a\0b\x1b[2J\"\\\x7f", 10)),
                 QStringLiteral("\"a\\u0000b\\u001b[2J\\\"\\\\\\u007f\""));
        // Non-ASCII letters pass through unchanged, but U+2028 is escaped.
        QCOMPARE(quotedKey(QStringLiteral("Pressão")), QStringLiteral("\"Pressão\""));
        QCOMPARE(quotedKey(QString(QChar(0x2028))), QStringLiteral("\"\\u2028\""));
    }

    // Later messages about a value already reported are dropped and order is kept; "x:y" and "x:z"
    // stay distinct values despite sharing "x:".
    void oneMessagePerValue() {
        const QStringList problems = {"CondenserDelay: not an integer", "Power: missing",
                                      "CondenserDelay: missing",        "\"x:y\": not a field",
                                      "\"x:z\": not a field",           "Power: missing"};
        QCOMPARE(onePerValue(problems),
                 (QStringList{"CondenserDelay: not an integer", "Power: missing",
                              "\"x:y\": not a field", "\"x:z\": not a field"}));
    }
};

QTEST_GUILESS_MAIN(TestLyoctlJson)
#include "tst_lyoctl_json.moc"
