/*
 * Looks up the translated process state of an equipment: empty for an unknown family or a negative
 * index, else an entry of the compact or the full state table.
 */
#include "console/ui/statetext.h"

#include "console/readingstext.h"
#include "settings/ui/windowtexts.h"

QString ProcessStateText(const aparelho &e, const WindowTexts &texts) {
    if (!e.hasKnownFamily())
        return {};
    const StateTextRef state = StateTextFor(e);
    if (state.index < 0)
        return {};
    return texts.text(state.compact ? lang::msgOrbe[std::size_t(state.index)]
                                    : lang::msgKV[std::size_t(state.index)]);
}
