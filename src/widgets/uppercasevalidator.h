#pragma once

#include <QValidator>

// Letters become capitals as they are typed or pasted, the way passwords and access codes
// are written.
class UpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
