#pragma once
// The language popups of the preferences window (interface language) and of the dictionary
// properties window (dictionary language): each row shows a language under its own name.
#include <QtGlobal>

class QComboBox;

// Appends the interface-language rows and selects the row of the code ("English" for the codes
// without an interface row of their own); rows already there stay first.
void AjouteLangues(QComboBox *popup, qint64 code);

// Appends the dictionary-language rows and selects the row of the code ("English" for a code
// outside 1-19).
void AjouteLanguesDico(QComboBox *popup, qint64 code);

// The language code of the selected row (1 for a row that names no language). With no row
// selected, the code the popup was filled with, so that a code without a row is kept.
qint64 RetourneCodeLangue(const QComboBox *popup);
