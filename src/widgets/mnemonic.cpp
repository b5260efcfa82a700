#include "widgets/mnemonic.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>

#include <functional>
#include <vector>

// Language files carry plain captions; the buttons keep an Alt+letter shortcut all the same.
QString withMnemonic(const QString &caption) {
    if (caption.contains(u'&'))
        return caption;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i).isLetter())
            return caption.left(i) + u'&' + caption.mid(i);
    }
    return caption;
}

namespace {

// One control whose caption can carry a mnemonic.
struct Captioned {
    QWidget *widget;
    QString text;
};

QString captionOf(QWidget *w) {
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return {};
}

void setCaption(QWidget *w, const QString &text) {
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setTitle(text);
}

const char *const AcrossPages = "lyoMnemonicsAcrossPages";

// Shown in the window, or on a page of a tab widget (a stack) that is shown, when the window
// asked for its pages to count.
bool takesPart(const QWidget *w, const QWidget *window) {
    if (!window->property(AcrossPages).toBool())
        return w->isVisibleTo(window);
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        if (p->isHidden() && !qobject_cast<const QStackedWidget *>(p->parentWidget()))
            return false;
    }
    return true;
}

// The controls of this window (not of windows inside it) that take Alt+letter.
std::vector<Captioned> captionedControls(const QWidget *window) {
    std::vector<Captioned> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !takesPart(w, window))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // A tool button of an action shows the action's text; the action has its own key.
            if (auto *tb = qobject_cast<QToolButton *>(b); tb && tb->defaultAction())
                continue;
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (!l->buddy())
                continue;
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (!g->isCheckable())
                continue;
        } else {
            continue;
        }
        const QString text = captionOf(w);
        if (!text.isEmpty())
            out.push_back({w, text});
    }
    return out;
}

// Position of the mnemonic letter in text (the character after a single '&'), or -1.
qsizetype mnemonicPos(const QString &text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

QString withoutMnemonic(const QString &text) {
    const qsizetype pos = mnemonicPos(text);
    return pos < 0 ? text : text.left(pos - 1) + text.mid(pos);
}

QChar keyOf(QChar c) {
    return c.toUpper();
}

bool typeable(QChar c) {
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// The underline of these runs into the letter's own tail and cannot be seen ("A&juda").
bool hidesUnderline(QChar c) {
    return QStringLiteral("gjpqy").contains(c);
}

class MnemonicKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow())
                assignMnemonics(w);
        }
        return false;
    }
};

} // namespace

void assignMnemonics(QWidget *window) {
    if (!window)
        return;
    std::vector<Captioned> controls = captionedControls(window);
    QHash<QChar, int> owner;
    std::vector<qsizetype> chosen(controls.size(), -1);
    std::vector<QString> plain(controls.size());
    // First every caption that already has a free letter keeps it, in the window's order.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const qsizetype pos = mnemonicPos(controls[i].text);
        plain[i] = withoutMnemonic(controls[i].text);
        if (pos < 0)
            continue;
        const QChar key = keyOf(controls[i].text.at(pos));
        if (!owner.contains(key)) {
            owner.insert(key, int(i));
            chosen[i] = pos - 1; // the position in the plain text
        }
    }
    // A caption whose every letter is taken asks the owner of one to move to another letter
    // of its own caption, along a chain if need be, before it goes without ("Cerrar" beside
    // "Comentario", "Equipo", "Reconocer" and "Alarma").
    std::function<bool(int, QSet<QChar> &)> place = [&](int i, QSet<QChar> &tried) {
        const QString &text = plain[std::size_t(i)];
        for (qsizetype p = 0; p < text.size(); ++p) {
            const QChar c = text.at(p);
            if (!typeable(c) || c.isDigit() || tried.contains(keyOf(c)))
                continue;
            tried.insert(keyOf(c));
            const auto held = owner.constFind(keyOf(c));
            if (held == owner.cend() || place(*held, tried)) {
                owner.insert(keyOf(c), i);
                chosen[std::size_t(i)] = p;
                return true;
            }
        }
        return false;
    };
    // Then the others take a free letter: a word's first letter before any other, one whose
    // underline shows before one whose tail hides it, a digit last.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (chosen[i] >= 0)
            continue;
        const QString &text = plain[i];
        auto take = [&](bool wordStartsOnly, bool digits, bool underlineSeen = true) {
            for (qsizetype p = 0; p < text.size(); ++p) {
                const QChar c = text.at(p);
                if (!typeable(c) || owner.contains(keyOf(c)) || c.isDigit() != digits ||
                    (underlineSeen && hidesUnderline(c)))
                    continue;
                if (wordStartsOnly && p > 0 && text.at(p - 1).isLetterOrNumber())
                    continue;
                owner.insert(keyOf(c), int(i));
                chosen[i] = p;
                return true;
            }
            return false;
        };
        if (take(true, false) || take(false, false) || take(false, false, false))
            continue;
        QSet<QChar> tried;
        if (!place(int(i), tried))
            take(false, true);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QString &text = plain[i];
        const QString wanted =
            chosen[i] < 0 ? text : text.left(chosen[i]) + u'&' + text.mid(chosen[i]);
        if (wanted != controls[i].text)
            setCaption(controls[i].widget, wanted);
    }
}

void keepMnemonicsAcrossPages(QWidget *window) {
    window->setProperty(AcrossPages, true);
    assignMnemonics(window);
}

void keepMnemonicsUnique() {
    static QObject *keeper = nullptr;
    if (keeper || !qApp)
        return;
    keeper = new MnemonicKeeper(qApp);
    qApp->installEventFilter(keeper);
}

QStringList mnemonicClashes(const QWidget *window) {
    QHash<QChar, QStringList> claims;
    QList<QChar> order;
    for (const Captioned &c : captionedControls(window)) {
        const qsizetype pos = mnemonicPos(c.text);
        if (pos < 0)
            continue;
        const QChar key = keyOf(c.text.at(pos));
        if (!claims.contains(key))
            order.append(key);
        claims[key].append(withoutMnemonic(c.text));
    }
    QStringList out;
    for (QChar key : order) {
        if (claims[key].size() > 1)
            out.append(QStringLiteral("Alt+%1: %2").arg(key).arg(claims[key].join(u", ")));
    }
    return out;
}
