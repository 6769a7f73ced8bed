// Methods of the entry list, navigation, search and alphabet bar. Their behaviour is filled
// in by those subsystems; until then they leave the window as it is.
#include "mainwindow/frmmain.h"

void frmmain::RemplitListe(const QString &, bool, const QString &, bool) {}
void frmmain::RefreshDico(qint64) {}
void frmmain::FirstDef() {}
void frmmain::LastDef() {}
void frmmain::PreviousDef() {}
void frmmain::NextDef() {}
void frmmain::TotalListe(qint64) {}
void frmmain::ChercheDefs() {}
void frmmain::AssigneLargeurListe(qint64) {}
void frmmain::PasParTag() {}
qint64 frmmain::ReduisTag(qint64 tag) { return tag; }
void frmmain::PushPickColor(QToolButton *, qint64, QLineEdit *) {}
void frmmain::RemplitFullListe() {}
void frmmain::FocusSurLaLigne(qint64) {}
