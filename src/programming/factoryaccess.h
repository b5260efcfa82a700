#pragma once

#include "settings/passwordini.h"

#include <Qt>

#include <optional>

// The way into the factory and technical menus: a hidden key combination on the main window,
// an access code typed into the prompt, and the window that fits the selected equipment.

enum class AccessMode { Factory, Technician };

// The prompt a key on the main window asks for, or nullopt. Nothing while the selected
// equipment is offline or running; Ctrl+Shift+Alt+T asks for the factory code; otherwise
// Ctrl+R (other modifiers allowed) asks for the technician code on a version-3 equipment.
std::optional<AccessMode> AccessModeForKey(int key, Qt::KeyboardModifiers modifiers, bool online,
                                           bool running, int versionLevel);

// Which code the typed text is, checked against the salted hashes of password.ini (the
// built-in defaults when it holds none): Factory, Technician or None for a wrong code. The
// prompt accepts either code in either mode. Neither the typed text nor a code is kept.
// Guesses are slowed down (guessthrottle.h): after three wrong codes the call waits before it
// checks, longer each time, so call it off the UI thread; GuessThrottle("access")
// .waitBeforeNextCheck() tells a prompt how long beforehand.
AccessCode CheckAccessCode(const QString &passwordIni, const QString &typed);

enum class AccessWindow {
    None,
    Factory,        // Tformfabrica, full-size controllers
    CompactFactory, // TFormFabricapq, compact controllers
    Technical,      // TFormTechnical
};

// The window the prompt's code opens for the selected equipment. Only the code of the
// combination pressed opens anything; a family that does not fit opens nothing, silently.
AccessWindow AccessWindowFor(AccessMode mode, AccessCode code, char family, int versionLevel);
