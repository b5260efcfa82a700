/*
 * Builds the "Ativos" tab and the window's footer, shows the recorder's board of alarms in a grid,
 * and acknowledges the chosen alarms or all of them through the recorder. The constructor builds
 * both tabs before it calls applyTexts, because applyTexts also sets the history tab's labels and
 * headers. Each row carries its alarm's address and id as item data, so a grid rebuilt by
 * showActive can reselect the same alarms, and updateAckButtons and btnReconhecerClick read those
 * ids rather than the row's text. The recorder's changed signal redraws the list, and its recorded
 * signal feeds the history once the journal has been read.
 */
#include "alarms/ui/alarmwindow.h"

#include "alarms/alarmid.h"
#include "alarms/alarmrecorder.h"
#include "alarms/alarmsound.h"
#include "journal/chainedjournal.h"
#include "link/equipment.h"
#include "widgets/mnemonic.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Column order of the active grid; ActColumns is the column count and sizes the per-row item array
// in showActive.
enum ActiveColumn { ActHora, ActEquipamento, ActAlarme, ActEstado, ActPrimeiro, ActColumns };

// Which alarm a row shows: the address in the first column's data, the alarm id beside it.
constexpr int AddressRole = Qt::UserRole;
// Both roles are set only on the ActHora item; selectedRows() returns column-0 indexes by default,
// so index.data() reads them there.
constexpr int AlarmRole = Qt::UserRole + 1;

// The mark of the first-out alarm: a glyph every shipped font has.
const QString FirstOutMark = QStringLiteral("\u25CF");

// Flags leave out ItemIsEditable, so a cell can be selected but never edited in place.
QTableWidgetItem *cell(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// sound may be null: the sound checkbox is then hidden and its handler does nothing.
AlarmWindow::AlarmWindow(AlarmRecorder &recorder, const Equipments &table, AlarmSound *sound,
                         MessageBoxes &boxes, const WindowTexts &texts, Options options,
                         QWidget *parent)
    : QWidget(parent, Qt::Window), recorder_(recorder), table_(table), sound_(sound), boxes_(boxes),
      texts_(texts), options_(std::move(options)) {
    setObjectName(QStringLiteral("AlarmWindow"));
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    buildActiveTab();
    buildHistoryTab();

    ckSom = new QCheckBox(this);
    ckSom->setObjectName(QStringLiteral("ckSom"));
    // Checked only when there is a sound and it is on.
    ckSom->setChecked(sound_ && sound_->enabled());
    ckSom->setVisible(sound_ != nullptr);
    btnFechar = new QPushButton(this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    auto *foot = new QHBoxLayout;
    foot->addWidget(ckSom);
    foot->addStretch();
    foot->addWidget(btnFechar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(tabs, 1);
    v->addLayout(foot);

    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(ckSom, &QCheckBox::toggled, this, [this](bool on) {
        // Guards the handler even though the box is hidden without a sound.
        if (!sound_)
            return;
        sound_->setEnabled(on);
        // Kept for the next start; a setting that cannot be written still holds for this run.
        saveAlarmSoundSetting(options_.settingsDir, on);
    });
    // Each change to the board redraws the whole active list.
    connect(&recorder_, &AlarmRecorder::changed, this, &AlarmWindow::showActive);
    // The console's own events join the history as they are written; what another program
    // wrote comes with the next reading of the journal.
    connect(&recorder_, &AlarmRecorder::recorded, this, [this](const AlarmRecord &r) {
        // Until the first reading, records_ is not the journal, so the event is left for that
        // reading instead of being added to an empty list.
        if (historyRead_)
            addToHistory(r);
    });
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        // Every switch to the history tab reads the journal again, so events written by another
        // program show up.
        if (tabs->currentWidget() == tabHistorico)
            reloadHistory();
    });

    applyTexts();
    // The window reopens on the tab it was left on: a letter learnt on one tab (Alt+C for the
    // comment) must not press another thing there (the export).
    keepMnemonicsAcrossPages(this);
    // Fills the grid before the first show; showEvent fills it again each time the window appears.
    showActive();
    resize(900, 480);
}

// Whole rows are selected, and several at once, so selectedRows() yields one index per chosen
// alarm for the acknowledge buttons.
QTableWidget *AlarmWindow::makeGrid(QWidget *parent, const char *name, int columns) {
    auto *grid = new QTableWidget(0, columns, parent);
    grid->setObjectName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setHighlightSections(false);
    // Ctrl+Tab belongs to the tabs, Tab to the next control.
    grid->setTabKeyNavigation(false);
    return grid;
}

void AlarmWindow::buildActiveTab() {
    tabAtivos = new QWidget(tabs);
    tabAtivos->setObjectName(QStringLiteral("tabAtivos"));
    lbAvalanche = new QLabel(tabAtivos);
    lbAvalanche->setObjectName(QStringLiteral("lbAvalanche"));
    lbAvalanche->setAlignment(Qt::AlignCenter);
    // Flood banner; it stays hidden until showActive finds the board flooding.
    lbAvalanche->setStyleSheet(QStringLiteral("QLabel#lbAvalanche { background: #c62828; color: "
                                              "white; font-weight: bold; padding: 3px; }"));
    lbAvalanche->hide();
    gridAtivos = makeGrid(tabAtivos, "gridAtivos", ActColumns);
    QHeaderView *h = gridAtivos->horizontalHeader();
    h->setSectionResizeMode(ActHora, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(ActEquipamento, QHeaderView::Interactive);
    h->setSectionResizeMode(ActAlarme, QHeaderView::Stretch);
    h->setSectionResizeMode(ActEstado, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(ActPrimeiro, QHeaderView::ResizeToContents);
    // Initial width only; this column is Interactive, so the operator can resize it.
    gridAtivos->setColumnWidth(ActEquipamento, 190);

    edComentario = new QLineEdit(tabAtivos);
    edComentario->setObjectName(QStringLiteral("edComentario"));
    // A comment is capped at 200 characters as it is typed.
    edComentario->setMaxLength(200);
    lbComentario = new QLabel(tabAtivos);
    lbComentario->setObjectName(QStringLiteral("lbComentario"));
    // The buddy lets the label's mnemonic put focus in the comment field.
    lbComentario->setBuddy(edComentario);
    btnReconhecer = new QPushButton(tabAtivos);
    btnReconhecer->setObjectName(QStringLiteral("btnReconhecer"));
    btnReconhecer->setAutoDefault(false);
    btnReconhecerTodos = new QPushButton(tabAtivos);
    btnReconhecerTodos->setObjectName(QStringLiteral("btnReconhecerTodos"));
    btnReconhecerTodos->setAutoDefault(false);

    auto *ack = new QHBoxLayout;
    ack->addWidget(lbComentario);
    ack->addWidget(edComentario, 1);
    ack->addWidget(btnReconhecer);
    ack->addWidget(btnReconhecerTodos);
    auto *v = new QVBoxLayout(tabAtivos);
    v->addWidget(lbAvalanche);
    v->addWidget(gridAtivos, 1);
    v->addLayout(ack);
    tabs->addTab(tabAtivos, QString());

    connect(btnReconhecer, &QPushButton::clicked, this, &AlarmWindow::btnReconhecerClick);
    connect(btnReconhecerTodos, &QPushButton::clicked, this, &AlarmWindow::btnReconhecerTodosClick);
    // A comment typed and Enter: the alarms chosen are acknowledged with it.
    connect(edComentario, &QLineEdit::returnPressed, this, [this] {
        // Enter acknowledges only when the button is enabled, that is, when some selected row is
        // still unacknowledged; otherwise it does nothing.
        if (btnReconhecer->isEnabled())
            btnReconhecerClick();
    });
    // The button state follows the selection; showActive blocks this signal while it rebuilds and
    // calls updateAckButtons itself.
    connect(gridAtivos, &QTableWidget::itemSelectionChanged, this, &AlarmWindow::updateAckButtons);
}

// State and alarm texts are in the grid rows, so the rows are rebuilt too. The filter choices
// carry translated texts, but are refilled only once the journal has been read. Mnemonics are
// assigned again because every caption has changed.
void AlarmWindow::retranslate(const WindowTexts &texts) {
    texts_ = texts;
    applyTexts();
    showActive();
    if (historyRead_) {
        fillFilterChoices();
        applyHistoryFilter();
    }
    assignMnemonics(this);
}

void AlarmWindow::applyTexts() {
    auto t = [this](const LangKey &key) { return texts_.text(key); };
    auto caption = [&t](const LangKey &key) { return withMnemonic(t(key)); };
    setWindowTitle(t(lang::Alarmes_titulo));
    tabs->setTabText(tabs->indexOf(tabAtivos), t(lang::Alarmes_tabAtivos));
    tabs->setTabText(tabs->indexOf(tabHistorico), t(lang::Alarmes_tabHistorico));
    gridAtivos->setHorizontalHeaderLabels(
        {t(lang::Alarmes_colHora), t(lang::Alarmes_colEquipamento), t(lang::Alarmes_colAlarme),
         t(lang::Alarmes_colEstado), t(lang::Alarmes_colPrimeiro)});
    // setHorizontalHeaderLabels has just created the header items; without it horizontalHeaderItem
    // would return null here.
    gridAtivos->horizontalHeaderItem(ActPrimeiro)->setToolTip(t(lang::Alarmes_colPrimeiroHint));
    lbAvalanche->setText(t(lang::Alarmes_flood));
    lbComentario->setText(caption(lang::Alarmes_lbComentario));
    btnReconhecer->setText(caption(lang::Alarmes_btnReconhecer));
    btnReconhecerTodos->setText(caption(lang::Alarmes_btnReconhecerTodos));
    ckSom->setText(caption(lang::Alarmes_ckSom));
    ckSom->setToolTip(t(lang::Alarmes_ckSomHint));
    btnFechar->setText(caption(lang::Alarmes_btnFechar));
    lbEquipamento->setText(caption(lang::Alarmes_lbEquipamento));
    lbAlarme->setText(caption(lang::Alarmes_lbAlarme));
    lbDe->setText(caption(lang::Alarmes_lbDe));
    lbAte->setText(caption(lang::Alarmes_lbAte));
    btnAtualizar->setText(caption(lang::Alarmes_btnAtualizar));
    btnExportar->setText(caption(lang::Alarmes_btnExportar));
    gridHistorico->setHorizontalHeaderLabels(
        {t(lang::Alarmes_colHora), t(lang::Alarmes_colEquipamento), t(lang::Alarmes_colAlarme),
         t(lang::Alarmes_colEvento), t(lang::Alarmes_colPrimeiro), t(lang::Alarmes_colUsuario),
         t(lang::Alarmes_colComentario)});
}

// Only the minimized bit is cleared, so a maximized window comes back maximized.
void AlarmWindow::raiseWindow() {
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// Reopening fires no currentChanged, so the history tab, if it is the current one, is reread here.
void AlarmWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    showActive();
    if (tabs->currentWidget() == tabHistorico)
        reloadHistory();
}

// options_.now lets a caller fix the acknowledgement time.
QDateTime AlarmWindow::now() const {
    return options_.now ? options_.now() : QDateTime::currentDateTime();
}

// Normal has no text; its cell stays empty.
QString AlarmWindow::stateText(AlarmState state) const {
    switch (state) {
    case AlarmState::ActiveUnacknowledged:
        return texts_.text(lang::Alarmes_estadoAtivoNR);
    case AlarmState::ActiveAcknowledged:
        return texts_.text(lang::Alarmes_estadoAtivoR);
    case AlarmState::ClearedUnacknowledged:
        return texts_.text(lang::Alarmes_estadoNormalNR);
    case AlarmState::Normal:
        break;
    }
    return {};
}

// A name recorded with the event wins; otherwise the equipment table's current name is used.
// Address 12 named Pump gives "12 - Pump"; with no name at all it gives "12". showActive passes no
// recorded name, so it always shows the table's name.
QString AlarmWindow::equipmentText(int address, const QString &recordedName) const {
    QString name = recordedName;
    if (name.isEmpty() && Equipments::isValidAddress(address))
        name = table_[address].Name;
    return name.isEmpty() ? QString::number(address)
                          : QStringLiteral("%1 - %2").arg(address).arg(name);
}

// A known id is shown in the current language; an unknown one shows the text recorded with it, or
// the bare id when that is empty.
QString AlarmWindow::alarmText(const QString &alarm, const QString &recordedText) const {
    if (alarmid::isKnown(alarm))
        return alarmid::text(alarm, texts_.texts());
    return recordedText.isEmpty() ? alarm : recordedText;
}

void AlarmWindow::showActive() {
    // The rows chosen stay chosen while the list changes under them.
    QSet<std::pair<int, QString>> chosen;
    // Rows are keyed by (address, alarm id), not by row number, because the rebuild below can
    // reorder them.
    for (const QModelIndex &index : gridAtivos->selectionModel()->selectedRows())
        chosen.insert({index.data(AddressRole).toInt(), index.data(AlarmRole).toString()});

    QList<BoardAlarm> alarms = recorder_.board().alarms();
    // Newest first: a new alarm appears at the top, where the eye starts. Raised together,
    // by address.
    std::stable_sort(alarms.begin(), alarms.end(), [](const BoardAlarm &a, const BoardAlarm &b) {
        if (a.raised != b.raised)
            return a.raised > b.raised;
        return a.address < b.address;
    });
    // Blocks itemSelectionChanged while the selection is cleared and restored row by row;
    // updateAckButtons runs once at the end instead.
    const QSignalBlocker quiet(gridAtivos);
    gridAtivos->clearSelection();
    // setItem below replaces each cell's previous item, and setRowCount drops the rows that are no
    // longer needed.
    gridAtivos->setRowCount(int(alarms.size()));
    QFont bold = gridAtivos->font();
    bold.setBold(true);
    for (int row = 0; row < alarms.size(); ++row) {
        const BoardAlarm &a = alarms[row];
        // The order here must match ActiveColumn.
        QTableWidgetItem *items[ActColumns] = {
            cell(a.raised.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))),
            cell(equipmentText(a.address)),
            cell(alarmText(a.alarm)),
            cell(stateText(a.state)),
            cell(a.firstOut ? FirstOutMark : QString()),
        };
        items[ActHora]->setData(AddressRole, a.address);
        items[ActHora]->setData(AlarmRole, a.alarm);
        items[ActPrimeiro]->setTextAlignment(Qt::AlignCenter);
        for (int c = 0; c < ActColumns; ++c) {
            QTableWidgetItem *item = items[c];
            // Unacknowledged in bold; still active on red, an active one nobody has seen yet
            // on the strongest red.
            if (a.state == AlarmState::ActiveUnacknowledged) {
                // Only the two active states get a background; other rows keep the grid's
                // alternating colors.
                item->setBackground(QColor(0xc6, 0x28, 0x28));
                item->setForeground(Qt::white);
            } else if (a.state == AlarmState::ActiveAcknowledged) {
                item->setBackground(QColor(0xff, 0xcd, 0xd2));
                item->setForeground(Qt::black);
            }
            if (isUnacknowledged(a.state))
                item->setFont(bold);
            gridAtivos->setItem(row, c, item);
        }
        // Restores the earlier selection for an alarm that is still on the board; an alarm that
        // has left is simply no longer selected.
        if (chosen.contains({a.address, a.alarm}))
            gridAtivos->selectionModel()->select(gridAtivos->model()->index(row, 0),
                                                 QItemSelectionModel::Select |
                                                     QItemSelectionModel::Rows);
    }
    lbAvalanche->setVisible(recorder_.board().flooding());
    updateAckButtons();
}

void AlarmWindow::updateAckButtons() {
    bool anyChosen = false;
    for (const QModelIndex &index : gridAtivos->selectionModel()->selectedRows()) {
        // The state is read from the board rather than from the row, so a row selected while
        // unacknowledged and since acknowledged elsewhere does not count.
        if (isUnacknowledged(recorder_.board().state(index.data(AddressRole).toInt(),
                                                     index.data(AlarmRole).toString())))
            anyChosen = true;
    }
    btnReconhecer->setEnabled(anyChosen);
    btnReconhecerTodos->setEnabled(recorder_.board().unacknowledgedCount() > 0);
}

void AlarmWindow::btnReconhecerClick() {
    // The ids are copied out before any acknowledgement, so if an acknowledgement rebuilds the
    // grid through changed, the set of alarms handled stays the same.
    QList<std::pair<int, QString>> chosen;
    for (const QModelIndex &index : gridAtivos->selectionModel()->selectedRows())
        chosen.append({index.data(AddressRole).toInt(), index.data(AlarmRole).toString()});
    // One user, comment and time for every alarm in this click.
    const QString user = currentUserName();
    const QString comment = edComentario->text().trimmed();
    const QDateTime when = now();
    bool any = false;
    for (const auto &[address, alarm] : chosen)
        any = recorder_.acknowledge(address, alarm, user, comment, when) || any;
    // The comment is kept when nothing was acknowledged, so typed text is not lost.
    if (any)
        edComentario->clear();
}

void AlarmWindow::btnReconhecerTodosClick() {
    // Same rule as a single acknowledgement: the comment is cleared only when at least one alarm
    // was acknowledged.
    if (recorder_.acknowledgeAll(currentUserName(), edComentario->text().trimmed(), now()) > 0)
        edComentario->clear();
}
