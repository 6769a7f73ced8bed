/*
 * Writes the page and the scripts of a dial as text, without running them. page gives a document
 * with an empty dial element and both libraries, buildSetup the script that creates the dial
 * there, and refreshCall the short one that moves it afterwards, so they are used in that order.
 * buildSetup takes its object literal from buildOptions, which calls buildPointer and buildLevels.
 * The scripts share two global variables of the page, DialixDkt and dlx_customValue.
 */
#include "controls/logic/gauge_page.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace controls::gaugepage {
namespace {

// The page: the dial's element fills the viewer; both libraries are written into it, so the
// page needs no file and no network.
const char *const kTemplate =
    "<!doctype html>\n"
    "\n"
    "<html>\n"
    "  <head>\n"
    "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n"
    "\n"
    "    <style>\n"
    "      html, body {\n"
    "\tmargin: 0;\n"
    "\theight: 100%;\n"
    "\toverflow: hidden;\n"
    "        text-align: center;\n"
    "      }\n"
    "\n"
    "    .wrapper {\n"
    "        position: absolute;\n"
    "        top: 0;\n"
    "        right: 0;\n"
    "        bottom: 0;\n"
    "        left: 0;\n"
    "    }\n"
    "\n"
    "    .Dialix {\n"
    "        background-color: %backcolor%;\n"
    "        display: block;\n"
    "        float: left;\n"
    "width: 100%;\n"
    "height: 100%;\n"
    "    }\n"
    "    .Dialix::-webkit-scrollbar {\n"
    "        display: none;\n"
    "    }\n"
    "    </style>\n"
    "\n"
    "  </head>\n"
    "  <body>\n"
    "<div class=\"wrapper\">\n"
    "<div id=\"DialixDkt\" class=\"Dialix\"></div> \n"
    "</div>\n"
    "    <script>%jsGauge%</script>\n"
    "    <script>%jsRaph%</script>\n"
    "  </body>\n"
    "</html>\n";

QString colourPiece(const char *name, const QColor &c) {
    return QString::fromLatin1(name) + jsColor(c, QStringLiteral("'"));
}

QString textPiece(const char *name, const QString &text) {
    return QString::fromLatin1(name) + jsString(text);
}

QString integer(qint64 v) { return QString::number(v); }

// The element that shows the minimum (or the maximum): the library swaps them when reversed.
QString endElement(const GaugeOptions &o, bool minimum) {
    // The minimum is on the left unless reversed: with valueReverseMinMax set, the minimum's text
    // goes to txtMax and the maximum's to txtMin.
    const bool left = minimum != o.valueReverseMinMax;
    return QString::fromLatin1(kElementId) + (left ? QStringLiteral(".txtMin") : QStringLiteral(".txtMax"));
}

QString endTextLine(const GaugeOptions &o, bool minimum) {
    const QString &text = minimum ? o.valueMinTxt : o.valueMaxTxt;
    // An empty result means that the drawn number stays; callers test for it before adding the
    // line.
    if (!o.valueMinMaxVisible || text.isEmpty()) return {};
    return endElement(o, minimum) + QStringLiteral(".attr({text: ") + jsString(text) + QStringLiteral("});");
}

}  // namespace

QString jsBool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString jsColor(const QColor &colour, const QString &quote) {
    // The mask drops the alpha byte, which would make eight digits, and the padding keeps leading
    // zeros: red 0, green 128, blue 255 gives #0080ff. An empty quote gives the form that the
    // style sheet needs.
    const QRgb rgb = colour.rgb() & 0xFFFFFF;
    return quote + QLatin1Char('#') + QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toLower() +
           quote;
}

QString jsString(const QString &text) {
    // A one-element JSON array gives the escaped literal; "</" is split so that the text can
    // never close a script element either.
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    // Takes off the array's brackets and leaves the quoted literal, so callers must not add quotes
    // of their own.
    json = json.mid(1, json.size() - 2);
    json.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    // JSON allows these two line separators unescaped, but older JavaScript engines treat them as
    // line ends, which would break the literal.
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return json;
}

QString jsNumber(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0) return QStringLiteral("0");  // also for -0
    // The shortest form that reads back as the same double, with a point as decimal sign in any
    // locale. It may have an exponent, such as 1e+06, which JavaScript accepts.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// dlxCustomVal is the textRenderer named by buildOptions: it ignores the number it is given and
// returns the text that buildSetup stored. The line feed in front keeps the helpers apart from a
// library that ends in a line comment.
QString gaugeLibraryWithHelpers(const QString &gaugeLibrary) {
    return gaugeLibrary +
           QStringLiteral(
               "\nvar dlx_customValue = \"\";\nfunction dlxCustomVal(v) { return dlx_customValue; }\n");
}

QString page(const QColor &backColour, const QString &gaugeLibrary, const QString &drawingLibrary) {
    QString text = QString::fromUtf8(kTemplate);
    auto replaceFirst = [&text](const QString &key, const QString &by) {
        const qsizetype at = text.indexOf(key);
        if (at >= 0) text.replace(at, key.size(), by);
    };
    // The colour goes in without quotes because it lands in the style sheet, not in a script.
    replaceFirst(QStringLiteral("%backcolor%"), jsColor(backColour, QString()));
    replaceFirst(QStringLiteral("%jsGauge%"), gaugeLibraryWithHelpers(gaugeLibrary));
    replaceFirst(QStringLiteral("%jsRaph%"), drawingLibrary);
    return text;
}

QString buildPointer(const GaugeOptions &o) {
    const QStringList inner = {
        QStringLiteral(" toplength: ") + integer(o.pointerTopLength),
        QStringLiteral(" bottomlength: ") + integer(o.pointerBottomLength),
        QStringLiteral(" bottomwidth: ") + integer(o.pointerBottomWidth),
        QStringLiteral(" color: ") + jsColor(o.pointerColor, QStringLiteral("'")),
        QStringLiteral(" stroke: ") + jsColor(o.pointerStrokeColor, QStringLiteral("'")),
        QStringLiteral(" stroke_width: ") + integer(o.pointerStrokeWidth),
        QStringLiteral(" stroke_linecap: 'square'"),
    };
    // Two properties in one piece, with no comma at the end, because buildOptions puts the
    // separators between its pieces.
    return QStringLiteral("pointer: true, \npointerOptions: {\n") + inner.join(QStringLiteral(", \n")) +
           QStringLiteral("}");
}

QString buildLevels(const GaugeOptions &o) {
    QList<GaugeLevel> levels = o.customLevel;
    if (levels.isEmpty()) return {};
    // Sorting a copy leaves the gauge's own list as it was. The order matters because each sector
    // starts where the one before it ends.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const GaugeLevel &a, const GaugeLevel &b) { return a.upperLimit < b.upperLimit; });
    // Stretches the last sector so that no value up to the maximum is left without a colour.
    // Limits 60 and 30 with a maximum of 100 become 0 to 30 and 30 to 100; a last limit above the
    // maximum is kept.
    if (o.valueMax > levels.last().upperLimit) levels.last().upperLimit = o.valueMax;
    QStringList sectors;
    double lower = 0;
    for (const GaugeLevel &level : levels) {
        sectors << QStringLiteral("{color: ") + jsColor(level.levelColor, QStringLiteral("'")) +
                       QStringLiteral(", lo: ") + jsNumber(lower) + QStringLiteral(", hi: ") +
                       jsNumber(level.upperLimit) + QStringLiteral("}");
        lower = level.upperLimit;
    }
    return sectors.join(QStringLiteral(", \n"));
}

QString buildOptions(const GaugeOptions &o) {
    QStringList p;
    if (o.gaugeDonut) {
        p << QStringLiteral("donut: true")
          << QStringLiteral("donutStartAngle: ") + integer(o.donutStartAngle);
    }
    p << colourPiece("gaugeColor: ", o.gaugeColor) << QStringLiteral("relativeGaugeSize: true")
      << QStringLiteral("gaugeWidthScale: ") + jsNumber(o.gaugeWidthScale)
      << textPiece("title: ", o.titleText) << textPiece("titleFontFamily: ", o.titleFontFamily)
      << colourPiece("titleFontColor: ", o.titleFontColor);
    // Any value other than 0 or 1 leaves the option out, and the library then uses its own
    // default.
    if (o.titlePosition == 0) p << QStringLiteral("titlePosition: 'above'");
    if (o.titlePosition == 1) p << QStringLiteral("titlePosition: 'below'");
    p << textPiece("label: ", o.label) << colourPiece("labelFontColor: ", o.labelFontColor)
      << QStringLiteral("value: ") + jsNumber(o.value)
      << QStringLiteral("reverse: ") + jsBool(o.valueReverseMinMax);
    if (o.valueMinMaxVisible) {
        p << QStringLiteral("hideMinMax: false") << QStringLiteral("min: ") + jsNumber(o.valueMin)
          << QStringLiteral("max: ") + jsNumber(o.valueMax);
        if (!o.valueMinTxt.isEmpty()) p << textPiece("minTxt: ", o.valueMinTxt);
        if (!o.valueMaxTxt.isEmpty()) p << textPiece("maxTxt: ", o.valueMaxTxt);
    } else {
        p << QStringLiteral("hideMinMax: true");
    }
    p << QStringLiteral("hideValue: ") + jsBool(!o.valueVisible);
    // A custom text replaces the drawn number, so decimals, symbol and number format are passed
    // only when there is none. A hidden value gets neither set.
    if (o.valueVisible && !o.valueCustom.isEmpty()) p << QStringLiteral("textRenderer: dlxCustomVal");
    if (o.valueVisible && o.valueCustom.isEmpty()) {
        p << QStringLiteral("decimals: ") + integer(o.valueDecimals) << textPiece("symbol: ", o.valueSymbol)
          << QStringLiteral("humanFriendly: ") + jsBool(o.valueHumanFriendly)
          << QStringLiteral("formatNumber: ") + jsBool(o.valueFormat);
    }
    p << (o.pointerVisible ? buildPointer(o) : QStringLiteral("pointer: false"));
    // Either three default colours or the custom sectors are passed, never both.
    if (o.customLevel.isEmpty()) {
        p << QStringLiteral("levelColors:[") + jsColor(o.colorDefault1, QStringLiteral("'")) +
                 QLatin1Char(',') + jsColor(o.colorDefault2, QStringLiteral("'")) + QLatin1Char(',') +
                 jsColor(o.colorDefault3, QStringLiteral("'")) + QLatin1Char(']');
    } else {
        p << QStringLiteral("customSectors:[") + buildLevels(o) + QLatin1Char(']');
    }
    if (o.valueAnimation) p << QStringLiteral("counter: true");
    // Type 0 ignores the speed and uses a time of 1, so the dial moves practically at once. Types
    // 1 and 2 use the speed for the first drawing and for refreshes alike; other types leave all
    // of this to the library.
    if (o.gaugeAnimationType == 0) {
        p << QStringLiteral("startAnimationTime: 1") << QStringLiteral("refreshAnimationTime: 1");
    } else if (o.gaugeAnimationType == 1 || o.gaugeAnimationType == 2) {
        const QString speed = integer(o.gaugeAnimationSpeed);
        const QString type =
            o.gaugeAnimationType == 1 ? QStringLiteral("'bounce'") : QStringLiteral("'linear'");
        p << QStringLiteral("startAnimationTime: ") + speed
          << QStringLiteral("refreshAnimationTime: ") + speed << QStringLiteral("startAnimationType: ") + type
          << QStringLiteral("refreshAnimationType: ") + type;
    }
    return p.join(QStringLiteral(", \n"));
}

QString buildSetup(const GaugeOptions &o) {
    QStringList lines;
    // Comes before the dial is created, because the renderer reads the variable while drawing.
    // Without a custom text the renderer is not passed, so an older value left in the variable has
    // no effect.
    if (!o.valueCustom.isEmpty())
        lines << QStringLiteral("dlx_customValue = ") + jsString(o.valueCustom) + ";";
    // A reload may run this on the old document and again on the new one: one dial in the end.
    lines << QStringLiteral("document.getElementById(\"DialixDkt\").innerHTML = \"\";");
    // Declared with var at the top level of the script, which makes it a property of window;
    // refreshCall looks for it there.
    lines << QStringLiteral("var DialixDkt = new JustGage({");
    lines << QStringLiteral("id: \"DialixDkt\",");
    lines << buildOptions(o);
    lines << QStringLiteral("});");
    // The library has no minimum and maximum texts: they replace the drawn numbers.
    for (const bool minimum : {true, false}) {
        // These lines use the new dial's elements, so they have to follow its creation.
        const QString line = endTextLine(o, minimum);
        if (!line.isEmpty()) lines << line;
    }
    return lines.join(QStringLiteral(" \n"));
}

// Checking for refresh as well as for the name is needed: browsers also expose an element by its
// id on window, so before the setup script has run, window.DialixDkt is the page's div, which has
// no such method.
QString refreshCall(const GaugeOptions &o, double value, double max) {
    QString call = QStringLiteral("if (window.DialixDkt && DialixDkt.refresh) { DialixDkt.refresh(") +
                   jsNumber(value) + QStringLiteral(", ") + jsNumber(max) + QStringLiteral(");");
    // refresh is given the maximum as a number, so its replacement text is set again afterwards.
    // The minimum is not passed, and its text is left alone.
    const QString maxText = endTextLine(o, false);
    if (!maxText.isEmpty()) call += QLatin1Char(' ') + maxText;
    return call + QStringLiteral(" }");
}

}  // namespace controls::gaugepage
