#pragma once
// The query window: the tool-window frame and nothing more. Queries are not offered yet: Save
// says so, points to the SQLite notes on query optimisation and closes the window.
#include "dialogs/feature_window.h"

class requetes : public dialogs::SavingFeatureWindow {
    Q_OBJECT
public:
    // The open window brought to the front, or a new one opened.
    static requetes *Instance(const dialogs::FeatureOpening &opening);
    static requetes *Opened();

    void BoutonSauver_Action() override;

private:
    requetes(const dialogs::FeatureOpening &opening, QWidget *parent);
};
