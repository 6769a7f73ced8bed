// Editor mode: the flag, and how the main window shows it (version label and the caption of
// the editor-mode command). The main window's controls are found by their object names.
#include <QAction>
#include <QLabel>
#include <QWidget>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"

void Verbaro::EnModeAdmin(bool on) {
    Verbaro *app = App();
    app->Redacteur = on;
    if (QWidget *window = FindMainWindow()) {
        if (auto *label = window->findChild<QLabel *>(QStringLiteral("LabelVersion"))) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, on ? QColor(255, 0, 0) : QColor(46, 105, 133));
            label->setPalette(palette);
            label->setText(on ? EnleveEsperluette(app->Str_ModeRedacteur) : app->NumeroVersion);
        }
        if (auto *command = window->findChild<QAction *>(QStringLiteral("MIRedacteur")))
            command->setText(on ? app->Str_ModeLecteur : app->Str_ModeRedacteur);
        if (!on) {
            if (auto *visibles = window->findChild<QAction *>(QStringLiteral("AfficheVisibles"))) {
                // The menu's enabling pass leaves a command alone while this property is false.
                visibles->setProperty("autoEnable", false);
                visibles->setEnabled(false);
            }
        }
    }
}
