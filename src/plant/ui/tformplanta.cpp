/*
 * Dialog that edits MQTT.INI. The constructor builds the fields, applies the window texts and
 * fills the fields from the file, keeping the stored password out of its field. formSettings()
 * merges the fields with that password. The test button builds a temporary BrokerLink from the
 * form and shows how it ends. Confirm checks that the settings would set up a link, saves them,
 * emits saved() and closes.
 */
#include "plant/ui/tformplanta.h"

#include "plant/brokerlink.h"
#include "plant/plantlink.h"
#include "plant/ui/brokerfailuretext.h"
#include "settings/consolesettings.h"
#include "settings/ui/windowtexts.h"
#include "widgets/messageboxes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Each field is parented to the dialog, named, and given a minimum width of 320 pixels.
QLineEdit *field(QWidget *parent, const char *name) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(320);
    return e;
}
} // namespace

TFormPlanta::TFormPlanta(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QStringLiteral("TFormPlanta"));
    edUrl = field(this, "edUrl");
    edUrl->setPlaceholderText(QStringLiteral("mqtt://broker:1883"));
    edUsuario = field(this, "edUsuario");
    edSenha = field(this, "edSenha");
    edSenha->setEchoMode(QLineEdit::Password);
    edCaFile = field(this, "edCaFile");
    edClientId = field(this, "edClientId");
    edPrefixo = field(this, "edPrefixo");
    // Shows the prefix that is used when the field is left empty.
    edPrefixo->setPlaceholderText(defaultTopicPrefix());
    spIntervalo = new QSpinBox(this);
    spIntervalo->setObjectName(QStringLiteral("spIntervalo"));
    // Same bounds loadPlantSettings clamps to, so a loaded interval always fits the spin box.
    spIntervalo->setRange(MinReadingsInterval, MaxReadingsInterval);
    btnTestar = new QPushButton(this);
    btnTestar->setObjectName(QStringLiteral("btnTestar"));
    // Keeps the test button from becoming the default button that Enter presses.
    btnTestar->setAutoDefault(false);
    lbResultado = new QLabel(this);
    lbResultado->setObjectName(QStringLiteral("lbResultado"));
    lbResultado->setWordWrap(true);
    btnConfirmar = new QPushButton(this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto *form = new QFormLayout;
    auto *lbUrl = new QLabel(this);
    auto *lbUsuario = new QLabel(this);
    auto *lbSenha = new QLabel(this);
    auto *lbCaFile = new QLabel(this);
    auto *lbClientId = new QLabel(this);
    auto *lbPrefixo = new QLabel(this);
    auto *lbIntervalo = new QLabel(this);
    form->addRow(lbUrl, edUrl);
    form->addRow(lbUsuario, edUsuario);
    form->addRow(lbSenha, edSenha);
    form->addRow(lbCaFile, edCaFile);
    form->addRow(lbClientId, edClientId);
    form->addRow(lbPrefixo, edPrefixo);
    form->addRow(lbIntervalo, spIntervalo);
    auto *test = new QHBoxLayout;
    test->addWidget(btnTestar);
    test->addWidget(lbResultado, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(test);
    v->addSpacing(8);
    v->addLayout(buttons);

    // Loaded once and kept in texts_, since test results and fault texts need it after
    // construction.
    texts_ = WindowTexts::load(settings_, this, boxes_);
    const WindowTexts &texts = texts_;
    using Use = WindowTexts::Use;
    texts.apply({
        {this, lang::Planta_titulo, Use::Title},
        {lbUrl, lang::Planta_lbUrl},
        {lbUsuario, lang::Planta_lbUsuario},
        {lbSenha, lang::Planta_lbSenha},
        {lbCaFile, lang::Planta_lbCaFile},
        {lbClientId, lang::Planta_lbClientId},
        {lbPrefixo, lang::Planta_lbPrefixo},
        {lbIntervalo, lang::Planta_lbIntervalo},
        {btnTestar, lang::Planta_btnTestar},
        {btnConfirmar, lang::Botoes_btnConfirmar},
        {btnCancelar, lang::Botoes_btnCancelar},
    });
    testingText_ = texts.text(lang::Planta_msgTestando);
    connectedText_ = texts.text(lang::Planta_msgConectado);
    failedText_ = texts.text(lang::Planta_msgFalhou);
    notSavedText_ = texts.text(lang::Planta_msgNaoSalvo);

    const PlantSettingsRead read = loadPlantSettings(settings_.settingsDir());
    const PlantSettings &s = read.settings;
    edUrl->setText(s.url);
    edUsuario->setText(s.user);
    // The password is held apart and never put back into edSenha; the placeholder only says that
    // one is kept.
    storedPassword_ = s.password;
    if (!storedPassword_.isEmpty())
        edSenha->setPlaceholderText(texts.text(lang::Planta_msgSenhaMantida));
    edCaFile->setText(s.caFile);
    edClientId->setText(s.clientId);
    edPrefixo->setText(s.prefix);
    spIntervalo->setValue(s.intervalSeconds);
    // An exposed file leaves the fields at their defaults. The label tells why, and saving
    // rewrites the file owner-only.
    if (read.status == PlantSettingsRead::Status::Exposed)
        lbResultado->setText(texts.text(lang::Planta_msgExposto));

    connect(btnTestar, &QPushButton::clicked, this, &TFormPlanta::btnTestarClick);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFormPlanta::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFormPlanta::~TFormPlanta() = default;

PlantSettings TFormPlanta::formSettings() const {
    PlantSettings s;
    // URL, CA file, client id and prefix are trimmed. User and password are not, since spaces may
    // belong to them.
    s.url = edUrl->text().trimmed();
    s.user = edUsuario->text();
    // No user, no password: clearing the user is how a stored password is removed.
    s.password = s.user.isEmpty()            ? QString()
                 : edSenha->text().isEmpty() ? storedPassword_
                                             : edSenha->text();
    s.caFile = edCaFile->text().trimmed();
    s.clientId = edClientId->text().trimmed();
    s.prefix = edPrefixo->text().trimmed();
    s.intervalSeconds = spIntervalo->value();
    return s;
}

void TFormPlanta::btnTestarClick() {
    PlantSettings s = formSettings();
    // A client id of its own, so the test never takes the console's running link off the
    // broker; no status topic, so the plant sees nothing of it.
    s.clientId = defaultClientId(QStringLiteral("lyoconsole-test"));
    PlantSetupFault fault{};
    // The same check Confirm uses; on failure the fault kind is shown and nothing is connected.
    std::optional<BrokerLink::Options> options =
        brokerOptions(s, QStringLiteral("lyoconsole"), nullptr, &fault);
    if (!options) {
        lbResultado->setText(failedText_ + ": " + plantSetupFaultText(fault, texts_));
        return;
    }
    options->statusTopic.clear();
    // A 10-second limit, so an unreachable broker ends the test instead of leaving the button
    // disabled.
    options->connectTimeoutMs = 10000;
    test_ = std::make_unique<BrokerLink>(*options);
    connect(test_.get(), &BrokerLink::connected, this, [this] { endTest(connectedText_); });
    // In the operator's words: a refused password must not read as a missing broker.
    connect(test_.get(), &BrokerLink::disconnected, this, [this] {
        endTest(failedText_ + ": " + brokerFailureText(test_->lastFailure(), texts_));
    });
    // Disabled until endTest(), so only one test runs at a time.
    btnTestar->setEnabled(false);
    lbResultado->setText(testingText_);
    // A link that cannot even start ends the test at once with its setup fault.
    if (!test_->start(nullptr, &fault))
        endTest(failedText_ + ": " + plantSetupFaultText(fault, texts_));
}

void TFormPlanta::endTest(const QString &text) {
    lbResultado->setText(text);
    btnTestar->setEnabled(true);
    // After the first end test_ is null, so a later call only updates the label and the button.
    if (test_) {
        test_->finish(0);
        // Not here: this may run inside one of its own signals.
        test_.release()->deleteLater();
    }
}

void TFormPlanta::btnConfirmarClick() {
    const PlantSettings s = formSettings();
    // An empty URL skips the check, so the link can be turned off by saving.
    if (s.enabled()) {
        PlantSetupFault fault{};
        // On failure the dialog stays open with the reason shown, and nothing is written.
        if (!brokerOptions(s, QStringLiteral("lyoconsole"), nullptr, &fault)) {
            lbResultado->setText(plantSetupFaultText(fault, texts_));
            return;
        }
    }
    // A failed write names the file in a warning and keeps the dialog open, so nothing is lost.
    if (!savePlantSettings(settings_.settingsDir(), s)) {
        boxes_.warning(this, notSavedText_ + ": " + plantSettingsPath(settings_.settingsDir()));
        return;
    }
    // Emitted before accept(), while the dialog is still open.
    emit saved();
    accept();
}
