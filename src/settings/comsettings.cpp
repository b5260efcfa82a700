/*
 * Reads and writes the serial port settings in COM.INI. applyComValue turns one key's text into a
 * ComSettings field, matching without regard to case and falling back to a default for unknown
 * text. loadComSettings starts from the caller's settings and overrides only the keys the file
 * holds. saveComSettings writes every key in one call, using the text functions whose output
 * applyComValue reads back.
 */
#include "settings/comsettings.h"

#include "settings/inifile.h"

#include <QStringList>

// Accepted baud texts; "Custom" means the rate is taken from CustomBaudRate.
const QStringList &baudTexts() {
    static const QStringList texts = {"Custom", "110",    "300",    "600",   "1200",  "2400",
                                      "4800",   "9600",   "14400",  "19200", "38400", "56000",
                                      "57600",  "115200", "128000", "256000"};
    return texts;
}

// toInt yields 0 when BaudText is not a number.
qint32 ComSettings::baudRate() const {
    if (BaudText.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0)
        return CustomBaudRate;
    return BaudText.toInt();
}

void applyComValue(ComSettings &s, const QString &key, const QString &text) {
    const QString k = key.toLower();
    const QString v = text.trimmed();
    auto is = [&v](const char *t) { return v.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    if (k == "port") {
        s.Port = v;
    } else if (k == "baudrate") {
        // An unlisted baud text falls back to "9600". A match stores the list's own spelling, so
        // "custom" becomes "Custom", which loadComSettings then compares exactly.
        s.BaudText = QStringLiteral("9600");
        for (const QString &t : baudTexts())
            if (is(t.toLatin1().constData()))
                s.BaudText = t;
    } else if (k == "custombaudrate") {
        bool ok = false;
        const int rate = v.toInt(&ok);
        // A non-numeric or non-positive rate leaves the previous custom rate.
        if (ok && rate > 0)
            s.CustomBaudRate = rate;
    } else if (k == "stopbits") {
        // Unknown texts fall back to one stop bit, eight data bits and no parity.
        s.StopBits = is("1.5") ? QSerialPort::OneAndHalfStop
                     : is("2") ? QSerialPort::TwoStop
                               : QSerialPort::OneStop;
    } else if (k == "databits") {
        s.DataBits = is("5")   ? QSerialPort::Data5
                     : is("6") ? QSerialPort::Data6
                     : is("7") ? QSerialPort::Data7
                               : QSerialPort::Data8;
    } else if (k == "parity") {
        s.Parity = is("odd")     ? QSerialPort::OddParity
                   : is("even")  ? QSerialPort::EvenParity
                   : is("mark")  ? QSerialPort::MarkParity
                   : is("space") ? QSerialPort::SpaceParity
                                 : QSerialPort::NoParity;
    } else if (k == "flowcontrol") {
        // An unknown flow text sets CustomFlow and keeps the previous FlowControl; flowControlText
        // then writes "Custom" back.
        s.CustomFlow = false;
        if (is("hardware"))
            s.FlowControl = QSerialPort::HardwareControl;
        else if (is("software"))
            s.FlowControl = QSerialPort::SoftwareControl;
        else if (is("none"))
            s.FlowControl = QSerialPort::NoFlowControl;
        else
            s.CustomFlow = true;
    }
}

ComSettings loadComSettings(const QString &comIniPath, ComSettings current) {
    const IniDocument doc = IniFile(comIniPath).load();
    // CustomBaudRate is not in this list because it is applied afterwards, and only once the baud
    // text is known.
    for (const char *key : {"Port", "BaudRate", "StopBits", "DataBits", "Parity", "FlowControl"}) {
        if (const auto value = doc.value(ComIniSection, QString::fromLatin1(key)))
            applyComValue(current, QString::fromLatin1(key), *value);
    }
    // The custom rate only counts with a "Custom" baud text.
    if (current.BaudText == QLatin1String("Custom")) {
        if (const auto value = doc.value(ComIniSection, QStringLiteral("CustomBaudRate")))
            applyComValue(current, QStringLiteral("CustomBaudRate"), *value);
    }
    return current;
}

bool saveComSettings(const QString &comIniPath, const ComSettings &s, IniFile::WriteError *error) {
    QList<IniFile::KeyValue> values = {{QStringLiteral("Port"), s.Port},
                                       {QStringLiteral("BaudRate"), baudTextOf(s)}};
    // The custom rate is written only when the baud text is "Custom", matching what
    // loadComSettings reads.
    if (s.BaudText.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0)
        values.append({QStringLiteral("CustomBaudRate"), QString::number(s.CustomBaudRate)});
    values.append({QStringLiteral("StopBits"), stopBitsText(s.StopBits)});
    values.append({QStringLiteral("DataBits"), dataBitsText(s.DataBits)});
    values.append({QStringLiteral("Parity"), parityText(s.Parity)});
    values.append({QStringLiteral("FlowControl"), flowControlText(s)});
    // One write for every key: a port name without its speed would open the wrong line.
    return IniFile(comIniPath).writeValues(ComIniSection, values, error);
}

QString baudTextOf(const ComSettings &s) {
    return s.BaudText;
}

QString stopBitsText(QSerialPort::StopBits v) {
    switch (v) {
    case QSerialPort::OneAndHalfStop:
        return QStringLiteral("1.5");
    case QSerialPort::TwoStop:
        return QStringLiteral("2");
    default:
        return QStringLiteral("1");
    }
}

QString dataBitsText(QSerialPort::DataBits v) {
    // The DataBits values equal their bit counts, so Data7 writes "7", which applyComValue maps
    // back to Data7.
    return QString::number(int(v));
}

QString parityText(QSerialPort::Parity v) {
    switch (v) {
    case QSerialPort::OddParity:
        return QStringLiteral("Odd");
    case QSerialPort::EvenParity:
        return QStringLiteral("Even");
    case QSerialPort::MarkParity:
        return QStringLiteral("Mark");
    case QSerialPort::SpaceParity:
        return QStringLiteral("Space");
    default:
        return QStringLiteral("None");
    }
}

QString flowControlText(const ComSettings &s) {
    if (s.CustomFlow)
        return QStringLiteral("Custom");
    switch (s.FlowControl) {
    case QSerialPort::HardwareControl:
        return QStringLiteral("Hardware");
    case QSerialPort::SoftwareControl:
        return QStringLiteral("Software");
    default:
        return QStringLiteral("None");
    }
}
