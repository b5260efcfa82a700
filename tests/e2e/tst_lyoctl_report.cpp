#include "../support/batchrun.h"
#include "../support/testpaths.h"
#include "link/equipment.h"
#include "programming/auditjournal.h"
#include "report/runseal.h"
#include "simline.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QByteArray pdfText(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

} // namespace

// lyoctl report on a sealed run file: the PDF's text (pdftotext), its structure (qpdf), and
// the same figures as JSON.
class TestLyoctlReport : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString run_;

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("qpdf").isEmpty())
            QFAIL("pdftotext (poppler-utils) and qpdf are needed: scripts/test installs them");
        QVERIFY(QDir(dir_.path()).mkdir("Dados"));
        run_ = dir_.filePath("Dados/KV2101-131226_0800.dat");
        QFile f(run_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(batchRunFile);
        f.close();
        aparelho e;
        e.Name = QStringLiteral("Liofilizador 2");
        e.Model = QStringLiteral("KV2101 LIOTOP");
        QVERIFY(RunSealer(AuditJournal::pathIn(dir_.path()), "console")
                    .stopped(run_, 2, e, QDateTime::currentDateTime()));
    }

    void pdfInTwoLanguages_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("pt") << "1"
                            << QStringList{"Relatório de lote",
                                           "Lote",
                                           "L-0042",
                                           "Vacina X",
                                           "Ana",
                                           "Liofilizador 2 (2)",
                                           "F / V3",
                                           "Condensador (°C)",
                                           "-50.0",
                                           "-40.0",
                                           "-46.74",
                                           "Lacunas de dados",
                                           "2026-12-13 08:01:00",
                                           "2026-12-13 08:03:00",
                                           "00:02:00",
                                           "intacto",
                                           "Realizado por",
                                           "Página 1 de 2"};
        QTest::newRow("en") << "3" << QStringList{"Batch report",   "Lot",
                                                  "Shelf 1 (°C)",   "-10.5",
                                                  "Product 1 (°C)", "Power 2 (%)",
                                                  "Data gaps",      "intact",
                                                  "Approved by",    "Page 2 of 2"};
    }
    void pdfInTwoLanguages() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        const QString pdf = dir_.filePath("report-" + language + ".pdf");
        const CtlRun ctl = runLyoctl({"report", run_, "--out", pdf, "--lot", "L-0042", "--product",
                                      "Vacina X", "--operator", "Ana", "--language", language,
                                      "--settings-dir", LYO_SHARE_DIR});
        QVERIFY2(ctl.exitCode == 0, ctl.err.constData());
        const QString text = QString::fromUtf8(pdfText(pdf));
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + " missing in:\n" + text));
        // The file's hash, as lyoctl verify prints it.
        const CtlRun verify = runLyoctl({"verify", run_});
        QCOMPARE(verify.exitCode, 0);
        const QByteArray sha = verify.out.mid(verify.out.indexOf("sha256 ") + 7, 64);
        QVERIFY2(text.contains(QString::fromLatin1(sha)), sha.constData());
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {"--check", pdf});
        QVERIFY(qpdf.waitForFinished(20000));
        QVERIFY2(qpdf.exitCode() == 0, qpdf.readAllStandardOutput().constData());
    }

    void json() {
        const CtlRun ctl = runLyoctl({"report", run_, "--json", "--lot", "L-0042"});
        QCOMPARE(ctl.exitCode, 0);
        const QJsonObject doc = QJsonDocument::fromJson(ctl.out).object();
        QCOMPARE(doc["header"].toObject()["lot"].toString(), QStringLiteral("L-0042"));
        QCOMPARE(doc["header"].toObject()["records"].toInt(), 5);
        QCOMPARE(doc["integrity"].toObject()["seal"].toString(), QStringLiteral("intact"));
        QCOMPARE(doc["gaps"].toArray().size(), 1);
    }

    // A damaged file makes no report at all.
    void damagedFileMakesNoPdf() {
        const QString bad = dir_.filePath("Dados/bad.dat");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(batchRunFile).replace("-45.5", "-4x.5"));
        f.close();
        const QString pdf = dir_.filePath("bad.pdf");
        const CtlRun ctl = runLyoctl({"report", bad, "--out", pdf});
        QCOMPARE(ctl.exitCode, 3);
        QVERIFY2(ctl.err.contains("line 4"), ctl.err.constData());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(runLyoctl({"report", bad}).exitCode, 64); // neither --out nor --json
    }
};

QTEST_GUILESS_MAIN(TestLyoctlReport)
#include "tst_lyoctl_report.moc"
