#pragma once

#include "link/linktimings.h"
#include "link/transfer.h"
#include "programming/recipe.h"

// The recipe transfers. trays is the equipment's TrayCount (taken as 0..10); version its
// VersionLevel (1, 2, or 3 for any other).

// Reads "16" per tray and block (version 1: per tray), 100 ms after each tray, then "17".
// The block reads share one budget of three sends; the settings read has its own. Bar
// maximum 12 × trays + 3. *rx must outlive the job; copy it into what is shown only when
// the job succeeded.
TransferPlan RecipeReceivePlan(int address, int version, int trays, const LinkTimings &timings,
                               Recipe *rx);
// Writes "17", then "16" per tray and block, then, 400 ms after the last acknowledgement,
// the closing "18". Every frame gets at most three sends. Bar maximum 13. A failure at the
// last exchange (failedExchange == exchanges.size() - 1) is the closing command.
TransferPlan RecipeSendPlan(int address, int version, int trays, const Recipe &recipe,
                            const LinkTimings &timings);

// The compact external menu: one "16" read (bar maximum 7), or one "16" write and the
// closing "18" (bar maximum 13).
TransferPlan CompactRecipeReceivePlan(int address, const LinkTimings &timings, CompactRecipe *rx);
TransferPlan CompactRecipeSendPlan(int address, const CompactRecipe &recipe,
                                   const LinkTimings &timings);

// The closing "18" of both recipe sends: no bar of its own, up to three sends.
Exchange RecipeEndExchange(int address, const LinkTimings &timings);

// What a recipe transfer's request at index is, for a failure message ("tray 2 block 3").
QString RecipeExchangeName(const TransferPlan &plan, int index);
