/*
 * Builds a fixed-size modal list of languages and turns the row picked into a language code. The
 * constructor fills the list and ties OK to the selection; ShowPrompt places the box at the middle
 * of the screen, runs it and reads the code the OK handler stored before accepting.
 */
#include "app/widgets/prompts/inputlangue.h"

#include <QListWidget>
#include <QPushButton>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "i18n/language_tables.h"

namespace inputlangue {

Window::Window(QWidget *parent)
    : PlainBox(QStringLiteral("InputLangue"), {200, 400}, QColor(0xD2, 0xE5, 0xF7),
               &Verbaro::InputlangueOpened, parent) {
    OKButton = AddButton(QStringLiteral("OKButton"), QStringLiteral("OK"), {60, 353, 80, 36});
    OKButton->setDefault(true);
    OKButton->setEnabled(false);
    CanvasVerbaro = AddLogo({60, 10, 78, 23});
    ListboxLangue = new QListWidget(this);
    ListboxLangue->setObjectName(QStringLiteral("ListboxLangue"));
    ListboxLangue->setGeometry(12, 43, 178, 296);
    ListboxLangue->setSelectionMode(QAbstractItemView::SingleSelection);
    ListboxLangue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListboxLangue->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The rows keep only the name, so the OK handler has to look the code up again from that text.
    for (qint64 code : i18n::FirstStartChooserCodes()) ListboxLangue->addItem(i18n::DisplayName(code));

    // A row chosen with the mouse or the keyboard enables OK; no row selected disables it.
    connect(ListboxLangue, &QListWidget::itemSelectionChanged, this,
            [this] { OKButton->setEnabled(!ListboxLangue->selectedItems().isEmpty()); });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        const auto selected = ListboxLangue->selectedItems();
        // 2 stands in for an empty selection, which keeps that case apart from the 0 that means
        // closed without OK.
        LangueChoisie = selected.isEmpty() ? 2 : i18n::FirstStartCodeOfName(selected.first()->text());
        accept();
    });
}

qint64 ShowPrompt(const QString &title) {
    Window box;
    box.setFixedSize(200, 400);
    PositionneFenetre(&box, true);
    box.DrawFrame();
    box.setWindowTitle(title);
    box.ListboxLangue->setFocus();
    box.exec();
    return box.LangueChoisie;
}

}  // namespace inputlangue
