// The French texts as French sets them: a no-break space inside « » and before : ; ? !, so that
// no line of a box begins with the sign or ends with « alone. Read from the table's own bytes
// and from the French help pages, the places where a sign rightly stands against a letter
// excepted (an address's scheme, an HTML entity, a quoted key's "!").
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

bool noBreakSpace(QChar c) { return c == QChar(0x00A0) || c == QChar(0x202F); }

// The places in `text` where a sign stands against a letter for a reason of its own, each
// replaced by a run of 'x' of the same length, so that the checks below skip them.
QString withoutRightfulPlaces(QString text) {
    static const QRegularExpression rightful(
        QStringLiteral("[a-z]+://|https?:"   // an address's scheme: https://…, or http: named alone
                       "|&#?[A-Za-z0-9]+;"   // an HTML entity: &nbsp; &#8239;
                       "|\\{[A-Za-z_]+!\\}"  // a quoted key without its "&": {Str_Outils!}
                       ));
    QRegularExpressionMatchIterator it = rightful.globalMatch(text);
    QString out = text;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char('x')));
    }
    return out;
}

// What is wrong with the spacing of one French text, one line a fault; empty when nothing is.
QStringList spacingFaults(const QString &original) {
    const QString text = withoutRightfulPlaces(original);
    QStringList faults;
    auto fault = [&](qsizetype at, const char *what) {
        faults << QStringLiteral("%1 at %2: \"%3\"")
                      .arg(QLatin1String(what))
                      .arg(at)
                      .arg(original.mid(std::max<qsizetype>(0, at - 20), 40));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar before = i > 0 ? text[i - 1] : QChar();
        const QChar after = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == QLatin1Char(':') || c == QLatin1Char(';') || c == QLatin1Char('?') ||
            c == QLatin1Char('!')) {
            if (before == QLatin1Char(' ') || before == QLatin1Char('\t'))
                fault(i, "an ordinary space before the sign");
            else if (!noBreakSpace(before))
                fault(i, "no space before the sign");
        } else if (c == QChar(0x00AB)) {  // «
            if (!noBreakSpace(after)) fault(i, "no no-break space after «");
        } else if (c == QChar(0x00BB)) {  // »
            if (!noBreakSpace(before)) fault(i, "no no-break space before »");
        }
    }
    return faults;
}

QString readAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The text a reader sees of an HTML page: its style sheet and tags left out, its no-break
// spaces as characters.
QString shownText(QString html) {
    html.remove(QRegularExpression(QStringLiteral("<style[^>]*>.*</style>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&nbsp;"), QString(QChar(0x00A0)));
    html.replace(QStringLiteral("&#8239;"), QString(QChar(0x202F)));
    return html;
}

}  // namespace

// The checks themselves, on texts written each way.
TEST(FrenchSpacing, TheCheckTellsEachWrongSpacingAndLetsTheRightOnesBe) {
    const struct {
        const char *text;
        int faults;
    } cases[] = {
        {"Fichier enregistré dans\u00A0:", 0},
        {"Vider ce dico\u202F? Oui\u202F; non\u202F!", 0},
        {"Choisissez «\u00A0Garder tel quel\u00A0»", 0},
        {"Fichier enregistré dans :", 1},
        {"Vider ce dico ?", 1},
        {"Vider ce dico?", 1},
        {"Choisissez « Garder » ou «Plus tard»", 4},
        {" :", 1},
        {"à l'adresse suivante\u00A0: https://wkhtmltopdf.org/downloads.html", 0},
        {"&otimes;&nbsp;Image manquante&nbsp;&otimes;", 0},
        {"menu -> {Str_Outils!} / {Str_TitreOptions!}", 0},
        {"Dossier :\\nhttp:", 1},
        {"Dossier:\\n:", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spacingFaults(QString::fromUtf8(c.text)).size(), c.faults) << c.text;
}

TEST(FrenchSpacing, EveryTextOfTheFrenchTableSetsItsSignsWithANoBreakSpace) {
    const QString table = readAll(QStringLiteral(":/core/i18n/fr.txt"));
    ASSERT_FALSE(table.isEmpty());
    int texts = 0;
    for (const QString &line : table.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        ASSERT_GT(equals, 0) << line.toStdString();
        ++texts;
        for (const QString &f : spacingFaults(line.mid(equals + 1)))
            ADD_FAILURE() << line.left(equals).toStdString() << ": " << f.toStdString();
    }
    EXPECT_GT(texts, 400);
}

TEST(FrenchSpacing, TheFrenchHelpPagesSetTheirSignsWithANoBreakSpace) {
    const QDir help(QStringLiteral(VERBARO_SOURCE_DIR "/resources/help/fr"));
    const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString &page : pages)
        for (const QString &f : spacingFaults(shownText(readAll(help.filePath(page)))))
            ADD_FAILURE() << page.toStdString() << ": " << f.toStdString();
}
