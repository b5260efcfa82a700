#pragma once

#include "alarms/alarmjournal.h"
#include "settings/ui/windowtexts.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class AlarmRecorder;
class AlarmSound;
class Equipments;
class MessageBoxes;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// What the history tab shows of the journal.
struct AlarmHistoryFilter {
    int address = 0; // 0: every equipment
    QString alarm;   // an alarm id; empty: every alarm
    QDate from;      // inclusive; null: no limit
    QDate to;        // inclusive; null: no limit
};
// The records the filter lets through, in journal order. An alarm flood belongs to no
// equipment and no alarm: it passes only when neither is chosen.
QList<AlarmRecord> filterAlarmRecords(const QList<AlarmRecord> &records,
                                      const AlarmHistoryFilter &filter);

// The alarms of every equipment in one window an operator keeps open beside the main
// window: the alarms that are not normal ("Ativos"), acknowledged one by one or all at once
// with a comment, and the alarm journal ("Histórico") with filters and a CSV export.
class AlarmWindow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString settingsDir; // where the sound setting is kept; empty: not kept
        QString exportDir;   // where the CSV dialog starts
        // Asks for the file a CSV export goes to (empty: cancelled); a save dialog when unset.
        std::function<QString(QWidget *parent, const QString &suggested)> chooseExportFile;
        // The time of an acknowledgement; the clock when unset.
        std::function<QDateTime()> now;
    };

    AlarmWindow(AlarmRecorder &recorder, const Equipments &table, AlarmSound *sound,
                MessageBoxes &boxes, const WindowTexts &texts, Options options,
                QWidget *parent = nullptr);

    // Every text again, in the language of texts.
    void retranslate(const WindowTexts &texts);
    // Shows the window, brings it to the front and gives it the keyboard.
    void raiseWindow();

    // The active alarms as the board holds them, newest first.
    void showActive();
    void btnReconhecerClick();
    void btnReconhecerTodosClick();
    // The journal read again (with what lyoctl may have added) and the filters applied.
    void reloadHistory();
    void applyHistoryFilter();
    void btnExportarClick();
    // The records the history shows now.
    const QList<AlarmRecord> &shownRecords() const { return shown_; }

    QTabWidget *tabs = nullptr;
    QWidget *tabAtivos = nullptr;
    QTableWidget *gridAtivos = nullptr;
    QLabel *lbAvalanche = nullptr;
    QLabel *lbComentario = nullptr;
    QLineEdit *edComentario = nullptr;
    QPushButton *btnReconhecer = nullptr;
    QPushButton *btnReconhecerTodos = nullptr;

    QWidget *tabHistorico = nullptr;
    QLabel *lbEquipamento = nullptr;
    QComboBox *cbEquipamento = nullptr;
    QLabel *lbAlarme = nullptr;
    QComboBox *cbAlarme = nullptr;
    QLabel *lbDe = nullptr;
    QDateEdit *edDe = nullptr;
    QLabel *lbAte = nullptr;
    QDateEdit *edAte = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnExportar = nullptr;
    QTableWidget *gridHistorico = nullptr;
    QLabel *lbEventos = nullptr;

    QCheckBox *ckSom = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    static QTableWidget *makeGrid(QWidget *parent, const char *name, int columns);
    void buildActiveTab();
    void buildHistoryTab();
    void applyTexts();
    void updateAckButtons();
    void fillFilterChoices();
    AlarmHistoryFilter historyFilter() const;
    void setHistoryRow(int row, const AlarmRecord &record);
    void showHistoryCount();
    // An event the console wrote, shown without reading the journal again.
    void addToHistory(const AlarmRecord &record);
    QString stateText(AlarmState state) const;
    QString eventText(AlarmEventKind kind) const;
    QString equipmentText(int address, const QString &recordedName = QString()) const;
    QString alarmText(const QString &alarm, const QString &recordedText = QString()) const;
    QDateTime now() const;

    AlarmRecorder &recorder_;
    const Equipments &table_;
    AlarmSound *sound_;
    MessageBoxes &boxes_;
    WindowTexts texts_;
    Options options_;
    QList<AlarmRecord> records_; // the journal as last read
    QList<AlarmRecord> shown_;   // what the filters let through
    QStringList historyNotes_;   // what is wrong with the journal as last read
    bool datesChosen_ = false;   // the operator set the date range: a reload keeps it
    bool historyRead_ = false;   // records_ holds the journal (read once, then kept up)
};
