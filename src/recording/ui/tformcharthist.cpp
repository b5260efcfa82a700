#include "recording/ui/tformcharthist.h"

#include "recording/runfile.h"
#include "recording/ui/charttools.h"
#include "settings/configfile.h"
#include "settings/consolesettings.h"
#include "settings/paths.h"
#include "settings/ui/qcolor.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QChart>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace charttools;

const QString TFormChartHist::TimeFormatInitial = QStringLiteral("hh:mm:ss<br>dd/MM");
const QString TFormChartHist::TimeFormatLoaded = QStringLiteral("hh:mm<br>dd/MM");

namespace {

TFormChartHist::ScaleLimits limitsFromConfig() {
    const ConfigData &config = consoleSettings().config();
    return {config.TempScaleMin, config.TempScaleMax, config.VacuumScaleMin, config.VacuumScaleMax};
}

// A small printer for the print button: the style has no such icon.
QIcon printerIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 3.5, 13, 9));
    p.setBrush(QColor(150, 160, 170));
    p.drawRoundedRect(QRectF(3.5, 11.5, 25, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 18.5, 15, 10));
    p.drawLine(QPointF(11, 22), QPointF(21, 22));
    p.drawLine(QPointF(11, 25), QPointF(19, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 170, 60));
    p.drawEllipse(QPointF(24.5, 15), 1.5, 1.5);
    return QIcon(pm);
}

void colourAxis(QValueAxis *axis, const QColor &c) {
    QPen pen = axis->linePen();
    pen.setColor(c);
    axis->setLinePen(pen);
    axis->setLabelsColor(c);
    axis->setTitleBrush(c);
}

} // namespace

TFormChartHist::TFormChartHist(QWidget *parent, const ScaleLimits &limits, MessageBoxes *boxes)
    : QDialog(parent), boxes_(boxes ? boxes : &MessageBoxes::standard()), limits_(limits) {
    // The history folder is the working folder as it is when the window opens.
    const QString &workDir = consoleSettings().workDir();
    historyDir_ = workDir.isEmpty() ? QDir::currentPath() : workDir;
    build();
    applyLanguage();
    applyDesignColors();
    applyScaleLimits();
    showReadout(historyReadoutOutside(readoutTexts_));
    connect(&loader_, &RunFileLoader::progress, this, &TFormChartHist::onLoaderProgress);
    connect(&loader_, &RunFileLoader::finished, this, &TFormChartHist::onLoaderFinished);
}

TFormChartHist::TFormChartHist(QWidget *parent, MessageBoxes *boxes)
    : TFormChartHist(parent, limitsFromConfig(), boxes) {}

TFormChartHist::~TFormChartHist() {
    // The readings go before the feeds that point at them.
    feed_->clear();
    powerFeed_->clear();
}

void TFormChartHist::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Curves loaded before the window was shown were cut for a guessed width.
    feed_->refresh();
    powerFeed_->refresh();
}

void TFormChartHist::build() {
    setObjectName(QStringLiteral("TFormChartHist"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(true);
    // The size when it is restored; resizing clears the maximized state, so it comes first.
    resize(1200, 800);
    setWindowState(windowState() | Qt::WindowMaximized);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(ToolBar1);
    buildCharts();
    layout->addWidget(chartView_, 1);
    layout->addWidget(powerView_);

    progress_ = new QProgressDialog(this);
    progress_->setObjectName(QStringLiteral("progressLoad"));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(400);
    progress_->setRange(0, 1000);
    // A new dialog would show itself after the minimum duration even with nothing to do.
    progress_->reset();
    progress_->hide();
    connect(progress_, &QProgressDialog::canceled, &loader_, &RunFileLoader::cancel);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilter(QStringLiteral("Arquivo de dados (*.dat)"));
    OpenDialog1->setDefaultSuffix(QStringLiteral("dat"));
    connect(OpenDialog1, &QFileDialog::fileSelected, this, &TFormChartHist::loadFile);
}

void TFormChartHist::buildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(40);
    ToolBar1->setIconSize(QSize(26, 26));
    ToolBar1->setMovable(false);

    action_fechar = new QAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                QStringLiteral("Fechar"), this);
    action_fechar->setObjectName(QStringLiteral("action_fechar"));
    action_fechar->setShortcut(QKeySequence(Qt::Key_Escape));
    carregar_historico = new QAction(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                     QStringLiteral("Carregar"), this);
    carregar_historico->setObjectName(QStringLiteral("carregar_historico"));
    carregar_historico->setShortcut(QKeySequence::Open);
    print_chart = new QAction(printerIcon(), QStringLiteral("Imprimir"), this);
    print_chart->setObjectName(QStringLiteral("print_chart"));
    print_chart->setShortcut(QKeySequence::Print);
    connect(action_fechar, &QAction::triggered, this, &TFormChartHist::action_fecharExecute);
    connect(carregar_historico, &QAction::triggered, this,
            &TFormChartHist::carregar_historicoExecute);
    connect(print_chart, &QAction::triggered, this, &TFormChartHist::print_chartExecute);

    auto button = [this](QAction *action, const char *name) {
        ToolBar1->addAction(action);
        auto *b = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(action));
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(39, 38);
        b->setAutoRaise(true);
        return b;
    };
    btnFechar = button(action_fechar, "btnFechar");
    ToolBar1->addSeparator();
    btnHist = button(carregar_historico, "btnHist");
    ToolBar1->addSeparator();
    btnImp = button(print_chart, "btnImp");
}

void TFormChartHist::buildCharts() {
    c_ = makeRunCharts(TimeFormatInitial);
    for (QLineSeries *s : c_.series)
        s->setName(QString());
    QFont titleFont = c_.chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(10);
    c_.chart->setTitleFont(titleFont);
    keepNiceTicks(c_.leftAxis, 10);
    keepNiceTicks(c_.rightAxis, 10);
    colourAxis(c_.leftAxis, Qt::red);
    colourAxis(c_.rightAxis, QColor(0, 128, 0));
    c_.powerAxis->setTitleText(QString::fromUtf8(lang::HistGraf_axisPot.def));

    chartView_ = new ZoomPanChartView(c_.chart, this);
    chartView_->setObjectName(QStringLiteral("Chart1View"));
    powerView_ = new ZoomPanChartView(c_.power, this);
    powerView_->setObjectName(QStringLiteral("ChartPowerView"));
    powerView_->setFixedHeight(188);

    readout_ = new QLabel(chartView_->viewport());
    readout_->setObjectName(QStringLiteral("ChartTool1"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    mono.setPointSizeF(9);
    readout_->setFont(mono);
    readout_->setFrameShape(QFrame::Box);
    readout_->setLineWidth(1);
    readout_->setMargin(3);
    readout_->setAutoFillBackground(true);
    QPalette pal = readout_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    readout_->setPalette(pal);
    // The mouse goes through to the chart, so the readout never blocks it.
    readout_->setAttribute(Qt::WA_TransparentForMouseEvents);

    feed_ = new DecimatedFeed(c_.chart, c_.timeAxis, this);
    powerFeed_ = new DecimatedFeed(c_.power, c_.powerTimeAxis, this);

    connectLegendCheckBoxes(c_.chart, this, [this](QAbstractSeries *) { Chart1ClickLegend(); });
    connectLegendCheckBoxes(c_.power, this);
    connect(chartView_, &ZoomPanChartView::mouseMoved, this, &TFormChartHist::Chart1MouseMove);
    connect(chartView_, &ZoomPanChartView::mouseLeft, this,
            [this] { showReadout(historyReadoutOutside(readoutTexts_)); });
    connect(chartView_, &ZoomPanChartView::scrolled, this, &TFormChartHist::Chart1Scroll);
    connect(chartView_, &ZoomPanChartView::zoomResetRequested, this, &TFormChartHist::goHome);
    connect(powerView_, &ZoomPanChartView::zoomResetRequested, this, &TFormChartHist::goHome);
    // Queued: the view sets its scene rectangle after the chart's new plot area is known,
    // and the placing needs both.
    connect(c_.chart, &QChart::plotAreaChanged, this, &TFormChartHist::placeReadout,
            Qt::QueuedConnection);
    // A chart taller than its view (a small window, a long title) is scrolled within it: the
    // readout, a widget over the view, moves with the picture.
    for (QScrollBar *bar : {chartView_->horizontalScrollBar(), chartView_->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &TFormChartHist::placeReadout);
    // Time labels take about 110 pixels: as many ticks as fit.
    for (const auto &chartAxis :
         {std::pair{c_.chart, c_.timeAxis}, std::pair{c_.power, c_.powerTimeAxis}}) {
        QDateTimeAxis *axis = chartAxis.second;
        connect(chartAxis.first, &QChart::plotAreaChanged, axis, [axis](const QRectF &plot) {
            const int ticks = std::clamp(int(plot.width() / 110), 3, 16);
            if (axis->tickCount() != ticks)
                axis->setTickCount(ticks);
        });
        connect(axis, &QDateTimeAxis::tickCountChanged, this, &TFormChartHist::showTimeFormat);
        connect(axis, &QDateTimeAxis::rangeChanged, this, &TFormChartHist::showTimeFormat);
    }
}

// The readout sits in a band of Chart1's top margin kept for it, above the title and the
// plot, so it never hides a curve; the band follows the readout's height (font, language).
void TFormChartHist::placeReadout() {
    if (rendering_)
        return;
    constexpr int Gap = 4;
    QMargins margins = c_.chart->margins();
    const int band = readout_->sizeHint().height() + 2 * Gap;
    if (margins.top() != band) {
        margins.setTop(band);
        c_.chart->setMargins(margins); // lays the chart out again, and comes back here
        return;
    }
    // Inside the chart's background, which is inset by the chart layout's margin.
    qreal left = 0, top = 0, right = 0, bottom = 0;
    c_.chart->layout()->getContentsMargins(&left, &top, &right, &bottom);
    const QPointF corner(c_.chart->plotArea().left(), top + Gap);
    readout_->move(chartView_->mapFromScene(c_.chart->mapToScene(corner)));
}

void TFormChartHist::applyLanguage() {
    texts_ = WindowTexts::load(this, *boxes_);
    setWindowTitle(t(lang::HistGraf_titulo));
    btnFechar->setToolTip(t(lang::HistGraf_btnFecharHint));
    btnHist->setToolTip(t(lang::HistGraf_btnHistHint));
    btnImp->setToolTip(t(lang::HistGraf_btnImpHint));
    applyRunChartTexts(c_, [this](const LangKey &key) { return t(key); });
    titleTexts_ = {t(lang::HistGraf_titulo1QRep), t(lang::HistGraf_titulo2QRep),
                   t(lang::HistGraf_titulo3QRep), t(lang::HistGraf_titulo4QRep)};
    readoutTexts_.cond = t(lang::MSG_msgCond);
    readoutTexts_.vacuum = t(lang::MSG_msgVacuo);
    readoutTexts_.elapsed = t(lang::MSG_msgDecor);
    readoutTexts_.days = t(lang::MSG_msgDias_hist);
    readoutTexts_.tempUnit = t(lang::MSG_msgUnidTemp);
    readoutTexts_.vacuumUnit = t(lang::MSG_msgUnidVacuo);
    readoutTexts_.outsideCond = t(lang::HistGraf_legcond);
    readoutTexts_.outsideVacuum = t(lang::HistGraf_legVacuo);
    readoutTexts_.outsideElapsed = t(lang::HistGraf_legDecor);
    OpenDialog1->setWindowTitle(t(lang::HistGraf_titulo1Dialog));
    OpenDialog1->setNameFilter(t(lang::HistGraf_filtroDados));
    action_fechar->setText(t(lang::HistGraf_acFechar));
    carregar_historico->setText(t(lang::HistGraf_acCarregar));
    print_chart->setText(t(lang::HistGraf_acImprimir));
}

// Until a file brings the colours of password.ini: condenser blue, vacuum green, freezer
// aqua, and the plant's defaults for the trays.
void TFormChartHist::applyDesignColors() {
    setSeriesColor(c_.series[0], Qt::blue);
    setSeriesColor(c_.series[1], QColor(0, 128, 0));
    setSeriesColor(c_.series[2], Qt::cyan);
    for (int n = 1; n <= TraySeriesCount; ++n) {
        const QColor c = toQColor(defaultSeriesColor(n + 2));
        setSeriesColor(c_.series[std::size_t(n + 2)], c);
        setSeriesColor(c_.powerSeries[std::size_t(n - 1)], c);
    }
}

void TFormChartHist::applyScaleLimits() {
    applyScalePair(c_.leftAxis, limits_.TempScaleMin, limits_.TempScaleMax);
    applyScalePair(c_.rightAxis, limits_.VacuumScaleMin, limits_.VacuumScaleMax);
}

// The whole run at the scale limits: a right click undoes zooming and scrolling.
void TFormChartHist::goHome() {
    c_.chart->zoomReset();
    c_.power->zoomReset();
    applyScaleLimits();
    c_.powerAxis->setRange(-5, 105);
    if (!records_.isEmpty()) {
        // One reading alone still gets a span to be drawn in.
        const qint64 pad = spanFrom_ == spanTo_ ? 30 * 60 * 1000 : 0;
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(spanFrom_ - pad);
        const QDateTime to = QDateTime::fromMSecsSinceEpoch(spanTo_ + pad);
        c_.timeAxis->setRange(from, to);
        c_.powerTimeAxis->setRange(from, to);
    }
}

void TFormChartHist::Chart1ClickLegend() {
    c_.rightAxis->setGridLineVisible(isActive(c_.series[1]) && !isActive(c_.series[0]));
}

void TFormChartHist::Chart1Scroll() {
    chartView_->viewport()->setCursor(Qt::SizeAllCursor);
}

void TFormChartHist::Chart1MouseMove(const QPointF &viewPos) {
    const QPointF scenePos = QPointF(chartView_->mapToScene(QPoint(0, 0))) + viewPos;
    const QPointF p = c_.chart->mapFromScene(scenePos);
    const QRectF plot = c_.chart->plotArea();
    const bool inside =
        p.x() > plot.left() && p.x() < plot.right() && p.y() > plot.top() && p.y() < plot.bottom();
    QString text;
    if (inside && c_.series[0]->count() > 0 && c_.series[1]->count() > 0 && !records_.isEmpty()) {
        const double fx = (p.x() - plot.left()) / plot.width();
        const double fy = (plot.bottom() - p.y()) / plot.height();
        const double t0 = double(c_.timeAxis->min().toMSecsSinceEpoch());
        const double t1 = double(c_.timeAxis->max().toMSecsSinceEpoch());
        const double tc = t0 + fx * (t1 - t0);
        const double vc = c_.leftAxis->min() + fy * (c_.leftAxis->max() - c_.leftAxis->min());
        const double vv = c_.rightAxis->min() + fy * (c_.rightAxis->max() - c_.rightAxis->min());
        text = historyReadout(readoutTexts_, vc, vv, std::llround(tc - double(firstX_)));
    } else {
        text = historyReadoutOutside(readoutTexts_);
    }
    showReadout(text);
}

void TFormChartHist::showReadout(const QString &text) {
    if (readout_->text() == text)
        return;
    readout_->setText(text);
    readout_->adjustSize();
    placeReadout();
}

void TFormChartHist::showTimeFormat() {
    for (QDateTimeAxis *axis : {c_.timeAxis, c_.powerTimeAxis}) {
        QString format = TimeFormatInitial;
        if (timeLoaded_) {
            const qint64 step =
                axis->min().msecsTo(axis->max()) / std::max(1, axis->tickCount() - 1);
            if (step >= 60 * 1000)
                format = TimeFormatLoaded;
        }
        if (axis->format() != format)
            axis->setFormat(format);
    }
}

bool TFormChartHist::titleVisible() const {
    return !c_.chart->title().isEmpty();
}

void TFormChartHist::setTitle(const QString &title) {
    title_ = title;
    // The chart draws its title as rich text: the file's text must not become markup, and the
    // doubled blanks of the texts are kept.
    QString html = title.toHtmlEscaped();
    html.replace(u' ', QStringLiteral("&nbsp;"));
    html.replace(u'\n', QStringLiteral("<br>"));
    c_.chart->setTitle(
        html.isEmpty() ? html : QStringLiteral("<center>") + html + QStringLiteral("</center>"));
}

void TFormChartHist::action_fecharExecute() {
    reject();
}

void TFormChartHist::carregar_historicoExecute() {
    if (isLoading())
        return;
    const QString dados = findFileNoCase(historyDir_, RunDataFolderName);
    OpenDialog1->setDirectory(QDir(dados).exists() ? dados : historyDir_);
    OpenDialog1->selectNameFilter(OpenDialog1->nameFilters().value(0));
    OpenDialog1->setWindowTitle(t(lang::HistGraf_titulo1Dialog));
    OpenDialog1->open();
}

void TFormChartHist::print_chartExecute() {
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageOrientation(QPageLayout::Landscape);
    auto *preview = new QPrintPreviewDialog(printer, this);
    preview->setObjectName(QStringLiteral("ChartPreviewer1"));
    preview->setWindowTitle(QStringLiteral("Imprimir Gráfico"));
    preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QPrintPreviewDialog::paintRequested, this, &TFormChartHist::printChart);
    connect(preview, &QObject::destroyed, this, [printer] { delete printer; });
    connect(preview, &QDialog::finished, readout_, &QWidget::show);
    readout_->hide();
    if (!titleVisible())
        setTitle(title_);
    preview->open();
}

void TFormChartHist::printChart(QPrinter *printer) {
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    renderChart(&painter, QRectF(0, 0, page.width(), page.height()));
}

void TFormChartHist::renderChart(QPainter *painter, const QRectF &target) {
    if (target.isEmpty())
        return;
    // Laid out again in the page's proportions, so the chart fills the page rather than a
    // strip of it, at a size whose texts read well once scaled; then put back as it was.
    constexpr qreal PrintWidth = 1300;
    const QRectF onScreen = c_.chart->geometry();
    // The readout is left out of the picture, and so is the band kept for it (the screen's
    // placing must not put the band back halfway).
    rendering_ = true;
    const QMargins screenMargins = c_.chart->margins();
    c_.chart->setMargins(QMargins(screenMargins.left(), screenMargins.left(), screenMargins.right(),
                                  screenMargins.bottom()));
    c_.chart->setGeometry(QRectF(
        onScreen.topLeft(), QSizeF(PrintWidth, PrintWidth * target.height() / target.width())));
    // The scene holds the chart only: the readout is a widget over it and stays out.
    c_.chart->scene()->render(painter, target, c_.chart->sceneBoundingRect(), Qt::KeepAspectRatio);
    c_.chart->setMargins(screenMargins);
    c_.chart->setGeometry(onScreen);
    rendering_ = false;
    placeReadout();
}
