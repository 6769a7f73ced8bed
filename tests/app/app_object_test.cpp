/*
 * Checks the values a new application object starts with, and which object App() returns while two
 * are alive. The text keys and dictionary options are not listed here: their .def tables are
 * included with a macro that turns each row into an expectation, so a row added there is tested as
 * well.
 */
#include <gtest/gtest.h>

#include "app/print_qstring.h"
#include "app/verbaro.h"

TEST(AppObject, InitialValues) {
    Verbaro app;
    EXPECT_EQ(App(), &app);
#define VERBARO_TEXT_KEY(name) EXPECT_TRUE(app.name.isEmpty()) << #name;
#include "app/text_keys.def"
#undef VERBARO_TEXT_KEY
    EXPECT_EQ(app.ListeWidth, 220);
    EXPECT_EQ(app.Langue, 0);
    EXPECT_TRUE(app.Path_wkhtmltopdf.isEmpty());
    EXPECT_EQ(app.MemoFocus, 0);
    EXPECT_TRUE(app.Favoris.isEmpty());
    for (const auto &row : app.HistoriqueDefs)
        for (const QString &cell : row) EXPECT_TRUE(cell.isEmpty());
    EXPECT_FALSE(app.Redacteur);
    EXPECT_FALSE(app.DB);
    EXPECT_FALSE(app.mMUtex);
    EXPECT_TRUE(app.Session.isEmpty());
    for (bool flag : {app.CreerDicoOpened, app.ConfigureOpened, app.RequetesOpened, app.ExportPDFOpened,
                      app.DistribueDicoOpened, app.QuizzEditorOpened, app.InputboxOpened, app.InfoboxOpened,
                      app.AskboxOpened, app.ReplaceboxOpened, app.InputlangueOpened})
        EXPECT_FALSE(flag);
    // The open dictionary's options before any dictionary: empty, 0 or False, but for two.
    EXPECT_EQ(app.Dico_Langue, 1);
    EXPECT_EQ(app.Dico_GetScreen, 1);
#define VERBARO_DICO_OPTION_CHECK_Text(name) EXPECT_TRUE(app.name.isEmpty()) << #name;
// The one Integer row that starts at 1 is picked out by its name; the others must be 0.
#define VERBARO_DICO_OPTION_CHECK_Integer(name) \
    EXPECT_EQ(app.name, QLatin1String(#name) == QLatin1String("Dico_Langue") ? 1 : 0) << #name;
#define VERBARO_DICO_OPTION_CHECK_Boolean(name) EXPECT_FALSE(app.name) << #name;
// The row's kind is pasted onto the macro name to choose one of the three checks above. The row's
// position and default value are not used.
#define VERBARO_DICO_OPTION(pos, kind, name, def) VERBARO_DICO_OPTION_CHECK_##kind(name)
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
    EXPECT_TRUE(app.Dico_Description.isEmpty() && app.Dico_Footer.isEmpty());
}

TEST(AppObject, TheFirstObjectAliveIsTheOne) {
    Verbaro first;
    {
        Verbaro second;
        // A second object must not take the place of the first, neither while it lives nor, as
        // checked below, when it is destroyed.
        EXPECT_EQ(App(), &first);
    }
    EXPECT_EQ(App(), &first);
}
