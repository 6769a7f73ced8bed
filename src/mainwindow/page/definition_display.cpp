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
#include "app/widgets/prompts/prompts.h"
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

// The shown row as read by its ID on the window's thread, with the byte counts of its three
// attachments and of its three long fields: a field longer than pages::kReadWhereBuilt bytes is
// not read here (left empty) but where its page is built.
struct ShownRow {
    pages::EntryRow entry;
    qint64 pictureBytes = 0, soundBytes = 0, pdfBytes = 0;
    qint64 defBytes = 0, refBytes = 0, notesBytes = 0;
    std::optional<qint64> visible;
    qint64 fieldBytesRead = 0;  // the UTF-8 bytes of the three fields read here
    bool longFieldLeft() const {
        return std::max({defBytes, refBytes, notesBytes}) > pages::kReadWhereBuilt;
    }
};

std::optional<ShownRow> readShownRow(platform::Database &db, qint64 id) {
    // The engine gives a field's byte length without reading it (octet_length), and reads a
    // field in a CASE branch not taken no more than any other column not asked for.
    platform::Statement st = db.prepare(QStringLiteral(
        "SELECT mot, tag, imgname, sonname, pdfname, visible, length(img), length(son), length(pdf), "
        "octet_length(def), octet_length(ref), octet_length(notes), "
        "CASE WHEN octet_length(def) <= ?1 THEN def END, CASE WHEN octet_length(ref) <= ?1 THEN ref END, "
        "CASE WHEN octet_length(notes) <= ?1 THEN notes END FROM Verbaro WHERE ID = ?2"));
    st.bind(1, qint64(pages::kReadWhereBuilt));
    st.bind(2, id);
    if (!st.step()) return std::nullopt;
    const auto text = [&st](int c) { return st.isNull(c) ? QString() : st.text(c); };
    const auto count = [&st](int c) { return st.isNull(c) ? qint64(0) : st.int64(c); };
    ShownRow r;
    r.entry.id = id;
    r.entry.mot = text(0);
    if (!st.isNull(1)) r.entry.tag = st.int64(1);
    r.entry.imgName = text(2);
    r.entry.soundName = text(3);
    r.entry.pdfName = text(4);
    if (!st.isNull(5)) r.visible = st.int64(5);
    r.pictureBytes = count(6);
    r.soundBytes = count(7);
    r.pdfBytes = count(8);
    r.defBytes = count(9);
    r.refBytes = count(10);
    r.notesBytes = count(11);
    r.entry.def = text(12);
    r.entry.ref = text(13);
    r.entry.notes = text(14);
    for (const int c : {12, 13, 14})
        if (!st.isNull(c)) r.fieldBytesRead += st.utf8(c).size();
    return r;
}

// Stored texts up to this many characters go into a hidden editing field at once: their layout
// takes a moment.
constexpr qsizetype kFilledAtOnce = 64 * 1024;

}  // namespace

void frmmain::fillDefinitionWhenAsked(const QString &stored) {
    fillWhenAsked(QStringLiteral("MemoDef"), stored);
}

void frmmain::fillWhenAsked(const QString &name, const QString &stored, const QString &leftInRow) {
    // A long text the entry shown before left for the field, never asked for, is not laid out
    // now that this one takes its place: it is forgotten before the field is looked up (which
    // would fill it).
    const QWidget *named = controls_.value(name);
    std::erase_if(unfilledFields_, [named](const UnfilledField &left) { return left.field == named; });
    QPlainTextEdit *field = control<QPlainTextEdit>(name);
    if (!field) return;
    UnfilledField left{field, stored, PathDuDico, leftInRow.isEmpty() ? 0 : App()->CurrentID, leftInRow};
    if (field->isVisible() || (leftInRow.isEmpty() && stored.size() <= kFilledAtOnce)) {
        field->setPlainText(pages::editingFieldForm(storedText(left), PathDuDico));
        return;
    }
    field->clear();
    unfilledFields_.push_back(std::move(left));
}

QString frmmain::storedText(const UnfilledField &left) {
    if (left.column.isEmpty() || !App()->DB) return left.stored;
    // Read on the window's thread only now that its field is shown or edited.
    try {
        const QVariant text = App()->DB->scalar(
            QStringLiteral("SELECT %1 FROM Verbaro WHERE ID = ?").arg(left.column), {left.id});
        return text.isNull() ? QString() : text.toString();
    } catch (const platform::DatabaseError &e) {
        if (e.isDamage()) dico::tellDamageOnce(*App());
        else dico::showBox(dico::databaseErrorBox(*App(), e));
        return {};
    }
}

void frmmain::fillLeftField(const QWidget *control) const {
    const auto left = std::find_if(unfilledFields_.begin(), unfilledFields_.end(),
                                   [control](const UnfilledField &u) { return u.field == control; });
    if (left == unfilledFields_.end()) return;
    const UnfilledField filled = std::move(*left);
    unfilledFields_.erase(left);
    filled.field->setPlainText(pages::editingFieldForm(storedText(filled), filled.folderAddress));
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
    // A field left to the worker is judged by its bytes until its page says (the editor's
    // commands wait for it): past three bytes for each character of the limit it is too large
    // whatever its characters, within the limit's bytes it is not, and between it counts as too
    // large until its characters are counted.
    const bool leftToWorker = shown->longFieldLeft();
    const qint64 mostBytes = std::max({shown->defBytes, shown->refBytes, shown->notesBytes});
    const bool headwordTooLarge = pages::headwordTooLarge(shown->entry.mot);
    shownOversize_ = !leftToWorker                           ? pages::oversize(shown->entry)
                     : mostBytes > pages::kLargestShownField ? pages::Oversize::Field
                     : headwordTooLarge                      ? pages::Oversize::Headword
                                                             : pages::Oversize::None;
    shownEntryTooLarge_ = shownOversize_ != pages::Oversize::None;
    const bool fieldsToRead = leftToWorker && mostBytes <= 3 * pages::kLargestShownField;
    lastShowingFieldBytes_ = shown->fieldBytesRead;
    if (shownEntryTooLarge_ && !fieldsToRead) {
        shown->entry.def = pages::entryTooLargeParagraph(*App(), shownOversize_);
        shown->entry.ref.clear();
        shown->entry.notes.clear();
        shown->entry.mot = pages::shownHeadword(shown->entry.mot);
    } else if (headwordTooLarge) {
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

    const qint64 divisor = entry.def.isEmpty() && (!fieldsToRead || shown->defBytes == 0) ? 1 : 3;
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
        // A long field left in the row is read when its field is shown or edited.
        const auto leftInRow = [&](qint64 bytes, const char *column) {
            return fieldsToRead && bytes > pages::kReadWhereBuilt ? QString::fromLatin1(column) : QString();
        };
        fillWhenAsked(QStringLiteral("MemoDef"), shownEntryTooLarge_ && !fieldsToRead ? QString() : entry.def,
                      leftInRow(shown->defBytes, "def"));
        fillWhenAsked(QStringLiteral("MemoRef"), entry.ref, leftInRow(shown->refBytes, "ref"));
        fillWhenAsked(QStringLiteral("MemoNotes"), entry.notes, leftInRow(shown->notesBytes, "notes"));
    }
    LeTag()->setText(values.tagCaption);
    // A NULL flag counts as hidden: the box is not ticked, so no save publishes the entry unasked.
    VisibleNull = !shown->visible;
    CheckVisible()->setChecked(shown->visible && *shown->visible == 1);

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
        input.memoNotes = pages::editingFieldForm(entry.notes, PathDuDico);
    // The links are made with the page: a long definition's on the page's worker.
    if (App()->Dico_Hyperlien && ordinaryId && (!shownEntryTooLarge_ || fieldsToRead))
        input.entryLinks = entryLinkPass(id);
    input.windowWidth = width();
    input.listWidth = list->width();
    input.imagesFolderName = App()->DicoDossierImages;
    input.locatedDicoFolder = Verbaro::TestePath(App()->DossierDuDico);
    input.dicoPrefix = PathDuDico;
    if (fieldsToRead) {
        if (!fieldsReader_ || fieldsReader_->path() != App()->DB->path() ||
            readerOfConnection_ != App()->DB->connectionNumber()) {
            fieldsReader_.reset();
            try {
                auto reader = std::make_shared<platform::Database>();
                reader->openReaderOf(*App()->DB);
                fieldsReader_ = std::move(reader);
                readerOfConnection_ = App()->DB->connectionNumber();
            } catch (const platform::DatabaseError &e) {
                cursor.release();
                dico::showBox(dico::databaseErrorBox(*App(), e));
                return;
            }
        }
        input.fieldsToRead = pages::FieldsToRead{
            fieldsReader_, headwordTooLarge, pages::entryTooLargeParagraph(*App(), pages::Oversize::Field),
            pages::entryTooLargeParagraph(*App(), pages::Oversize::Headword),
            QStringLiteral("<p>") + App()->Msg_DicoEndommage.toHtmlEscaped() + QStringLiteral("</p>")};
    }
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
            if (!shownFieldsRead(page.fieldsRead)) return;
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
    if (App()->Dico_Hyperlien && id != 1 && (!shownEntryTooLarge_ || input.fieldsToRead) && linksPending_)
        linkShownPageWhenReady(input, options, browserCopy, divisor, asked);
}

bool frmmain::shownFieldsRead(const pages::FieldsRead &read) {
    if (!read.done) return true;
    if (read.failure && !read.failure->isDamage()) {
        dico::showBox(dico::databaseErrorBox(*App(), *read.failure));
        return false;
    }
    if (read.failure) dico::tellDamageOnce(*App());
    // The verdict on the entry's size, now that its fields were read.
    shownOversize_ = read.oversize;
    shownEntryTooLarge_ = shownOversize_ != pages::Oversize::None;
    if (shownEntryTooLarge_)  // its fields are not held by the text fields
        for (const char *name : {"MemoDef", "MemoRef", "MemoNotes"}) fillWhenAsked(QLatin1String(name), {});
    return true;
}

void frmmain::finishShownPage() { pagePreparation_.finish(); }

void frmmain::closeFieldsReader() {
    fieldsReader_.reset();
    readerOfConnection_ = 0;
}

QString frmmain::GetValueQuizz(const QString &key) {
    return pages::GetValueQuizz(MemoNotes()->toPlainText(), key);
}
