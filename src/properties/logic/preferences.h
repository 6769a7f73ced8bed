#pragma once
// The preferences window's values without the window: loading them from the application
// object, the factory values, the checks Save makes and the settings it then writes. Save
// checks every value first and writes only when all pass, so a refused Save changes nothing.
#include <QString>

class Verbaro;

namespace prefs {

// What the window's controls hold.
struct PreferencesForm {
    qint64 langue = 1;
    QString dicosPath;
    bool openThisDico = false;
    QString thisDicoPath;
    QString backupPath;
    bool backupAuto = false;
    int copiesRow = 2;  // row r of the copies popup stands for r + 1 copies
    QString playerAudio;
    bool saveListeWidth = false;
    QString listeWidth;  // the list-width field's text
    bool showABC = false;
    bool savePositions = false;
    bool showTooltips = false;
    bool showFavoris = false;
    bool showHistoriqueDefs = false;
    bool lienExterne = false;
    bool choixModeVisuel = false;
    bool choixDefSansClic = false;
    bool factoryGeometry = false;  // the defaults button was used: Save resets the window geometry
};

// The settings as the window shows them when it opens: paths that no longer exist show empty,
// a number of copies outside 1 to 10 shows 3.
PreferencesForm loadForm(const Verbaro &app);

// The factory values of the defaults button (English, the default folder for both folders).
PreferencesForm factoryForm(const QString &folder);

// The bound of the list width for a main window `mainWidth` pixels wide: half of it, a half
// rounded up. The list accepts widths below it; Save and the arrows keep to the same rule.
qint64 listWidthBound(qint64 mainWidth);

// The list-width field's text as a number: its leading number (fraction dropped), 0 for none.
qint64 listWidthValue(const QString &text);

// The arrows of the list-width field: one less down to 0; one more while it stays below the
// bound. The text stays as it is when the arrow does nothing.
QString listWidthDown(const QString &text);
QString listWidthUp(const QString &text, qint64 mainWidth);

// The keys the list-width field takes: digits and the editing keys, nothing else.
bool listWidthKeyAccepted(int key, const QString &text);

enum class Field { None, DicosPath, ThisDicoPath, BackupPath, PlayerAudio, ListeWidth };

struct Refusal {
    Field field = Field::None;  // None: every value passed
    QString title, message;
    int align = 0, height = 0;
    bool refused() const { return field != Field::None; }
};

// The first refused value, in the window's order, with the box that says so; `mainWidth` is
// the main window's width.
Refusal checkForm(const PreferencesForm &form, const Verbaro &texts, qint64 mainWidth);

// Writes every value of a form that passed checkForm into the application object (the paths
// trimmed, an empty folder field `folder`: platform::documentsOrDesktop), and the factory
// geometry when asked.
void applyForm(Verbaro &app, const PreferencesForm &form, const QString &folder);

}  // namespace prefs
