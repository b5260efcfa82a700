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
template <typename Menu> struct FormRow {
    int Menu::*member;
    QLabel **label;
    const char *labelName;
    FormattedSpinBox **edit;
    const char *editName;
    const char *caption;
    LangKey captionKey;
};

// The editors of a menu's fields, one "caption: value" row each, built from the menu's field
// table: each editor is held to what its wire field takes and styled by its format.
template <typename Menu> class MenuForm {
public:
    MenuForm() = default;
    MenuForm(const MenuFieldTable<Menu> &table, QGridLayout *grid,
             std::initializer_list<FormRow<Menu>> rows)
        : table_(&table) {
        for (const FormRow<Menu> &r : rows) {
            const wire::Field *field = table.find(r.member);
            Q_ASSERT(field);
            *r.edit = addMenuField(grid, r.label, r.labelName, r.caption, r.editName,
                                   editStyle(field->format), wire::limitsOf(*field));
            rows_.push_back({r.member, *r.label, *r.edit, r.captionKey, field->name});
        }
    }

    // The captions in the operator's language.
    void applyTexts(const WindowTexts &texts) const {
        for (const Row &r : rows_)
            texts.apply(r.label, r.key);
    }

    // Every editor shows its member.
    void show(const Menu &menu) const {
        for (const Row &r : rows_)
            r.edit->setValue(menu.*r.member);
    }
    // The editors shown for this family and version only.
    void show(const Menu &menu, char family, int version) const {
        for (const Row &r : rows_)
            if (carries(r, family, version))
                r.edit->setValue(menu.*r.member);
    }

    // Every member that has an editor takes its value.
    void read(Menu *menu) const {
        for (const Row &r : rows_)
            menu->*r.member = r.edit->value();
    }

    // The rows of the fields the body of this family and version does not carry are hidden.
    // Whether any row changed.
    bool hideUncarried(char family, int version) const {
        bool changed = false;
        for (const Row &r : rows_) {
            const bool shown = carries(r, family, version);
            if (r.edit->isHidden() != shown)
                continue;
            r.label->setVisible(shown);
            r.edit->setVisible(shown);
            changed = true;
        }
        return changed;
    }

    // Whether the body of this family and version carries the member's field.
    bool carries(int Menu::*member, char family, int version) const {
        const wire::Field *field = table_->find(member);
        return field && field->when.holds(family, version);
    }

private:
    struct Row {
        int Menu::*member;
        QLabel *label;
        FormattedSpinBox *edit;
        LangKey key;
        QString name;
    };
    bool carries(const Row &r, char family, int version) const {
        return wire::carries(table_->layout(), r.name, family, version);
    }

    const MenuFieldTable<Menu> *table_ = nullptr;
    std::vector<Row> rows_;
};
