#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// "Iniciar" -> "&Iniciar": an Alt+letter shortcut for a caption that has none.
QString withMnemonic(const QString &caption);

// Gives every button and buddied label of a window an Alt+letter that no other control of
// the same window uses: a caption keeps its own letter while it is free, otherwise it takes
// the first free letter that starts a word, then any free letter, and a digit only when no
// letter is left (a count in a caption, "Alarmes (3)", is no part of the word). Captions come
// from three language files, so clashes cannot be avoided by choosing letters in the files
// alone.
void assignMnemonics(QWidget *window);

// The controls on every page of the window's tab widgets take letters together, as if all
// were shown: a letter learnt on one page never presses another thing on the next.
void keepMnemonicsAcrossPages(QWidget *window);

// Makes every window get its mnemonics when it is shown (idempotent; needs the application
// object).
void keepMnemonicsUnique();

// "Alt+C: Configurar, Calculadora" for every letter two controls of the window claim.
QStringList mnemonicClashes(const QWidget *window);
