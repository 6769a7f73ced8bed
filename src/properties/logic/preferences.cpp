/*
 * Moves the program's preferences between the application object and an editable form. loadForm or
 * factoryForm fills the form, the list-width helpers serve its number field while it is edited,
 * checkForm gives the first refusal, and applyForm writes the values back. applyForm tests
 * nothing, so checkForm has to pass first. Both rely on the same conventions: a blank folder means
 * the default one, and the list width counts only when it is to be saved.
 */
#include "properties/logic/preferences.h"

#include <QRegularExpression>
#include <cmath>

#include "app/verbaro.h"
#include "properties/logic/properties_form.h"

namespace prefs {

namespace {

// Qt key codes of the editing keys the list-width field takes.
constexpr int kKeyBackspace = 0x01000003;
constexpr int kKeyDelete = 0x01000007;
constexpr int kKeyLeft = 0x01000012;
constexpr int kKeyUp = 0x01000013;
constexpr int kKeyRight = 0x01000014;
constexpr int kKeyTab = 0x01000001;
constexpr int kKeyBacktab = 0x01000002;

// Reads the number at the start of the text and ignores what follows: "220px" gives 220, ".5"
// gives 0.5, and a text with no leading number gives 0.
double numberValue(const QString &text) {
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = leading.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// The audio player's refusal has one more paragraph, hence the taller box.
Refusal pathRefusal(Field field, const QString &text, const Verbaro &texts, bool player = false) {
    Refusal r;
    r.field = field;
    r.title = Verbaro::EnleveEsperluette(texts.Msg_InfoParametres);
    r.message = text + QLatin1Char('\n') + texts.Msg_AccesImpossible;
    r.height = 180;
    if (player) {
        r.message += QLatin1Char('\n') + texts.Msg_InfoAudio;
        r.height = 240;
    }
    return r;
}

QString folderOrDefault(const QString &text, const QString &folder) {
    const QString t = text.trimmed();
    return t.isEmpty() ? folder : t;
}

}  // namespace

PreferencesForm loadForm(const Verbaro &app) {
    PreferencesForm f;
    f.langue = app.Langue;
    f.dicosPath = Verbaro::TestePath(app.DicosPath);
    f.thisDicoPath = Verbaro::TestePath(app.ThisDicoPath);
    f.openThisDico = app.OpenThisDico;
    f.backupPath = Verbaro::TestePath(app.BackupPath);
    // The row counts from 0 and the copies from 1, so 1 to 10 copies become rows 0 to 9. A number
    // outside that range selects row 2, meaning 3 copies; applyForm adds the 1 back.
    f.copiesRow = app.NombreCopies >= 1 && app.NombreCopies <= 10 ? int(app.NombreCopies) - 1 : 2;
    f.backupAuto = app.BackupAuto;
    f.playerAudio = Verbaro::TestePath(app.PlayerAudio);
    f.saveListeWidth = app.SaveListeWidth;
    f.listeWidth = QString::number(app.ListeWidth);
    f.showABC = app.ShowABC;
    f.savePositions = app.SavePositions;
    f.showTooltips = app.ShowTooltips;
    f.showFavoris = app.ShowFavoris;
    f.showHistoriqueDefs = app.ShowHistoriqueDefs;
    f.lienExterne = app.LienExterne;
    f.choixModeVisuel = app.ChoixModeVisuel;
    f.choixDefSansClic = app.ChoixDefSansClic;
    return f;
}

PreferencesForm factoryForm(const QString &folder) {
    PreferencesForm f;
    // Makes applyForm reset the main window's size and position too, which a form from loadForm
    // does not ask for.
    f.factoryGeometry = true;
    f.langue = 2;
    f.dicosPath = Verbaro::TestePath(folder);
    f.openThisDico = false;
    f.backupPath = Verbaro::TestePath(folder);
    f.copiesRow = 2;
    f.backupAuto = true;
    f.saveListeWidth = true;
    f.listeWidth = QStringLiteral("220");
    f.showABC = f.savePositions = f.showTooltips = f.showFavoris = f.showHistoriqueDefs = f.lienExterne =
        true;
    f.choixModeVisuel = f.choixDefSansClic = false;
    return f;
}

// Half the main window's width, halves rounded up: 800 gives 400 and 801 gives 401. The bound
// itself is already too wide, both for the up step and for checkForm.
qint64 listWidthBound(qint64 mainWidth) { return qint64(std::floor(double(mainWidth) / 2.0 + 0.5)); }

qint64 listWidthValue(const QString &text) { return properties::fieldInteger(numberValue(text)); }

// At 0 or below the text comes back unchanged, so stepping down never produces a negative width.
QString listWidthDown(const QString &text) {
    const qint64 v = listWidthValue(text);
    return v > 0 ? QString::number(v - 1) : text;
}

// With a main width of 800 the bound is 400: 398 goes up to 399, and 399 stays. Raising v to at
// least -1 first makes any negative width step to 0.
QString listWidthUp(const QString &text, qint64 mainWidth) {
    const qint64 v = listWidthValue(text);
    return v + 1 < listWidthBound(mainWidth) ? QString::number(std::max<qint64>(v, -1) + 1) : text;
}

bool listWidthKeyAccepted(int key, const QString &text) {
    // Comparing with '0' and '9' admits ASCII digits only; digits of other scripts are refused.
    if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) return true;
    switch (key) {
        case kKeyBackspace:
        case kKeyDelete:
        case kKeyLeft:
        case kKeyRight:
        case kKeyUp:
        case kKeyTab:  // moving the focus on is no typing: the keyboard never gets stuck here
        case kKeyBacktab:
            return true;
        default:
            return false;
    }
}

Refusal checkForm(const PreferencesForm &f, const Verbaro &texts, qint64 mainWidth) {
    const QString dicos = f.dicosPath.trimmed();
    // A blank folder passes because applyForm puts the default one in its place. An empty result
    // from TestePath is what marks a path as refused.
    if (!dicos.isEmpty() && Verbaro::TestePath(dicos).isEmpty())
        return pathRefusal(Field::DicosPath, dicos, texts);
    const QString startup = f.thisDicoPath.trimmed();
    // The startup dictionary is checked only when it is to be opened; otherwise its path is stored
    // as typed, trimmed.
    if (f.openThisDico && Verbaro::TestePath(startup).isEmpty())
        return pathRefusal(Field::ThisDicoPath, startup, texts);
    const QString backups = f.backupPath.trimmed();
    if (!backups.isEmpty() && Verbaro::TestePath(backups).isEmpty())
        return pathRefusal(Field::BackupPath, backups, texts);
    const QString player = f.playerAudio.trimmed();
    if (!player.isEmpty() && Verbaro::TestePath(player).isEmpty())
        return pathRefusal(Field::PlayerAudio, player, texts, true);
    if (f.saveListeWidth) {
        const double v = numberValue(f.listeWidth);
        const qint64 bound = listWidthBound(mainWidth);
        // The test uses the number before it is made whole, so "-0.5" is refused. The message
        // shows the bound, which is itself outside the accepted range.
        if (!(v >= 0 && v < double(bound))) {
            Refusal r;
            r.field = Field::ListeWidth;
            r.title = Verbaro::EnleveEsperluette(texts.Msg_InfoParametres);
            r.message = texts.Msg_ValeursLargeurListe + QStringLiteral(" (") + QString::number(bound) +
                        QStringLiteral("px).");
            r.align = 1;
            r.height = 200;
            return r;
        }
    }
    return {};
}

// Changes the application object in memory, field by field; a form that checkForm refused must not
// get here.
void applyForm(Verbaro &app, const PreferencesForm &f, const QString &folder) {
    app.Langue = f.langue;
    if (f.factoryGeometry) {
        app.Largeur = 800;
        app.Hauteur = 600;
        app.PositionLeft = -1;
        app.PositionTop = -1;
        app.PleinEcran = false;
    }
    app.DicosPath = folderOrDefault(f.dicosPath, folder);
    app.ThisDicoPath = f.thisDicoPath.trimmed();
    app.OpenThisDico = f.openThisDico;
    app.BackupPath = folderOrDefault(f.backupPath, folder);
    app.NombreCopies = f.copiesRow + 1;
    app.BackupAuto = f.backupAuto;
    app.PlayerAudio = f.playerAudio.trimmed();
    app.SaveListeWidth = f.saveListeWidth;
    // checkForm skips the width when it is not to be saved, so the unchecked text is left out here
    // and the old width stays.
    if (f.saveListeWidth) app.ListeWidth = listWidthValue(f.listeWidth);
    app.ShowABC = f.showABC;
    app.SavePositions = f.savePositions;
    app.ShowTooltips = f.showTooltips;
    app.ShowFavoris = f.showFavoris;
    app.ShowHistoriqueDefs = f.showHistoriqueDefs;
    app.LienExterne = f.lienExterne;
    app.ChoixModeVisuel = f.choixModeVisuel;
    app.ChoixDefSansClic = f.choixDefSansClic;
}

}  // namespace prefs
