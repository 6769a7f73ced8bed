#pragma once
// The composite texts a French table must give after a switch to code 1 with the dictionaries
// folder /home/u/Dicos; shared by the tests of the small test tables and of the built-in ones.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/verbaro.h"

inline void ExpectFrenchComposites(const Verbaro &app) {
    EXPECT_EQ(app.Str_EtOu, QStringLiteral("et/ou"));
    EXPECT_EQ(app.Msg_AllezSurAPropos,
              QStringLiteral("Positionnez vous d'abord sur la fiche intitulée À PROPOS DE CE DICO..."));
    const QStringList lines = app.Msg_DefReservee.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Outils / Titre et options de ce dico")));
    EXPECT_TRUE(app.StrTip_Creer.endsWith(QStringLiteral("/home/u/Dicos")));
}
