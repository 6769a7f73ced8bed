#include "pages/definition_page.h"

#include <QDataStream>
#include <QRegularExpression>
#include <QStringList>

#include "app/verbaro.h"
#include "dictionary/entries/entry_list.h"
#include "pages/field_limits.h"
#include "pages/nesting_bound.h"
#include "pages/parse_child.h"
#include "pages/picture_links.h"
#include "pages/tag_colour.h"
#include "platform/file_url.h"

namespace pages {

PageOptions PageOptions::fromApp(const Verbaro &a) {
    PageOptions o;
    o.mot = {a.Dico_MotBackGround, a.Dico_MotFontColor, a.Dico_MotFontName, a.Dico_MotFontSize};
    o.def = {a.Dico_DefBackGround, a.Dico_DefFontColor, a.Dico_DefFontName, a.Dico_DefFontSize};
    o.ref = {a.Dico_RefBackGround, a.Dico_RefFontColor, a.Dico_RefFontName, a.Dico_RefFontSize};
    o.notes = {a.Dico_NotesBackGround, a.Dico_NotesFontColor, a.Dico_NotesFontName, a.Dico_NotesFontSize};
    o.titre = a.Dico_Titre;
    o.auteur = a.Dico_Auteur;
    o.licence = a.Dico_Licence;
    o.footer = a.Dico_Footer;
    o.hyperlien = a.Dico_Hyperlien;
    o.afficheTag = a.Dico_AfficheTag;
    o.tagsEnCouleur = a.Dico_TagsEnCouleur;
    o.tagOptionsBG = a.Dico_TagOptionsBG;
    o.tagColours = {a.Dico_Tag1BackGround, a.Dico_Tag2BackGround, a.Dico_Tag3BackGround,
                    a.Dico_Tag4BackGround, a.Dico_Tag5BackGround, a.Dico_Tag6BackGround,
                    a.Dico_Tag7BackGround, a.Dico_Tag8BackGround, a.Dico_Tag9BackGround};
    o.strAuteur = a.LabelColon(a.Str_Auteur);
    o.strFichierAssocie = a.Str_FichierAssocie;
    o.strFichiersAssocies = a.Str_FichiersAssocies;
    o.htmlImageNonChargee = a.HTML_ImageNonChargee;
    o.htmlImageInfo = a.HTML_ImageInfo;
    o.strMotAbout = a.Str_MotAbout;
    o.msgLinksLeftOut = a.Msg_PageSansLiens;
    o.msgFormattingLeftOut = a.Msg_PageSansMiseEnForme;
    return o;
}

QString escapeHtml(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QStringLiteral("&amp;");
                break;
            case '<':
                out += QStringLiteral("&lt;");
                break;
            case '>':
                out += QStringLiteral("&gt;");
                break;
            case '"':
                out += QStringLiteral("&quot;");
                break;
            case '\'':
                out += QStringLiteral("&#39;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

QString escapeScriptString(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\'':
                out += QStringLiteral("\\'");
                break;
            case '"':
                out += QStringLiteral("\\\"");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '<':
                out += QStringLiteral("\\x3C");
                break;  // never "</script>" inside the literal
            case 0x2028:
                out += QStringLiteral("\\u2028");
                break;
            case 0x2029:
                out += QStringLiteral("\\u2029");
                break;
            default:
                if (c.unicode() < 0x20)  // the other control characters, tab included
                    out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
                else
                    out += c;
        }
    }
    return out;
}

// ---- Values of the shown row -------------------------------------------------------------

namespace {

// Attribute values taken from the dictionary's options: only what the attribute can hold goes
// into the page, never text that could close the attribute.
QString checkedColour(const QString &colour) {
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return hex.match(colour.trimmed()).hasMatch() ? colour.trimmed() : QStringLiteral("#FFFFFF");
}

QString checkedAlignment(const QString &alignment) {
    static const QStringList words = {QStringLiteral("left"),      QStringLiteral("right"),
                                      QStringLiteral("center"),    QStringLiteral("top"),
                                      QStringLiteral("middle"),    QStringLiteral("bottom"),
                                      QStringLiteral("baseline"),  QStringLiteral("texttop"),
                                      QStringLiteral("absmiddle"), QStringLiteral("absbottom")};
    const QString word = alignment.trimmed().toLower();
    return words.contains(word) ? word : QStringLiteral("right");
}

}  // namespace

PageValues pageValues(const EntryRow &row, const PageOptions &o) {
    PageValues v;
    const bool hasRef = !row.ref.isEmpty();
    const bool hasNotes = !row.notes.isEmpty();
    v.defHeight = hasRef && hasNotes ? 50 : (hasRef || hasNotes ? 75 : 100);
    v.refHeight = hasRef ? 25 : 0;
    v.notesHeight = hasNotes ? 25 : 0;
    v.shownHeadword = row.id == 1 ? o.strMotAbout.mid(2) : row.mot;
    v.alignment = checkedAlignment(o.alignImage);
    const bool propertiesTag = row.tag && *row.tag == dico::kPropertiesRowTag;
    v.ordinary = row.id != 1 && !propertiesTag;
    if (v.ordinary && row.def.isEmpty()) v.alignment = QStringLiteral("left");
    v.tagCaption = QString::number(row.tag.value_or(0));
    if (row.tag && v.ordinary) {
        v.tagText = QString::number(*row.tag) + QStringLiteral(" | ") + QString::number(row.id);
        v.tagWidth = 8 * int(v.tagText.size());
        if (o.tagsEnCouleur) {
            const int index = pages::colourIndex(*row.tag, o.tagOptionsBG);
            if (index > 0) v.tagColour = checkedColour(o.tagColours[size_t(index - 1)]);
        }
    }
    return v;
}

// ---- Quiz ---------------------------------------------------------------------------------

bool hasQuizBlock(const QString &notes) {
    return notes.contains(QStringLiteral("<QUIZZ>"), Qt::CaseInsensitive) &&
           notes.contains(QStringLiteral("</QUIZZ>"), Qt::CaseInsensitive);
}

QString GetValueQuizz(const QString &notes, const QString &key) {
    const QString opening = QStringLiteral("</") + key + QLatin1Char(' ');
    const qsizetype a = notes.indexOf(opening, 0, Qt::CaseInsensitive);
    const qsizetype b = notes.indexOf(QStringLiteral(" /") + key + QLatin1Char('>'), 0, Qt::CaseInsensitive);
    // The value starts right after the opening marker, whatever the key's length.
    const qsizetype start = a + opening.size();
    if (a < 0 || b < 0 || b < start) return {};  // a missing or misplaced marker holds no value
    return notes.mid(start, b - start);
}

namespace {

// The whole number a quiz count starts with (leading blanks allowed), 0 when none.
qint64 leadingNumber(const QString &text) {
    qint64 n = 0;
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    bool any = false;
    for (; i < text.size() && text.at(i).isDigit() && n < 100000; ++i) {
        n = n * 10 + text.at(i).digitValue();
        any = true;
    }
    return any ? n : 0;
}

const char kQuizFunctions[] =
    "function isCheckbox (element) {return element instanceof HTMLInputElement && "
    "element.getAttribute('type') == "
    "'checkbox'}"
    "function isRadio (element) {return element instanceof HTMLInputElement && element.getAttribute('type') "
    "== "
    "'radio'}"
    // Cleared as it was when shown: the page as it was read again, with no navigation (the page
    // shown stays the program's own load).
    "var quizStart = null;"
    "document.addEventListener('DOMContentLoaded', function () {quizStart = document.body.innerHTML;});"
    "function efface() {if (confirm('Voulez-vous vraiment r\\u00e9initialiser ce questionnaire\\u202f?')) "
    "{if (quizStart !== null) document.body.innerHTML = quizStart; return false;}}"
    "function correction() {"
    "var score = 0;"
    "function juste(f) {f.size = 1; f.value = '\\u2714'; f.style.fontSize = 'xx-large'; f.style.display = "
    "'inline';"
    " f.style.color = '#00CC00';}"
    "function faux(f, r) {f.size = r.length + 2; f.value = '(' + r + ')'; f.style.fontSize = 'medium';"
    " f.style.display = 'inline'; f.style.color = '#FF0000';}"
    "for (var n = 1; n <= nbquestions; n++) {"
    "var rep = reponse[n - 1]; var props = document.getElementsByName('prop' + n);"
    "var choix = null; var pos = -1; var i;"
    "if (props.length == 1) {choix = props[0];}"
    "else if (props.length > 0 && isCheckbox(props[0])) {var coche = false;"
    " for (i = 0; i < props.length; i++) {if (props[i].checked) coche = true;}"
    " if (!coche) {alert('Question ' + n + '\\u00a0: au moins une case doit \\u00eatre coch\\u00e9e.'); "
    "return;}}"
    "else if (props.length > 0 && isRadio(props[0])) {"
    " for (i = 0; i < props.length; i++) {if (props[i].checked) {choix = props[i]; pos = i; break;}}"
    " if (choix == null) {alert('Question ' + n + '\\u00a0: il faut faire un choix en cliquant sur la bonne "
    "proposition.');"
    " return;}}"
    "var sols = document.getElementsByName('solution' + n);"
    "if (sols.length == 1) {if (choix != null && choix.value == rep) {score++; juste(sols[0]);} else "
    "{faux(sols[0], rep);}}"
    "else if (props.length > 0 && isCheckbox(props[0])) {var bonnes = rep.split('|'); var erreurs = 0;"
    " for (i = 0; i < props.length; i++) {var attendu = bonnes.indexOf(props[i].value) >= 0; var s = sols[i];"
    "  if (props[i].checked && attendu) {if (s) juste(s);}"
    "  else if (props[i].checked || attendu) {erreurs++; if (s) faux(s, rep);}}"
    " if (erreurs == 0) score++;}"
    "else if (props.length > 0 && isRadio(props[0])) {var s2 = sols[pos];"
    " if (choix.value == rep) {score++; if (s2) juste(s2);} else if (s2) {faux(s2, rep);}}"
    "}"
    "if (nbquestions == 1) {var r = document.getElementById('reponse'); if (r) {r.style.fontSize = 'large';"
    " var mot = score == 1 ? 'VRAI' : 'FAUX'; if (r instanceof HTMLInputElement) r.value = mot; else "
    "r.textContent = mot;"
    " r.style.color = score == 1 ? '#00CC00' : '#FF0000';}}"
    "else {var t = document.getElementById('total'); if (t) t.value = score + '/' + nbquestions;}"
    "for (var q = 1; q <= nbquestions; q++) {var p = document.getElementsByName('prop' + q);"
    " for (var k = 0; k < p.length; k++) p[k].disabled = true;}"
    "}";

}  // namespace

QString quizScript(const QString &notes) {
    if (!hasQuizBlock(notes)) return {};
    const qint64 count = leadingNumber(GetValueQuizz(notes, QStringLiteral("0")));
    if (count <= 0) return {};
    const QString n = QString::number(count);
    QString s = QStringLiteral("<script>var nbquestions = ") + n +
                QStringLiteral(";var reponse = new Array(") + n + QStringLiteral(");");
    for (qint64 i = 0; i < count; ++i)
        s += QStringLiteral("reponse[") + QString::number(i) + QStringLiteral("] = '") +
             escapeScriptString(GetValueQuizz(notes, QString::number(i + 1)).trimmed()) +
             QStringLiteral("';");
    return s + QString::fromUtf8(kQuizFunctions) + QStringLiteral("</script>");
}

// ---- Page -----------------------------------------------------------------------------------

namespace {

QString cellRules(const PageOptions &o) {
    struct Rule {
        const FieldStyle *style;
        const char *start, *weight, *end;
    } rules[] = {
        {&o.mot, "td#idmot {vertical-align: middle; overflow-wrap: anywhere; background-color: ",
         ",Arial,Helvetica,sans-serif; font-weight: bold; font-size:", "px;}"},
        {&o.def, "td#iddef {padding: 5px 5px 5px 5px; vertical-align: top; background-color: ",
         ",Arial,Helvetica,sans-serif; font-weight: normal; font-size:", "px;}"},
        {&o.ref, "td#idref {padding: 5px 5px 5px 5px; vertical-align: top; background-color: ",
         ",Arial,Helvetica,sans-serif; font-weight: normal; font-size:", "px; }"},
        {&o.notes, "td#idnotes {padding: 5px 5px 5px 5px; vertical-align: top; background-color: ",
         ",Arial,Helvetica,sans-serif; font-weight: normal; font-size:", "px;}"},
    };
    QString s;
    for (const Rule &r : rules) {
        // Style values come from the dictionary's options: keep them from closing the style sheet.
        auto css = [](QString v) {
            return v.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char('}'));
        };
        s += QLatin1String(r.start) + css(r.style->background) + QStringLiteral("; color: ") +
             css(r.style->color) + QStringLiteral("; font-family: ") + css(r.style->fontName) +
             QLatin1String(r.weight) + QString::number(r.style->fontSize) + QLatin1String(r.end);
    }
    return s;
}

QString pictureLink(const Picture &p, const PageOptions &o, const QString &alignment, bool browserCopy) {
    const QString path = escapeHtml(p.path);
    const QString src =
        !browserCopy && !p.dataUrl.isEmpty() ? p.dataUrl : escapeHtml(platform::fileUrl(p.path));
    return QStringLiteral("<a href='") + path +
           QStringLiteral("' class='highslide' onclick='return hs.expand(this)' title=''>") +
           QStringLiteral("<img ") + p.sizeAttr + QStringLiteral(" src='") + src +
           QStringLiteral(
               "' oncontextmenu='return false;' style='border: 0px solid ; margin: 5px 0 10px 15px;' alt='") +
           escapeHtml(o.htmlImageNonChargee) + QStringLiteral("' align='") + alignment +
           QStringLiteral("' title='") + escapeHtml(o.htmlImageInfo) +
           (browserCopy ? QStringLiteral("'>") : QStringLiteral("' />")) + QStringLiteral("</a>");
}

QString attachmentList(const EntryRow &row, const PageOptions &o) {
    const QString names[3] = {row.imgName, row.soundName, row.pdfName};
    int count = 0;
    for (const QString &n : names) count += n.isEmpty() ? 0 : 1;
    QString s = QStringLiteral("<p><small>") + (count >= 2 ? o.strFichiersAssocies : o.strFichierAssocie);
    for (const QString &n : names)
        // A name another program stored past a headword's length is shown as such a headword is.
        if (!n.isEmpty()) s += QStringLiteral("<br />&bull;&nbsp;") + escapeHtml(shownHeadword(n));
    return s + QStringLiteral("</small></p>");
}

QString rowStart(int height, const char *cell) {
    return QStringLiteral("<tr height='") + QString::number(height) + QStringLiteral("%'><td id='") +
           QLatin1String(cell) + QStringLiteral("' colspan='2'>");
}

}  // namespace

// What the shown page may load: its own scripts, styles, pictures and fonts from local files or
// in-page data; it reaches no address (fetch, XHR, WebSocket, beacons), embeds no frame or object.
constexpr char kPagePolicy[] =
    "default-src 'none'; script-src 'unsafe-inline' file:; style-src 'unsafe-inline' file:; "
    "img-src file: data: blob:; font-src file: data:; media-src file: data: blob:; connect-src 'none'; "
    "frame-src 'none'; object-src 'none'; worker-src 'none'; base-uri 'none'";

namespace {

// The dictionary's footer ends the browser copy, when there is one.
void endWithFooter(Page &page, const QString &footer) {
    if (!page.browserCopy.isEmpty()) page.browserCopy += footer;
}

// The line at the top of a page that says what it leaves out, and why.
QString leftOutLine(LeftOut leftOut, const PageOptions &o) {
    const QString &text = leftOut == LeftOut::Links        ? o.msgLinksLeftOut
                          : leftOut == LeftOut::Formatting ? o.msgFormattingLeftOut
                                                           : QString();
    if (text.isEmpty()) return {};
    return QStringLiteral(
               "<div id='idleftout' style='padding: 3px 5px; font-family: Arial,Helvetica,sans-serif; "
               "font-size: 13px; color: #000000; background-color: #FFF4C2;'>") +
           escapeHtml(text) + QStringLiteral("</div>");
}

// The start of the page and of its browser copy.
const QString &documentStart() {
    static const QString start = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset='utf-8'><META HTTP-EQUIV='Pragma' CONTENT='no-cache'>");
    return start;
}

// Whether the quiz of an ordinary entry's notes takes the place of its notes.
bool quizInPlaceOfNotes(const PageInput &in) {
    return in.values.ordinary && hasQuizBlock(in.memoNotes);
}

// The browser copy, for ordinary entries only (empty for others), without the footer.
QString browserCopyOf(const PageInput &in, const PageOptions &o) {
    const EntryRow &row = in.row;
    const PageValues &v = in.values;
    if (!v.ordinary) return {};
    QString w = documentStart() +
                QStringLiteral("<style type='text/css'>a {text-decoration: none; }a:hover {color : red}") +
                QStringLiteral(".tab {margin-left: 3em;}") + cellRules(o) + QStringLiteral("</style></head>") +
                QStringLiteral("<body><table width='100%' height='100%'><tr><td id='idmot' colspan='2'>") +
                escapeHtml(v.shownHeadword) + QStringLiteral("</td></tr>") + rowStart(v.defHeight, "iddef") +
                QStringLiteral("<p>");
    if (in.picture) w += pictureLink(*in.picture, o, v.alignment, true);
    w += pages::LiensImgEnAbsolu(row.def, in.dicoPrefix) + QStringLiteral("</p><br /></td></tr>");
    if (!row.ref.isEmpty())
        w += rowStart(v.refHeight, "idref") + QStringLiteral("<p>") +
             pages::LiensImgEnAbsolu(row.ref, in.dicoPrefix) + QStringLiteral("</p></td></tr>");
    if (!row.notes.isEmpty() && !quizInPlaceOfNotes(in))
        w += QStringLiteral("<tr height='") + QString::number(v.notesHeight) +
             QStringLiteral("%'><td id='idnotes'  colspan='2'><p>") +
             pages::LiensImgEnAbsolu(row.notes, in.dicoPrefix) + QStringLiteral("</p></td></tr>");
    return w + QStringLiteral("</table>");
}

// Whether the page is assembled with its browser copy, or without it (made later).
enum class Copy { Made, Later };

Page assembledPage(const PageInput &in, const PageOptions &o, LeftOut leftOut = LeftOut::Nothing,
                   Copy copy = Copy::Made) {
    const EntryRow &row = in.row;
    const PageValues &v = in.values;
    const bool properties = row.id == 1;
    const QString headword = escapeHtml(v.shownHeadword);
    const QString rules = cellRules(o);
    // The notes field keeps the previous entry's notes while the properties row is shown: only an
    // ordinary entry's own notes can bring a quiz.
    const QString quizNotes = v.ordinary ? in.memoNotes : QString();
    const bool quizBlock = quizInPlaceOfNotes(in);
    Page page;

    // Head.
    page.head = documentStart() + QStringLiteral("<meta http-equiv='Content-Security-Policy' content=\"") +
                QLatin1String(kPagePolicy) + QStringLiteral("\">") +
                QStringLiteral("<meta http-equiv='X-UA-Compatible' content='IE=edge' />") +
                QStringLiteral("<script type='text/javascript' src='js/highslide.js'></script>") +
                quizScript(quizNotes) +
                QStringLiteral("<link rel='stylesheet' type='text/css' href='css/highslide.css' />") +
                QStringLiteral("<script type='text/javascript'>hs.blockRightClick = true;</script>") +
                QStringLiteral("<style type='text/css'>a {text-decoration: none; }a:hover {color : red}") +
                QStringLiteral("a#idlink {text-decoration: none; color :  ") + o.idlinkFontColor +
                QStringLiteral(";}") +
                QStringLiteral("a:hover#idlink {font-weight:bold; background-color: ") + o.idlinkBGColor +
                QStringLiteral(";}") + QStringLiteral(".tab {margin-left: 3em;}") + rules +
                QStringLiteral("</style><title>") + escapeHtml(o.titre) + QStringLiteral("</title></head>");

    // Body.
    QString body = QStringLiteral("<body>") + leftOutLine(leftOut, o) +
                   QStringLiteral("<table width='100%' height='100%'><tr><td id='idmot'");
    const bool tagCell = !v.tagText.isEmpty() && o.afficheTag;
    if (tagCell)
        body += QStringLiteral(" width='") + QString::number(in.windowWidth - (in.listWidth + v.tagWidth)) +
                QStringLiteral("px'");
    else
        body += QStringLiteral(" colspan='2'");
    body += QLatin1Char('>') + headword + QStringLiteral("</td>");
    if (tagCell)
        body += QStringLiteral("<td width='") + QString::number(v.tagWidth) +
                QStringLiteral("px' align='center' valign='middle' title='Tag | ID' bgcolor='") +
                v.tagColour + QStringLiteral("'><small>") + escapeHtml(v.tagText) +
                QStringLiteral("</small></td>");
    body += QStringLiteral("</tr>");

    body += rowStart(v.defHeight, "iddef") + QStringLiteral("<p>");
    if (in.picture) body += pictureLink(*in.picture, o, v.alignment, false);
    if (properties)
        body += QStringLiteral("<big><strong>") + escapeHtml(o.titre) +
                QStringLiteral("</strong></big><br />") + row.def + QStringLiteral("<br />") + o.strAuteur +
                escapeHtml(o.auteur) + QStringLiteral("<br />") +
                escapeHtml(o.licence);
    else
        body += o.hyperlien && !in.linkedDefinition.isEmpty() ? in.linkedDefinition : row.def;
    body += QStringLiteral("</p><br /></td></tr>");

    if (!row.ref.isEmpty())
        body += rowStart(v.refHeight, "idref") + QStringLiteral("<p>") + row.ref +
                QStringLiteral("</p></td></tr>");

    const bool anyAttachment = !row.imgName.isEmpty() || !row.soundName.isEmpty() || !row.pdfName.isEmpty();
    if (!properties && (!row.notes.isEmpty() || anyAttachment) && !quizBlock) {
        body += QStringLiteral("<tr height='") + QString::number(v.notesHeight) +
                QStringLiteral("%'><td id='idnotes'  colspan='2'>");
        if (!row.notes.isEmpty()) body += QStringLiteral("<p>") + row.notes + QStringLiteral("</p>");
        if (anyAttachment) body += attachmentList(row, o);
        body += QStringLiteral("</td></tr>");
    }
    body += QStringLiteral("</table></body></html>");
    page.body = pages::ImagesLocalesEnAbsolu(body, in.imagesFolderName, in.locatedDicoFolder);

    if (copy == Copy::Made) page.browserCopy = browserCopyOf(in, o);
    endWithFooter(page, o.footer);
    page.leftOut = leftOut;
    return page;
}

// The page as assembled with nothing left out, with the line that says what it leaves out: the
// line stands first in its body, as assembledPage puts it.
Page withLeftOutLine(Page page, LeftOut leftOut, const PageOptions &o) {
    static const QString bodyStart = QStringLiteral("<body>");
    Q_ASSERT(page.body.startsWith(bodyStart) && page.leftOut == LeftOut::Nothing);
    page.body.insert(bodyStart.size(), leftOutLine(leftOut, o));
    page.leftOut = leftOut;
    return page;
}

// The page with the fields it holds, for the copies.
Page held(Page page, const PageInput &in) {
    page.definition = in.row.def;
    page.references = in.row.ref;
    page.notes = in.row.notes;
    return page;
}

std::array<QString *, 3> fieldsOf(PageInput &in) { return {&in.row.def, &in.row.ref, &in.row.notes}; }

// The dictionary's footer, which only the browser copy holds (at its end), bounded as a field.
QString boundedFooter(const QString &footer) {
    return footer.isEmpty() ? footer : boundedDefinition(footer).html;
}

// The page of the input without its entry links: the definition as stored.
PageInput unlinked(const PageInput &given) {
    PageInput in = given;
    in.linkedDefinition.clear();
    in.entryLinks = nullptr;
    return in;
}

// Whether the page of the input is to hold entry links: the dictionary asks for them, and they
// are made or still to be made.
bool linksAsked(const PageInput &in, const PageOptions &o) {
    return o.hyperlien && in.row.id != 1 && (in.entryLinks || !in.linkedDefinition.isEmpty());
}

// The page whose fields, as stored, do not keep it within the bound (`o` holds the bounded
// footer): without its entry links, its fields written out from their own trees, bounded
// (markup written so reads the same in the page's cell as alone); should the page still not
// keep within the bound, or its parses not within their work, the fields show as their text. A
// line at the top of the page says so.
Page pageBeyondBound(const PageInput &given, const PageOptions &o) {
    PageInput in = unlinked(given);
    for (QString *field : fieldsOf(in)) *field = boundedDefinition(*field, {}, {}, true).html;
    Page page = assembledPage(in, o, LeftOut::Formatting);
    if (pageWithinBound(page.html())) return held(std::move(page), in);
    for (QString *field : fieldsOf(in)) *field = textOfPage(*field);
    return held(assembledPage(in, o, LeftOut::Formatting), in);
}

// The elements a link pass adds to a definition: each link is one element, written with its
// start and its end tag, around a word of the text, and nothing else changes.
qsizetype linksAdded(const QString &definition, const QString &linked) {
    return std::max<qsizetype>(0, (linked.count(u'<') - definition.count(u'<') + 1) / 2);
}

// The page of `in` (without its links, `shown` as assembled, within the bound with `tree`) with
// its entry links when the dictionary asks for them and they keep it within the bound. The room
// they have is the parse's: each link adds an element one level below the text it stands in,
// so the page keeps within the bound with them when its tree has room for as many elements and
// a level more. The link pass runs once; the page with links is not parsed again. Without room
// for them, the page shows without them, with a line at its top (one element more, beside the
// page's table) saying so.
Page withLinksWhereTheyFit(Page shown, const TreeSize &tree, const PageInput &asked, const PageInput &in,
                           const PageOptions &o) {
    if (!linksAsked(asked, o)) return held(std::move(shown), in);
    const NestingBound bound;
    PageInput linkedInput = in;
    linkedInput.linkedDefinition = asked.entryLinks ? asked.entryLinks(asked.row.def) : asked.linkedDefinition;
    if (linkedInput.linkedDefinition.isEmpty()) return held(std::move(shown), in);
    const qsizetype added = linksAdded(asked.row.def, linkedInput.linkedDefinition);
    if (added == 0) return held(std::move(shown), in);
    if (tree.deepest < bound.deepest && added <= bound.elements - tree.elements)
        return held(assembledPage(linkedInput, o), in);
    if (tree.elements < bound.elements) return held(withLeftOutLine(std::move(shown), LeftOut::Links, o), in);
    return pageBeyondBound(in, o);
}

// The page of a page parsed here (`o` holds the bounded footer): the page without its links
// parsed once, and its links added where they keep it within the bound.
Page boundedPage(const PageInput &given, const PageOptions &o) {
    // The page reaches the engine within the bound of its parser's tree: its parser, too, takes
    // time that grows with the depth, and memory with the elements. The page keeps the fields as
    // it holds them, for the copies.
    const PageInput in = unlinked(given);
    Page page = assembledPage(in, o);
    const std::optional<TreeSize> tree = pageTree(page.html());
    if (!tree || !treeWithinBound(*tree)) return pageBeyondBound(in, o);
    return withLinksWhereTheyFit(std::move(page), *tree, given, in, o);
}

}  // namespace

PageInput withEntryLinks(PageInput input) {
    if (!input.entryLinks) return input;
    input.linkedDefinition = input.entryLinks(input.row.def);
    input.entryLinks = nullptr;
    return input;
}

bool parsedInChild(const PageInput &input, const PageOptions &options) {
    const qsizetype linkedDefinition = input.entryLinks
                                           ? std::max(input.linkedDefinition.size(), input.row.def.size())
                                           : input.linkedDefinition.size();
    const qsizetype markup = input.row.def.size() + input.row.ref.size() + input.row.notes.size() +
                             linkedDefinition + options.footer.size();
    return markup > kParsedInProcess;
}

namespace {

Page builtPage(const PageInput &given, const PageOptions &options) {
    if (!parsedInChild(given, options)) {
        PageOptions o = options;
        o.footer = boundedFooter(o.footer);
        return boundedPage(given, o);
    }
    // All the parses of a longer page are made in one child of the program's (each within its
    // own budget of work there): the page without its links parsed, and past the bound its
    // fields and the page again. The page is assembled here, before the child starts: the child
    // reads it as it stands, and a page within the bound (the usual one) comes back as that
    // answer, its tree and the bounded footer alone; its links are made here meanwhile, and kept
    // where they fit.
    const PageInput in = unlinked(given);
    PageOptions unfooted = options;
    unfooted.footer.clear();
    Page assembled = assembledPage(in, unfooted, LeftOut::Nothing, Copy::Later);
    // Its browser copy, and the entry links where they are asked for, are made while the child
    // parses: whether the links are kept is decided by its answer.
    PageInput linked = given;
    const std::optional<QByteArray> answer = inParsingChild(
        [&] {
            PageOptions o = options;
            o.footer = boundedFooter(o.footer);
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            const std::optional<TreeSize> tree = pageTree(assembled.html());
            if (tree && treeWithinBound(*tree)) {
                out << true << o.footer << qint32(tree->deepest) << qint64(tree->elements);
            } else {
                const Page p = pageBeyondBound(in, o);
                out << false << p.head << p.body << p.browserCopy << p.definition << p.references << p.notes
                    << qint32(p.leftOut);
            }
            return bytes;
        },
        true, [&] {
            assembled.browserCopy = browserCopyOf(in, unfooted);
            if (linksAsked(given, options)) linked = withEntryLinks(given);
        });
    if (answer) {
        QDataStream stream(*answer);
        bool asGiven = false;
        stream >> asGiven;
        if (asGiven) {
            PageOptions o = options;
            qint32 deepest = 0;
            qint64 elements = 0;
            stream >> o.footer >> deepest >> elements;
            if (stream.status() == QDataStream::Ok) {
                endWithFooter(assembled, o.footer);
                return withLinksWhereTheyFit(std::move(assembled), TreeSize{deepest, elements}, linked, in, o);
            }
        } else {
            Page page;
            qint32 leftOut = 0;
            stream >> page.head >> page.body >> page.browserCopy >> page.definition >> page.references >>
                page.notes >> leftOut;
            page.leftOut = LeftOut(leftOut);
            if (stream.status() == QDataStream::Ok) return page;
        }
    }
    // A child that ended without answering: the fields as their text.
    PageInput text = in;
    for (QString *field : fieldsOf(text)) *field = textOfPage(*field);
    PageOptions o = options;
    o.footer = textOfPage(o.footer);
    return held(assembledPage(text, o, LeftOut::Formatting), text);
}

}  // namespace

Page buildPage(const PageInput &given, const PageOptions &options) {
    const qint64 parsesBefore = parsesMade();
    int linkPasses = 0;
    PageInput counted = given;
    if (given.entryLinks)
        counted.entryLinks = [&linkPasses, &given](const QString &definition) {
            ++linkPasses;
            return given.entryLinks(definition);
        };
    Page page = builtPage(counted, options);
    page.work.linkPasses = linkPasses;
    page.work.parses = int(parsesMade() - parsesBefore);
    return page;
}

// ---- History --------------------------------------------------------------------------------

void closeUpHistory(History &h, int row) {
    for (int k = row; k < 8; ++k) {
        h[0][size_t(k)] = h[0][size_t(k + 1)];
        h[1][size_t(k)] = h[1][size_t(k + 1)];
    }
    h[0][8].clear();
    h[1][8].clear();
}

bool pushHistory(History &h, const QString &idText, const QString &caption) {
    const QString id = idText.trimmed();
    if (h[0][0].trimmed() == id) return false;
    for (int i = 0; i < 9; ++i) {
        if (h[0][size_t(i)].trimmed().isEmpty()) break;
        if (h[0][size_t(i)].trimmed() == id) {
            closeUpHistory(h, i);
            break;
        }
    }
    for (int k = 7; k >= 0; --k) {
        if (h[0][size_t(k)].trimmed().isEmpty()) continue;
        h[0][size_t(k + 1)] = h[0][size_t(k)];
        h[1][size_t(k + 1)] = h[1][size_t(k)];
    }
    h[0][0] = id;
    h[1][0] = caption;
    return true;
}

HistoryRemoval removeFromHistory(History &h, qint64 entryId) {
    if (h[0][1].trimmed().isEmpty()) return HistoryRemoval::Cleared;
    if (entryId == 0) {
        closeUpHistory(h, 0);
        return HistoryRemoval::Removed;
    }
    const QString id = QString::number(entryId);
    for (int i = 0; i < 9; ++i) {
        if (h[0][size_t(i)].trimmed().isEmpty()) break;
        if (h[0][size_t(i)].trimmed() == id) {
            closeUpHistory(h, i);
            return HistoryRemoval::Removed;
        }
    }
    return HistoryRemoval::Removed;
}

}  // namespace pages
