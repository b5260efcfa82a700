// Renders every programming window as an operator sees it, in one language, on a compact
// and on a full-size controller, and saves one picture per window.
// Usage: example_programmingwindows OUTPUT_DIR LANGUAGE(1 pt, 2 es, 3 en) SHARE_DIR
// SHARE_DIR holds password.ini and the language files (the repository's share/ folder).

#include "../examplewindows.h"
#include "programming/internalmenu.h"
#include "programming/ui/tformdatahora.h"
#include "programming/ui/tforminternal.h"
#include "programming/ui/tforminternopq.h"
#include "programming/ui/tfrmprogramar.h"
#include "programming/ui/tfrmsenha.h"
#include "programming/ui/transferreport.h"
#include "settings/language.h"
#include "settings/ui/windowtexts.h"
#include "widgets/formattedspinbox.h"
#include "widgets/languagechoice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    ExampleRun run;
    if (!run.take(argc, argv,
                  QStringLiteral("example_programmingwindows OUTPUT_DIR LANGUAGE SHARE_DIR")))
        return 64;
    ConsoleSettings &settings = run.loadSettings();
    const int language = run.language;

    ExampleLine line;
    Equipments &table = line.table;
    table[1].Family = 'B';
    table[1].VersionLevel = 1;
    table[2].Family = 'F';
    table[2].VersionLevel = 3;
    table[3].Family = 'X';
    table[3].VersionLevel = 2;
    table[3].Running = true;
    ProgrammingContext &context = line.context;
    UnattendedBoxes &boxes = line.boxes;
    TFormProgress &progress = line.progress;

    bool ok = true;
    for (int address : {1, 2, 3}) {
        context.address = address;
        TfrmProgramar hub(context, settings);
        ok =
            run.save(hub, QStringLiteral("hub-%1").arg(QChar::fromLatin1(table[address].Family))) &&
            ok;
    }
    context.address = 1;
    {
        TfrmSenha prompt(settings, boxes);
        prompt.edtSenha->setText(QStringLiteral("482"));
        ok = run.save(prompt, QStringLiteral("senha")) && ok;
    }
    {
        // An installation whose password.ini holds no password yet.
        QTemporaryDir bare;
        QFile::copy(run.share.filePath(languageFileName(language)),
                    QDir(bare.path()).filePath(languageFileName(language)));
        IniFile(QDir(bare.path()).filePath(QStringLiteral("password.ini")))
            .writeInteger(QStringLiteral("Idiomas"), QStringLiteral("Language"), language);
        ConsoleSettings none;
        none.setFolders(bare.path(), bare.path());
        none.load();
        TfrmSenha prompt(none, boxes);
        ok = run.save(prompt, QStringLiteral("senha-none")) && ok;
    }
    {
        TFormInternoPq w(context);
        w.edtsetpcond->setValue(-45);
        w.edtvacminrampa->setValue(300);
        w.edtvacuomax->setValue(1500);
        w.edthistvacuo->setValue(50);
        w.language->select(0);
        ok = run.save(w, QStringLiteral("internal-compact")) && ok;
    }
    for (int address : {2, 3}) {
        context.address = address;
        TFormInternal w(context);
        w.edttemp->setValue(-35);
        if (table[address].VersionLevel == 3) {
            w.edtVacMinimo->setValue(150);
            w.edtVacMaximo->setValue(1800);
            w.edtVacHisterese->setValue(20);
        }
        w.language->select(2);
        ok =
            run.save(w, QStringLiteral("internal-full-v%1").arg(table[address].VersionLevel)) && ok;
    }
    {
        context.address = 2;
        TFormDataHora w(context);
        w.edtData->setText(QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
        w.edtHora->setText(QStringLiteral("14:07:09"));
        ok = run.save(w, QStringLiteral("datahora")) && ok;
    }
    {
        const WindowTexts texts = WindowTexts::load(nullptr, boxes);
        // As a menu window dresses it when it starts a transfer.
        progress.setWindowTitle(texts.text(lang::Progresso_titulo));
        texts.apply(progress.btnFechar, lang::Progresso_btnFechar);
        progress.SetStatus(texts.text(lang::MenuInterno_msg19));
        progress.SetMaximum(7);
        progress.SetPosition(3);
        progress.showForTransfer();
        ok = run.save(progress, QStringLiteral("progress")) && ok;
        progress.showForTransfer();
        // A version-2 send that stopped at its fourth block after three were acknowledged.
        const TransferPlan plan = FullInternalSendPlan(2, 'F', 2, FullInternalMenu{});
        TransferResult result;
        result.failedExchange = 3;
        result.exchangesDone = 3;
        progress.SetStatus(texts.text(lang::MenuInterno_msg22));
        progress.AddMessage(texts.text(lang::MenuInterno_msg22));
        for (const QString &text : TransferReport::failureDetails(plan, result, texts))
            progress.AddMessage(text);
        progress.ShowDetails();
        QApplication::processEvents();
        ok = run.save(progress, QStringLiteral("progress-failure")) && ok;
    }
    return ok ? 0 : 1;
}
