#pragma once

#include "link/bodycodec.h"

#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <vector>

// A menu struct keeps its fields as plain ints. Each field is declared once, as the struct's
// member and its wire field, whose name is also the field's name in lyoctl's JSON: the body's
// layout, the values the codec moves and the windows' editors all come from that one table.
// Look-ups go by member, so a field that does not exist cannot be asked for; a member the
// table does not hold stops the program at once rather than giving an editor no range.

template <typename Menu> struct MenuField {
    int Menu::*member; // nullptr: a field of the body the struct composes itself
    wire::Field wire;
};

// A yes/no member that travels as one bit of the fields the struct composes (the factory
// menu's options): its name (also in lyoctl's JSON) and its bit in what the flags add up to.
template <typename Menu> struct MenuFlag {
    bool Menu::*member;
    const char *name;
    int bit;
};

template <typename Menu> class MenuFieldTable {
public:
    MenuFieldTable(std::initializer_list<MenuField<Menu>> fields) : fields_(fields) {
        for (const MenuField<Menu> &f : fields_)
            layout_ << f.wire;
    }
    MenuFieldTable(std::initializer_list<MenuField<Menu>> fields,
                   std::initializer_list<MenuFlag<Menu>> flags)
        : MenuFieldTable(fields) {
        flags_ = flags;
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
    // The wire field of a member the table holds (its first variant).
    const wire::Field &field(int Menu::*member) const {
        if (const wire::Field *f = find(member))
            return *f;
        qFatal("MenuFieldTable: a member no field of the table declares");
    }
    // The limits of a member's editor.
    wire::Limits limits(int Menu::*member) const { return wire::limitsOf(field(member)); }
    // Whether the body of this family and version carries the member.
    bool carries(int Menu::*member, char family, int version) const {
        field(member);
        for (const MenuField<Menu> &f : fields_)
            if (f.member == member && f.wire.when.holds(family, version))
                return true;
        return false;
    }

    // The flags in the order they are declared.
    const std::vector<MenuFlag<Menu>> &flags() const { return flags_; }
    // The declaration of a flag member; nullptr for a member the table does not hold.
    const MenuFlag<Menu> *findFlag(bool Menu::*member) const {
        for (const MenuFlag<Menu> &f : flags_)
            if (f.member == member)
                return &f;
        return nullptr;
    }
    // The bits of the flags that are set.
    int flagBits(const Menu &menu) const {
        int bits = 0;
        for (const MenuFlag<Menu> &f : flags_)
            if (menu.*f.member)
                bits |= f.bit;
        return bits;
    }
    // Every flag from its bit.
    void setFlagBits(Menu *menu, int bits) const {
        for (const MenuFlag<Menu> &f : flags_)
            menu->*f.member = (bits & f.bit) != 0;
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
    std::vector<MenuFlag<Menu>> flags_;
    wire::Layout layout_;
};
