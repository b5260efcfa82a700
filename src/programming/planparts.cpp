/*
 * Builds the pieces every menu transfer is assembled from: read and write Exchanges framed by
 * BuildRequest, with a direction character ("1" read, "0" write) before the body, and
 * TransferPlans whose bar maximum and pause differ between receiving and sending.
 */
#include "programming/planparts.h"

#include "link/frame.h"

Exchange readExchange(int address, int type, const QByteArray &selector, int minLength,
                      std::function<bool(const QByteArray &body)> decode) {
    Exchange x;
    x.request = BuildRequest(address, type, "1" + selector);
    // The answer's type is matched as two digits, so type 7 is expected as "07" and type 16 as
    // "16".
    x.expectedType = QByteArray::number(type).rightJustified(2, '0');
    x.minLength = minLength;
    x.decode = std::move(decode);
    x.target.type = type;
    return x;
}

Exchange writeExchange(int address, int type, const QByteArray &body, const QString &action) {
    Exchange x;
    x.request = BuildRequest(address, type, "0" + body);
    x.expectedType = "14";
    x.minLength = 11;
    x.takesErrorCode = true;
    x.action = action;
    x.target.type = type;
    return x;
}

TransferPlan receivePlan(const LinkTimings &timings) {
    TransferPlan plan;
    plan.pauseBeforeFirstMs = timings.preReceivePauseMs;
    plan.progressMaximum = 7;
    plan.fullBarOnFailure = true;
    return plan;
}

TransferPlan sendPlan() {
    TransferPlan plan;
    plan.progressMaximum = 13;
    return plan;
}
