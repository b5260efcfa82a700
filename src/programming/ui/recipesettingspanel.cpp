/*
 * Builds the process settings panel: two control-mode radios, a ramp-type group, the operator name
 * field and the freezing block, each kept in a public member under an object name. Two private
 * button groups hold the radio pairs with ids 0 and 1, the values the mode and ramp getters and
 * setters use. Only an operator's click on either pair emits controlChanged. The setters change
 * the radios silently, so code that calls them must update whatever depends on the mode itself.
 */
#include "programming/ui/recipesettingspanel.h"

#include "programming/ui/menufields.h"
#include "widgets/formattedspinbox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands back the same pointer with its own type, so a widget is made and
// named in one expression.
template <typename W> W *named(W *w, const char *name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

RecipeSettingsPanel::RecipeSettingsPanel(QWidget *parent) : QWidget(parent) {
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);

    RadioButtonPID =
        named(new QRadioButton(QStringLiteral("Controle PID"), this), "RadioButtonPID");
    RadioButtonPotencia =
        named(new QRadioButton(QStringLiteral("Controle Potência"), this), "RadioButtonPotencia");
    // The group keeps the two radios exclusive and gives them ids 0 and 1, matching controlMode's
    // values.
    control_ = new QButtonGroup(this);
    control_->addButton(RadioButtonPID, 0);
    control_->addButton(RadioButtonPotencia, 1);
    RadioButtonPID->setChecked(true);
    v->addWidget(RadioButtonPID);
    v->addWidget(RadioButtonPotencia);

    RadioGroupRampa =
        named(new QGroupBox(QStringLiteral(" Tipo de Rampa "), this), "RadioGroupRampa");
    auto *r = new QVBoxLayout(RadioGroupRampa);
    rdbRampaVelocidade =
        named(new QRadioButton(QStringLiteral("Velocidade (°C/min)"), RadioGroupRampa),
              "rdbRampaVelocidade");
    rdbRampaTempo =
        named(new QRadioButton(QStringLiteral("Tempo (min)"), RadioGroupRampa), "rdbRampaTempo");
    ramp_ = new QButtonGroup(this);
    ramp_->addButton(rdbRampaVelocidade, 0);
    ramp_->addButton(rdbRampaTempo, 1);
    rdbRampaVelocidade->setChecked(true);
    r->addWidget(rdbRampaVelocidade);
    r->addWidget(rdbRampaTempo);
    v->addWidget(RadioGroupRampa);

    lbOperador = named(new QLabel(builtInText(lang::MenuExterno_Operador), this), "lbOperador");
    edtOperador = named(new QLineEdit(this), "edtOperador");
    // At most 20 characters. The validator below allows only ASCII letters and spaces, and also
    // accepts an empty name.
    edtOperador->setMaxLength(20);
    // The controller's display has letters and blanks only.
    edtOperador->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z ]*")), edtOperador));
    lbOperador->setBuddy(edtOperador);
    v->addWidget(lbOperador);
    v->addWidget(edtOperador);

    v->addSpacing(8);
    ckbEnCongela =
        named(new QCheckBox(builtInText(lang::MenuExterno_Congela), this), "ckbEnCongela");
    v->addWidget(ckbEnCongela);
    auto *grid = new QGridLayout;
    lbTempoCongelam =
        named(new QLabel(builtInText(lang::MenuExterno_TempoCongela), this), "lbTempoCongelam");
    edtcongela =
        named(new FormattedSpinBox(FormattedSpinBox::Style::ZeroPadded3, this), "edtcongela");
    lbTempDescongelam =
        named(new QLabel(builtInText(lang::MenuExterno_TempDescongela), this), "lbTempDescongelam");
    edtDescongela =
        named(new FormattedSpinBox(FormattedSpinBox::Style::Signed3, this), "edtDescongela");
    lbTempoCongelam->setBuddy(edtcongela);
    lbTempDescongelam->setBuddy(edtDescongela);
    lbTempoCongelam->setWordWrap(true);
    lbTempDescongelam->setWordWrap(true);
    grid->addWidget(lbTempoCongelam, 0, 0);
    grid->addWidget(edtcongela, 0, 1);
    grid->addWidget(lbTempDescongelam, 1, 0);
    grid->addWidget(edtDescongela, 1, 1);
    grid->setColumnStretch(0, 1);
    v->addLayout(grid);
    v->addStretch();

    // idClicked fires on a click only, not on setChecked, so setControlMode and setRampType do not
    // emit controlChanged.
    connect(control_, &QButtonGroup::idClicked, this, &RecipeSettingsPanel::controlChanged);
    connect(ramp_, &QButtonGroup::idClicked, this, &RecipeSettingsPanel::controlChanged);
}

int RecipeSettingsPanel::controlMode() const {
    return RadioButtonPotencia->isChecked() ? 1 : 0;
}

// Any value other than 1, such as 0 or 2, selects PID.
void RecipeSettingsPanel::setControlMode(int mode) {
    (mode == 1 ? RadioButtonPotencia : RadioButtonPID)->setChecked(true);
}

int RecipeSettingsPanel::rampType() const {
    return rdbRampaTempo->isChecked() ? 1 : 0;
}

// Any type other than 1 selects speed.
void RecipeSettingsPanel::setRampType(int type) {
    (type == 1 ? rdbRampaTempo : rdbRampaVelocidade)->setChecked(true);
}
