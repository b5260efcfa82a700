#pragma once

#include "link/bodycodec.h"

#include <initializer_list>
#include <vector>

// A menu struct keeps its fields as plain ints. Each field is declared once, as the struct's
// member and its wire field, whose name is also the field's name in lyoctl's JSON: the body's
// layout, the values the codec moves and the windows' editors all come from that one table.

template <typename Menu> struct MenuField {
    int Menu::*member; // nullptr: a field of the body the struct composes itself
    wire::Field wire;
};

template <typename Menu> class MenuFieldTable {
public:
    MenuFieldTable(std::initializer_list<MenuField<Menu>> fields) : fields_(fields) {
        for (const MenuField<Menu> &f : fields_)
            layout_ << f.wire;
    }

    // Every field in wire order, with the conditions under which a body carries it.
    const wire::Layout &layout() const { return layout_; }
    const std::vector<MenuField<Menu>> &fields() const { return fields_; }

    // The wire field of a member; nullptr for a member the table does not hold.
    const wire::Field *find(int Menu::*member) const {
        for (const MenuField<Menu> &f : fields_)
            if (f.member && f.member == member)
                return &f.wire;
        return nullptr;
    }

    // The members' values under their field names (whether or not a version carries them).
    void addValues(const Menu &menu, wire::Values *values) const {
        for (const MenuField<Menu> &f : fields_)
            if (f.member)
                values->set(f.wire.name, menu.*f.member);
    }
    wire::Values values(const Menu &menu) const {
        wire::Values values;
        addValues(menu, &values);
        return values;
    }

    // The members whose field names values holds; the others keep what they had.
    void take(Menu *menu, const wire::Values &values) const {
        for (const MenuField<Menu> &f : fields_)
            if (f.member && values.contains(f.wire.name))
                menu->*f.member = values.value(f.wire.name);
    }

private:
    std::vector<MenuField<Menu>> fields_;
    wire::Layout layout_;
};
