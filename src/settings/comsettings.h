#pragma once

#include "settings/inifile.h"

#include <QSerialPort>
#include <QString>

// The serial settings of the line, as COM.INI keeps them in section "ComPort1".
struct ComSettings {
    QString Port = QStringLiteral("COM8");
    QString BaudText = QStringLiteral("38400"); // "Custom" or a standard rate
    qint32 CustomBaudRate = 9600;
    QSerialPort::StopBits StopBits = QSerialPort::OneStop;
    QSerialPort::DataBits DataBits = QSerialPort::Data8;
    QSerialPort::Parity Parity = QSerialPort::NoParity;
    QSerialPort::FlowControl FlowControl = QSerialPort::NoFlowControl;
    bool CustomFlow = false; // "Custom" flow control: keep what the port has

    qint32 baudRate() const;
};

inline const QString ComIniSection = QStringLiteral("ComPort1");
inline const QString ComIniName = QStringLiteral("COM.INI");

// Applies one COM.INI value to the settings. Texts compare without regard to case; an
// unrecognised text gives 9600 baud, 1 stop bit, 8 data bits, no parity or "Custom" flow.
void applyComValue(ComSettings &s, const QString &key, const QString &text);

// Reads every key of COM.INI present in the file over the given settings: a missing key
// keeps what the settings had.
ComSettings loadComSettings(const QString &comIniPath, ComSettings current = {});

// Writes every key of the section from the settings ("CustomBaudRate" only with a
// "Custom" rate), keeping every other line of the file, all in one step: the file holds
// either every new value or the old ones. False when it could not be written (a read-only
// file is refused); `error` says why.
bool saveComSettings(const QString &comIniPath, const ComSettings &s,
                     IniFile::WriteError *error = nullptr);

// The texts the settings are written back with.
QString baudTextOf(const ComSettings &s);
QString stopBitsText(QSerialPort::StopBits v);
QString dataBitsText(QSerialPort::DataBits v);
QString parityText(QSerialPort::Parity v);
QString flowControlText(const ComSettings &s);

// The rates offered, "Custom" first.
const QStringList &baudTexts();
