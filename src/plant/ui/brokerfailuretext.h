#pragma once

#include "plant/brokerfailure.h"
#include "plant/plantsettings.h"

#include <QString>

class WindowTexts;

// Why the broker could not be reached, in the operator's language.
QString brokerFailureText(const BrokerFailure &failure, const WindowTexts &texts);
// Why the plant link cannot be set up as filled in, in the operator's language.
QString plantSetupFaultText(PlantSetupFault fault, const WindowTexts &texts);
