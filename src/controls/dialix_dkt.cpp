/*
 * Loads the dial's page into a web view and runs scripts in it. Load or Reload sets the page, and
 * when its documentComplete signal arrives the setup script draws the dial; UpdateValue then sends
 * just a refresh. The options are read from the gauge through gg at each of these steps.
 */
#include "controls/dialix_dkt.h"

#include <QFile>
#include <QHash>

#include "controls/dialix_ctl.h"
#include "controls/logic/gauge_page.h"
#include "platform/resources_folder.h"

namespace controls {
namespace {
// A script installed beside the program; empty when it is missing (the page then draws
// nothing, and nothing is reported). Read once per folder.
QString scriptText(const QString &name) {
    static QHash<QString, QString> read;
    const QString path = platform::resourceFile(name);
    auto it = read.constFind(path);
    if (it != read.constEnd()) return *it;
    QFile file(path);
    // An unreadable file is stored as an empty text too, so it is not tried again while the
    // program runs.
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    read.insert(path, text);
    return text;
}
}  // namespace

DialixDkt::DialixDkt(QWidget *parent) : platform::HTMLViewer(parent) {
    setObjectName(QStringLiteral("gg"));
    connect(this, &platform::HTMLViewer::documentComplete, this,
            [this](const QString &url, bool) { Event_DocumentComplete(url); });
}

void DialixDkt::Load() {
    isLoaded_ = true;
    loadHTML();
}

void DialixDkt::Reload() {
    loadHTML();
    buildGauge();
}

void DialixDkt::UpdateValue(double value, double max) {
    // gg is null until the gauge sets it, and again once the gauge is destroyed.
    if (!gg) return;
    page()->runJavaScript(gaugepage::refreshCall(gg->options, value, max));
}

void DialixDkt::Event_DocumentComplete(const QString &) {
    if (!isLoaded_) return;
    buildGauge();
    Q_EMIT Shown();
}

void DialixDkt::loadHTML() {
    const QColor back = gg ? gg->options.gaugeBackColor : QColor(Qt::white);
    loadHtml(gaugepage::page(back, scriptText(QStringLiteral("justgage.js")),
                             scriptText(QStringLiteral("raphael-2.1.4.min.js"))));
}

void DialixDkt::buildGauge() {
    if (!gg) return;
    page()->runJavaScript(gaugepage::buildSetup(gg->options));
}

}  // namespace controls
