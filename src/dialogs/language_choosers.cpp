#include "dialogs/language_choosers.h"

#include <QComboBox>
#include <span>

#include "i18n/language_tables.h"

namespace {

// The code the popup was filled with, kept for when no row can show it.
const char *const kFilledCode = "verbaroLanguageCode";

// Selects the first row whose text equals text, letter case ignored; no match leaves the
// selection as it was.
void selectByText(QComboBox *popup, const QString &text) {
    for (int row = 0; row < popup->count(); ++row) {
        if (popup->itemText(row).compare(text, Qt::CaseInsensitive) == 0) return popup->setCurrentIndex(row);
    }
}

void fill(QComboBox *popup, std::span<const qint64> codes, qint64 code, const QString &selected) {
    const int before = popup->currentIndex();
    for (qint64 c : codes) popup->addItem(i18n::DisplayName(c));
    popup->setCurrentIndex(before);  // adding rows to an empty popup would select its first one
    popup->setProperty(kFilledCode, code);
    selectByText(popup, selected);
}

}  // namespace

void AjouteLangues(QComboBox *popup, qint64 code) {
    fill(popup, i18n::InterfaceChooserCodes(), code, i18n::InterfaceChooserText(code));
}

void AjouteLanguesDico(QComboBox *popup, qint64 code) {
    fill(popup, i18n::DictionaryChooserCodes(), code, i18n::DisplayName(code));
}

qint64 RetourneCodeLangue(const QComboBox *popup) {
    if (popup->currentIndex() < 0) {
        const QVariant filled = popup->property(kFilledCode);
        return filled.isValid() ? filled.toLongLong() : 2;
    }
    return i18n::CodeOfDisplayName(popup->currentText());
}
