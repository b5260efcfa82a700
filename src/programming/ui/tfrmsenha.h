#pragma once

#include "programming/ui/accessprompt.h"

class ConsoleSettings;
class MessageBoxes;
class QLabel;

// The menu password prompt in front of the internal menu. It closes accepted only on a
// password that matches the stored one (and only then does the menu open); an empty password never
// matches, and without a stored password it says where one is set and cannot be confirmed.
class TfrmSenha : public AccessPrompt {
    Q_OBJECT
public:
    static constexpr int MaxLength = 6;

    TfrmSenha(const ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent = nullptr);

    void btnConfirmarClick() override;

    QLabel *lbSemSenha = nullptr;

public Q_SLOTS:
    void reject() override;
};
