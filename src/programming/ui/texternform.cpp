/*
 * Edits a full recipe for the connected equipment: every tray's segments and the process settings,
 * with a chart of the planned setpoints. recipe_ holds the trays. ShowTray copies the current
 * tab's tray into the segment table while showing_ is set, and the editors' change signals write
 * back into recipe_ only when it is clear, each write redrawing the chart. The settings panel is
 * read into a Recipe by fromControls only when sending, saving or loading; received or loaded
 * recipes come back through showSettings and ShowTray. The equipment's version level decides which
 * columns, rows and settings are shown.
 */
#include "programming/ui/texternform.h"

#include "link/equipment.h"
#include "programming/recipefile.h"
#include "programming/recipeplans.h"
#include "programming/recipeprofile.h"
#include "programming/recipeshape.h"
#include "programming/ui/menufields.h"
#include "programming/ui/recipeprofilechart.h"
#include "programming/ui/recipesegmenttable.h"
#include "programming/ui/recipesettingspanel.h"
#include "widgets/formattedspinbox.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

wire::Limits segmentLimits(int RecipeSegment::*field) {
    return Recipe::segmentFields().limits(field);
}

} // namespace

// trays_ is the equipment's tray count cut into 0..RecipeTrays. With 0 there is no tab, shownTray
// gives -1 and every row stays disabled.
TExternForm::TExternForm(const ProgrammingContext &context, QWidget *parent)
    : RecipeWindow(context, RecipeKind::Full, parent),
      version_(RecipeLayoutOf(equipment().VersionLevel)),
      trays_(std::clamp(int(equipment().TrayCount), 0, RecipeTrays)) {
    setObjectName(QStringLiteral("TExternForm"));
    setWindowTitle(builtInText(lang::MenuExterno_titulo));
    // Texts load before the layout, because addFileButtons, called from buildLayout, needs them.
    loadTexts();
    buildLayout();
    // applyTexts and applyLimits use the controls that buildLayout made.
    applyTexts();
    applyLimits();

    // A new window: an all-zero recipe under PID control, ramp type 0, an hour of freezing
    // and, for version 3, every tray enabled.
    settings->edtcongela->setValue(1);
    const bool v3 = recipeHasOperator(version_);
    table->ckbEnableTray->setVisible(v3);
    settings->lbOperador->setVisible(v3);
    settings->edtOperador->setVisible(v3);
    rebuildTabs();
    connectEditors();
    // Runs after connectEditors; its fills do not write back, since showing_ is set while they
    // run.
    ShowTray();
}

void TExternForm::buildLayout() {
    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, lang::MenuExterno_capitulo);
    v->addWidget(lbCap);

    auto *middle = new QHBoxLayout;
    table = new RecipeSegmentTable(this);
    // The table takes three parts of the width and the side column two.
    middle->addWidget(table, 3);
    auto *side = new QVBoxLayout;
    // Made before the file buttons above it: the keyboard goes from the segment rows on to
    // the process settings.
    settings = new RecipeSettingsPanel(this);
    side->addLayout(
        addFileButtons({lang::MenuExterno_btnCarregaReceita, lang::MenuExterno_btnSalvaReceita}));
    side->addWidget(settings, 1);
    middle->addSpacing(12);
    middle->addLayout(side, 2);
    v->addLayout(middle);

    chart = new RecipeProfileChart(this);
    // The chart takes the remaining height.
    v->addWidget(chart, 1);
    addFoot(v, Foot::ButtonsAndStatusBar);
    // Whole on a 1024 x 768 screen.
    resize(860, 700);
}

void TExternForm::applyTexts() {
    RecipeSettingsPanel *s = settings;
    texts().apply({
        {this, lang::MenuExterno_titulo, WindowTexts::Use::Title},
        {lbCap, lang::MenuExterno_capitulo},
        // The column headings carry their units.
        {table->lbSetP1, lang::MenuExterno_graficoSetpoint},
        {table->lbPot1, lang::MenuExterno_pot1},
        {table->lbTempo1, lang::MenuExterno_tempoColuna},
        {table->ckbEnableTray, lang::MenuExterno_tray_enable},
        {table->btCopy, lang::MenuExterno_btCopy},
        {table->btCopy, lang::MenuExterno_btCopyHint, WindowTexts::Use::Hint},
        {table->btpaste, lang::MenuExterno_btpaste},
        {table->btpaste, lang::MenuExterno_btpasteHint, WindowTexts::Use::Hint},
        {s->lbOperador, lang::MenuExterno_Operador},
        {s->ckbEnCongela, lang::MenuExterno_Congela},
        {s->lbTempoCongelam, lang::MenuExterno_TempoCongela},
        {s->lbTempDescongelam, lang::MenuExterno_TempDescongela},
        {s->RadioButtonPID, lang::MenuExterno_rdbPID},
        {s->RadioButtonPotencia, lang::MenuExterno_rdbPotencia},
        {s->RadioGroupRampa, lang::MenuExterno_tipoRampa},
        {s->rdbRampaVelocidade, lang::MenuExterno_rampaVelocidade},
        {s->rdbRampaTempo, lang::MenuExterno_rampaTempo},
    });
    // Segment labels are the segment text plus the row number, 1 to 10.
    const QString segment = texts().text(lang::MenuExterno_segmento);
    for (int r = 0; r < RecipeSegmentTable::Rows; ++r)
        table->lbsegm[std::size_t(r)]->setText(QStringLiteral("%1 %2").arg(segment).arg(r + 1));
    // The tray title gets a trailing space because the chart appends the tray number directly
    // after it.
    chart->applyTexts(texts().text(lang::MenuExterno_graficoTempo),
                      texts().text(lang::MenuExterno_graficoSetpoint),
                      texts().text(lang::MenuExterno_bandeja) + u' ');
}

void TExternForm::applyLimits() {
    // The setpoint range is set once. The second column's range changes with the mode, so ShowTray
    // sets it.
    const wire::Limits setpoint = segmentLimits(&RecipeSegment::Setpoint);
    for (FormattedSpinBox *e : table->edtSetp)
        e->setRange(setpoint.min, setpoint.max);
    const MenuFieldTable<Recipe> &process = Recipe::settingsFields();
    const wire::Limits hours = process.limits(&Recipe::FreezeHours);
    const wire::Limits defrost = process.limits(&Recipe::DefrostTemp);
    settings->edtcongela->setRange(hours.min, hours.max);
    settings->edtDescongela->setRange(defrost.min, defrost.max);
}

void TExternForm::rebuildTabs() {
    QTabBar *tabs = table->TabControlBandeja;
    // Blocked so that removing and adding tabs does not call ShowTray for passing indexes; the
    // caller shows the tray afterwards.
    const QSignalBlocker quiet(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    const QString tray = texts().text(lang::MenuExterno_bandeja);
    for (int t = 0; t < trays_; ++t)
        tabs->addTab(QStringLiteral("%1 %2").arg(tray).arg(t + 1));
    if (trays_ > 0)
        tabs->setCurrentIndex(0);
}

void TExternForm::connectEditors() {
    connect(table->TabControlBandeja, &QTabBar::currentChanged, this, [this] { ShowTray(); });
    for (int r = 0; r < RecipeSegmentTable::Rows; ++r) {
        const std::size_t i = std::size_t(r);
        // valueChanged also fires when ShowTray fills the boxes; the store methods drop those
        // calls through showing_.
        connect(table->edtSetp[i], &QSpinBox::valueChanged, this,
                [this, r](int value) { storeSetpoint(r, value); });
        connect(table->edtPot[i], &QSpinBox::valueChanged, this,
                [this, r](int value) { storeSecondColumn(r, value); });
        // Durations are stored on leaving the field, not on each keystroke, since a half-typed
        // mask is not a duration.
        connect(table->EdtTmp[i], &QLineEdit::editingFinished, this,
                [this, r] { durationExit(r); });
    }
    // clicked reports only the operator's toggle; ShowTray then enables or disables the rows for
    // the new state.
    connect(table->ckbEnableTray, &QCheckBox::clicked, this, [this](bool on) {
        if (shownTray() >= 0)
            recipe_.TrayEnabled[std::size_t(shownTray())] = on;
        ShowTray();
    });
    connect(table->btCopy, &QToolButton::clicked, this, &TExternForm::btCopyClick);
    connect(table->btpaste, &QToolButton::clicked, this, &TExternForm::btpasteClick);
    // A new mode or ramp type changes the second column's heading, range and field, so the tray is
    // shown again.
    connect(settings, &RecipeSettingsPanel::controlChanged, this, &TExternForm::ShowTray);
}

int TExternForm::shownTray() const {
    const int t = table->TabControlBandeja->currentIndex();
    // Gives -1 when there is no current tab (index -1) or the index is past trays_.
    return t >= 0 && t < trays_ ? t : -1;
}

void TExternForm::selectTray(int index) {
    table->TabControlBandeja->setCurrentIndex(index);
}

bool TExternForm::secondColumnIsRamp() const {
    // Only PID control on a layout with a ramp column edits Ramp; otherwise the second column
    // edits Power.
    return RecipeHasColumn(version_, BlockRamp) && settings->controlMode() == ControlPid;
}

Recipe TExternForm::fromControls() const {
    // Starts from recipe_ so the trays come along, then overlays the panel; recipe_ itself is left
    // unchanged.
    Recipe r = recipe_;
    r.ControlMode = settings->controlMode();
    r.RampType = settings->rampType();
    r.OperatorName = settings->edtOperador->text();
    // Stored as 1 or 0.
    r.FreezeEnabled = settings->ckbEnCongela->isChecked() ? 1 : 0;
    r.FreezeHours = settings->edtcongela->value();
    r.DefrostTemp = settings->edtDescongela->value();
    return r;
}

void TExternForm::ShowTray() {
    const int t = shownTray();
    const bool v2 = recipeHasControlMode(version_);
    const bool v3 = recipeHasOperator(version_);
    RecipeSettingsPanel *s = settings;
    s->RadioButtonPID->setVisible(v2);
    s->RadioButtonPotencia->setVisible(v2);
    s->RadioGroupRampa->setVisible(v2);
    // The ramp type matters only under PID, so the group is disabled under power control.
    s->RadioGroupRampa->setEnabled(v2 && s->controlMode() == ControlPid);
    if (v2) {
        // Example: PID with a time ramp gives the minutes heading, PID with a speed ramp the rate
        // heading, and power control the power heading. A layout with neither control mode nor
        // operator keeps the heading it was built with.
        LangKey header = lang::MenuExterno_potencia;
        if (s->controlMode() == ControlPid)
            header =
                s->rampType() == RampTime ? lang::MenuExterno_rampaMin : lang::MenuExterno_rampaVel;
        table->lbPot1->setText(texts().text(header));
    } else if (v3) {
        table->lbPot1->setText(texts().text(lang::MenuExterno_potencia));
    }

    // From here to the end of the loop every setValue and setText is a fill, not an edit, so the
    // store methods return early.
    showing_ = true;
    table->ckbEnableTray->setEnabled(t >= 0);
    table->btCopy->setEnabled(t >= 0);
    table->btpaste->setEnabled(t >= 0);
    // With no tray shown, the box is unchecked.
    if (v3)
        table->ckbEnableTray->setChecked(t >= 0 && recipe_.TrayEnabled[std::size_t(t)]);
    const bool ramp = secondColumnIsRamp();
    const wire::Limits second = segmentLimits(ramp ? &RecipeSegment::Ramp : &RecipeSegment::Power);
    for (int r = 0; r < RecipeSegmentTable::Rows; ++r) {
        const std::size_t i = std::size_t(r);
        const bool kept = r < RecipeSegmentsOf(version_);
        const bool timeKept = RecipeKeeps(version_, r, BlockTime);
        // A row is editable only with a tray shown, the row kept by the layout and, where the
        // layout has an operator, the tray enabled. The duration also needs the layout to keep the
        // row's time.
        bool rowOn = t >= 0 && kept;
        if (v3)
            rowOn = rowOn && table->ckbEnableTray->isChecked();
        const bool timeOn = rowOn && timeKept;
        table->lbsegm[i]->setEnabled(kept);
        table->edtSetp[i]->setEnabled(rowOn);
        table->edtPot[i]->setEnabled(rowOn);
        table->EdtTmp[i]->setEnabled(timeOn);
        // The range is set before the value because QSpinBox clamps setValue to its current range.
        // Otherwise a ramp value could be cut to the power limits left over from the last mode.
        table->edtPot[i]->setRange(second.min, second.max);
        // Rows the layout does not keep (version 1's rows 3 to 10) show nothing.
        const RecipeSegment seg =
            t >= 0 && kept ? recipe_.Trays[std::size_t(t)][i] : RecipeSegment{};
        table->edtSetp[i]->setValue(seg.Setpoint);
        table->edtPot[i]->setValue(ramp ? seg.Ramp : seg.Power);
        // A row without a kept time shows the zero duration.
        table->EdtTmp[i]->setText(RecipeDurationText(timeKept ? seg.Time : 0));
    }
    showing_ = false;
    updateChart();
}

void TExternForm::storeSetpoint(int row, int value) {
    const int t = shownTray();
    // Ignores fills from ShowTray and edits made while no tray is shown.
    if (showing_ || t < 0)
        return;
    recipe_.Trays[std::size_t(t)][std::size_t(row)].Setpoint = value;
    updateChart();
}

void TExternForm::storeSecondColumn(int row, int value) {
    const int t = shownTray();
    if (showing_ || t < 0)
        return;
    // Only the field the column stands for now is written; the other keeps its value for when the
    // mode switches back.
    RecipeSegment &seg = recipe_.Trays[std::size_t(t)][std::size_t(row)];
    (secondColumnIsRamp() ? seg.Ramp : seg.Power) = value;
    updateChart();
}

bool TExternForm::durationExit(int row) {
    const int t = shownTray();
    QLineEdit *edit = table->EdtTmp[std::size_t(row)];
    if (showing_ || t < 0)
        return true;
    RecipeSegment &seg = recipe_.Trays[std::size_t(t)][std::size_t(row)];
    // displayText keeps the mask's blank characters, so a half-typed value reaches the parser and
    // can be refused.
    const std::optional<int> typed = ParseRecipeDuration(edit->displayText());
    if (!typed) {
        // The field shows the duration that stays stored, so what the operator sees is what
        // a send writes.
        edit->setText(RecipeDurationText(seg.Time));
        edit->setModified(false);
        context().boxes->warning(this, texts().text(lang::MenuExterno_msgTempoInvalido));
        edit->setFocus();
        return false;
    }
    int total = *typed;
    const int longest = segmentLimits(&RecipeSegment::Time).max;
    // A value above the field's maximum is warned about and stored as the maximum. The return
    // stays true, so a send goes on with the cut value.
    if (total > longest) {
        context().boxes->warning(this, texts().text(lang::MenuExterno_msgTempoGrande) +
                                           QStringLiteral("\n") +
                                           texts().text(lang::MenuExterno_msgTempoMaximo));
        edit->setFocus();
        total = longest;
    }
    seg.Time = total;
    // Cleared so that commitDurations does not store the same text again.
    edit->setModified(false);
    // Refreshes the whole tray, so the field shows the stored value in its standard form.
    ShowTray();
    return true;
}

bool TExternForm::commitDurations() {
    // Checks only fields changed since they were last stored. The first refused one stops the
    // loop, and the caller stops too.
    for (int r = 0; r < RecipeSegmentTable::Rows; ++r)
        if (table->EdtTmp[std::size_t(r)]->isModified() && !durationExit(r))
            return false;
    return true;
}

void TExternForm::btCopyClick() {
    const int t = shownTray();
    // Durations typed but not yet left are stored first, so the copy holds what the fields show.
    if (t < 0 || !commitDurations())
        return;
    // The copy takes the tray's enable flag along with its segments.
    ClipEnabled = recipe_.TrayEnabled[std::size_t(t)];
    ClipSegments = recipe_.Trays[std::size_t(t)];
}

void TExternForm::btpasteClick() {
    const int t = shownTray();
    if (t < 0)
        return;
    // Paste writes over the shown tray, enable flag included, and ShowTray refreshes the table.
    recipe_.TrayEnabled[std::size_t(t)] = ClipEnabled;
    recipe_.Trays[std::size_t(t)] = ClipSegments;
    ShowTray();
}

void TExternForm::updateChart() {
    ProfileRamp ramp = ProfileRamp::Step;
    // Power columns draw as steps; a ramp column draws by minutes or by rate, following the ramp
    // type.
    if (secondColumnIsRamp())
        ramp = settings->rampType() == RampTime ? ProfileRamp::Minutes : ProfileRamp::RatePerMinute;
    const int segments = RecipeSegmentsOf(version_);
    std::array<QList<QPointF>, RecipeProfileChart::Trays> profiles;
    for (int t = 0; t < trays_; ++t) {
        const RecipeTray &tray = recipe_.Trays[std::size_t(t)];
        // A disabled tray in a layout with an operator gets no points, so the chart leaves it out.
        if (recipeHasOperator(version_) && !recipe_.TrayEnabled[std::size_t(t)])
            continue;
        QList<ProfileSegment> list;
        // Only the layout's kept segments are drawn.
        for (int i = 0; i < segments; ++i) {
            const RecipeSegment &s = tray[std::size_t(i)];
            list << ProfileSegment{s.Setpoint, ramp == ProfileRamp::Step ? s.Power : s.Ramp,
                                   s.Time};
        }
        // Version 1's second segment lasts until the process ends: drawn for a while.
        const int openEnd = recipeEndsOpen(version_) ? std::max(60, tray[0].Time / 4) : 0;
        // With an open end, a first segment of 480 minutes gives 120 drawn minutes, while one of
        // 200 gives the 60-minute floor; otherwise openEnd is 0.
        profiles[std::size_t(t)] = setpointProfile(list, ramp, openEnd);
    }
    chart->showProfiles(profiles);
}

void TExternForm::btnRecebeClick() {
    if (!portIsOpen())
        return;
    // Receiving starts from the current values, so anything the plan does not read keeps the
    // window's values; showReceived is passed as the step after the transfer.
    rx_ = fromControls();
    runTransfer(
        RecipeReceivePlan(context().address, version_, trays_, context().link->timings(), &rx_),
        {texts().text(lang::MSG_msg11), texts().text(lang::MSG_msg12)}, [this] { showReceived(); });
}

void TExternForm::btnEnviaClick() {
    // Durations are committed before the port check, so a refused duration stops the send with its
    // own box.
    if (!commitDurations() || !portIsOpen())
        return;
    runTransfer(RecipeSendPlan(context().address, version_, trays_, fromControls(),
                               context().link->timings()),
                {texts().text(lang::MSG_msg13), texts().text(lang::MSG_msg14)});
}

void TExternForm::showReceived() {
    for (int t = 0; t < trays_; ++t) {
        // Only the first trays_ trays are taken; trays beyond that in recipe_ stay as they were.
        recipe_.Trays[std::size_t(t)] = rx_.Trays[std::size_t(t)];
        if (recipeHasOperator(version_))
            recipe_.TrayEnabled[std::size_t(t)] = rx_.TrayEnabled[std::size_t(t)];
    }
    showSettings(rx_);
    ShowTray();
}

void TExternForm::showSettings(const Recipe &r) {
    // Layouts with an operator name set only the name here, and the mode and ramp radios keep
    // their state. The setters emit no controlChanged, so callers call ShowTray.
    if (!recipeHasOperator(version_)) {
        settings->setControlMode(r.ControlMode);
        settings->setRampType(r.RampType);
    } else {
        settings->edtOperador->setText(r.OperatorName);
    }
    settings->ckbEnCongela->setChecked(r.FreezeEnabled == 1);
    settings->edtcongela->setValue(r.FreezeHours);
    settings->edtDescongela->setValue(r.DefrostTemp);
}

bool TExternForm::takeRecipeFile(const QString &path, RecipeFileError *error, QString *notice) {
    // Null, with error filled, when the file is refused; recipe_ is untouched then.
    const std::optional<RecipeFile> file = LoadRecipeFile(path, version_, error);
    if (!file)
        return false;
    // The file is applied over the current controls, so settings it does not hold keep their
    // values; only the trays and enable flags go back into recipe_.
    Recipe working = fromControls();
    ApplyRecipeFile(*file, trays_, &working);
    recipe_.Trays = working.Trays;
    recipe_.TrayEnabled = working.TrayEnabled;
    showSettings(working);
    ShowTray();
    // Example: a file of 8 trays in a window of 6 still loads, and the notice gives both counts.
    if (file->trays != trays_)
        *notice = texts().text(lang::ArquivoReceita_bandejas).arg(file->trays).arg(trays_);
    return true;
}

QByteArray TExternForm::recipeFileBytes() const {
    // Built from recipe_ plus the panel, for the window's version and tray count.
    return RecipeFileBytes(fromControls(), version_, trays_);
}
