/*
 * Decides whether a filled-in properties form may be stored, returning the first Refusal met, or a
 * default one whose step 0 reads as false. FormState picks which tests run, so locked parts are
 * passed over. Texts and passwords are checked by separate calls, and the free-of-rights and
 * old-password questions are answered with a bool, leaving the asking to the caller. The password
 * check works on what effectivePassword returns, so an empty box stands for the stored password.
 */
#include "properties/logic/form_check.h"

#include "app/verbaro.h"

namespace properties {

namespace {

Refusal refuse(int step, const Verbaro &texts, const QString &message, qint64 align, qint64 height,
               FocusTarget focus) {
    Refusal r;
    r.step = step;
    r.title = texts.Str_Attention;
    r.message = message;
    r.align = align;
    r.height = height;
    r.focus = focus;
    return r;
}

bool blank(const QString &text) { return text.trimmed().isEmpty(); }

}  // namespace

QString withoutLineEnds(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

Refusal checkTexts(const PropertiesForm &form, const FormState &state, const Verbaro &texts) {
    const QString nl = QStringLiteral("\n");
    const QString verify = texts.Str_Verifier;
    if (state.fileNameEditable) {
        // Line ends go first: "mots.dico" followed by a newline would otherwise fail the extension
        // test.
        const QString name = withoutLineEnds(form.fileName);
        if (blank(name) || !name.right(5).endsWith(QStringLiteral(".dico"), Qt::CaseInsensitive) ||
            name.size() < 5)
            return refuse(1, texts,
                          verify + texts.Str_NomDuFichier.toLower() + nl + texts.StrTip_NomDuFichier, 0, 0,
                          FocusTarget::FileName);
    }
    if (state.identityEditable) {
        if (blank(form.title))
            return refuse(2, texts, verify + texts.Str_TitreDico.toLower(), 0, 210, FocusTarget::Title);
        if (blank(form.author))
            return refuse(3, texts, verify + texts.Str_Auteur.toLower(), 0, 210, FocusTarget::Author);
    }
    if (state.licenceEditable && blank(form.licence))
        return refuse(4, texts,
                      verify + texts.Str_Droits.toLower() + QStringLiteral(".") + nl + texts.StrTip_Licence,
                      0, 0, FocusTarget::Licence);
    if (state.identityEditable && blank(form.description))
        return refuse(5, texts,
                      verify + texts.Str_DescriptionDico.toLower() + QStringLiteral(".") + nl +
                          texts.StrTip_Description,
                      0, 0, FocusTarget::Description);
    if (state.captionsEditable) {
        // This table and the next are indexed by f, like form.fields and the step number: f = 3
        // gives step 9 with the notes tip and the notes focus. A change of order has to be made in
        // all of them.
        const QString *tips[kFieldCount] = {&texts.StrTip_DicoStrMot, &texts.StrTip_DicoStrDef,
                                            &texts.StrTip_DicoStrRef, &texts.StrTip_DicoStrNotes};
        const FocusTarget targets[kFieldCount] = {FocusTarget::CaptionHeadword,
                                                  FocusTarget::CaptionDefinition,
                                                  FocusTarget::CaptionReferences, FocusTarget::CaptionNotes};
        for (int f = 0; f < kFieldCount; ++f) {
            if (!blank(form.fields[f].caption)) continue;
            Refusal r =
                refuse(6 + f, texts, verify + texts.Msg_AlerteChampVide + nl + *tips[f] + QStringLiteral("."),
                       0, 0, targets[f]);
            // The form is const here, so the refusal carries the field's index and default name
            // for the caller to put back.
            r.restoreCaption = f;
            r.restoredCaption = defaultFieldCaption(texts, Field(f));
            return r;
        }
    }
    if (state.stylesEnabled) {
        for (const FieldStyle &field : form.fields)
            if (field.fontName.isEmpty())
                return refuse(10, texts, verify + texts.Msg_PoliceVide, 0, 180, FocusTarget::None);
    }
    return {};
}

bool needsFreeConfirmation(const PropertiesForm &form, const FormState &state) {
    return state.freeShown && state.freeEnabled && form.free;
}

// Free wins over anything typed. Otherwise a box holding only line ends counts as empty and keeps
// the stored password, while spaces count as typed.
QString effectivePassword(const PropertiesForm &form, const QString &storedPassword) {
    if (form.free) return {};
    const QString typed = withoutLineEnds(form.password);
    return typed.isEmpty() ? storedPassword : typed;
}

Refusal checkPasswords(const PropertiesForm &form, const FormState &state, const QString &storedPassword,
                       const Verbaro &texts) {
    if (!state.passwordShown || form.free) return {};
    // With "abc" stored and both boxes empty this gives "abc", and the three tests below pass
    // without any retyping.
    const QString password = effectivePassword(form, storedPassword);
    if (form.passwordRequired && password.isEmpty())
        return refuse(12, texts, texts.Str_Verifier + texts.Str_PassRedacteur.toLower(), 0, 180,
                      FocusTarget::Password);
    // One filled box is enough to compare them: a repeat typed beside an empty password is refused
    // even when a password is stored.
    if ((!blank(form.password) || !blank(form.passwordRepeat)) &&
        withoutLineEnds(form.password) != withoutLineEnds(form.passwordRepeat))
        return refuse(13, texts, texts.Str_PassRedacteur + QStringLiteral("\n") + texts.Msg_PassDifferents, 0,
                      200, FocusTarget::Password);
    // Spaces alone end up here, since isEmpty lets them past step 12 and two blank boxes are not
    // compared. So does an empty password that is not required.
    if (blank(password))
        return refuse(15, texts, texts.Str_PassRedacteur + texts.Str_Interrogation, 1, 180,
                      FocusTarget::Password);
    return {};
}

// Retyping the stored password replaces nothing, so the old one is not asked for.
bool needsOldPassword(const PropertiesForm &form, const FormState &state, const QString &storedPassword) {
    if (state.who == FormState::Who::Creator || !state.passwordShown || form.free) return false;
    const QString typed = withoutLineEnds(form.password);
    return !typed.isEmpty() && typed != storedPassword;
}

}  // namespace properties
