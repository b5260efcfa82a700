#include "alarms/alarmrecorder.h"
#include "console/accessories.h"
#include "console/ui/overviewwindow.h"
#include "console/ui/tfmain.h"
#include "recording/ui/tformcharthist.h"
#include "report/ui/reportbutton.h"
#include "settings/consolesettings.h"
#include "settings/ui/qcolor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Never narrower than its caption: a squeezed button would show "Cal…ora". Eleven of them
// and the logo fit a 1024-pixel screen because the short captions no longer take the width
// of the long ones.
class ToolbarButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override { return QToolButton::sizeHint().expandedTo({64, 65}); }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QToolButton *toolButton(QWidget *parent, const char *name, const QString &caption,
                        QStyle::StandardPixmap icon) {
    auto *b = new ToolbarButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    return b;
}

// The product's name on the left of the strip: drawn, so it scales with the screen.
QPixmap logo(int height, qreal ratio) {
    const QString name = QStringLiteral("Tavrel");
    const QString product = QStringLiteral("Liofilizador");
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPointSizeF(height * 0.30);
    QFont small = QApplication::font();
    small.setPointSizeF(height * 0.16);
    // As wide as the name needs and no wider: the twelve buttons and the logo fit a
    // 1024-pixel screen.
    const int width = std::max(8 + QFontMetrics(f).horizontalAdvance(name),
                               10 + QFontMetrics(small).horizontalAdvance(product)) +
                      8;
    QPixmap pm(QSize(width, height) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(f);
    p.setPen(QColor(0x1f, 0x3b, 0x57));
    p.drawText(QRectF(8, 4, width - 8, height * 0.55), Qt::AlignLeft | Qt::AlignBottom, name);
    f = small;
    p.setFont(f);
    p.setPen(QColor(0x3d, 0x6d, 0x8f));
    p.drawText(QRectF(10, height * 0.58, width - 10, height * 0.4), Qt::AlignLeft | Qt::AlignTop,
               product);
    return pm;
}

// The overview's star, drawn: no picture file to miss.
QIcon starIcon() {
    QPixmap pm(QSize(28, 28) * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 == 0 ? 13.0 : 5.4;
        const double a = M_PI / 2 + k * M_PI / 5;
        star << QPointF(14 + r * std::cos(a), 14.5 - r * std::sin(a));
    }
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x00), 1.2));
    p.setBrush(QColor(0xf2, 0xb7, 0x05));
    p.drawPolygon(star);
    return QIcon(pm);
}

} // namespace

void TFMain::buildToolbar() {
    auto *Panel2 = new QFrame(centralWidget());
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setMinimumHeight(79);
    Panel2->setAutoFillBackground(true);
    QPalette pal = Panel2->palette();
    QLinearGradient g(0, 0, 0, 79);
    g.setColorAt(0, QColor(0xf4, 0xf7, 0xfa));
    g.setColorAt(1, QColor(0xdc, 0xe5, 0xee));
    pal.setBrush(QPalette::Window, g);
    Panel2->setPalette(pal);
    auto *h = new QHBoxLayout(Panel2);
    h->setContentsMargins(7, 4, 7, 4);
    h->setSpacing(0);

    btnConfig = toolButton(Panel2, "btnConfig", QStringLiteral("&Configurar"),
                           QStyle::SP_FileDialogDetailedView);
    btnProgramar = toolButton(Panel2, "btnProgramar", QStringLiteral("&Programar"),
                              QStyle::SP_FileDialogContentsView);
    btnStart = toolButton(Panel2, "btnStart", QStringLiteral("&Iniciar"), QStyle::SP_MediaPlay);
    btnGravacao =
        toolButton(Panel2, "btnGravacao", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton);
    btnHist =
        toolButton(Panel2, "btnHist", QStringLiteral("&Histórico"), QStyle::SP_FileDialogListView);
    btnVisaoGeral = toolButton(Panel2, "btnVisaoGeral", QStringLiteral("&Visão geral"),
                               QStyle::SP_FileDialogListView);
    btnVisaoGeral->setIcon(starIcon());
    btnCalc =
        toolButton(Panel2, "btnCalc", QStringLiteral("C&alculadora"), QStyle::SP_ComputerIcon);
    btnBlocoNotas =
        toolButton(Panel2, "btnBlocoNotas", QStringLiteral("A&notações"), QStyle::SP_FileIcon);
    btnExplorer =
        toolButton(Panel2, "btnExplorer", QStringLiteral("&Explorer"), QStyle::SP_DirOpenIcon);
    btnAjuda =
        toolButton(Panel2, "btnAjuda", QStringLiteral("Aju&da"), QStyle::SP_DialogHelpButton);
    btnSair = toolButton(Panel2, "btnSair", QStringLiteral("&Sair"), QStyle::SP_DialogCloseButton);
    // Made last, so the buttons before it keep their letters; shown beside the history.
    btnAlarmes =
        toolButton(Panel2, "btnAlarmes", QStringLiteral("Alarmes"), QStyle::SP_MessageBoxWarning);
    for (QToolButton *b : {btnConfig, btnProgramar, btnStart, btnGravacao, btnHist, btnAlarmes,
                           btnVisaoGeral, btnCalc, btnBlocoNotas, btnExplorer, btnAjuda, btnSair})
        h->addWidget(b);
    h->addStretch();
    auto *Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logo(64, devicePixelRatioF()));
    h->addWidget(Image1);
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(Panel2);
    // Flat buttons draw no focus frame of their own: without this a keyboard user tabbing
    // along the strip cannot see where Space or Enter will act.
    Panel2->setStyleSheet(QStringLiteral(
        "QToolButton:focus { border: 2px solid palette(highlight); border-radius: 4px; }"));

    btnStart->setEnabled(false);
    btnGravacao->setEnabled(false);

    connect(btnStart, &QToolButton::clicked, this, &TFMain::btnStartClick);
    connect(btnGravacao, &QToolButton::clicked, this, &TFMain::btnGravacaoClick);
    connect(btnHist, &QToolButton::clicked, this, &TFMain::btnHistClick);
    connect(btnAlarmes, &QToolButton::clicked, this, &TFMain::btnAlarmesClick);
    connect(btnVisaoGeral, &QToolButton::clicked, this, &TFMain::btnVisaoGeralClick);
    connect(btnProgramar, &QToolButton::clicked, this, &TFMain::btnProgramarClick);
    connect(btnSair, &QToolButton::clicked, this, &TFMain::close);
    connect(btnConfig, &QToolButton::clicked, this, &TFMain::btnConfigClick);
    connect(btnAjuda, &QToolButton::clicked, this, &TFMain::Ajuda1Click);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TFMain::Ajuda1Click);
    auto launcher = [this](Accessory which) {
        return [this, which] {
            LaunchAccessory(
                AccessoryCommandFor(which, consoleSettings().passwordIniPath(), options_.workDir));
        };
    };
    connect(btnCalc, &QToolButton::clicked, this, launcher(Accessory::Calculator));
    connect(btnBlocoNotas, &QToolButton::clicked, this, launcher(Accessory::Notes));
    connect(btnExplorer, &QToolButton::clicked, this, launcher(Accessory::Explorer));
}

void TFMain::btnHistClick() {
    // The live refresh, the polling and the recorder go on while the viewer is open.
    TFormChartHist viewer(this,
                          {config().TempScaleMin, config().TempScaleMax, config().VacuumScaleMin,
                           config().VacuumScaleMax},
                          boxes_);
    ReportContext report;
    report.workDir = options_.workDir;
    report.texts = texts_.texts();
    report.boxes = boxes_;
    for (std::size_t n = 0; n < report.colors.size(); ++n)
        report.colors[n] = toQColor(consoleSettings().seriesColors().colors.at(n));
    addReportButton(viewer, report);
    viewer.exec();
}

void TFMain::btnVisaoGeralClick() {
    if (!overview_) {
        overview_ = new OverviewWindow(
            link_->equipments(), texts_,
            [this](int address) { return alarms_->board().activeCount(address); }, this);
        overview_->setCount(TabControl1->count());
        overview_->setSelected(selectedAddress_);
        // The operator goes from a tile to that equipment's readings on this window.
        connect(overview_, &OverviewWindow::equipmentChosen, this, [this](int address) {
            selectTab(address - 1);
            raise();
            activateWindow();
        });
        // An alarm counts on its tile as soon as the board has it, not a refresh later.
        connect(alarms_, &AlarmRecorder::changed, overview_, &OverviewWindow::refresh);
        const QSize fits = overview_->sizeHint().boundedTo(screen()->availableGeometry().size() -
                                                           QSize(0, 40)); // its title bar
        overview_->resize(fits);
    }
    overview_->show();
    overview_->raise();
    overview_->activateWindow();
}
