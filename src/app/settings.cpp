// The settings file: 24 values, one a line, no keys, CR LF line ends; its defaults and the
// validating readers that other parts share.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include "app/config_folder.h"
#include "app/modules.h"
#include "app/verbaro.h"
#include "platform/file_errors.h"
#include "platform/special_folders.h"
#include "platform/whole_file.h"

namespace {

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Why a whole write failed, in the interface's words where it has them, else the system's.
QString writeFailureReason(const Verbaro &app, const platform::WholeWrite &written) {
    switch (written.code) {
        case platform::kDiskFull:
            return app.Msg_DisquePlein;
        case platform::kAccessDenied:
            return app.Msg_AccesImpossible;
        case platform::kFileNotFound:
            return app.Msg_FichierIntrouvable;
        default:
            return written.error;
    }
}

// The lines of a text whose lines end in CR LF, LF or CR; a line end after the last line
// opens no further line. A leading byte-order mark is dropped.
QStringList splitLines(const QByteArray &bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    if (text.isEmpty()) return {};
    QStringList lines = Modules::SplitAtLineEnds(text);
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

QString Verbaro::SettingsFilePath() { return appconfig::configFilePath(QStringLiteral("verbaro.cfg")); }

void Verbaro::ValeursParDefaut() {
    Verbaro *app = App();
    app->Langue = 1;
    const QString folder = platform::documentsOrDesktop();
    app->DicosPath = folder;
    app->BackupPath = folder;
    app->OpenThisDico = false;
    app->ThisDicoPath.clear();
    app->BackupAuto = true;
    app->NombreCopies = 3;
    app->PlayerAudio.clear();
    app->SaveListeWidth = app->ShowABC = app->SavePositions = app->ShowTooltips = app->ShowFavoris = true;
    app->ShowHistoriqueDefs = app->LienExterne = true;
    app->ChoixModeVisuel = app->ChoixDefSansClic = false;
    app->ListeWidth = 220;
    app->Largeur = 800;
    app->Hauteur = 600;
    app->PositionLeft = -1;
    app->PositionTop = -1;
    app->PleinEcran = false;
}

Verbaro::SettingsRead Verbaro::ReadSettingsFile() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return ReadSettingsFile(SettingsFilePath(), screen ? screen->geometry().size() : QSize());
}

Verbaro::SettingsRead Verbaro::ReadSettingsFile(const QString &path, const QSize &screen) {
    ValeursParDefaut();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) return SettingsRead::FirstStart;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return SettingsRead::ReadError;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ValeursParDefaut();
        return SettingsRead::ReadError;
    }
    const QStringList lines = splitLines(bytes);
    auto line = [&lines](int number) { return number <= lines.size() ? lines.at(number - 1) : QString(); };

    Verbaro *app = App();
    app->Langue = TesteInteger(line(1), 1, 19, 1);
    app->DicosPath = line(2);
    app->ThisDicoPath = line(3);
    app->OpenThisDico = TesteBoolean(line(4), false);
    app->BackupPath = line(5);
    app->NombreCopies = TesteInteger(line(6), 1, 10, 3);
    app->BackupAuto = TesteBoolean(line(7), false);
    app->PlayerAudio = line(8);
    app->SaveListeWidth = TesteBoolean(line(9), true);
    app->ShowABC = StrToBool(line(10));
    app->SavePositions = TesteBoolean(line(11), true);
    app->ShowTooltips = TesteBoolean(line(12), true);
    app->ShowFavoris = TesteBoolean(line(13), true);
    app->ListeWidth = TesteInteger(line(14), 0, 1200, 220);
    app->Largeur = TesteInteger(line(15), 800, screen.width(), 900);
    app->Hauteur = TesteInteger(line(16), 430, screen.height(), 600);
    app->PositionLeft = TesteInteger(line(17), -1, screen.width() - app->Largeur, -1);
    app->PositionTop = TesteInteger(line(18), -1, screen.height() - app->Hauteur, -1);
    app->PleinEcran = TesteBoolean(line(19), false);

    // Lines 20 to 24 are optional: a missing line and every later one take the value of an
    // invalid line.
    const int count = static_cast<int>(lines.size());
    app->ShowHistoriqueDefs = TesteBoolean(count >= 20 ? line(20) : QString(), true);
    app->LienExterne = TesteBoolean(count >= 21 ? line(21) : QString(), true);
    app->ChoixModeVisuel = TesteBoolean(count >= 22 ? line(22) : QString(), false);
    app->ChoixDefSansClic = TesteBoolean(count >= 23 ? line(23) : QString(), false);
    // The converter line: a file that ends right after line 23 empties it, a shorter one leaves
    // it as it was.
    if (count >= 24) {
        const QString converter = line(24);
        app->Path_wkhtmltopdf = converter.isEmpty() ? QString() : TestePath(converter);
    } else if (count == 23) {
        app->Path_wkhtmltopdf.clear();
    }
    return SettingsRead::Read;
}

bool Verbaro::WriteSettingsFile(const QString &path, QString *error) {
    const Verbaro *app = App();
    auto fail = [error](const QString &why) {
        if (error) *error = why;
        return false;
    };
    // The item that could not be written on its line, the reason on the next.
    auto failAt = [&](const QString &item, const QString &why) {
        return fail(QDir::toNativeSeparators(item) + QLatin1Char('\n') + why);
    };
    if (path.isEmpty()) return fail(app->Msg_RaisonSansDossierConfig);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return failAt(folder, app->Msg_RaisonNonCree);
    if (QFileInfo(path).isDir()) return failAt(path, app->Msg_RaisonEstUnDossier);

    const QStringList values = {
        QString::number(app->Langue),
        app->DicosPath,
        app->ThisDicoPath,
        boolText(app->OpenThisDico),
        app->BackupPath,
        QString::number(app->NombreCopies),
        boolText(app->BackupAuto),
        app->PlayerAudio,
        boolText(app->SaveListeWidth),
        boolText(app->ShowABC),
        boolText(app->SavePositions),
        boolText(app->ShowTooltips),
        boolText(app->ShowFavoris),
        QString::number(app->ListeWidth),
        QString::number(app->Largeur),
        QString::number(app->Hauteur),
        QString::number(app->PositionLeft),
        QString::number(app->PositionTop),
        boolText(app->PleinEcran),
        boolText(app->ShowHistoriqueDefs),
        boolText(app->LienExterne),
        boolText(app->ChoixModeVisuel),
        boolText(app->ChoixDefSansClic),
        app->Path_wkhtmltopdf,
    };
    QByteArray bytes;
    for (const QString &value : values) {
        // One value a line: a text holding a line end cannot be kept, it would shift every
        // later line. It is written empty, the value of a setting not set.
        const bool multiLine = value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
        bytes += (multiLine ? QByteArray() : value.toUtf8()) + "\r\n";
    }

    // The settings file as it was stays unless the new one is whole on disk.
    const platform::WholeWrite written = platform::writeWholeFile(path, bytes);
    // The failure names the file, so that a box at quitting says what was not written.
    if (!written) return failAt(path, writeFailureReason(*app, written));
    return true;
}

Verbaro::SettingsSave Verbaro::SaveSettings(const QString &path) {
    SettingsSave save;
    QString error;
    save.saved = WriteSettingsFile(path, &error);
    if (save.saved) {
        SettingsFailureTold.clear();
        return save;
    }
    if (error == SettingsFailureTold) return save;
    SettingsFailureTold = error;
    save.notice = Msg_ParametresNonEnregistres + QStringLiteral("\r\n\r\n") + error;
    return save;
}

qint64 Verbaro::TesteInteger(const QString &text, qint64 min, qint64 max, qint64 defaultValue) {
    // A plain decimal number, optional sign and fraction, blanks around it allowed.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return defaultValue;
    bool ok = true;
    const qint64 whole = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong(&ok);
    if (!ok) return defaultValue;
    const bool negative = m.captured(1) == QLatin1String("-");
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    const bool fraction = m.captured(3).contains(nonZero);
    const qint64 truncated = negative ? -whole : whole;
    // The value lies between truncated and truncated +/- 1 when it has a fraction.
    const bool aboveMin = negative ? (truncated > min || (truncated == min && !fraction)) : truncated >= min;
    const bool belowMax = negative ? truncated <= max : (truncated < max || (truncated == max && !fraction));
    return aboveMin && belowMax ? truncated : defaultValue;
}

bool Verbaro::TesteBoolean(const QString &text, bool defaultValue) {
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return defaultValue;
}

bool Verbaro::StrToBool(const QString &text) {
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

QString Verbaro::TestePath(const QString &path) {
    if (path.trimmed().isEmpty()) return {};
    return QFileInfo::exists(path) ? path : QString();
}
