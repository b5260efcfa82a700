#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class TFormTechnical;
class QWidget;
struct ProgrammingContext;

// The technical window's life in the console: it is opened over the main window, and a
// close of the console while it is open waits until the window has left the technical mode
// (its "07" acknowledged or given up), so forced outputs never outlive the console.
class TechnicalSession : public QObject {
    Q_OBJECT
public:
    explicit TechnicalSession(QWidget *window);

    // Runs the technical window (modal) with the captions of the output lamps; a close held
    // meanwhile goes on after it.
    void open(const ProgrammingContext &context, const QStringList &relayCaptions);
    // True when the close of the console has to wait: the technical window was told to
    // leave, and the close is made again once it has.
    bool holdClose();

private:
    QWidget *window_;
    QPointer<TFormTechnical> technical_;
    bool closeAfter_ = false;
};
