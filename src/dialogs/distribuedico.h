#pragma once
// The dictionary distribution window: the tool-window frame alone. Its command says that the
// feature is not available and opens no window; Save closes it.
#include "dialogs/feature_window.h"

class distribuedico : public dialogs::SavingFeatureWindow {
    Q_OBJECT
public:
    // The open window brought to the front, or a new one opened.
    static distribuedico *Instance(const dialogs::FeatureOpening &opening);
    static distribuedico *Opened();

private:
    distribuedico(const dialogs::FeatureOpening &opening, QWidget *parent);
};
