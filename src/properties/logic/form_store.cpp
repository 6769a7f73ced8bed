/*
 * Builds the options to be written from the form, starting from a copy of the present ones and
 * overwriting just the groups that FormState opens. The caller gets the copy back with the size
 * texts to show and the links notice, while the base stays untouched. No refusal is made here: the
 * form is expected to have passed the checks, and doubtful fonts and sizes simply fall back to
 * defaults. The properties record is derived from the finished options, so it has to be built
 * after every other assignment.
 */
#include "properties/logic/form_store.h"

#include "app/modules.h"
#include "app/verbaro.h"
#include "dictionary/file/properties_record.h"
#include "properties/logic/form_check.h"

namespace properties {

namespace {

qint64 wholeNumber(const QString &text) { return fieldInteger(leadingNumber(withoutLineEnds(text))); }

}  // namespace

// The caller can show the text that was really used: "5" in the definition's box stores 12 and
// hands back "12". A size of 6 is the smallest one kept.
qint64 storedFontSize(const QString &sizeText, Field field, QString *shownText) {
    static const char *const fallbacks[kFieldCount] = {"14", "12", "10", "10"};
    QString text = sizeText;
    if (text.trimmed().isEmpty() || leadingNumber(text) < 6) text = QString::fromLatin1(fallbacks[field]);
    if (shownText) *shownText = text;
    return fieldInteger(leadingNumber(text));
}

void storeGeometry(dico::DicoSettings &o, const MainWindowPlace &w) {
    // A maximised window's frame is not its normal size, so the geometry from the settings is
    // stored in its place.
    if (w.maximised) {
        o.Dico_FullScreen = true;
        o.Dico_Width = w.settingsWidth;
        o.Dico_Height = w.settingsHeight;
        o.Dico_Left = w.settingsLeft;
        o.Dico_Top = w.settingsTop;
        return;
    }
    o.Dico_FullScreen = false;
    o.Dico_Width = w.frame.width();
    o.Dico_Height = w.frame.height();
    o.Dico_Left = w.frame.x();
    o.Dico_Top = w.frame.y();
    const QRect s = w.screen;
    // One pixel of overhang is tolerated: on a screen starting at 0, a left of -1 stays as it is
    // and -2 becomes 0.
    if (o.Dico_Left < s.x() - 1) o.Dico_Left = s.x();
    if (o.Dico_Top < s.y() - 1) o.Dico_Top = s.y();
    // On a screen 1920 wide starting at 0, a window 800 wide at left 1500 is pulled back to 1120.
    // The width test skips an empty screen rectangle, which would otherwise push the window to
    // -800.
    if (s.width() > 0 && s.x() + s.width() - o.Dico_Width < o.Dico_Left)
        o.Dico_Left = s.x() + s.width() - o.Dico_Width;
    if (s.height() > 0 && s.y() + s.height() - o.Dico_Height < o.Dico_Top)
        o.Dico_Top = s.y() + s.height() - o.Dico_Height;
}

StoredForm storeForm(const PropertiesForm &form, const FormState &state, const dico::DicoSettings &base,
                     const Verbaro &texts, const MainWindowPlace &window) {
    StoredForm out;
    dico::DicoSettings &o = out.options;
    o = base;
    // Filled in advance so that the caller gets usable texts even when the styles are locked and
    // the loop below never runs.
    for (int f = 0; f < kFieldCount; ++f) out.sizeTexts[f] = form.fields[f].sizeText;

    if (state.identityEditable) {
        o.Dico_Titre = withoutLineEnds(form.title);
        o.Dico_Auteur = withoutLineEnds(form.author);
        QString description = form.description;
        // The pair has to be reduced before the lone CR; in the other order "\r\n" would become
        // two line ends and then two breaks.
        description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        description.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        o.Dico_Description = description.replace(QStringLiteral("\n"), QStringLiteral("<br />"));
    }
    if (state.licenceEditable) o.Dico_Licence = withoutLineEnds(form.licence);
    if (state.storesEverything()) {
        o.Dico_OptionPlus = false;
        if (state.freeEnabled) o.Dico_Libre = form.free;
        // Tests the resulting option and not the form's box: where the box is locked, the value
        // kept from the base decides. A free dictionary loses its password and the obligation to
        // give it.
        if (o.Dico_Libre) {
            o.Dico_PassRedacteur.clear();
            o.Dico_PassObligatoire = false;
        } else if (state.passwordShown) {
            o.Dico_PassRedacteur = effectivePassword(form, base.Dico_PassRedacteur);
            o.Dico_PassObligatoire = form.passwordRequired;
        }
    }
    if (state.rightsEnabled) {
        o.Dico_Exporter = form.exporter;
        o.Dico_Imprimer = form.imprimer;
        o.Dico_Ajouter = form.ajouter;
        o.Dico_Supprimer = form.supprimer;
        o.Dico_Modifier = form.modifier;
        o.Dico_Mot = form.fields[Headword].editable;
        o.Dico_Def = form.fields[Definition].editable;
        o.Dico_Ref = form.fields[References].editable;
        o.Dico_Notes = form.fields[Notes].editable;
        o.Dico_Tag = form.tag;
        o.Dico_Image = form.image;
        o.Dico_Son = form.son;
        o.Dico_PDF = form.pdf;
    }
    if (state.stylesEnabled) {
        // The members are references into the result, so writing through a row changes the options
        // directly. Rows must stay in the order of form.fields.
        struct Target {
            QString &font;
            qint64 &size;
            QString &colour, &background;
        } targets[kFieldCount] = {
            {o.Dico_MotFontName, o.Dico_MotFontSize, o.Dico_MotFontColor, o.Dico_MotBackGround},
            {o.Dico_DefFontName, o.Dico_DefFontSize, o.Dico_DefFontColor, o.Dico_DefBackGround},
            {o.Dico_RefFontName, o.Dico_RefFontSize, o.Dico_RefFontColor, o.Dico_RefBackGround},
            {o.Dico_NotesFontName, o.Dico_NotesFontSize, o.Dico_NotesFontColor, o.Dico_NotesBackGround},
        };
        for (int f = 0; f < kFieldCount; ++f) {
            const FieldStyle &field = form.fields[f];
            targets[f].font = field.fontName.isEmpty() ? QStringLiteral("Arial") : field.fontName;
            targets[f].size = storedFontSize(field.sizeText, Field(f), &out.sizeTexts[f]);
            targets[f].colour = Modules::ColorToStr(field.textColour);
            targets[f].background = Modules::ColorToStr(field.background);
        }
    }
    if (state.mediaEnabled) {
        o.Dico_ImagePoids = wholeNumber(form.maxImage);
        o.Dico_SonPoids = wholeNumber(form.maxSound);
        o.Dico_PDFPoids = wholeNumber(form.maxPdf);
    }
    if (state.otherOptionsEnabled) {
        o.Dico_EntreesIdentiques = form.sameHeadwords;
        o.Dico_JouerSonAuto = form.playSound;
        o.Dico_AfficheTag = form.showTag;
        o.Dico_SaveListWidth = form.saveListWidth;
        // A width that is not kept goes back to 220, so no earlier width remains in the options.
        if (!o.Dico_SaveListWidth) o.Dico_ListWidth = 220;
        o.Dico_SaveSize = form.saveSize;
        if (o.Dico_SaveSize) storeGeometry(o, window);
    }
    if (state.linksEnabled) {
        o.Dico_Hyperlien = form.links;
        o.Dico_MinHyperlink = wholeNumber(form.minLink);
        out.linksNotice = form.links && state.linksShown;
    }
    if (state.captionsEditable) {
        QString *names[kFieldCount] = {&o.Dico_StrMot, &o.Dico_StrDef, &o.Dico_StrRef, &o.Dico_StrNotes};
        const QString *interfaceCaptions[kFieldCount] = {&texts.Str_Mot, &texts.Str_Definition,
                                                         &texts.Str_References, &texts.Str_Notes};
        for (int f = 0; f < kFieldCount; ++f) {
            // A caption equal to the interface's own word, whatever its case, is stored as an
            // empty text; only a different one is stored as typed.
            const QString &caption = form.fields[f].caption;
            *names[f] =
                caption.compare(*interfaceCaptions[f], Qt::CaseInsensitive) == 0 ? QString() : caption;
        }
    }
    if (state.tagsEnabled) {
        o.Dico_TagOptionsBG = form.tagOption;
        o.Dico_TagsEnCouleur = form.tagColours;
        QString *tags[kTagColourCount] = {
            &o.Dico_Tag1BackGround, &o.Dico_Tag2BackGround, &o.Dico_Tag3BackGround,
            &o.Dico_Tag4BackGround, &o.Dico_Tag5BackGround, &o.Dico_Tag6BackGround,
            &o.Dico_Tag7BackGround, &o.Dico_Tag8BackGround, &o.Dico_Tag9BackGround};
        for (int t = 0; t < kTagColourCount; ++t) *tags[t] = Modules::ColorToStr(form.tagColourValues[t]);
    }
    if (state.languageEnabled) o.Dico_Langue = form.language;
    // Must come last: a value assigned after this would be in the options but not in the record.
    o.ProprietesDico = dico::buildPropertiesRecord(o);
    return out;
}

}  // namespace properties
