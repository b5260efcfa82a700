/*
 * Maps an equipment family's alarm bits to stable alarm ids, and ids and event kinds to texts in
 * the chosen language. bitCount gives how many alarm bits a family has, and forBit names one bit
 * by that family's layout. forFamily strings those names together in bit order and adds the link
 * alarm. isKnown checks a text against every name any family can give, plus the port alarm, and
 * text and eventText choose the language text.
 */
#include "alarms/alarmid.h"

#include "alarms/alarmboard.h"
#include "settings/language.h"

#include <QRegularExpression>

namespace alarmid {

int bitCount(char family) {
    if (family == 'F' || family == 'X')
        return 16;
    if (family >= 'A' && family <= 'D')
        return 8;
    return 0;
}

// The range check goes through bitCount, so a family it does not know (0 bits) gets an empty id
// for every bit. Examples: 'F' bit 3 gives "tray4", 'X' bit 12 gives "alarm12", 'A' bit 5 gives
// "alarm5".
QString forBit(char family, int bit) {
    if (bit < 0 || bit >= bitCount(family))
        return {};
    if (family == 'F' || family == 'X') {
        if (bit == 10)
            return QStringLiteral("vacuum");
        if (bit == 11)
            return QStringLiteral("condenser");
        if (bit < 10)
            return QStringLiteral("tray%1").arg(bit + 1);
        return QStringLiteral("alarm%1").arg(bit);
    }
    if (bit == 0)
        return QStringLiteral("vacuum");
    if (bit == 1)
        return QStringLiteral("tray");
    return QStringLiteral("alarm%1").arg(bit);
}

// For an unknown family the list holds only the link alarm.
QStringList forFamily(char family) {
    QStringList ids;
    for (int bit = 0; bit < bitCount(family); ++bit)
        ids << forBit(family, bit);
    ids << link;
    return ids;
}

// The pattern is compiled once. It accepts "tray", "tray1" to "tray10", "alarm0" to "alarm15",
// "link" and "port", and nothing around them.
bool isKnown(const QString &id) {
    static const QRegularExpression known(
        QStringLiteral("^(vacuum|condenser|tray|tray([1-9]|10)|alarm([0-9]|1[0-5])|link|port)$"));
    return known.match(id).hasMatch();
}

QString text(const QString &id, const LanguageTexts &texts) {
    if (id == QLatin1String("vacuum"))
        return texts.text(lang::Alarmes_vacuo);
    if (id == QLatin1String("condenser"))
        return texts.text(lang::Alarmes_condensador);
    if (id == QLatin1String("tray"))
        return texts.text(lang::Alarmes_bandeja);
    if (id == link)
        return texts.text(lang::Alarmes_link);
    if (id == port)
        return texts.text(lang::Alarmes_porta);
    // The exact ids are tested first, so a bare "tray" never reaches this branch with an empty
    // number. "tray3" passes "3" to the text.
    if (id.startsWith(QLatin1String("tray")))
        return texts.text(lang::Alarmes_bandejaN).arg(id.mid(4));
    // "alarm12" passes "12".
    if (id.startsWith(QLatin1String("alarm")))
        return texts.text(lang::Alarmes_alarmeN).arg(id.mid(5));
    // An id with no text of its own is shown as it is.
    return id;
}

QString eventText(AlarmEventKind kind, const LanguageTexts &texts) {
    switch (kind) {
    case AlarmEventKind::Raised:
        return texts.text(lang::Alarmes_eventoAtivado);
    case AlarmEventKind::Cleared:
        return texts.text(lang::Alarmes_eventoNormalizado);
    case AlarmEventKind::Acknowledged:
        return texts.text(lang::Alarmes_eventoReconhecido);
    // Flood leaves the switch and takes the return below, as any value outside the named kinds
    // would.
    case AlarmEventKind::Flood:
        break;
    }
    return texts.text(lang::Alarmes_eventoAvalanche);
}

} // namespace alarmid
