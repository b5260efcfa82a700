/*
 * Checks the shipped language files and the code that reads them. The data-driven tests run once
 * per file in kLanguageFiles and compare each file with lang::All, the table of section, key and
 * built-in default that texts are looked up by. Other tests load LanguageTexts and check texts
 * that other code slices, pads or parses as numbers. The later tests build folders with
 * QTemporaryDir to drive the choice of file path and window language. The last test sets the
 * folder and language number on the shared consoleSettings() object before calling the no-argument
 * overloads that read them.
 */
#include "../support/testpaths.h"
#include "settings/consolesettings.h"
#include "settings/inifile.h"
#include "settings/language.h"
#include "settings/languagekeys.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// These are the three language files in the share folder, and every per-file test row comes from
// this list.
const QStringList kLanguageFiles = {QStringLiteral("ptbr.ini"), QStringLiteral("spn.ini"),
                                    QStringLiteral("enus.ini")};

QString sharePath(const QString &name) {
    return QDir(LYO_SHARE_DIR).filePath(name);
}

// Both parts are lower-cased so that pairs compare without regard to case. For example, section
// "MSG" and key "msgCond" give "msg/msgcond", the same pair that "[msg]" and "MSGCOND" in a file
// give.
QString pairOf(const QString &section, const QString &key) {
    return section.toLower() + u'/' + key.toLower();
}

QString pairOf(const LangKey &k) {
    return pairOf(QString::fromUtf8(k.section), QString::fromUtf8(k.key));
}

// A pair listed more than once in lang::All, such as a key read with two defaults, collapses into
// one entry of the set.
QSet<QString> tablePairs() {
    QSet<QString> pairs;
    for (const LangKey &k : lang::All)
        pairs.insert(pairOf(k));
    return pairs;
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void everyLookedUpKeyInEveryFile_data();
    void everyLookedUpKeyInEveryFile();
    void filesCarryNoStrayOrRepeatedKeys_data();
    void filesCarryNoStrayOrRepeatedKeys();
    void ptbrCarriesTheBuiltInTexts();
    void translationsAreTranslated();
    void textsThatOtherCodeSlices_data();
    void textsThatOtherCodeSlices();
    void quotedBlanksSurvive();
    void unitsWrittenOneWay();
    void windows1252FileReadsLikeUtf8();

    void languageFilePath_data();
    void languageFilePath();
    void windowLanguage_data();
    void windowLanguage();
    void partialFileFallsBackPerKey();
    void languageNumberFromPasswordIni();
};

void TestLanguage::everyLookedUpKeyInEveryFile_data() {
    QTest::addColumn<QString>("file");
    for (const QString &f : kLanguageFiles)
        QTest::newRow(qPrintable(f)) << f;
}

// A key counts as missing whether it is absent or present with an empty value, and the failure
// message lists every missing pair at once.
void TestLanguage::everyLookedUpKeyInEveryFile() {
    QFETCH(QString, file);
    const IniDocument doc = IniFile(sharePath(file)).load();
    QVERIFY2(!doc.isEmpty(), qPrintable(file));
    QStringList missing;
    for (const LangKey &k : lang::All) {
        const std::optional<QString> value =
            doc.value(QString::fromUtf8(k.section), QString::fromUtf8(k.key));
        if (!value || value->isEmpty())
            missing << pairOf(k);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
}

void TestLanguage::filesCarryNoStrayOrRepeatedKeys_data() {
    everyLookedUpKeyInEveryFile_data();
}

void TestLanguage::filesCarryNoStrayOrRepeatedKeys() {
    QFETCH(QString, file);
    const QSet<QString> table = tablePairs();
    QSet<QString> seen;
    QStringList stray;
    QStringList repeated;
    // Pairs are lower-cased before the checks, so a key written twice in different case still
    // counts as repeated.
    for (const IniDocument::Entry &e : IniFile(sharePath(file)).load().entries()) {
        const QString pair = pairOf(e.section, e.key);
        if (!table.contains(pair))
            stray << pair;
        if (seen.contains(pair))
            repeated << pair;
        seen.insert(pair);
    }
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("not looked up: ") + stray.join(u", ")));
    QVERIFY2(repeated.isEmpty(), qPrintable(QStringLiteral("repeated: ") + repeated.join(u", ")));
    // With no stray key and every table key present, the three files hold the same keys.
    QCOMPARE(seen, table);
}

// Every ptbr.ini text must equal the built-in default k.def, so reading ptbr.ini gives the same
// texts as having no file at all.
void TestLanguage::ptbrCarriesTheBuiltInTexts() {
    const LanguageTexts pt = LanguageTexts::fromFile(sharePath(QStringLiteral("ptbr.ini")));
    // This counts how many table entries share each pair, and a count above one marks a key that
    // is read with two different defaults.
    QMap<QString, int> defaultsPerPair;
    for (const LangKey &k : lang::All)
        ++defaultsPerPair[pairOf(k)];
    QStringList differ;
    for (const LangKey &k : lang::All) {
        if (defaultsPerPair[pairOf(k)] > 1)
            continue; // read with two defaults: the file gives one text for both
        if (pt.text(k) != QString::fromUtf8(k.def))
            differ << pairOf(k) + QStringLiteral(" = ") + pt.text(k);
    }
    QVERIFY2(differ.isEmpty(), qPrintable(differ.join(u"; ")));
    // The keys with two defaults: one text that serves both uses.
    QCOMPARE(pt.text(lang::MSG_msgFlagOK_stop), pt.text(lang::MSG_msgFlagOK_start));
    // The shared text names neither action, while the built-in default for the start use names
    // "iniciar", as partialFileFallsBackPerKey shows.
    QVERIFY(!pt.text(lang::MSG_msgFlagOK_stop).contains(QStringLiteral("parar")));
    QVERIFY(!pt.text(lang::MSG_msgFlagOK_stop).contains(QStringLiteral("iniciar")));
    // The leading and trailing blanks of " Dias " must survive loading.
    QCOMPARE(pt.text(lang::MSG_msgDias), QStringLiteral(" Dias "));
}

void TestLanguage::translationsAreTranslated() {
    const LanguageTexts pt = LanguageTexts::fromFile(sharePath(QStringLiteral("ptbr.ini")));
    for (const QString &file : {QStringLiteral("spn.ini"), QStringLiteral("enus.ini")}) {
        const LanguageTexts other = LanguageTexts::fromFile(sharePath(file));
        // The variable same counts the table entries whose text equals the Portuguese one. The
        // bound below uses integer division, so with 200 entries 49 equal texts pass and 50 fail.
        int same = 0;
        for (const LangKey &k : lang::All)
            same += other.text(k) == pt.text(k) ? 1 : 0;
        // Names, numbers and words shared by the languages ("Modelo", "Setpoint 1") stay;
        // a file copied without translating would be all the same.
        QVERIFY2(same < int(std::size(lang::All)) / 4, qPrintable(file));
    }
    // Portuguese letters have no place in the English texts.
    const LanguageTexts en = LanguageTexts::fromFile(sharePath(QStringLiteral("enus.ini")));
    // Each English text is checked for every listed accented letter, and the failure message names
    // the pair and its text.
    for (const LangKey &k : lang::All) {
        const QString text = en.text(k);
        if (k.section == QByteArrayLiteral("HistGraf") && k.key == QByteArrayLiteral("titulo1QRep"))
            continue; // the maker's name
        for (QChar ch : QStringLiteral("ãõçêáéíóúâ"))
            QVERIFY2(!text.contains(ch), qPrintable(pairOf(k) + QStringLiteral(": ") + text));
    }
}

void TestLanguage::textsThatOtherCodeSlices_data() {
    everyLookedUpKeyInEveryFile_data();
}

void TestLanguage::textsThatOtherCodeSlices() {
    QFETCH(QString, file);
    const LanguageTexts t = LanguageTexts::fromFile(sharePath(file));
    // The history title drops the first ten characters of a data file's header, written as
    // the "msgArq" text and a blank: one word of nine characters and a blank keep it whole.
    const QString arq = t.text(lang::MSG_msgArq) + u' ';
    // The text "ABCDEFGHI Data" passes, because arq[9] is the blank and arq[10] is 'D'. A
    // nine-character text gives an arq of size 10 and fails the size check.
    QVERIFY2(arq.size() > 10 && arq[9] == u' ' && arq[10] != u' ', qPrintable(arq));
    // The refusal box breaks "msgErroSS0" after its first full stop.
    const QString ss0 = t.text(lang::MSG_msgErroSS0);
    const qsizetype stop = ss0.indexOf(u'.');
    // The first full stop must be neither the first nor the last character, so both halves of the
    // break hold text. For example, "Erro. Tente" gives stop 4 in a string of size 11.
    QVERIFY2(stop > 0 && stop < ss0.size() - 1, qPrintable(ss0));
    // The gauge zones are numbers.
    QCOMPARE(t.integer(lang::Vacuo_vlLowZone), 10);
    QCOMPARE(t.integer(lang::Vacuo_vlHighZone), 90);
}

// The degree sign is "°", never the ordinal "º"; the vacuum unit is "uHg", never "uHG".
void TestLanguage::unitsWrittenOneWay() {
    QStringList wrong;
    // The lambda collects each offending text together with where it came from, so one run lists
    // every bad text instead of stopping at the first.
    auto check = [&wrong](const QString &where, const QString &text) {
        if (text.contains(u'º') || text.contains(QLatin1String("uHG")))
            wrong << where + QLatin1String(": ") + text;
    };
    // The built-in defaults are checked as well as the file entries, since any key missing from a
    // file falls back to its default.
    for (const LangKey &k : lang::All)
        check(QStringLiteral("built-in ") + pairOf(k), QString::fromUtf8(k.def));
    for (const QString &file : kLanguageFiles)
        for (const IniDocument::Entry &e : IniFile(sharePath(file)).load().entries())
            check(file + u' ' + pairOf(e.section, e.key), e.value);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TestLanguage::quotedBlanksSurvive() {
    const LanguageTexts pt = LanguageTexts::fromFile(sharePath(QStringLiteral("ptbr.ini")));
    QCOMPARE(pt.text(lang::Main_pnBand1),
             QStringLiteral("        °C            Patamar     Setpoint "));
    QCOMPARE(pt.text(lang::Main_btnExplorerHint), QStringLiteral(" Aplicativo Explorer"));
    QCOMPARE(pt.text(lang::HistGraf_titulo4QRep), QStringLiteral(" - N° de Produtos: "));
    for (const QString &file : kLanguageFiles) {
        const LanguageTexts t = LanguageTexts::fromFile(sharePath(file));
        // In every file the band text must be as long as the Portuguese one, so its padding blanks
        // are kept in each language.
        QCOMPARE(t.text(lang::Main_pnBand1).size(), pt.text(lang::Main_pnBand1).size());
        QVERIFY(t.text(lang::MSG_msgUnidTemp).startsWith(u' '));
        QVERIFY(t.text(lang::MSG_msgCond).endsWith(u' '));
        QVERIFY(t.text(lang::MSG_msgDias_hist).startsWith(u' '));
        QVERIFY(t.text(lang::MSG_msgDias_hist).endsWith(u' '));
    }
}

// The two test data files hold the same entries, one in UTF-8 and one in Windows-1252. The loader
// must detect each encoding and produce the same sections, keys and values in the same order.
void TestLanguage::windows1252FileReadsLikeUtf8() {
    const QDir data(LYO_TESTDATA_DIR);
    const IniDocument utf8 = IniFile(data.filePath(QStringLiteral("lang-utf8.ini"))).load();
    const IniDocument cp1252 = IniFile(data.filePath(QStringLiteral("lang-cp1252.ini"))).load();
    QCOMPARE(int(utf8.encoding()), int(TextEncoding::Utf8));
    QCOMPARE(int(cp1252.encoding()), int(TextEncoding::Windows1252));
    const QList<IniDocument::Entry> a = utf8.entries();
    const QList<IniDocument::Entry> b = cp1252.entries();
    QCOMPARE(a.size(), b.size());
    // This guards against both files loading nearly empty and still comparing equal.
    QVERIFY(a.size() > 250);
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(b[i].section, a[i].section);
        QCOMPARE(b[i].key, a[i].key);
        QCOMPARE(b[i].value, a[i].value);
    }
    const LanguageTexts t =
        LanguageTexts::fromFile(data.filePath(QStringLiteral("lang-cp1252.ini")));
    QCOMPARE(t.text(lang::MSG_msgAlm0), QStringLiteral("A L A R M E >>> V Á C U O"));
    QCOMPARE(t.text(lang::Fabrica_tempoFuncionaBVacuo),
             QStringLiteral("Tempo de funcionamento da 2ª bomba de vácuo"));
}

void TestLanguage::languageFilePath_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("portuguese") << 1 << "ptbr.ini";
    QTest::newRow("spanish, other case on disk") << 2 << "SPN.INI";
    QTest::newRow("english, absent") << 3 << "enus.ini";
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("four") << 4 << "";
    QTest::newRow("negative") << -1 << "";
}

// Indexes 1, 2 and 3 map to ptbr.ini, spn.ini and enus.ini in the given folder. A file stored in
// other case is returned under its on-disk name, SPN.INI. Index 3 still gives its path when the
// file is absent, while 0, 4 and -1 give an empty QString.
void TestLanguage::languageFilePath() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QTemporaryDir dir;
    // The files only need to exist, so a bare section header is enough.
    writeFile(dir.filePath(QStringLiteral("ptbr.ini")), "[Main]\r\n");
    writeFile(dir.filePath(QStringLiteral("SPN.INI")), "[Main]\r\n");
    const QString path = LanguageFilePath(dir.path(), index);
    QCOMPARE(path, name.isEmpty() ? QString() : QDir(dir.path()).filePath(name));
}

void TestLanguage::windowLanguage_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("applyTexts");
    QTest::addColumn<bool>("reportMissing");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("spanish present") << 2 << true << false << "Volver";
    QTest::newRow("english absent: report, defaults") << 3 << true << true << "Voltar";
    QTest::newRow("no language number: report, keep captions") << 9 << false << true << "Voltar";
}

void TestLanguage::windowLanguage() {
    QFETCH(int, index);
    QFETCH(bool, applyTexts);
    QFETCH(bool, reportMissing);
    QFETCH(QString, cancel);
    QTemporaryDir dir;
    QVERIFY(
        QFile::copy(sharePath(QStringLiteral("spn.ini")), dir.filePath(QStringLiteral("spn.ini"))));
    // Only spn.ini exists in the folder. Index 2 applies its texts. Index 3 applies texts but
    // reports the missing file and falls back to the defaults ("Voltar"). Index 9 names no
    // language, so it reports and leaves the captions alone.
    const WindowLanguage w = loadWindowLanguage(dir.path(), index);
    QCOMPARE(w.applyTexts, applyTexts);
    QCOMPARE(w.reportMissing, reportMissing);
    QCOMPARE(w.texts.text(lang::Botoes_btnCancelar), cancel);
    // The missing-file message is the same Portuguese text for every row.
    QCOMPARE(languageFileMissingText(), QStringLiteral("Arquivo de idiomas não encontrado!"));
}

void TestLanguage::partialFileFallsBackPerKey() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("enus.ini"));
    // The section and key are written in other case than the table ("botoes", "BTNENVIAR").
    // msgCond is quoted with two trailing blanks, msgVacuo is present but empty, vlLowZone is not
    // a number, and vlHighZone is absent.
    writeFile(path, "[botoes]\nBTNENVIAR=Send\n[MSG]\nmsgCond=\"Cond:  \"\nmsgVacuo=\n"
                    "[Vacuo]\nvlLowZone=abc\n");
    const LanguageTexts t = LanguageTexts::fromFile(path);
    QVERIFY(t.hasFile());
    QCOMPARE(t.text(lang::Botoes_btnEnviar), QStringLiteral("Send"));
    // Lookup goes key by key: btnReceber, which the file lacks, gets its built-in default even
    // though the file exists.
    QCOMPARE(t.text(lang::Botoes_btnReceber), QStringLiteral("Receber"));
    // The quotes are stripped and the two blanks inside them are kept.
    QCOMPARE(t.text(lang::MSG_msgCond), QStringLiteral("Cond:  "));
    QCOMPARE(t.text(lang::MSG_msgVacuo), QString()); // present but empty: no default
    // A value that is not a number falls back to the default 10, just as the absent vlHighZone
    // falls back to 90.
    QCOMPARE(t.integer(lang::Vacuo_vlLowZone), 10);
    QCOMPARE(t.integer(lang::Vacuo_vlHighZone), 90);
    // The three-argument text() looks up any section and key and returns the given default when
    // the pair is absent.
    QCOMPARE(t.text(QStringLiteral("Outra"), QStringLiteral("x"), QStringLiteral("padrão")),
             QStringLiteral("padrão"));

    // With no file, hasFile() is false and each text is its built-in default.
    const LanguageTexts none = LanguageTexts::fromFile(dir.filePath(QStringLiteral("none.ini")));
    QVERIFY(!none.hasFile());
    QCOMPARE(none.text(lang::MSG_msgFlagOK_start),
             QStringLiteral("O equipamento não respondeu ao pedido de iniciar"));
}

void TestLanguage::languageNumberFromPasswordIni() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Password.ini")), "[Idiomas]\r\nLanguage=2\r\n");
    QVERIFY(
        QFile::copy(sharePath(QStringLiteral("spn.ini")), dir.filePath(QStringLiteral("spn.ini"))));
    // consoleSettings() is one shared object. setFolders must run before loadLanguageIndex, which
    // reads Password.ini from that folder. These values stay set for anything run later in the
    // same process.
    consoleSettings().setFolders(dir.path(), QString());
    consoleSettings().loadLanguageIndex();
    QCOMPARE(consoleSettings().languageIndex(), 2);
    // The no-argument LanguageFilePath and loadWindowLanguage take the folder and language number
    // stored above.
    QCOMPARE(LanguageFilePath(), dir.filePath(QStringLiteral("spn.ini")));
    const WindowLanguage w = loadWindowLanguage();
    QVERIFY(!w.reportMissing);
    QCOMPARE(w.texts.text(lang::MSG_msgAlm0), QStringLiteral("A L A R M A >>> V A C Í O"));
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
