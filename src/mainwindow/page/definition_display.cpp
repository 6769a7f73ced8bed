// Showing the entry of the selected list row: its row is read, the entry commands set, its
// attachments written out, the editing fields filled, and its page built and loaded into the
// viewer; then what its copies are made of is kept, and the viewed-definitions history follows.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <algorithm>
#include <utility>

#include "app/page_support.h"
#include "app/verbaro.h"
#include "dialogs/prompts.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/widgets/boxes.h"
#include "editing/logic/pictures_folder.h"
#include "mainwindow/frmmain.h"
#include "pages/definition_page.h"
#include "pages/field_limits.h"
#include "pages/picture_links.h"
#include "platform/database.h"
#include "platform/temp_folder.h"
#include "platform/widgets/wait_cursor.h"

namespace {

// The row of the list that is selected, -1 when none is.
int selectedRow(QTableView *list) {
    const QItemSelectionModel *selection = list->selectionModel();
    if (!selection || !selection->hasSelection()) return -1;
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), {})) return current.row();
    const QModelIndexList rows = selection->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString stringColumn(const platform::Statement &st, const char *name) {
    const int c = st.columnIndex(QLatin1String(name));
    if (c < 0) throw platform::DatabaseError(QStringLiteral("no such column: ") + QLatin1String(name));
    return st.isNull(c) ? QString() : st.text(c);
}

// The shown row as read by its ID, with the byte counts of its three attachments.
struct ShownRow {
    pages::EntryRow entry;
    qint64 pictureBytes = 0, soundBytes = 0, pdfBytes = 0;
    bool hasVisibleColumn = false;
    std::optional<qint64> visible;
};

std::optional<ShownRow> readShownRow(platform::Database &db, qint64 id) {
    platform::Statement st = db.prepare(
        QStringLiteral("SELECT *, length(img), length(son), length(pdf) FROM Verbaro WHERE ID = ?"));
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    ShownRow r;
    r.entry.id = id;
    r.entry.mot = stringColumn(st, "mot");
    r.entry.def = stringColumn(st, "def");
    r.entry.ref = stringColumn(st, "ref");
    r.entry.notes = stringColumn(st, "notes");
    const int tag = st.columnIndex(QStringLiteral("tag"));
    if (tag < 0) throw platform::DatabaseError(QStringLiteral("no such column: tag"));
    if (!st.isNull(tag)) r.entry.tag = st.int64(tag);
    r.entry.imgName = stringColumn(st, "imgname");
    r.entry.soundName = stringColumn(st, "sonname");
    r.entry.pdfName = stringColumn(st, "pdfname");
    const int visible = st.columnIndex(QStringLiteral("visible"));
    r.hasVisibleColumn = visible >= 0;
    if (visible >= 0 && !st.isNull(visible)) r.visible = st.int64(visible);
    const int n = st.columnCount();
    r.pictureBytes = st.isNull(n - 3) ? 0 : st.int64(n - 3);
    r.soundBytes = st.isNull(n - 2) ? 0 : st.int64(n - 2);
    r.pdfBytes = st.isNull(n - 1) ? 0 : st.int64(n - 1);
    return r;
}

// Stored texts up to this many characters go into a hidden editing field at once: their layout
// takes a moment.
constexpr qsizetype kFilledAtOnce = 64 * 1024;

// A stored field as the text-mode editing fields hold it (`folderAddress`: the dictionary
// folder's address its relative picture addresses take).
QString fieldForm(const QString &stored, const QString &folderAddress) {
    if (stored.isEmpty()) return {};
    return pages::LiensImgEnAbsolu(stored, folderAddress)
        .replace(QLatin1String("<br />"), QLatin1String("\n"));
}

}  // namespace

void frmmain::fillDefinitionWhenAsked(const QString &stored) {
    fillWhenAsked(QStringLiteral("MemoDef"), stored);
}

void frmmain::fillWhenAsked(const QString &name, const QString &stored) {
    // A long text the entry shown before left for the field, never asked for, is not laid out
    // now that this one takes its place: it is forgotten before the field is looked up (which
    // would fill it).
    const QWidget *named = controls_.value(name);
    std::erase_if(unfilledFields_, [named](const UnfilledField &left) { return left.field == named; });
    QPlainTextEdit *field = control<QPlainTextEdit>(name);
    if (!field) return;
    if (stored.size() <= kFilledAtOnce || field->isVisible()) {
        field->setPlainText(fieldForm(stored, PathDuDico));
        return;
    }
    field->clear();
    unfilledFields_.push_back({field, stored, PathDuDico});
}

void frmmain::fillLeftField(const QWidget *control) const {
    const auto left = std::find_if(unfilledFields_.begin(), unfilledFields_.end(),
                                   [control](const UnfilledField &u) { return u.field == control; });
    if (left == unfilledFields_.end()) return;
    const UnfilledField filled = std::move(*left);
    unfilledFields_.erase(left);
    filled.field->setPlainText(fieldForm(filled.stored, filled.folderAddress));
}

void frmmain::AfficheDef() {
    platform::WaitCursor cursor;  // for the length of one display
    QTableView *list = ListeMots();
    const int row = selectedRow(list);
    resetFindState();

    if (row < 0) {
        const int last = listModel_->rowCount() - 1;
        if (last >= 0) selectListRow(last);
        if (!App()->ChoixDefSansClic) HTMLDef()->setFocus();
        return;
    }
    if (!App()->DB) return;

    // The entry taken from the list becomes the current one only once its row has been read.
    const qint64 id = listModel_->idAt(row);
    const QString listedName =
        listModel_->data(listModel_->index(row, mainwindow::EntryListModel::HeadwordColumn), Qt::DisplayRole)
            .toString();
    std::optional<ShownRow> shown;
    try {
        shown = readShownRow(*App()->DB, id);
    } catch (const platform::DatabaseError &e) {
        cursor.release();
        if (!e.isDamage()) {
            dico::showBox(dico::databaseErrorBox(*App(), e));
            return;
        }
        // Its row cannot be read: a page that says so, under the headword the list shows.
        dico::tellDamageOnce(*App());
        shown.emplace();
        shown->entry.id = id;
        shown->entry.mot = listedName;
        shown->entry.def =
            QStringLiteral("<p>") + App()->Msg_DicoEndommage.toHtmlEscaped() + QStringLiteral("</p>");
    }
    if (!shown) {
        // Deleted meanwhile: the list is brought up to date and the entry shown before stays.
        cursor.release();
        if (!refreshingMissingRow_) {
            refreshingMissingRow_ = true;
            RefreshDico(App()->CurrentID);
            refreshingMissingRow_ = false;
        }
        return;
    }
    // An entry with a field or a headword too large to lay out is shown as a page that says so,
    // with its fields left out of the text fields, the page and its copies, and its headword
    // shortened everywhere it is shown; the row itself stays as it is.
    shownOversize_ = pages::oversize(shown->entry);
    shownEntryTooLarge_ = shownOversize_ != pages::Oversize::None;
    if (shownEntryTooLarge_) {
        shown->entry.def = pages::entryTooLargeParagraph(*App(), shownOversize_);
        shown->entry.ref.clear();
        shown->entry.notes.clear();
        shown->entry.mot = pages::shownHeadword(shown->entry.mot);
    }
    const pages::EntryRow &entry = shown->entry;
    App()->CurrentID = id;
    App()->CurrentNom = listedName;

    // Entry commands: none of them works on the properties row.
    int edge = width() - 1;
    const bool ordinaryId = id != 1;
    for (QAction *item : {MIEdit(), MIDuplicate(), MIDelete(), MIImprimerDefinition(),
                          MIAfficherDansNavigateur(), MIDefPDF(), MIDefinirCommeFavori()})
        if (item) item->setEnabled(ordinaryId);
    for (QToolButton *button : {BoutonRechargerDef(), BoutonFindInDef(), BoutonImprimer(), BoutonNaviguer(),
                                BoutonDupliquer(), BoutonModifier(), BoutonSupprimer()})
        if (button) button->setVisible(ordinaryId);

    const qint64 divisor = entry.def.isEmpty() ? 1 : 3;
    const pages::PageOptions options = [this] {
        pages::PageOptions o = pages::PageOptions::fromApp(*App());
        o.idlinkFontColor = idlink_FontColor;
        o.idlinkBGColor = idlink_BGColor;
        return o;
    }();

    soundStep(id, shown->soundBytes, entry.soundName, edge);
    pictureStep(id, shown->pictureBytes, entry.imgName, edge);
    pdfStep(id, shown->pdfBytes, entry.pdfName, edge);
    pictureSizeStep(divisor);

    // Entry fields, tag label and visible flag.
    pages::PageValues values = pages::pageValues(entry, options);
    if (values.ordinary) {
        ChampMot()->setText(entry.mot);
        fillDefinitionWhenAsked(shownEntryTooLarge_ ? QString() : entry.def);
        fillWhenAsked(QStringLiteral("MemoRef"), entry.ref);
        fillWhenAsked(QStringLiteral("MemoNotes"), entry.notes);
    }
    LeTag()->setText(values.tagCaption);
    // A NULL flag counts as hidden: the box is not ticked, so no save publishes the entry unasked.
    VisibleNull = shown->hasVisibleColumn && !shown->visible;
    if (shown->hasVisibleColumn) CheckVisible()->setChecked(shown->visible && *shown->visible == 1);

    // The page: what the builder needs of the window, then loading.
    pages::PageInput input;
    input.row = entry;
    input.row.imgName = App()->ImgFileName;
    input.row.soundName = App()->SoundFileName;
    input.row.pdfName = App()->pdfFileName;
    input.values = values;
    if (!ImgWell()->pixmap().isNull() && !pictureTempPath_.isEmpty())
        input.picture = pages::Picture{QDir::toNativeSeparators(pictureTempPath_), pictureSizeAttr_,
                                       ImgModifiee ? EncodeJPG(ImgInDef) : QString()};
    // The notes as their field holds them, for a quiz: made from the entry, not read from the
    // field (which would fill it), and only where the stored notes hold a quiz (their form in the
    // field changes picture addresses and line ends only). Only an ordinary entry's are read.
    if (values.ordinary && pages::hasQuizBlock(entry.notes))
        input.memoNotes = fieldForm(entry.notes, PathDuDico);
    // The links are made with the page: a long definition's on the page's worker.
    if (App()->Dico_Hyperlien && ordinaryId && !shownEntryTooLarge_) input.entryLinks = entryLinkPass(id);
    input.windowWidth = width();
    input.listWidth = list->width();
    input.imagesFolderName = App()->DicoDossierImages;
    input.locatedDicoFolder = Verbaro::TestePath(App()->DossierDuDico);
    input.dicoPrefix = PathDuDico;
    const bool browserCopy =
        ordinaryId && LeTag()->text().trimmed() != QString::number(dico::kPropertiesRowTag);
    // The copies are made when their commands ask for them, from the fields as the page holds
    // them: none is made of this entry before its page is built.
    shownCopies = {};
    showEntryPage(input, options, browserCopy, divisor);
    if (!App()->ChoixDefSansClic) HTMLDef()->setFocus();
    if (browserCopy && App()->ShowHistoriqueDefs) updateViewedHistory(values.shownHeadword);
}

void frmmain::showEntryPage(const pages::PageInput &input, const pages::PageOptions &options,
                            bool browserCopy, qint64 divisor) {
    const qint64 id = input.row.id;
    const pages::PageValues values = input.values;
    const std::uint64_t asked = pagePreparation_.request(
        input, options, [this, id, values, browserCopy, divisor](const pages::Page &page) {
            // Ready after the dictionary closed or another entry became the current one: not
            // this window's page any more.
            if (!App()->DB || App()->CurrentID != id) return;
            contenu_entete = page.head;
            contenu_body = page.body;
            contenu = page.html();
            RefreshDef = false;
            // Relative addresses of the page (its zoom script and style sheet) resolve in the
            // private temporary folder, where the zoom files are put.
            pagesupport::installZoomFiles();
            // Of the dictionary's folder, the page reads its pictures folder only.
            HTMLDef()->setReadableFolders({editing::readablePicturesFolder(*App())});
            HTMLDef()->setEndedText(App()->Msg_EntreeNonAffichee);
            HTMLDef()->setFailedText(App()->Msg_EntreeNonChargee);
            HTMLDef()->loadHtml(contenu, pagesupport::pageBaseUrl());
            Q_EMIT entryPageLoaded(id);
            if (browserCopy) {
                contenuweb = page.browserCopy;
                keepPageCopies(id, page.definition, page.references, page.notes, values.shownHeadword,
                               values.alignment, divisor);
            }
        });
    // A page still waiting for its links that this one replaced is left to the guard of its
    // rebuild, which finds another page asked for.
    if (App()->Dico_Hyperlien && id != 1 && !shownEntryTooLarge_ && linksPending_)
        linkShownPageWhenReady(input, options, browserCopy, divisor, asked);
}

void frmmain::finishShownPage() { pagePreparation_.finish(); }

QString frmmain::GetValueQuizz(const QString &key) {
    return pages::GetValueQuizz(MemoNotes()->toPlainText(), key);
}
