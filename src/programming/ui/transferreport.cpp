#include "programming/ui/transferreport.h"

#include "link/frame.h"
#include "settings/ui/windowtexts.h"

#include <QRegularExpression>

namespace TransferReport {

namespace {

QByteArray typeOf(const Exchange &x) {
    return x.request.mid(3, 2);
}

// The frame's content after the type and the direction character, before the trailer.
QByteArray payloadOf(const Exchange &x) {
    return x.request.mid(6, x.request.size() - 6 - TrailerLength);
}

// Tray (1-based) and block of a recipe request, -1 where there is none. Writes name them in
// their journal action; reads carry them as the selector (tray from 0, then the block digit).
void trayAndBlock(const TransferPlan &plan, const Exchange &x, int *tray, int *block) {
    *tray = -1;
    *block = -1;
    static const QRegularExpression trayRe(QStringLiteral("\\btray (\\d+)(?: block (\\d+))?"));
    static const QRegularExpression blockRe(QStringLiteral("\\bblock (\\d+)"));
    if (!x.action.isEmpty()) {
        const QRegularExpressionMatch m = trayRe.match(x.action);
        if (m.hasMatch()) {
            *tray = m.captured(1).toInt();
            if (m.hasCaptured(2))
                *block = m.captured(2).toInt();
            return;
        }
        const QRegularExpressionMatch b = blockRe.match(x.action);
        if (b.hasMatch())
            *block = b.captured(1).toInt();
        return;
    }
    // A read of a recipe block: only a plan that reads several of them has a selector.
    int reads = 0;
    for (const Exchange &other : plan.exchanges)
        if (typeOf(other) == typeOf(x) && other.action.isEmpty())
            ++reads;
    const QByteArray selector = payloadOf(x);
    if (reads < 2 || selector.isEmpty() || selector.size() > 2)
        return;
    for (char c : selector)
        if (c < '0' || c > '9')
            return;
    if (typeOf(x) == "16") {
        *tray = selector.at(0) - '0' + 1;
        if (selector.size() == 2)
            *block = selector.at(1) - '0';
    } else if (selector.size() == 1) {
        *block = selector.at(0) - '0';
    }
}

} // namespace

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
    if (index < 0 || index >= plan.exchanges.size() || plan.exchanges.size() < 2)
        return {};
    int tray = -1;
    int block = -1;
    trayAndBlock(plan, plan.exchanges.at(index), &tray, &block);
    if (tray > 0 && block >= 0)
        return texts.text(lang::Progresso_bandejaBloco).arg(tray).arg(block);
    if (tray > 0)
        return texts.text(lang::Progresso_bandeja).arg(tray);
    if (block >= 0)
        return texts.text(lang::Progresso_bloco).arg(block);
    return texts.text(lang::Progresso_pedido).arg(index + 1).arg(plan.exchanges.size());
}

QStringList failureDetails(const TransferPlan &plan, const TransferResult &result,
                           const WindowTexts &texts) {
    QStringList lines{cause(result, texts)};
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
    return texts.text(isSend(plan) ? lang::Progresso_enviado : lang::Progresso_recebido);
}

} // namespace TransferReport
