/*
 * Gives a TAnalogMeter the console's vacuum gauge look and its fixed 0..2000 scale; the zone
 * limits are left to the caller.
 */
#include "widgets/vacuumgauge.h"

#include "widgets/analogmeter.h"

void setUpVacuumGauge(TAnalogMeter &m) {
    m.setFixedSize(167, 149);
    QFont font = m.font();
    font.setPixelSize(13);
    m.setFont(font);
    m.setFontColor(QColor(0, 128, 0));
    m.setCaption(QStringLiteral("uHg"));
    m.setCaptionPosition(TAnalogMeter::cpBottom);
    m.setCaptionVertAdj(15);
    m.setTickDigits(0);
    m.setValueDigits(0);
    // The value is not printed; the needle and tick labels show the reading.
    m.setShowValue(false);
    m.setLowZoneColor(QColor(0, 128, 0));
    m.setOKZoneColor(QColor(Qt::yellow));
    m.setHighZoneColor(QColor(Qt::red));
    m.setKnobSize(10);
    m.setNeedleWidth(2);
    m.setShowTicksScale(true);
    m.setMin(0);
    m.setMax(2000);
    m.setTickCount(5);
}
