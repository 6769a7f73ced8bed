// Methods of the entry list, navigation, search and alphabet bar. Their behaviour is filled
// in by those subsystems; until then they leave the window as it is.
#include "mainwindow/frmmain.h"

void frmmain::DeselectionBarreABC() {}
void frmmain::InitialiseBarreABC(qint64) {}
void frmmain::ClicBarreABC(qint64, const QString &, qint64) {}
bool frmmain::BarreABCSelected(qint64) { return false; }
bool frmmain::BarreABCisON() { return BarreABC()->selectedIndex() >= 0; }
void frmmain::RemplitListeDebutASCII() {}
void frmmain::RemplitListeFinASCII() {}
void frmmain::RemplitListeJaponais() {}
QString frmmain::Assigne_ASCII(const QString &headword) { return headword; }
