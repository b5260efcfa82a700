#pragma once

#include "programming/factoryaccess.h"
#include "programming/ui/accessprompt.h"

class ConsoleSettings;
class MessageBoxes;

// The access-code prompt in front of the factory and technical menus. It closes accepted on
// either code, whatever its mode: the caller compares which code it was with the key
// combination pressed. What was typed is checked against the stored hashes and dropped at
// once; the prompt keeps only which code matched.
class TfrmSenhaFab : public AccessPrompt {
    Q_OBJECT
public:
    static constexpr int MaxLength = 10;

    TfrmSenhaFab(const ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent = nullptr);

    // The heading: factory (the default) or technician.
    void setMode(AccessMode mode);
    AccessMode mode() const { return mode_; }
    // The code confirmed; None when the prompt was left any other way.
    AccessCode access() const { return access_; }

    void btnConfirmarClick() override;

public Q_SLOTS:
    void reject() override;

private:
    // Empties the edit and its undo history, so nothing typed outlives the check.
    void forgetTyped();

    AccessMode mode_ = AccessMode::Factory;
    AccessCode access_ = AccessCode::None;
};
