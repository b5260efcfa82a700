#include "programming/ui/tformdatahora.h"

#include "link/equipment.h"
#include "programming/ui/menufields.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>

TFormDataHora::TFormDataHora(const ProgrammingContext &context, QWidget *parent)
    : ProgrammingWindow(context, parent) {
    setObjectName(QStringLiteral("TFormDataHora"));
    setWindowTitle(QStringLiteral("Data / Hora"));
    setMinimumSize(342, 222);
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, "Configuração de Data / Hora");
    v->addWidget(lbCap);
    QGridLayout *grid = addFieldGrid(v, 1);
    edtData = addShownField(grid, &lbData, "lbData", lang::DataHora_data.def, "edtData");
    edtHora = addShownField(grid, &lbHora, "lbHora", lang::DataHora_hora.def, "edtHora");
    lbObs = new QLabel(builtInText(lang::DataHora_obs), this);
    lbObs->setObjectName(QStringLiteral("lbObs"));
    lbObs->setStyleSheet(QStringLiteral("color: #c00000;"));
    lbObs->setWordWrap(true);
    v->addWidget(lbObs);
    // The foot's status bar says how a transfer ended: this window reports nothing in the
    // main window's.
    addFoot(v, Foot::ButtonsAndStatusBar);
    allowSend(); // it sends the PC's clock, nothing the window holds

    texts().apply({
        {this, lang::DataHora_titulo, WindowTexts::Use::Title},
        {lbCap, lang::DataHora_capitulo},
        {lbData, lang::DataHora_data},
        {lbHora, lang::DataHora_hora},
        {lbObs, lang::DataHora_obs},
    });
}

std::optional<ProgrammingWindow::MenuTransfer> TFormDataHora::receiveTransfer() {
    return MenuTransfer{
        ClockReceivePlan(context().address, equipment().Family, context().link->timings(), &rx_),
        {texts().text(lang::MSG_msg7), texts().text(lang::MSG_msg8), false},
        [this] { showReceived(); }};
}

std::optional<ProgrammingWindow::MenuTransfer> TFormDataHora::sendTransfer() {
    const aparelho &e = equipment();
    return MenuTransfer{ClockSendPlan(context().address, e.Family, e.VersionLevel, clock()),
                        {texts().text(lang::MSG_msg9), texts().text(lang::MSG_msg10), false}};
}

void TFormDataHora::showReceived() {
    // A text that does not convert leaves what the edits showed: no date is better than
    // a made-up one.
    if (!rx_.DateTime)
        return;
    const QLocale locale;
    edtData->setText(locale.toString(rx_.DateTime->date(), QLocale::ShortFormat));
    // The long time format with seconds, without the time zone a Qt long format carries.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    edtHora->setText(locale.toString(rx_.DateTime->time(), format.trimmed()));
}
