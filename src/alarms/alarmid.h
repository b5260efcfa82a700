#pragma once

#include <QString>
#include <QStringList>

class LanguageTexts;
enum class AlarmEventKind;

// The alarms an equipment can raise, named by what they mean: one per alarm bit of its family
// and the link alarm. The ids are what the alarm journal, lyoctl and plant systems read.
namespace alarmid {

inline const QString link = QStringLiteral("link");
// The console's serial port cannot be opened: one alarm at address 0 for the whole line, as
// no equipment on it was lost.
inline const QString port = QStringLiteral("port");

// Full-size controllers (F, X): bit 10 vacuum, 11 condenser, 0..9 tray 1..10, the others
// "alarm12".."alarm15". Compact controllers (A..D): bit 0 vacuum, 1 "tray" (the controller's
// one tray alarm names no tray), the others "alarm2".."alarm7". Empty for another family.
QString forBit(char family, int bit);
// The number of alarm bits of a family: 16, 8, or 0 for none known.
int bitCount(char family);
// Every id an equipment of the family can raise, in bit order, the link alarm last.
QStringList forFamily(char family);
// Whether the text names an alarm of some family ("vacuum", "tray3", "alarm15", "link").
bool isKnown(const QString &id);

// The alarm's text in the language of the texts ("Bandeja 3", "Vácuo").
QString text(const QString &id, const LanguageTexts &texts);
// An event's name in the language of the texts ("Ativado", "Reconhecido").
QString eventText(AlarmEventKind kind, const LanguageTexts &texts);

} // namespace alarmid
