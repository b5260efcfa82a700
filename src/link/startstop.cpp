/*
 * Builds the single-exchange plan that starts or stops one controller, and turns the ended
 * transfer into the outcome reported to the operator.
 */
#include "link/startstop.h"

#include "link/frame.h"

TransferPlan StartStopPlan(int address, bool start) {
    Exchange x;
    x.request = BuildRequest(address, start ? 4 : 5, "0");
    x.expectedType = "14";
    x.minLength = 11;
    x.takesErrorCode = true;
    x.action = start ? QStringLiteral("start") : QStringLiteral("stop");
    TransferPlan plan;
    plan.exchanges.append(x);
    return plan;
}

StartStopOutcome ClassifyStartStop(const TransferResult &result) {
    // A refusal code seen on any send wins over a later acknowledgement.
    if (result.lastErrorCode != 0)
        return StartStopOutcome::Refused;
    return result.replyFlag ? StartStopOutcome::Acknowledged : StartStopOutcome::NoAnswer;
}
