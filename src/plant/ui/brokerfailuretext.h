#pragma once

#include "plant/brokerfailure.h"

#include <QString>

class WindowTexts;

// Why the broker could not be reached, in the operator's language.
QString brokerFailureText(const BrokerFailure &failure, const WindowTexts &texts);
