#pragma once
// The dial gauge's page and scripts, built from the gauge's options: the page that carries the
// two drawing libraries, the setup script that draws the dial and the one-line refresh call.
#include <QColor>
#include <QList>
#include <QString>

namespace controls {

// One custom sector of the dial.
struct GaugeLevel {
    QColor levelColor = QColor(0, 0, 0);
    double upperLimit = 0;
};

// The options of one dial, with the defaults of a new gauge.
struct GaugeOptions {
    QColor colorDefault1 = QColor(0xA9, 0xD7, 0x0B);
    QColor colorDefault2 = QColor(0xF9, 0xC8, 0x02);
    QColor colorDefault3 = QColor(0xFF, 0x00, 0x00);
    QList<GaugeLevel> customLevel;
    qint64 donutStartAngle = 0;
    qint64 gaugeAnimationSpeed = 1400;
    qint64 gaugeAnimationType = 0;  // 0 none, 1 bounce, 2 linear, other: the library's own
    QColor gaugeBackColor = QColor(0xFF, 0xFF, 0xFF);
    QColor gaugeColor = QColor(0xED, 0xEB, 0xEB);
    bool gaugeDonut = false;
    double gaugeWidthScale = 1.0;
    QString label;
    QColor labelFontColor = QColor(0, 0, 0);
    qint64 pointerBottomLength = 0;
    qint64 pointerBottomWidth = 0;
    QColor pointerColor = QColor(0, 0, 0);
    QColor pointerStrokeColor = QColor(0, 0, 0);
    qint64 pointerStrokeWidth = 0;
    qint64 pointerTopLength = 0;
    bool pointerVisible = false;
    QColor titleFontColor = QColor(0, 0, 0);
    QString titleFontFamily = QStringLiteral("\"sans-serif\"");
    qint64 titlePosition = 0;  // 0 above, 1 below, other: the library's place
    QString titleText;
    double value = 0;
    bool valueAnimation = false;
    QString valueCustom;
    qint64 valueDecimals = 0;
    QColor valueFontColor = QColor(0x01, 0x01, 0x01);       // kept, not drawn (the library's own)
    QString valueFontFamily = QStringLiteral("\"Arial\"");  // kept, not drawn
    bool valueFormat = true;
    bool valueHumanFriendly = false;
    double valueMax = 0;
    QString valueMaxTxt;
    double valueMin = 0;
    bool valueMinMaxVisible = true;
    QString valueMinTxt;
    bool valueReverseMinMax = false;
    QString valueSymbol;
    bool valueVisible = true;
};

namespace gaugepage {

// The id of the element the dial is drawn into, which is also the page's variable of the dial.
inline constexpr const char *kElementId = "DialixDkt";

QString jsBool(bool value);
// "#rrggbb" in lower case between the quotes; the colour's alpha is ignored.
QString jsColor(const QColor &colour, const QString &quote);
// A JavaScript string literal (JSON form): quotes, backslashes, line ends and "</" escaped.
QString jsString(const QString &text);
// A JavaScript number with a point and no grouping; whole numbers have no fraction.
QString jsNumber(double value);

// The whole page with both libraries inside, for the given background.
QString page(const QColor &backColour, const QString &gaugeLibrary, const QString &drawingLibrary);
// The gauge library followed by the program's custom-value helper.
QString gaugeLibraryWithHelpers(const QString &gaugeLibrary);

QString buildPointer(const GaugeOptions &o);
QString buildLevels(const GaugeOptions &o);
QString buildOptions(const GaugeOptions &o);
// The script that draws the dial into an emptied element, then writes the minimum and
// maximum texts, which the library cannot draw itself.
QString buildSetup(const GaugeOptions &o);
// Moves the needle; the maximum text is written again afterwards, since a refresh redraws it.
QString refreshCall(const GaugeOptions &o, double value, double max);

}  // namespace gaugepage
}  // namespace controls
