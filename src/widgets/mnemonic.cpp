#include "widgets/mnemonic.h"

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
