#include "mainwindow/editor/logic/entry_editor_layout.h"

#include <algorithm>

namespace mainwindow::entryeditor {

std::vector<std::pair<const char *, bool>> attachmentButtons(qint64 mode, AttachmentKinds stored,
                                                             AttachmentKinds rights, AttachmentKinds held) {
    struct Group {
        bool stored, right;
    };
    // open, remove, export, show/play: by mode, stored attachment and right.
    const auto open = [&](const Group &g) {
        return mode == Modify ? g.right : mode == New || mode == Duplicate;
    };
    const auto withStored = [&](const Group &g, bool needsRight) {
        if (mode == New) return false;
        if (mode == Duplicate) return g.stored;
        return g.stored && (!needsRight || g.right);
    };
    const Group pdf{stored.pdf, rights.pdf}, picture{stored.picture, rights.picture},
        sound{stored.sound, rights.sound};
    // What the row holds can be removed even when it could not be shown or copied.
    const auto remove = [&](const Group &g, bool rowHolds) {
        return withStored({g.stored || rowHolds, g.right}, true);
    };
    return {
        {"OpenPDF", open(pdf)},
        {"DeletePDF", remove(pdf, held.pdf)},
        {"SavePDF", withStored(pdf, false)},
        {"AffichePDF", withStored(pdf, false)},
        {"OpenImage", open(picture)},
        {"DeleteImage", remove(picture, held.picture)},
        {"SaveImage", withStored(picture, true)},
        {"OpenSon", open(sound)},
        {"DeleteSon", remove(sound, held.sound)},
        {"SaveSon", withStored(sound, true)},
        {"JoueSon", withStored(sound, false)},
        {"ArretSon", false},
    };
}

QString headingColour(qint64 mode) {
    switch (mode) {
        case Modify:
            return QStringLiteral("#DF7A24");
        case New:
            return QStringLiteral("#36738E");
        case Duplicate:
            return QStringLiteral("#FF0000");
        default:
            return {};
    }
}

QString tagGroupCaption(const QString &strTagCouleurs, qint64 rule, const QString &option0,
                        const QString &option1, const QString &option2) {
    const QString caption = strTagCouleurs + QStringLiteral(" - ");
    const QString *option = rule == 0 ? &option0 : rule == 1 ? &option1 : rule == 2 ? &option2 : nullptr;
    if (!option) return caption;
    return QLatin1Char(' ') + caption + *option + QLatin1Char(' ');
}

qint64 firstVisualField(qint64 mode, bool editorMode, bool rightDef, bool rightRef, bool rightNotes) {
    if (editorMode) return 2;
    if (rightDef && mode == Modify) return 2;
    if (rightRef && mode == Modify) return 3;
    if (rightNotes && mode == Modify) return 4;
    return 2;
}

namespace {

// Every place but the bottom buttons', with the definition field `memoDefHeight` high.
Layout fieldsLayout(const LayoutInput &in, int memoDefHeight) {
    constexpr int caption = 50;  // the caption column
    constexpr int fieldLeft = caption + 5;
    const int w = in.width;
    Layout out;

    out.champMot = QRect(fieldLeft, 37, in.editorMode ? w - (150 + caption) : w - caption, 24);
    out.labelMot = QRect(1, out.champMot.top() - 1, caption, in.captionHeight);
    // It begins 144 pixels from the right edge and ends at that edge, never past it, so that
    // its caption is drawn whole.
    out.checkVisible = QRect(w - 150 + 6, out.champMot.top() + 2, 150 - 6, 22);

    const int stripTop = out.champMot.top() + out.champMot.height() + 1;
    out.textFieldDefaut = QRect(4, stripTop + 6, 150, 22);
    // The strip ends at the window's right edge, so that the buttons on its right end stay inside.
    out.strip = QRect(fieldLeft + 1, stripTop, w - (fieldLeft + 1), in.stripHeight);

    out.memoDef = QRect(fieldLeft, stripTop + in.stripHeight + 2, w - caption, memoDefHeight);
    out.labelDef = QRect(1, out.memoDef.top() - 2, caption, in.captionHeight);
    out.memoRef =
        QRect(fieldLeft, out.memoDef.top() + memoDefHeight + 2, w - (caption + 300), in.memoRefHeight);
    out.labelRef = QRect(1, out.memoRef.top() - 2, caption, in.captionHeight);
    out.memoNotes =
        QRect(fieldLeft, out.memoRef.top() + in.memoRefHeight + 2, w - (caption + 300), in.memoNotesHeight);
    out.labelNotes = QRect(1, out.memoNotes.top() - 2, caption, in.captionHeight);
    out.imgWellFit = QRect(out.memoRef.left() + out.memoRef.width() + 5, out.memoRef.top(), 290,
                           in.memoNotesHeight + in.memoRefHeight);

    const int tagTop = out.memoNotes.top() + in.memoNotesHeight + 2 + (in.tagsInColour ? 14 : 0);
    out.champTag = QRect(fieldLeft, tagTop, 100, in.tagsInColour ? 28 : 24);
    out.labelTag = QRect(0, tagTop + 2, caption, in.captionHeight);
    if (in.tagsInColour)
        out.groupBoxTags = QRect(out.champTag.left() + out.champTag.width() + 1, tagTop - 13, 274, 42);

    const QSize b = in.findButton;
    out.findDef = QRect(QPoint(out.labelDef.left(), out.labelDef.top() + in.captionHeight + 2), b);
    out.replaceDef = QRect(QPoint(out.findDef.left() + b.width(), out.findDef.top()), b);
    out.lineDef = QRect(QPoint(out.findDef.left(), out.findDef.top() + b.height() + 2), b);
    out.pictureDef = QRect(QPoint(out.replaceDef.left(), out.lineDef.top()), b);
    out.findRef = QRect(QPoint(out.labelRef.left(), out.labelRef.top() + in.captionHeight + 2), b);
    out.replaceRef = QRect(QPoint(out.findRef.left() + b.width(), out.findRef.top()), b);
    out.findNotes = QRect(QPoint(out.labelNotes.left(), out.labelNotes.top() + in.captionHeight + 2), b);
    out.replaceNotes = QRect(QPoint(out.findNotes.left() + b.width(), out.findNotes.top()), b);

    out.pane = QRect(0, out.memoDef.top(), w, memoDefHeight + in.memoRefHeight + in.memoNotesHeight + 3);
    return out;
}

// Save, cancel and the extra button in one row 15 pixels above the bottom edge, from right to
// left: the extra button, save, cancel, 15 pixels apart.
void placeBottomButtons(const LayoutInput &in, Layout &out) {
    constexpr int margin = 15;
    const int w = in.width;
    int saveLeft = w - (in.save.width() + margin);
    int cancelLeft = saveLeft - (in.cancel.width() + margin);
    const int bottomTop = in.height - (in.save.height() + margin);
    if (in.extra) {
        saveLeft -= in.extraWidth + margin;
        cancelLeft -= in.extraWidth + margin;
        out.extraButton = QRect(w - (in.extraWidth + margin), bottomTop, in.extraWidth, in.save.height());
    }
    out.saveButton = QRect(QPoint(saveLeft, bottomTop), in.save);
    out.cancelButton = QRect(QPoint(cancelLeft, in.height - (in.cancel.height() + margin)), in.cancel);
}

// How far the tag row must rise to stand kTagRowGap pixels above the bottom buttons where they
// share columns; 0 when they do not meet.
int tagRowLift(const Layout &out) {
    QRect tagRow = out.champTag | out.labelTag;
    if (!out.groupBoxTags.isNull()) tagRow |= out.groupBoxTags;
    QRect buttons = out.saveButton | out.cancelButton;
    if (!out.extraButton.isNull()) buttons |= out.extraButton;
    if (tagRow.right() < buttons.left() || buttons.right() < tagRow.left()) return 0;
    return std::max(0, tagRow.bottom() + 1 + kTagRowGap - buttons.top());
}

}  // namespace

Layout layout(const LayoutInput &in) {
    Layout out = fieldsLayout(in, in.memoDefHeight);
    placeBottomButtons(in, out);
    // In a narrow window the row of save, cancel and the extra button reaches under the tag
    // colour frame: the definition field gives up the height that lifts the tag row clear.
    if (const int lift = tagRowLift(out); lift > 0) {
        Layout lifted = fieldsLayout(in, std::max(0, in.memoDefHeight - lift));
        lifted.saveButton = out.saveButton;
        lifted.cancelButton = out.cancelButton;
        lifted.extraButton = out.extraButton;
        return lifted;
    }
    return out;
}

}  // namespace mainwindow::entryeditor
