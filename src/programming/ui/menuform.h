#pragma once

#include "programming/menufieldtable.h"
#include "programming/ui/menufields.h"
#include "settings/languagekeys.h"
#include "settings/ui/windowtexts.h"
#include "widgets/formattedspinbox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

// One editor of a menu window: the member it shows, the window's members and object names of
// its caption and editor, and its caption's language key, whose built-in text the caption is
// made with (the text a window keeps when no language file is in use).
template <typename Menu, typename Edit = FormattedSpinBox> struct FormRow {
    int Menu::*member;
    QLabel **label;
    const char *labelName;
    Edit **edit;
    const char *editName;
    LangKey captionKey;
};

// One check box of a menu window: the flag member it shows, the window's member and object
// name of the box, and its caption's language key (whose built-in text it is made with).
template <typename Menu> struct FlagRow {
    bool Menu::*member;
    QCheckBox **box;
    const char *boxName;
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
            *r.edit = addMenuField(grid, r.label, r.labelName, r.captionKey.def, r.editName,
                                   editStyle(field.format), wire::limitsOf(field));
            rows_.push_back({r.member, *r.label, *r.edit, r.captionKey, field.when});
        }
    }
    // Rows of plain counting edits.
    void addCounts(QGridLayout *grid, std::initializer_list<FormRow<Menu, QSpinBox>> rows) {
        for (const FormRow<Menu, QSpinBox> &r : rows) {
            const wire::Field &field = find(r.member);
            *r.edit = addCountField(grid, r.label, r.labelName, r.captionKey.def, r.editName,
                                    wire::limitsOf(field));
            rows_.push_back({r.member, *r.label, *r.edit, r.captionKey, field.when});
        }
    }

    // Check boxes of flags the tables declare, each on a row of its own across both columns.
    void addFlags(QGridLayout *grid, std::initializer_list<FlagRow<Menu>> rows) {
        for (const FlagRow<Menu> &r : rows) {
            findFlag(r.member);
            auto *box = new QCheckBox(QString::fromUtf8(r.captionKey.def), grid->parentWidget());
            box->setObjectName(QLatin1String(r.boxName));
            grid->addWidget(box, grid->rowCount(), 0, 1, 2);
            *r.box = box;
            flags_.push_back({r.member, box, r.captionKey});
        }
    }

    // The captions in the operator's language.
    void applyTexts(const WindowTexts &texts) const {
        for (const Row &r : rows_)
            texts.apply(r.label, r.key);
        for (const Flag &f : flags_)
            texts.apply(f.box, f.key);
    }

    // Every editor shows its member, shown or hidden, and every box its flag.
    void show(const Menu &menu) const {
        for (const Row &r : rows_)
            r.edit->setValue(menu.*r.member);
        for (const Flag &f : flags_)
            f.box->setChecked(menu.*f.member);
    }
    // The editors of the fields the body of this family and version carries show their
    // members; the others keep what they show.
    void showCarried(const Menu &menu, char family, int version) const {
        for (const Row &r : rows_)
            if (r.when.holds(family, version))
                r.edit->setValue(menu.*r.member);
    }
    // Every member that has an editor or a box takes its value.
    void read(Menu *menu) const {
        for (const Row &r : rows_)
            menu->*r.member = r.edit->value();
        for (const Flag &f : flags_)
            menu->*f.member = f.box->isChecked();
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
    struct Flag {
        bool Menu::*member;
        QCheckBox *box;
        LangKey key;
    };

    const wire::Field &find(int Menu::*member) const {
        for (const Table *t : tables_)
            if (const wire::Field *f = t->find(member))
                return *f;
        qFatal("MenuForm: a row names a member that no field table declares");
    }
    const MenuFlag<Menu> &findFlag(bool Menu::*member) const {
        for (const Table *t : tables_)
            if (const MenuFlag<Menu> *f = t->findFlag(member))
                return *f;
        qFatal("MenuForm: a box names a flag that no field table declares");
    }

    std::vector<const Table *> tables_;
    std::vector<Row> rows_;
    std::vector<Flag> flags_;
};

// The editors of an array member, one caption and editor per entry: entry k (from 0) is
// captioned "caption k+1", its caption named labelName k+1 and its editor editName
// k+editFrom, into the window's arrays.
template <typename Menu, std::size_t N> struct FormArray {
    std::array<int, N> Menu::*member;
    std::array<QLabel *, N> *labels;
    const char *labelName;
    std::array<FormattedSpinBox *, N> *edits;
    const char *editName;
    int editFrom;
    const char *caption;
};

// The entries of an array member travel as one repeated wire field; its editors are held to
// what that field takes. The window lays each entry out where it belongs.
template <typename Menu, std::size_t N> class MenuArrayForm {
public:
    MenuArrayForm() = default;
    // layout holds the entries' field under name.
    MenuArrayForm(const wire::Layout &layout, const QString &name, const FormArray<Menu, N> &rows)
        : rows_(rows) {
        for (const wire::Field &f : layout)
            if (f.name == name) {
                style_ = editStyle(f.format);
                limits_ = wire::limitsOf(f);
                return;
            }
        qFatal("MenuArrayForm: the layout has no field for the array");
    }

    // Entry k's caption and editor, children of parent, not laid out yet.
    void build(std::size_t k, QWidget *parent) const {
        const int n = int(k) + 1;
        auto *label = new QLabel(
            QStringLiteral("%1 %2").arg(QString::fromUtf8(rows_.caption)).arg(n), parent);
        label->setObjectName(QString::fromLatin1(rows_.labelName) + QString::number(n));
        auto *edit = new FormattedSpinBox(style_, parent);
        edit->setObjectName(QString::fromLatin1(rows_.editName) +
                            QString::number(int(k) + rows_.editFrom));
        edit->setRange(limits_.min, limits_.max);
        label->setBuddy(edit);
        (*rows_.labels)[k] = label;
        (*rows_.edits)[k] = edit;
    }
    // Every entry in order, each laid out by place(k, label, edit) once built.
    template <typename Place> void buildAll(QWidget *parent, Place place) const {
        for (std::size_t k = 0; k < N; ++k) {
            build(k, parent);
            place(int(k), (*rows_.labels)[k], (*rows_.edits)[k]);
        }
    }

    // The first count editors show their entries; the others keep what they show.
    void show(const Menu &menu, int count = int(N)) const {
        for (std::size_t k = 0; k < N && int(k) < count; ++k)
            (*rows_.edits)[k]->setValue((menu.*rows_.member)[k]);
    }
    // Every entry takes its editor's value.
    void read(Menu *menu) const {
        for (std::size_t k = 0; k < N; ++k)
            (menu->*rows_.member)[k] = (*rows_.edits)[k]->value();
    }

private:
    FormArray<Menu, N> rows_{};
    FormattedSpinBox::Style style_{};
    wire::Limits limits_;
};
