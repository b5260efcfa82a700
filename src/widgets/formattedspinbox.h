#pragma once

#include <QSpinBox>

// A spin edit that shows its value the way the controller's menus print numbers: with a
// sign and three digits ("+000;-000": +025, -040) or zero-filled to a width ("000;-000":
// 005, 1200). Typing accepts a plain number too; one beyond the limits becomes the limit.
class FormattedSpinBox : public QSpinBox {
    Q_OBJECT
public:
    enum class Style { Signed3, ZeroPadded3 };

    explicit FormattedSpinBox(Style style, QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    Style style_;
};
