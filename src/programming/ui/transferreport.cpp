/*
 * Turns a finished transfer's plan and result into the operator's message lines. isSend chooses
 * between send and receive wording. cause and requestName build the parts, and failureDetails
 * joins them: the cause, the request where the transfer stopped, and, for a send that stopped
 * half-way, how many requests went in.
 */
#include "programming/ui/transferreport.h"

#include "settings/ui/windowtexts.h"

namespace TransferReport {

bool isSend(const TransferPlan &plan) {
    for (const Exchange &x : plan.exchanges)
        if (!x.action.isEmpty())
            return true;
    return false;
}

QString cause(const TransferResult &result, const WindowTexts &texts) {
    if (result.refused())
        return QStringLiteral("%1 %2")
            .arg(texts.text(lang::MSG_msgNumErro))
            .arg(result.lastErrorCode);
    return texts.text(lang::Progresso_semResposta);
}

QString requestName(const TransferPlan &plan, int index, const WindowTexts &texts) {
    // Returns empty for an index out of range and for plans with fewer than two requests;
    // failureDetails then leaves out the "where" line.
    if (index < 0 || index >= plan.exchanges.size() || plan.exchanges.size() < 2)
        return {};
    const RequestTarget &target = plan.exchanges.at(index).target;
    // A tray counts only above zero and a block only at zero or more. For example, tray 3 with
    // block -1 gives the tray-only text with 3.
    if (target.tray > 0 && target.block >= 0)
        return texts.text(lang::Progresso_bandejaBloco).arg(target.tray).arg(target.block);
    if (target.tray > 0)
        return texts.text(lang::Progresso_bandeja).arg(target.tray);
    if (target.block >= 0)
        return texts.text(lang::Progresso_bloco).arg(target.block);
    // Otherwise the request's 1-based position is used: index 0 of 5 requests reads as 1 of 5.
    return texts.text(lang::Progresso_pedido).arg(index + 1).arg(plan.exchanges.size());
}

QStringList failureDetails(const TransferPlan &plan, const TransferResult &result,
                           const WindowTexts &texts) {
    QStringList lines{cause(result, texts)};
    // With no failed exchange recorded, the one after the last completed is blamed: 3 done points
    // to index 3, the fourth request. The partial line below names index exchangesDone - 1, so 2
    // of 5 done names the second request.
    const int failed = result.failedExchange >= 0 ? result.failedExchange : result.exchangesDone;
    const QString where = requestName(plan, failed, texts);
    if (!where.isEmpty())
        lines << texts.text(lang::Progresso_falhouEm).arg(where);
    // Part of a send went in: the controller holds a mix of old and new values now.
    if (isSend(plan) && result.exchangesDone > 0 && result.exchangesDone < plan.exchanges.size())
        lines << texts.text(lang::Progresso_parcial)
                     .arg(result.exchangesDone)
                     .arg(plan.exchanges.size())
                     .arg(requestName(plan, result.exchangesDone - 1, texts));
    return lines;
}

QString success(const TransferPlan &plan, const WindowTexts &texts) {
    // The send or receive wording is chosen by whether any request carries an action.
    return texts.text(isSend(plan) ? lang::Progresso_enviado : lang::Progresso_recebido);
}

} // namespace TransferReport
