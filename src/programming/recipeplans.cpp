#include "programming/recipeplans.h"

#include "link/frame.h"
#include "programming/planparts.h"
#include "programming/recipeshape.h"

namespace {
constexpr int BlockAnswerMinLength = 30;
constexpr int SettingsAnswerMinLength = 17;
constexpr int CompactAnswerMinLength = 18;
constexpr int ProgressPerTray = 12;

int trayCount(int trays) {
    return qBound(0, trays, RecipeTrays);
}

// Selector or body prefix of a tray's block: version 1 has no block digit.
QByteArray traySelector(int version, int tray, int block) {
    QByteArray s = QByteArray::number(tray);
    if (version != 1)
        s += QByteArray::number(block);
    return s;
}
} // namespace

TransferPlan RecipeReceivePlan(int address, int version, int trays, const LinkTimings &timings,
                               Recipe *rx) {
    version = RecipeLayoutOf(version);
    trays = trayCount(trays);
    TransferPlan plan = receivePlan(timings);
    plan.progressMaximum = ProgressPerTray * trays + 3;
    const QList<int> blocks = RecipeBlocksOf(version);
    for (int t = 0; t < trays; ++t) {
        for (int i = 0; i < blocks.size(); ++i) {
            // An answer for another tray or block (a late answer to an earlier send) is not
            // this request's: it would be stored where it does not belong.
            const QByteArray selector = traySelector(version, t, blocks[i]);
            Exchange x = readExchange(address, RecipeBlockType, selector, BlockAnswerMinLength,
                                      [rx, version, selector](const QByteArray &b) {
                                          return b.startsWith(selector) &&
                                                 OnRecipeBlockAnswer(b, version, rx);
                                      });
            x.takesErrorCode = true;
            x.sharedSendCount = true;
            if (t > 0 && i == 0)
                x.pauseBeforeMs = timings.trayPauseMs;
            if (i == blocks.size() - 1)
                x.progressAfterAnswer = ProgressPerTray * (t + 1);
            plan.exchanges << x;
        }
    }
    Exchange settings = readExchange(
        address, RecipeSettingsType, {}, SettingsAnswerMinLength,
        [rx, version](const QByteArray &b) { return OnRecipeSettingsAnswer(b, version, rx); });
    settings.takesErrorCode = true;
    settings.progressBase = ProgressPerTray * trays;
    if (trays > 0)
        settings.pauseBeforeMs = timings.trayPauseMs;
    plan.exchanges << settings;
    return plan;
}

Exchange RecipeEndExchange(int address, const LinkTimings &timings) {
    Exchange x = writeExchange(address, RecipeEndType, {}, QStringLiteral("recipe end"));
    x.pauseBeforeMs = timings.postSuccessMs;
    x.showsProgress = false;
    return x;
}

TransferPlan RecipeSendPlan(int address, int version, int trays, const Recipe &recipe,
                            const LinkTimings &timings) {
    version = RecipeLayoutOf(version);
    trays = trayCount(trays);
    TransferPlan plan = sendPlan();
    Exchange settings =
        writeExchange(address, RecipeSettingsType, RecipeSettingsBody(recipe, version, trays),
                      QStringLiteral("recipe settings"));
    plan.exchanges << settings;
    const QList<int> blocks = RecipeBlocksOf(version);
    for (int t = 0; t < trays; ++t) {
        for (int b : blocks) {
            const QString action =
                version == 1 ? QStringLiteral("recipe tray %1").arg(t + 1)
                             : QStringLiteral("recipe tray %1 block %2").arg(t + 1).arg(b);
            Exchange x = writeExchange(address, RecipeBlockType,
                                       RecipeBlockBody(recipe, version, t, b), action);
            x.progressBase = t + 1;
            plan.exchanges << x;
        }
    }
    plan.exchanges.last().progressAfterAnswer = plan.progressMaximum;
    plan.exchanges << RecipeEndExchange(address, timings);
    return plan;
}

TransferPlan CompactRecipeReceivePlan(int address, const LinkTimings &timings, CompactRecipe *rx) {
    TransferPlan plan = receivePlan(timings);
    plan.exchanges << readExchange(
        address, RecipeBlockType, {}, CompactAnswerMinLength,
        [rx](const QByteArray &b) { return OnCompactExternalAnswer(b, rx); });
    return plan;
}

TransferPlan CompactRecipeSendPlan(int address, const CompactRecipe &recipe,
                                   const LinkTimings &timings) {
    TransferPlan plan = sendPlan();
    Exchange x = writeExchange(address, RecipeBlockType, CompactRecipeBody(recipe),
                               QStringLiteral("external menu"));
    x.progressAfterAnswer = plan.progressMaximum;
    plan.exchanges << x << RecipeEndExchange(address, timings);
    return plan;
}

QString RecipeExchangeName(const TransferPlan &plan, int index) {
    if (index < 0 || index >= plan.exchanges.size())
        return {};
    const Exchange &x = plan.exchanges.at(index);
    const QString type = QString::fromLatin1(x.request.mid(3, 2));
    if (!x.action.isEmpty())
        return QStringLiteral("%1 (%2)").arg(x.action, type);
    // A read: SOH, address, type, "1", the selector, the trailer.
    const QByteArray selector = x.request.mid(6, x.request.size() - 6 - TrailerLength);
    if (type == QLatin1String("17"))
        return QStringLiteral("recipe settings read (17)");
    if (selector.isEmpty())
        return QStringLiteral("external menu read (16)");
    QString name = QStringLiteral("recipe tray %1").arg(selector.at(0) - '0' + 1);
    if (selector.size() > 1)
        name += QStringLiteral(" block %1").arg(selector.at(1) - '0');
    return name + QStringLiteral(" read (16)");
}
