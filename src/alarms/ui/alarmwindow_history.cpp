/*
 * Runs the "Histórico" tab: reloadHistory reads the whole journal into records_, fillFilterChoices
 * builds the equipment and alarm choices from it, and applyHistoryFilter puts the records the
 * filters pass into shown_ and the grid, newest at the top. Between readings, addToHistory appends
 * the console's own events to records_ and, when they pass the filter, to shown_ and the top of
 * the grid. shown_ always stays in journal order, while grid row 0 holds its last record. The
 * export writes shown_, so it holds exactly what the filters let through.
 */
#include "alarms/alarmid.h"
#include "alarms/alarmrecorder.h"
#include "alarms/ui/alarmwindow.h"
#include "settings/filewrite.h"
#include "widgets/messageboxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The order must match the items in setHistoryRow and the header labels in applyTexts.
enum HistoryColumn {
    HisHora,
    HisEquipamento,
    HisAlarme,
    HisEvento,
    HisPrimeiro,
    HisUsuario,
    HisComentario,
    HisColumns
};

const QString FirstOutMark = QStringLiteral("\u25CF");

QTableWidgetItem *cell(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Texts compared with their numbers as numbers: "Shelf 2" before "Shelf 10". (The collator's
// numeric mode needs ICU, which a console may run without.)
bool naturalLess(const QString &a, const QString &b) {
    // Digit runs are compared by value and other characters one at a time. "Shelf 2" against
    // "Shelf 10": the letters match, then 2 < 10, so the result is true. "07" and "7" count as
    // equal, and the scan goes on past them.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const qsizetype si = i, sj = j;
            while (i < a.size() && a.at(i).isDigit())
                ++i;
            while (j < b.size() && b.at(j).isDigit())
                ++j;
            const qulonglong x = a.mid(si, i - si).toULongLong();
            const qulonglong y = b.mid(sj, j - sj).toULongLong();
            if (x != y)
                return x < y;
            continue;
        }
        // A case-insensitive check decides whether the characters differ; only then does the
        // locale order of the lowercased characters decide, so letters that differ only in case
        // count as equal.
        const int c = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (c != 0)
            return QString::localeAwareCompare(a.mid(i, 1).toLower(), b.mid(j, 1).toLower()) < 0;
        ++i;
        ++j;
    }
    // When one text runs out, the shorter remainder sorts first ("Shelf" before "Shelf 2"); with
    // equal remainders the result is false, so the order is strict.
    return a.size() - i < b.size() - j;
}

// Starts at today; dateEdit is called before the dateChanged connections exist, so this first
// setDate does not mark the range as the operator's.
QDateEdit *dateEdit(QWidget *parent, const char *name) {
    auto *e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setDate(QDate::currentDate());
    return e;
}

} // namespace

// Equipment and alarm limits apply only to non-flood records. Dates apply to every record and
// compare only the day, so an event late in the evening of the "to" day still passes.
QList<AlarmRecord> filterAlarmRecords(const QList<AlarmRecord> &records,
                                      const AlarmHistoryFilter &filter) {
    QList<AlarmRecord> out;
    for (const AlarmRecord &r : records) {
        if (r.event == AlarmEventKind::Flood) {
            if (filter.address != 0 || !filter.alarm.isEmpty())
                continue;
        } else {
            if (filter.address != 0 && r.address != filter.address)
                continue;
            if (!filter.alarm.isEmpty() && r.alarm != filter.alarm)
                continue;
        }
        // The day as the journal wrote it: the console's local time then.
        const QDate day = r.time.date();
        if (filter.from.isValid() && day < filter.from)
            continue;
        if (filter.to.isValid() && day > filter.to)
            continue;
        out.append(r);
    }
    return out;
}

void AlarmWindow::buildHistoryTab() {
    tabHistorico = new QWidget(tabs);
    tabHistorico->setObjectName(QStringLiteral("tabHistorico"));
    cbEquipamento = new QComboBox(tabHistorico);
    cbEquipamento->setObjectName(QStringLiteral("cbEquipamento"));
    cbEquipamento->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbEquipamento->setMinimumContentsLength(14);
    cbAlarme = new QComboBox(tabHistorico);
    cbAlarme->setObjectName(QStringLiteral("cbAlarme"));
    cbAlarme->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbAlarme->setMinimumContentsLength(14);
    edDe = dateEdit(tabHistorico, "edDe");
    edAte = dateEdit(tabHistorico, "edAte");
    // Each label is the buddy of its field, so its mnemonic moves focus there.
    auto label = [this](const char *name, QWidget *buddy) {
        auto *l = new QLabel(tabHistorico);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };
    lbEquipamento = label("lbEquipamento", cbEquipamento);
    lbAlarme = label("lbAlarme", cbAlarme);
    lbDe = label("lbDe", edDe);
    lbAte = label("lbAte", edAte);
    btnAtualizar = new QPushButton(tabHistorico);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar->setAutoDefault(false);
    btnExportar = new QPushButton(tabHistorico);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    btnExportar->setAutoDefault(false);

    gridHistorico = makeGrid(tabHistorico, "gridHistorico", HisColumns);
    QHeaderView *h = gridHistorico->horizontalHeader();
    // Every column is resizable by default; the time, event and first-out columns then fit their
    // contents, and the last one (comment) stretches.
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setSectionResizeMode(HisHora, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(HisEvento, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(HisPrimeiro, QHeaderView::ResizeToContents);
    h->setStretchLastSection(true);
    // Room for a typical name and alarm text; the comment takes what is left.
    gridHistorico->setColumnWidth(HisEquipamento, 140);
    gridHistorico->setColumnWidth(HisAlarme, 180);
    gridHistorico->setColumnWidth(HisUsuario, 90);
    lbEventos = new QLabel(tabHistorico);
    lbEventos->setObjectName(QStringLiteral("lbEventos"));

    auto *filters = new QGridLayout;
    filters->addWidget(lbEquipamento, 0, 0);
    filters->addWidget(cbEquipamento, 0, 1);
    filters->addWidget(lbDe, 0, 2);
    filters->addWidget(edDe, 0, 3);
    filters->addWidget(btnAtualizar, 0, 5);
    filters->addWidget(lbAlarme, 1, 0);
    filters->addWidget(cbAlarme, 1, 1);
    filters->addWidget(lbAte, 1, 2);
    filters->addWidget(edAte, 1, 3);
    filters->addWidget(btnExportar, 1, 5);
    // The empty column 4 takes the spare width, pushing the two buttons to the right edge.
    filters->setColumnStretch(4, 1);
    auto *v = new QVBoxLayout(tabHistorico);
    v->addLayout(filters);
    v->addWidget(gridHistorico, 1);
    v->addWidget(lbEventos);
    tabs->addTab(tabHistorico, QString());

    connect(btnAtualizar, &QPushButton::clicked, this, &AlarmWindow::reloadHistory);
    connect(btnExportar, &QPushButton::clicked, this, &AlarmWindow::btnExportarClick);
    // A combo choice refilters the records already read, without reading the journal again.
    for (QComboBox *box : {cbEquipamento, cbAlarme})
        connect(box, &QComboBox::currentIndexChanged, this, &AlarmWindow::applyHistoryFilter);
    // Only operator edits reach this handler: reloadHistory and addToHistory block these signals
    // while they set dates.
    for (QDateEdit *edit : {edDe, edAte})
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            // The operator's range: a reload keeps it.
            datesChosen_ = true;
            applyHistoryFilter();
        });
}

void AlarmWindow::reloadHistory() {
    historyRead_ = true;
    // records_ is replaced by the whole journal; live events added since the last reading are in
    // it if they were written.
    const AlarmJournalRead read = readAlarmJournal(recorder_.journalPath());
    records_ = read.records;
    historyNotes_.clear();
    // No journal yet is no fault: nothing has happened.
    if (!read.readable && QFileInfo::exists(recorder_.journalPath()))
        historyNotes_ << texts_.text(lang::Alarmes_msgIlegivel);
    if (!read.badLines.isEmpty())
        historyNotes_ << texts_.text(lang::Alarmes_msgLinhasRuins).arg(read.badLines.size());
    // With no records, both dates are today. With records from three days ago up to today, the
    // range runs from three days ago to today.
    if (!datesChosen_) {
        // From the first event on, up to today (or the last event, if the clock went back).
        QDate first = QDate::currentDate();
        QDate last = first;
        for (const AlarmRecord &r : records_) {
            first = std::min(first, r.time.date());
            last = std::max(last, r.time.date());
        }
        // Blocked so that the automatic range is not marked as the operator's and the filter is
        // not applied once per date; it is applied once below.
        const QSignalBlocker quietFrom(edDe);
        const QSignalBlocker quietTo(edAte);
        edDe->setDate(first);
        edAte->setDate(last);
    }
    fillFilterChoices();
    applyHistoryFilter();
}

// The current choices are remembered by their data (address, id) and restored after the rebuild. A
// choice that is gone gives findData -1, which max turns into 0, the "all" entry.
void AlarmWindow::fillFilterChoices() {
    const int address = cbEquipamento->currentData().toInt();
    const QString alarm = cbAlarme->currentData().toString();
    std::map<int, QString> equipments; // address -> the latest name the journal has
    std::map<QString, QString> byText; // text -> id
    for (const AlarmRecord &r : records_) {
        if (r.event == AlarmEventKind::Flood)
            continue;
        // Later records overwrite earlier ones, so each address shows the last name the journal
        // gave it; std::map keeps the addresses in ascending order.
        equipments[r.address] = r.name;
        if (!r.alarm.isEmpty())
            byText[alarmText(r.alarm, r.text)] = r.alarm;
    }
    // In the order a reader expects: "Shelf 2" before "Shelf 10".
    std::vector<std::pair<QString, QString>> alarms(byText.begin(), byText.end());
    std::stable_sort(alarms.begin(), alarms.end(),
                     [](const auto &a, const auto &b) { return naturalLess(a.first, b.first); });
    // Blocked so that rebuilding the combos does not apply the filter several times; callers apply
    // it afterwards if they need to.
    const QSignalBlocker quietEquipments(cbEquipamento);
    const QSignalBlocker quietAlarms(cbAlarme);
    cbEquipamento->clear();
    cbEquipamento->addItem(texts_.text(lang::Alarmes_todosEquipamentos), 0);
    for (const auto &[a, name] : equipments)
        cbEquipamento->addItem(equipmentText(a, name), a);
    cbEquipamento->setCurrentIndex(std::max(0, cbEquipamento->findData(address)));
    cbAlarme->clear();
    cbAlarme->addItem(texts_.text(lang::Alarmes_todosAlarmes), QString());
    for (const auto &[text, id] : alarms)
        cbAlarme->addItem(text, id);
    cbAlarme->setCurrentIndex(std::max(0, cbAlarme->findData(alarm)));
}

QString AlarmWindow::eventText(AlarmEventKind kind) const {
    return alarmid::eventText(kind, texts_.texts());
}

// The "all" entries carry 0 and an empty string, which filterAlarmRecords reads as no limit; the
// date edits always hold a date, so both day limits always apply here.
AlarmHistoryFilter AlarmWindow::historyFilter() const {
    AlarmHistoryFilter filter;
    filter.address = cbEquipamento->currentData().toInt();
    filter.alarm = cbAlarme->currentData().toString();
    filter.from = edDe->date();
    filter.to = edAte->date();
    return filter;
}

void AlarmWindow::setHistoryRow(int row, const AlarmRecord &r) {
    const bool flood = r.event == AlarmEventKind::Flood;
    // Flood records have no equipment, and show the flood text in place of an alarm.
    QTableWidgetItem *items[HisColumns] = {
        cell(r.time.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))),
        cell(flood ? QString() : equipmentText(r.address, r.name)),
        cell(flood ? texts_.text(lang::Alarmes_flood) : alarmText(r.alarm, r.text)),
        cell(eventText(r.event)),
        cell(r.firstOut ? FirstOutMark : QString()),
        cell(r.user),
        cell(r.comment),
    };
    items[HisPrimeiro]->setTextAlignment(Qt::AlignCenter);
    // A long comment is cut by its column; the whole of it is a hover away.
    items[HisComentario]->setToolTip(r.comment);
    for (int c = 0; c < HisColumns; ++c)
        gridHistorico->setItem(row, c, items[c]);
}

void AlarmWindow::showHistoryCount() {
    QStringList status{
        texts_.text(lang::Alarmes_lbEventos).arg(shown_.size()).arg(records_.size())};
    status << historyNotes_;
    lbEventos->setText(status.join(QStringLiteral("  —  ")));
    // Nothing to export when the filters show nothing.
    btnExportar->setEnabled(!shown_.isEmpty());
}

void AlarmWindow::applyHistoryFilter() {
    shown_ = filterAlarmRecords(records_, historyFilter());
    // Updates stay off while every row is refilled, then the grid is repainted once.
    gridHistorico->setUpdatesEnabled(false);
    gridHistorico->setRowCount(int(shown_.size()));
    // Newest first, as in the list of active alarms.
    for (int i = 0; i < shown_.size(); ++i)
        setHistoryRow(i, shown_[shown_.size() - 1 - i]);
    gridHistorico->setUpdatesEnabled(true);
    showHistoryCount();
}

void AlarmWindow::addToHistory(const AlarmRecord &r) {
    // Appending keeps records_ in journal order, the same as a reading would give.
    records_.append(r);
    // A new equipment or alarm becomes a choice; a new day joins the range unless the
    // operator chose one.
    if (r.event != AlarmEventKind::Flood &&
        (cbEquipamento->findData(r.address) < 0 ||
         (!r.alarm.isEmpty() && cbAlarme->findData(r.alarm) < 0)))
        fillFilterChoices();
    // The end date only moves forward, and only when the operator has not set one. This runs
    // before the filter check below, so a record from a new day is not rejected by the old end
    // date.
    if (!datesChosen_ && r.time.date() > edAte->date()) {
        const QSignalBlocker quiet(edAte);
        edAte->setDate(r.time.date());
    }
    // Tested as a one-record list with the same filter. Appending to shown_ and inserting at row 0
    // keeps the mapping applyHistoryFilter uses.
    if (!filterAlarmRecords({r}, historyFilter()).isEmpty()) {
        shown_.append(r);
        gridHistorico->insertRow(0);
        setHistoryRow(0, r);
    }
    showHistoryCount();
}

// The suggested file is alarmes.csv in exportDir, or in the home folder when exportDir is empty.
void AlarmWindow::btnExportarClick() {
    const QString suggested =
        QDir(options_.exportDir.isEmpty() ? QDir::homePath() : options_.exportDir)
            .filePath(QStringLiteral("alarmes.csv"));
    const QString path =
        options_.chooseExportFile
            ? options_.chooseExportFile(this, suggested)
            : QFileDialog::getSaveFileName(this, btnExportar->text().remove(u'&'), suggested,
                                           texts_.text(lang::Alarmes_filtroCsv));
    // An empty path means the choice was cancelled: nothing is written and no message is shown.
    if (path.isEmpty())
        return;
    // Exports shown_ in journal order (oldest first), not in the grid's newest-first order.
    const FileWriteResult result = writeWholeFile(path, alarmRecordsCsv(shown_));
    if (!result.ok()) {
        // The message names the path, and adds the system's own error text when there is one.
        QString text = texts_.text(lang::Alarmes_msgExportFalhou) + QStringLiteral(":\n") + path;
        if (!result.systemText.isEmpty())
            text += QStringLiteral("\n") + result.systemText;
        boxes_.error(this, windowTitle(), text);
    }
}
