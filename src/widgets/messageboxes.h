#pragma once

#include <QString>

class QWidget;

// The console's message boxes. Windows ask through this, so tests and unattended runs
// (screenshots) can answer without a person at the screen.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A Yes/No question; true on Yes.
    virtual bool confirm(QWidget *parent, const QString &text);
    virtual void warning(QWidget *parent, const QString &text);
    virtual void error(QWidget *parent, const QString &caption, const QString &text);

    // The boxes of the running program.
    static MessageBoxes &standard();
};

// Answers every question with a fixed answer and logs every box to stderr.
class UnattendedBoxes : public MessageBoxes {
public:
    explicit UnattendedBoxes(bool answer = true) : answer_(answer) {}
    bool confirm(QWidget *parent, const QString &text) override;
    void warning(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &caption, const QString &text) override;

private:
    bool answer_;
};

inline const QString AppTitle = QStringLiteral("Tavrel - Liofilizador");
