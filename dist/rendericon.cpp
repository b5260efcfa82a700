// Renders the application's SVG icon as a square PNG of the given size, for the icon
// theme's fixed-size folders.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    // Exactly three arguments are required. Otherwise `ok` stays false and the usage message is
    // printed, as it is for a size outside 8–1024.
    const int size = args.size() == 4 ? args[2].toInt(&ok) : 0;
    if (!ok || size < 8 || size > 1024) {
        QTextStream(stderr) << "usage: lyo_rendericon ICON.svg SIZE OUT.png\n";
        // 64 is the sysexits code for a usage error.
        return 64;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        QTextStream(stderr) << "lyo_rendericon: cannot read " << args[1] << "\n";
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The image starts fully transparent, so whatever the SVG leaves unpainted stays clear in the
    // PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    // The painter is ended before saving, so all drawing has reached the image.
    painter.end();
    if (!image.save(args[3], "PNG")) {
        QTextStream(stderr) << "lyo_rendericon: cannot write " << args[3] << "\n";
        return 1;
    }
    return 0;
}
