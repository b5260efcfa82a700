/*
 * Controls the way into the factory and technical windows. A key press on the main window is
 * mapped to an access mode. The typed code is then matched against password.ini, with failed
 * guesses recorded in a throttle. Finally, the mode, the matched code, the family and the version
 * level pick the window. Each step takes its inputs as plain values and keeps no state of its own
 * apart from the throttle.
 */
#include "programming/factoryaccess.h"

#include "settings/guessthrottle.h"

namespace {
bool isCompact(char family) {
    return family >= 'A' && family <= 'D';
}
bool isFullSize(char family) {
    return family == 'F' || family == 'X';
}
// Version 3 gates both the Ctrl+R prompt and the technical window.
constexpr int TechnicianVersion = 3;
} // namespace

std::optional<AccessMode> AccessModeForKey(int key, Qt::KeyboardModifiers modifiers, bool online,
                                           bool running, int versionLevel) {
    if (!online || running)
        return std::nullopt;
    // All three modifiers must be held, and extra modifiers such as Meta are ignored by the mask.
    // Ctrl+Shift+Alt+R fails the T test but passes the R test.
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    if (key == Qt::Key_T && (modifiers & all) == all)
        return AccessMode::Factory;
    if (key == Qt::Key_R && modifiers.testFlag(Qt::ControlModifier) &&
        versionLevel == TechnicianVersion)
        return AccessMode::Technician;
    return std::nullopt;
}

AccessCode CheckAccessCode(const QString &passwordIni, const QString &typed) {
    if (typed.isEmpty())
        return AccessCode::None; // nothing to check, nothing counted
    // An empty text has already returned, so it never reaches the throttle and never counts as a
    // wrong guess.
    GuessThrottle throttle(QStringLiteral("access"));
    throttle.beginCheck();
    const AccessCode code = matchAccessCode(passwordIni, typed);
    if (code != AccessCode::None)
        throttle.succeeded();
    else
        throttle.failed();
    return code;
}

// The code must match the mode. A technician code in Factory mode opens nothing, and in Technician
// mode a factory code falls through to None.
AccessWindow AccessWindowFor(AccessMode mode, AccessCode code, char family, int versionLevel) {
    if (mode == AccessMode::Factory) {
        if (code != AccessCode::Factory)
            return AccessWindow::None;
        if (isCompact(family))
            return AccessWindow::CompactFactory;
        return isFullSize(family) ? AccessWindow::Factory : AccessWindow::None;
    }
    if (code == AccessCode::Technician && isFullSize(family) && versionLevel == TechnicianVersion)
        return AccessWindow::Technical;
    return AccessWindow::None;
}
