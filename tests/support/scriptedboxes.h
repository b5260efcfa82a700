#pragma once

#include "widgets/messageboxes.h"

#include <QStringList>

// Message boxes for tests: every box is remembered instead of shown, and a question is
// answered with `answer`.
class ScriptedBoxes : public MessageBoxes {
public:
    QStringList questions, warnings, errors, errorCaptions;
    bool answer = true;

    bool confirm(QWidget *, const QString &text) override {
        questions << text;
        return answer;
    }
    void warning(QWidget *, const QString &text) override { warnings << text; }
    void error(QWidget *, const QString &caption, const QString &text) override {
        errorCaptions << caption;
        errors << text;
    }
};
