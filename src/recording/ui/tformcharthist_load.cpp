#include "recording/ui/tformcharthist.h"

#include "recording/ui/charttools.h"
#include "recording/wallclock.h"
#include "settings/consolesettings.h"
#include "settings/ui/qcolor.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QChart>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileInfo>
#include <QLineSeries>
#include <QProgressDialog>

#include <algorithm>

using namespace charttools;

bool TFormChartHist::isLoading() const {
    return loader_.isRunning();
}

void TFormChartHist::setBusy(bool busy) {
    carregar_historico->setEnabled(!busy);
    print_chart->setEnabled(!busy);
}

void TFormChartHist::loadFile(const QString &path) {
    loadingPath_ = path;
    setBusy(true);
    progress_->reset();
    progress_->setWindowTitle(windowTitle());
    progress_->setLabelText(QFileInfo(path).fileName());
    // From here the progress window appears once loading has taken its minimum duration.
    progress_->setValue(0);
    loader_.start(path);
}

void TFormChartHist::onLoaderProgress(qint64 done, qint64 total) {
    if (total > 0 && isLoading())
        progress_->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 999)));
}

void TFormChartHist::onLoaderFinished() {
    progress_->reset();
    progress_->hide();
    setBusy(false);
    RunFileData data = loader_.takeResult();
    if (data.status == RunFileStatus::Cancelled) {
        // Given up before anything was shown: the charts keep what they had.
        Q_EMIT loadFinished(false);
        return;
    }
    showLoad(std::move(data));
}

QString TFormChartHist::errorMessage(const RunFileData &data) const {
    const QString name = QDir::toNativeSeparators(loadingPath_);
    if (data.status == RunFileStatus::CannotOpen)
        return QStringLiteral("%1:\n%2\n(%3)")
            .arg(t(lang::HistGraf_msgErroAbrir), name, data.errorText);
    const LangKey &what = data.status == RunFileStatus::BadTimeStamp ? lang::HistGraf_msgErroData
                                                                     : lang::HistGraf_msgErroValor;
    return QStringLiteral("%1, %2 %3:\n'%4' %5")
        .arg(name, t(lang::HistGraf_msgErroLinha))
        .arg(data.errorLine)
        .arg(QString::fromLatin1(data.badText.left(40)), t(what));
}

void TFormChartHist::showLoad(RunFileData data) {
    // Every load starts from empty charts with all series back on them.
    feed_->clear();
    powerFeed_->clear();
    records_ = SeriesTable();
    setTitle(QString());
    timeLoaded_ = false;
    showTimeFormat();
    for (QLineSeries *s : c_.series)
        setOnChart(s, true);
    for (QLineSeries *s : c_.powerSeries)
        setOnChart(s, true);
    // A title a file gave ("Produto 1") is not the next file's.
    for (int n = 0; n < TraySeriesCount; ++n)
        c_.series[std::size_t(n + 3)]->setName(t(lang::HistGrafTraySeries[std::size_t(n)]));

    const SeriesColorSet &colors = consoleSettings().seriesColors();
    for (int i = 0; i < 13; ++i)
        setSeriesColor(c_.series[std::size_t(i)], toQColor(colors.colors[std::size_t(i)]));
    for (int n = 1; n <= TraySeriesCount; ++n)
        setSeriesColor(c_.powerSeries[std::size_t(n - 1)],
                       toQColor(colors.colors[std::size_t(n + 2)]));

    if (data.status == RunFileStatus::CannotOpen) {
        goHome();
        boxes_->error(this, QString(), errorMessage(data));
        Q_EMIT loadFinished(false);
        return;
    }

    const RunFileHeader &h = data.header;
    versionLevel_ = h.versionLevel;
    powerView_->setVisible(versionLevel_ == 3);
    arrangeSeries(h.family, h.trays, h.products, h.versionLevel);

    records_ = std::move(data.records);
    records_.transformX(WallClockConverter());
    breakAtMissingReadings(records_);
    if (!records_.isEmpty()) {
        const auto xs = records_.xs();
        // The axis spans every reading, even around a clock that was set back.
        const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
        firstX_ = xs.front();
        spanFrom_ = *lo;
        spanTo_ = *hi;
    }
    goHome();
    feed_->setTable(&records_);
    powerFeed_->setTable(&records_);
    feed_->refresh();
    powerFeed_->refresh();

    if (!data.ok()) {
        // The readings before the bad line stay plotted; title and time format wait for a
        // file that reads to its end.
        boxes_->error(this, QString(), errorMessage(data));
        Q_EMIT loadFinished(false);
        return;
    }
    if (data.empty) {
        // Nothing to title: an empty chart alone would look like a file of no records.
        boxes_->warning(this, QStringLiteral("%1:\n%2").arg(QDir::toNativeSeparators(loadingPath_),
                                                            t(lang::HistGraf_msgArqVazio)));
        Q_EMIT loadFinished(true);
        return;
    }
    timeLoaded_ = true;
    showTimeFormat();
    setTitle(historyChartTitle(titleTexts_, h.line1, h.trays, h.products));
    if (data.incompleteLine > 0)
        boxes_->warning(
            this, QStringLiteral("%1, %2 %3:\n%4")
                      .arg(QDir::toNativeSeparators(loadingPath_), t(lang::HistGraf_msgErroLinha))
                      .arg(data.incompleteLine)
                      .arg(t(lang::HistGraf_msgLinhaIncompleta)));
    Q_EMIT loadFinished(true);
}

// Which curves the file's family has, arranged from its header so that a file without
// readings yet still shows its own legend.
void TFormChartHist::arrangeSeries(QChar family, int trays, int products, int level) {
    QLineSeries *freezer = c_.series[2];
    const bool isF = family == u'F';
    setActive(freezer, isF);
    setOnChart(freezer, isF);
    feed_->bind(c_.series[0], chartcolumn::Condenser);
    feed_->bind(c_.series[1], chartcolumn::Vacuum);
    if (isF)
        feed_->bind(freezer, chartcolumn::Freezer);

    auto tray = [this](int n) { return c_.series[std::size_t(n + 2)]; };
    auto power = [this](int n) { return c_.powerSeries[std::size_t(n - 1)]; };
    switch (family.unicode()) {
    case u'A':
    case u'B':
        setOnChart(tray(1), true);
        feed_->bind(tray(1), chartcolumn::Temp(1));
        for (int n = 2; n <= TraySeriesCount; ++n)
            setOnChart(tray(n), false);
        break;
    case u'F':
    case u'X':
        for (int n = 1; n <= TraySeriesCount; ++n) {
            if (trays + products < n) {
                setOnChart(tray(n), false);
                setOnChart(power(n), false);
                continue;
            }
            setOnChart(tray(n), true);
            feed_->bind(tray(n), chartcolumn::Temp(n));
            if (n <= trays) {
                tray(n)->setName(t(lang::HistGraf_serieBandeja).arg(n));
                setOnChart(power(n), true);
                if (level == 3)
                    powerFeed_->bind(power(n), chartcolumn::Power(n));
            } else {
                tray(n)->setName(t(lang::HistGraf_serieProduto).arg(n - trays));
                setOnChart(power(n), false);
            }
        }
        break;
    default:
        // 'C', 'D' and letters of no family: condenser and vacuum only.
        for (int n = 1; n <= TraySeriesCount; ++n)
            setOnChart(tray(n), false);
        break;
    }
    Chart1ClickLegend();
}
