#pragma once
// The quiz editor window: the tool-window frame alone. No command opens it; Save closes it.
#include "dialogs/feature_window.h"

class quizzeditor : public dialogs::SavingFeatureWindow {
    Q_OBJECT
public:
    // The open window brought to the front, or a new one opened.
    static quizzeditor *Instance(const dialogs::FeatureOpening &opening);
    static quizzeditor *Opened();

private:
    quizzeditor(const dialogs::FeatureOpening &opening, QWidget *parent);
};
