#include "mainwindow/editor/logic/field_menus.h"

#include "app/verbaro.h"

namespace mainwindow {

FieldMenuTexts fieldMenuTexts(const Verbaro &app) {
    return {app.Str_Annuler,  app.Str_Retablir,     app.Str_Couper,    app.Str_Copier,
            app.Str_Coller,   app.Str_Supprimer,    app.Str_SelectAll, app.Str_Find,
            app.Str_FindNext, app.Str_FindPrevious, app.Str_Remplacer};
}

namespace {

// Undo (or redo) is offered when the stack holds a text other than the field's own: taking back
// a snapshot equal to the text would change nothing. Letter case counts.
bool stepOffered(const std::optional<QString> &newest, const QString &text) {
    return newest.has_value() && *newest != text;
}

// The items both kinds of menu share, with or without the keys in the captions.
QList<FieldMenuItem> editingItems(const FieldMenuTexts &t, const FieldMenuState &s, bool withKeys) {
    auto key = [withKeys](const QString &text, const char *suffix) {
        return withKeys ? text + QString::fromLatin1(suffix) : text;
    };
    const bool selected = s.selectionLength > 0;
    return {
        {FieldCommand::Undo, key(t.undo, " (Ctrl+Z)"), stepOffered(s.newestUndo, s.text)},
        {FieldCommand::Redo, key(t.redo, " (Ctrl+Y)"), stepOffered(s.newestRedo, s.text)},
        {},
        {FieldCommand::Cut, key(t.cut, " (Ctrl+X)"), selected},
        {FieldCommand::Copy, key(t.copy, " (Ctrl+C)"), selected},
        {FieldCommand::Paste, key(t.paste, " (Ctrl+V)"), s.clipboardHasText},
        {FieldCommand::Delete, key(t.remove, " (Del)"), selected},
        {},
        {FieldCommand::SelectAll, key(t.selectAll, " (Ctrl+A)"), !s.text.isEmpty()},
        {},
    };
}

}  // namespace

QList<FieldMenuItem> memoMenu(const FieldMenuTexts &t, const FieldMenuState &s) {
    QList<FieldMenuItem> items = editingItems(t, s, true);
    items << FieldMenuItem{FieldCommand::Find, t.find + QStringLiteral(" (Ctrl+F)"), true}
          << FieldMenuItem{FieldCommand::FindNext, t.findNext + QStringLiteral(" (F3)"), s.findNext}
          << FieldMenuItem{FieldCommand::FindPrevious, t.findPrevious + QStringLiteral(" (Shift+F3)"),
                           s.findPrevious}
          << FieldMenuItem{FieldCommand::Replace, t.replace + QStringLiteral(" (Ctrl+R)"), true}
          << FieldMenuItem{} << FieldMenuItem{FieldCommand::CharacterTable, {}, true};
    return items;
}

QList<FieldMenuItem> lineFieldMenu(const FieldMenuTexts &t, const FieldMenuState &s) {
    QList<FieldMenuItem> items = editingItems(t, s, false);
    items << FieldMenuItem{FieldCommand::CharacterTable, {}, true};
    return items;
}

}  // namespace mainwindow
