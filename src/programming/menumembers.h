#pragma once

#include "link/bodycodec.h"

#include <span>
#include <type_traits>

// A menu struct keeps its fields as plain ints under the names of its layout. One table of
// (name, member) pairs per struct moves them to and from the codec's values, so a field added
// to the layout is added in one place of the struct's file.

template <typename Menu> struct MenuMember {
    const char *name;
    int Menu::*member;
};

template <typename Menu>
wire::Values menuValues(const Menu &menu,
                        std::span<const MenuMember<std::type_identity_t<Menu>>> members) {
    wire::Values values;
    for (const auto &m : members)
        values.set(QLatin1String(m.name), menu.*m.member);
    return values;
}

template <typename Menu>
void takeMenuValues(Menu *menu, const wire::Values &values,
                    std::span<const MenuMember<std::type_identity_t<Menu>>> members) {
    for (const auto &m : members)
        menu->*m.member = values.value(QLatin1String(m.name));
}
