#pragma once

#include "programming/menufieldtable.h"
#include "programming/ui/menufields.h"
#include "settings/languagekeys.h"
#include "settings/ui/windowtexts.h"
#include "widgets/formattedspinbox.h"

#include <QLabel>

#include <initializer_list>
#include <vector>

class QGridLayout;

// One editor of a menu window: the member it shows, the window's members and object names of
// its caption and editor, the caption as designed and its language key.
template <typename Menu, typename Edit = FormattedSpinBox> struct FormRow {
    int Menu::*member;
    QLabel **label;
    const char *labelName;
    Edit **edit;
    const char *editName;
    const char *caption;
    LangKey captionKey;
};

// The editors of a menu's fields, one "caption: value" row each, built from the menu's field
// tables: each editor is held to what its wire field takes.
template <typename Menu> class MenuForm {
public:
    using Table = MenuFieldTable<Menu>;

    MenuForm() = default;
    explicit MenuForm(std::initializer_list<const Table *> tables) : tables_(tables) {}
    // One table, its rows laid on grid.
    MenuForm(const Table &table, QGridLayout *grid, std::initializer_list<FormRow<Menu>> rows)
        : tables_{&table} {
        addFields(grid, rows);
    }

    // Rows of spin edits in the menus' style: a sign for the signed fields, zeros in front of
    // the others.
    void addFields(QGridLayout *grid, std::initializer_list<FormRow<Menu>> rows) {
        for (const FormRow<Menu> &r : rows) {
            const wire::Field &field = find(r.member);
            *r.edit = addMenuField(grid, r.label, r.labelName, r.caption, r.editName,
                                   editStyle(field.format), wire::limitsOf(field));
            rows_.push_back({r.member, *r.label, *r.edit, r.captionKey, field.when});
        }
    }
    // Rows of plain counting edits.
    void addCounts(QGridLayout *grid, std::initializer_list<FormRow<Menu, QSpinBox>> rows) {
        for (const FormRow<Menu, QSpinBox> &r : rows) {
            const wire::Field &field = find(r.member);
            *r.edit = addCountField(grid, r.label, r.labelName, r.caption, r.editName,
                                    wire::limitsOf(field));
            rows_.push_back({r.member, *r.label, *r.edit, r.captionKey, field.when});
        }
    }

    // The captions in the operator's language.
    void applyTexts(const WindowTexts &texts) const {
        for (const Row &r : rows_)
            texts.apply(r.label, r.key);
    }

    // Every editor shows its member, shown or hidden.
    void show(const Menu &menu) const {
        for (const Row &r : rows_)
            r.edit->setValue(menu.*r.member);
    }
    // The editors of the fields the body of this family and version carries show their
    // members; the others keep what they show.
    void showCarried(const Menu &menu, char family, int version) const {
        for (const Row &r : rows_)
            if (r.when.holds(family, version))
                r.edit->setValue(menu.*r.member);
    }
    // Every member that has an editor takes its value.
    void read(Menu *menu) const {
        for (const Row &r : rows_)
            menu->*r.member = r.edit->value();
    }

    // The rows of the fields the body of this family and version does not carry are hidden,
    // the others shown. Whether any row changed.
    bool hideUncarried(char family, int version) const {
        bool changed = false;
        for (const Row &r : rows_) {
            const bool shown = r.when.holds(family, version);
            if (r.edit->isHidden() != shown)
                continue;
            r.label->setVisible(shown);
            r.edit->setVisible(shown);
            changed = true;
        }
        return changed;
    }

private:
    struct Row {
        int Menu::*member;
        QLabel *label;
        QSpinBox *edit;
        LangKey key;
        wire::Condition when;
    };

    const wire::Field &find(int Menu::*member) const {
        for (const Table *t : tables_)
            if (const wire::Field *f = t->find(member))
                return *f;
        qFatal("MenuForm: a row names a member that no field table declares");
    }

    std::vector<const Table *> tables_;
    std::vector<Row> rows_;
};
