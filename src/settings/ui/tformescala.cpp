/*
 * Edits the live chart's temperature and vacuum scale ends. Each show reloads the language texts
 * and then the four values from the settings object, so edits left with Voltar are gone at the
 * next show. Confirmar accepts only when each start is below its end. It then writes the four
 * values into a copy of the whole configuration and closes even when the file write fails.
 */
#include "settings/ui/tformescala.h"

#include "settings/consolesettings.h"
#include "settings/ui/windowtexts.h"
#include "widgets/dialogparts.h"
#include "widgets/messageboxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

// A QSpinBox starts limited to 0..99, which would clamp a stored scale such as -40 to 0 on load;
// the full int range lets every stored value show as it is.
QSpinBox *scaleEdit(QWidget *parent, const char *name) {
    auto *e = new QSpinBox(parent);
    e->setObjectName(QLatin1String(name));
    // The scale has no limits of its own; CONFIG.INI holds any integer.
    e->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    e->setMinimumWidth(90);
    return e;
}

// Builds one Inicio/Fim pair in a group box. Both labels are created here and handed back through
// the reference parameters, which is how the caller's label members get set; each label's buddy is
// its spin box.
QGroupBox *scaleGroup(QWidget *parent, const char *name, const char *title, QLabel *&iniLabel,
                      QSpinBox *ini, QLabel *&fimLabel, QSpinBox *fim) {
    auto *g = new QGroupBox(QString::fromUtf8(title), parent);
    g->setObjectName(QLatin1String(name));
    iniLabel = new QLabel(QStringLiteral("Inicio"), g);
    iniLabel->setBuddy(ini);
    fimLabel = new QLabel(QStringLiteral("Fim"), g);
    fimLabel->setBuddy(fim);
    auto *grid = new QGridLayout(g);
    addGridRow(grid, iniLabel, ini);
    addGridRow(grid, fimLabel, fim);
    return g;
}

} // namespace

TFormEscala::TFormEscala(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QStringLiteral("TFormEscala"));
    setWindowTitle(QStringLiteral("Gráfico"));
    lbCap = dialogHeading(this, "Escala do Gráfico");

    edit_temp_ini = scaleEdit(this, "edit_temp_ini");
    edit_temp_fim = scaleEdit(this, "edit_temp_fim");
    edit_vacuo_ini = scaleEdit(this, "edit_vacuo_ini");
    edit_vacuo_fim = scaleEdit(this, "edit_vacuo_fim");
    gbTemp = scaleGroup(this, "gbTemp", "Temperatura (°C)", lbTempIni, edit_temp_ini, lbTempFim,
                        edit_temp_fim);
    gbVacuo = scaleGroup(this, "gbVacuo", "Vacuo (uHg)", lbVacuoIni, edit_vacuo_ini, lbVacuoFim,
                         edit_vacuo_fim);
    DialogButtons buttons(this, DialogButtons::Enter::NoButton);
    btnConfirmar = buttons.add("btnConfirmar", "&Confirmar", this, &TFormEscala::btnConfirmarClick);
    btnCancelar = buttons.add("btnCancelar", "&Voltar", this, &TFormEscala::btnCancelarClick);

    auto *groups = new QHBoxLayout;
    groups->addWidget(gbTemp);
    groups->addWidget(gbVacuo);
    auto *v = new QVBoxLayout(this);
    v->addWidget(lbCap);
    v->addLayout(groups);
    v->addLayout(buttons.row());
    // With a fixed size constraint the dialog takes its layout's size and cannot be resized.
    v->setSizeConstraint(QLayout::SetFixedSize);
}

// Called at every show, so a language confirmed since the last show takes effect here. Both groups
// share the Inicio and Fim keys. The three messages are kept for btnConfirmarClick.
void TFormEscala::applyTexts() {
    const WindowTexts texts = WindowTexts::load(settings_, this, boxes_);
    texts.apply({
        {this, lang::Escala_titulo, WindowTexts::Use::Title},
        {lbCap, lang::Escala_capitulo},
        {gbTemp, lang::Escala_temperatura},
        {gbVacuo, lang::Escala_vacuo},
        {lbTempIni, lang::Escala_inicio},
        {lbVacuoIni, lang::Escala_inicio},
        {lbTempFim, lang::Escala_fim},
        {lbVacuoFim, lang::Escala_fim},
        {btnConfirmar, lang::Botoes_btnConfirmar},
        {btnCancelar, lang::Botoes_btnCancelar},
    });
    tempOrderText_ = texts.text(lang::Escala_msgTemperatura);
    vacuumOrderText_ = texts.text(lang::Escala_msgVacuo);
    writeFailedText_ = texts.text(lang::Escala_msgGravaFalha);
}

// Texts and values are set before the base event, so the window appears already filled.
void TFormEscala::showEvent(QShowEvent *event) {
    applyTexts();
    FormShow();
    QDialog::showEvent(event);
}

void TFormEscala::FormShow() {
    const ConfigData &c = settings_.config();
    edit_temp_ini->setValue(c.TempScaleMin);
    edit_temp_fim->setValue(c.TempScaleMax);
    edit_vacuo_ini->setValue(c.VacuumScaleMin);
    edit_vacuo_fim->setValue(c.VacuumScaleMax);
}

// The order test is strict: equal ends, such as 0 and 0, are refused. Temperature is tested first,
// so with both pairs wrong only its message shows, and the dialog stays open.
void TFormEscala::btnConfirmarClick() {
    if (edit_temp_ini->value() >= edit_temp_fim->value()) {
        boxes_.warning(this, tempOrderText_);
        return;
    }
    if (edit_vacuo_ini->value() >= edit_vacuo_fim->value()) {
        boxes_.warning(this, vacuumOrderText_);
        return;
    }
    // Starting from the whole configuration keeps every field other than the four scale ends as it
    // is.
    ConfigData data = settings_.config();
    data.TempScaleMin = edit_temp_ini->value();
    data.TempScaleMax = edit_temp_fim->value();
    data.VacuumScaleMin = edit_vacuo_ini->value();
    data.VacuumScaleMax = edit_vacuo_fim->value();
    // The chart follows the settings object at once, whether or not the file took it.
    if (!settings_.saveConfig(data))
        boxes_.warning(this, writeFailedText_.arg(settings_.configIniPath()));
    accept();
}

void TFormEscala::btnCancelarClick() {
    reject();
}
