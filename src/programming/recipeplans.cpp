/*
 * Builds the transfer plans that read or write a full or compact recipe. Each plan is an ordered
 * list of Exchanges, and each exchange carries its target (tray and block, settings or compact
 * menu), its pause, its send-budget sharing and its progress marks. Receive plans read every tray
 * block and then the settings, and hand each answer to a parser that fills *rx. Send plans write
 * the settings first, then each tray block, then the closing exchange. RecipeExchangeName maps an
 * exchange index back to a readable name for failure messages.
 */
#include "programming/recipeplans.h"

#include "programming/planparts.h"
#include "programming/recipeshape.h"

namespace {
constexpr int BlockAnswerMinLength = 30;
constexpr int SettingsAnswerMinLength = 17;
constexpr int CompactAnswerMinLength = 18;
// With 3 trays the bar maximum is 12 × 3 + 3 = 39. Each tray's last block moves the bar to 12, 24,
// then 36, and the settings read starts from 36.
constexpr int ProgressPerTray = 12;

// Negative counts give an empty tray loop, and counts above RecipeTrays are capped.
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

// A request for tray t (from 0) and its block; version 1 has one frame per tray.
void forTray(Exchange *x, int version, int t, int block) {
    x->target.kind = RequestTarget::Kind::RecipeTray;
    x->target.tray = t + 1;
    x->target.block = version == 1 ? -1 : block;
}

// Tray 2 block 3 gives "recipe tray 2 block 3", and block -1 gives "recipe tray 2".
QString trayName(const RequestTarget &target) {
    QString name = QStringLiteral("recipe tray %1").arg(target.tray);
    if (target.block >= 0)
        name += QStringLiteral(" block %1").arg(target.block);
    return name;
}

// For example, 6 becomes "06" and 17 stays "17".
QString typeText(int type) {
    return QString::number(type).rightJustified(2, u'0');
}
} // namespace

TransferPlan RecipeReceivePlan(int address, int version, int trays, const LinkTimings &timings,
                               Recipe *rx) {
    // Any level other than 1 or 2 takes the version-3 block list.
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
            forTray(&x, version, t, blocks[i]);
            x.takesErrorCode = true;
            // The block reads draw on one common budget. The settings read below leaves this
            // unset, so its own sends are not used up by retries on blocks.
            x.sharedSendCount = true;
            // Only the first block of every tray after the first waits, so tray 0 starts at once.
            if (t > 0 && i == 0)
                x.pauseBeforeMs = timings.trayPauseMs;
            // The bar moves once per tray, after its last block answers, not after every block.
            if (i == blocks.size() - 1)
                x.progressAfterAnswer = ProgressPerTray * (t + 1);
            plan.exchanges << x;
        }
    }
    Exchange settings = readExchange(
        address, RecipeSettingsType, {}, SettingsAnswerMinLength,
        [rx, version](const QByteArray &b) { return OnRecipeSettingsAnswer(b, version, rx); });
    settings.target.kind = RequestTarget::Kind::RecipeSettings;
    settings.takesErrorCode = true;
    // The settings read starts from where the last tray left the bar, 12 × trays.
    settings.progressBase = ProgressPerTray * trays;
    // With zero trays the settings read is the first exchange, and it starts without a pause.
    if (trays > 0)
        settings.pauseBeforeMs = timings.trayPauseMs;
    plan.exchanges << settings;
    return plan;
}

Exchange RecipeEndExchange(int address, const LinkTimings &timings) {
    Exchange x = writeExchange(address, RecipeEndType, {}, QStringLiteral("recipe end"));
    // The closing command waits after the previous acknowledgement and leaves the bar alone.
    x.pauseBeforeMs = timings.postSuccessMs;
    x.showsProgress = false;
    return x;
}

TransferPlan RecipeSendPlan(int address, int version, int trays, const Recipe &recipe,
                            const LinkTimings &timings) {
    version = RecipeLayoutOf(version);
    trays = trayCount(trays);
    // Settings go first, so the controller has them before any tray block arrives.
    TransferPlan plan = sendPlan();
    Exchange settings =
        writeExchange(address, RecipeSettingsType, RecipeSettingsBody(recipe, version, trays),
                      QStringLiteral("recipe settings"));
    settings.target.kind = RequestTarget::Kind::RecipeSettings;
    plan.exchanges << settings;
    const QList<int> blocks = RecipeBlocksOf(version);
    for (int t = 0; t < trays; ++t) {
        for (int b : blocks) {
            Exchange x = writeExchange(address, RecipeBlockType,
                                       RecipeBlockBody(recipe, version, t, b), QString());
            forTray(&x, version, t, b);
            x.action = trayName(x.target);
            x.progressBase = t + 1;
            plan.exchanges << x;
        }
    }
    // The settings exchange is always in the list, so last() exists even with zero trays, in which
    // case it is the settings write. The bar is filled before the closing exchange, which shows no
    // progress.
    plan.exchanges.last().progressAfterAnswer = plan.progressMaximum;
    plan.exchanges << RecipeEndExchange(address, timings);
    return plan;
}

TransferPlan CompactRecipeReceivePlan(int address, const LinkTimings &timings, CompactRecipe *rx) {
    TransferPlan plan = receivePlan(timings);
    // The compact read has no selector, so any answer long enough is handed to the parser.
    Exchange x = readExchange(address, RecipeBlockType, {}, CompactAnswerMinLength,
                              [rx](const QByteArray &b) { return OnCompactExternalAnswer(b, rx); });
    x.target.kind = RequestTarget::Kind::CompactRecipe;
    plan.exchanges << x;
    return plan;
}

TransferPlan CompactRecipeSendPlan(int address, const CompactRecipe &recipe,
                                   const LinkTimings &timings) {
    TransferPlan plan = sendPlan();
    Exchange x = writeExchange(address, RecipeBlockType, CompactRecipeBody(recipe),
                               QStringLiteral("external menu"));
    x.target.kind = RequestTarget::Kind::CompactRecipe;
    x.progressAfterAnswer = plan.progressMaximum;
    plan.exchanges << x << RecipeEndExchange(address, timings);
    return plan;
}

// An out-of-range index gives an empty name. A write's action text wins. Reads are named by their
// kind, and MenuBlock or Request targets fall back to the 1-based index, e.g. index 4 with type 16
// gives "request 5 read (16)".
QString RecipeExchangeName(const TransferPlan &plan, int index) {
    if (index < 0 || index >= plan.exchanges.size())
        return {};
    const Exchange &x = plan.exchanges.at(index);
    const QString type = typeText(x.target.type);
    if (!x.action.isEmpty())
        return QStringLiteral("%1 (%2)").arg(x.action, type);
    switch (x.target.kind) {
    case RequestTarget::Kind::RecipeSettings:
        return QStringLiteral("recipe settings read (%1)").arg(type);
    case RequestTarget::Kind::RecipeTray:
        return QStringLiteral("%1 read (%2)").arg(trayName(x.target), type);
    case RequestTarget::Kind::CompactRecipe:
        return QStringLiteral("external menu read (%1)").arg(type);
    case RequestTarget::Kind::MenuBlock:
    case RequestTarget::Kind::Request:
        break;
    }
    return QStringLiteral("request %1 read (%2)").arg(index + 1).arg(type);
}
