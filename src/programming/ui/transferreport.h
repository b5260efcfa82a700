#pragma once

#include "link/transfer.h"

#include <QString>
#include <QStringList>

class WindowTexts;

// What the operator is told when a transfer ended, in the operator's language: whether the
// controller refused or did not answer, which request it stopped at, and after a send that
// stopped half-way, how much of it the controller took and that it must be sent again.
namespace TransferReport {

// True when the plan writes to the controller (its requests carry a journal action).
bool isSend(const TransferPlan &plan);
// "Erro: 12" for a refusal, the "did not answer" text for silence.
QString cause(const TransferResult &result, const WindowTexts &texts);
// The request at index, as the operator knows it from what it addresses: a recipe's tray and
// block, a menu's block, or its place in the transfer. Empty for a transfer of one request.
QString requestName(const TransferPlan &plan, int index, const WindowTexts &texts);
// The lines under the window's failure line.
QStringList failureDetails(const TransferPlan &plan, const TransferResult &result,
                           const WindowTexts &texts);
// "Recebido com sucesso." or "Enviado com sucesso."
QString success(const TransferPlan &plan, const WindowTexts &texts);

} // namespace TransferReport
