#pragma once

class QCoreApplication;

// Mnemonics on the dotted capital İ ("&İleri >>"). Qt registers such a mnemonic as Alt+İ, a
// key no keyboard sends with Alt: the Turkish i key arrives as Alt+I, as does the I key of
// any other layout. One application-wide filter takes Alt+I, Alt+İ and Alt+ı that no
// shortcut of the window claimed and gives them to the window's İ mnemonic, so that every
// screen's "&İ" works as its other mnemonics do.
namespace Mnemonics {
void installTurkishI(QCoreApplication *app);
} // namespace Mnemonics
