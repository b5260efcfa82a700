#include "widgets/formattedspinbox.h"

FormattedSpinBox::FormattedSpinBox(Style style, QWidget *parent) : QSpinBox(parent), style_(style) {
    setAlignment(Qt::AlignRight);
}

QString FormattedSpinBox::textFromValue(int value) const {
    const QString digits = QString::number(qAbs(value)).rightJustified(3, u'0');
    if (value < 0)
        return u'-' + digits;
    return style_ == Style::Signed3 ? u'+' + digits : digits;
}

int FormattedSpinBox::valueFromText(const QString &text) const {
    return text.trimmed().toInt();
}

QValidator::State FormattedSpinBox::validate(QString &input, int &) const {
    const QString t = input.trimmed();
    if (t.isEmpty() || t == u"-" || t == u"+")
        return QValidator::Intermediate;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return QValidator::Invalid;
    if (v < minimum() || v > maximum())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void FormattedSpinBox::fixup(QString &input) const {
    // A number typed beyond the limits becomes the limit. Left alone, Qt goes back to the
    // last value in range, which keeps all but the last digit typed (300 in a ±100 setpoint
    // gave +030).
    bool ok = false;
    const int v = input.trimmed().toInt(&ok);
    if (ok)
        input = textFromValue(qBound(minimum(), v, maximum()));
}
