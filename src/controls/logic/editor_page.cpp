/*
 * Turns a toolbar configuration and some settings into the HTML of an editor page, and reads back
 * what that page reports. The page is made in order: buildToolbar gives the options text,
 * fillTemplate puts it and the other settings into the template, and withContent adds the escaped
 * content last. The way back is the document title: TitleDecoder has to see the titles in arrival
 * order, since it keeps the parts of a content between calls.
 */
#include "controls/logic/editor_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "pages/definition_page.h"

namespace quillet {

namespace {

QString replaceAllNoCase(QString text, const QString &find, const QString &with) {
    return text.replace(find, with, Qt::CaseInsensitive);
}

// A readable file of that name in the folder; empty when the folder is unknown or holds none.
QString fileIn(const QString &folder, const QString &name) {
    if (folder.isEmpty()) return {};
    const QFileInfo info(QDir(folder).filePath(name));
    return info.exists() ? info.filePath() : QString();
}

// Stricter than toInt alone, which also takes a sign or surrounding blanks: "+3" and " 3" are
// refused here, and so is an empty text.
bool allDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

QString builtinToolbarConfig() {
    return QStringLiteral(
        "CKEDITOR.editorConfig = function( config ) {\n"
        "\tconfig.toolbarGroups = [\n"
        "\t\t{ name: 'document', groups: [ 'mode', 'document', 'doctools' ] },\n"
        "\t\t{ name: 'clipboard', groups: [ 'clipboard', 'undo' ] },\n"
        "\t\t{ name: 'editing', groups: [ 'find', 'selection', 'spellchecker', 'editing' ] },\n"
        "\t\t{ name: 'forms', groups: [ 'forms' ] },\n"
        "\t\t'/',\n"
        "\t\t{ name: 'basicstyles', groups: [ 'basicstyles', 'cleanup' ] },\n"
        "\t\t{ name: 'paragraph', groups: [ 'list', 'indent', 'blocks', 'align', 'bidi', 'paragraph' ] },\n"
        "\t\t{ name: 'links', groups: [ 'links' ] },\n"
        "\t\t{ name: 'insert', groups: [ 'insert' ] },\n"
        "\t\t'/',\n"
        "\t\t{ name: 'styles', groups: [ 'styles' ] },\n"
        "\t\t{ name: 'colors', groups: [ 'colors' ] },\n"
        "\t\t{ name: 'tools', groups: [ 'tools' ] },\n"
        "\t\t{ name: 'others', groups: [ 'others' ] },\n"
        "\t\t{ name: 'about', groups: [ 'about' ] }\n"
        "\t];\n"
        "\n"
        "\tconfig.removeButtons = 'Maximize,BidiLtr,BidiRtl,Language,Save,PasteFromWord';\n"
        "};");
}

QString cleanEndOfLine(const QString &text) {
    QString out = text;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

void appendButton(QStringList &buttons, const QString &name) {
    if (!buttons.contains(name, Qt::CaseInsensitive)) buttons.append(name);
}

// Cuts the section at the option's name and writes the list anew at the end. When the section has
// no such option, all of it is kept and the list holds just the names added here.
void removeButtons(QString &section, bool allowSource) {
    QStringList buttons;
    QString kept = section;
    const qsizetype r = section.indexOf(QLatin1String("removeButtons"), 0, Qt::CaseInsensitive);
    if (r >= 0) {
        kept = section.left(r);
        // 17 is the length of "removeButtons : '", 13 for the name and 4 for the rest, so start is
        // the first character of the first button name.
        const qsizetype start = r + 17;
        const qsizetype end = section.indexOf(QLatin1Char('\''), start);
        const QString list =
            start < section.size() ? section.mid(start, end < 0 ? -1 : end - start) : QString();
        if (!list.isEmpty()) buttons = list.split(QLatin1Char(','));
    }
    // The built-in list already holds Maximize and Save, so it only gains About and Preview, then
    // Source when source is not allowed.
    for (const char *name : {"Maximize", "Save", "About", "Preview"})
        appendButton(buttons, QLatin1String(name));
    if (!allowSource) appendButton(buttons, QStringLiteral("Source"));
    section =
        kept + QStringLiteral(" removeButtons : '") + buttons.join(QLatin1Char(',')) + QLatin1Char('\'');
}

ToolbarResult toolbarFromConfig(const QString &config, const QString &fileName, bool allowSource) {
    ToolbarResult result;
    QString section;
    const qsizetype p = config.indexOf(QLatin1String("config.toolbarGroups"), 0, Qt::CaseInsensitive);
    if (p < 0) {
        result.errors << QStringLiteral("couldn't locate toolbarGroups[] section in ") + fileName +
                             QStringLiteral(" !");
    } else {
        // The last four characters are left out: in the built-in text they are the semicolon after
        // the button list, a line feed and the "};" that closes the function. The list's closing
        // quote stays, and removeButtons looks for it.
        section = config.mid(p, std::max<qsizetype>(0, config.size() - p - 4));
        section = replaceAllNoCase(section, QStringLiteral("config.toolbarGroups ="),
                                   QStringLiteral("toolbarGroups :"));
        section = replaceAllNoCase(section, QStringLiteral("config.removeButtons ="),
                                   QStringLiteral("removeButtons :"));
        // The statements become properties of one object literal, so the groups array has to end
        // with a comma before the next property.
        section = replaceAllNoCase(section, QStringLiteral("];"), QStringLiteral("],"));
    }
    // Runs after the rewriting, which took away the "config." prefix; otherwise that prefix would
    // be left in front of the cut. It also runs on an empty section, so a configuration without
    // groups still gives a list of removed buttons.
    removeButtons(section, allowSource);
    result.options = cleanEndOfLine(section);
    return result;
}

ToolbarResult buildToolbar(const ToolbarRequest &request) {
    if (request.fileName.isEmpty())
        return toolbarFromConfig(builtinToolbarConfig(), QString(), request.allowSource);
    // The editor's folder wins over the program's folder. A file found there that cannot be opened
    // leads straight to the built-in text, without a look in the second folder.
    QString path = fileIn(request.ckeditorParent, request.fileName);
    if (path.isEmpty()) path = fileIn(request.programFolder, request.fileName);
    QString config;
    QStringList errors;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        config = QString::fromUtf8(file.readAll());
    } else {
        errors << QStringLiteral("Toolbar File ") + request.fileName +
                      QStringLiteral(" not found, default used !");
        config = builtinToolbarConfig();
    }
    ToolbarResult result = toolbarFromConfig(config, request.fileName, request.allowSource);
    // Errors from finding the file come before those from reading its text.
    result.errors = errors + result.errors;
    return result;
}

QString pageTemplate() {
    // The ":/" path is a Qt resource built into the program; should it fail to open, the empty
    // template gives an empty page in fillTemplate and withContent.
    QFile file(QStringLiteral(":/core/editor/quillet.html"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QString eventUsed() { return QStringLiteral("document.title"); }

QString fillTemplate(const QString &templ, const PageSettings &s) {
    // One pass over the template: text put in place of a placeholder is never searched again,
    // so a toolbar file or a path holding a placeholder's name changes nothing else.
    struct Placeholder {
        QLatin1String name;
        // True: filled wherever it occurs. False: only the first occurrence is filled, and later
        // ones are copied as they stand.
        bool all;
        QString value;
        bool used = false;
    };
    // The mode value brings its own quotes, so the template must not add any around it.
    Placeholder placeholders[] = {
        {QLatin1String("%tuxy%"), true, QStringLiteral("false")},
        {QLatin1String("%jsvar%"), true, eventUsed()},
        {QLatin1String("%chunks%"), true, QStringLiteral("true")},
        {QLatin1String("%chunkSize%"), true, QStringLiteral("4000")},
        {QLatin1String("%path%"), false, pages::escapeHtml(s.ckeditorParentUrl)},
        {QLatin1String("%readOnly%"), false, s.readOnly ? QStringLiteral("true") : QStringLiteral("false")},
        {QLatin1String("%skin%"), false, s.skinOption},
        {QLatin1String("%toolbar%"), false, s.toolbarOptions},
        {QLatin1String("%mode%"), false,
         s.mode == 0 ? QStringLiteral("'wysiwyg'") : QStringLiteral("'source'")},
        {QLatin1String("%lang%"), false, s.language},
    };
    QString out;
    out.reserve(templ.size() + s.toolbarOptions.size() + 256);
    for (qsizetype i = 0; i < templ.size();) {
        bool replaced = false;
        if (templ.at(i) == QLatin1Char('%')) {
            for (Placeholder &p : placeholders) {
                // The comparison is case-sensitive and includes the closing percent sign, so
                // "%chunks%" is never taken for the start of "%chunkSize%".
                if ((p.all || !p.used) && QStringView(templ).mid(i).startsWith(p.name)) {
                    out += p.value;
                    p.used = true;
                    i += p.name.size();
                    replaced = true;
                    break;
                }
            }
        }
        // A percent sign that starts no listed name, as in "width: 100%", is copied like any other
        // character; so is "%HTML%", which waits for withContent.
        if (!replaced) out += templ.at(i++);
    }
    return out;
}

// Meant for a page that fillTemplate has already filled: in the other order, a content that
// mentions "%path%" would have that text replaced as well.
QString withContent(const QString &page, const QString &html) {
    const qsizetype at = page.indexOf(QLatin1String("%HTML%"));
    if (at < 0) return page;
    return page.left(at) + pages::escapeHtml(html) + page.mid(at + 6);
}

std::optional<QString> decodePayload(const QString &payload) {
    // Only visible ASCII may occur, since a URI-encoded text writes everything else as percent
    // sequences. This also means that toLatin1 below loses nothing.
    for (const QChar c : payload)
        if (c.unicode() > 0x7e || c.unicode() < 0x21) return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(payload.toLatin1());
    // Stateless makes a sequence cut off at the end count as an error instead of being held for
    // more input: "%C3%A9" gives one letter, "%C3" alone gives nullopt.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

TitleMessage TitleDecoder::decode(const QString &title) {
    TitleMessage m;
    if (title.size() < 7) return m;
    // Every key is compared on exactly seven characters, which is why "ckResiz" is cut short and
    // "ckChunk" leaves its four-character field to be read separately.
    const QStringView key = QStringView(title).left(7);
    const QString payload = title.mid(7);
    // Separates an empty content, which is complete, from a lost one, which has the same empty
    // payload but complete set to false.
    auto content = [&m](const std::optional<QString> &text) {
        m.kind = TitleMessage::Kind::Data;
        m.complete = text.has_value();
        m.payload = text.value_or(QString());
    };
    if (key == QLatin1String("ckData=")) {
        content(decodePayload(payload));
    } else if (key == QLatin1String("ckVers=")) {
        m.kind = TitleMessage::Kind::Version;
        m.payload = decodePayload(payload).value_or(QString());
    } else if (key == QLatin1String("ckResiz")) {
        m.kind = TitleMessage::Kind::Resized;
    } else if (key == QLatin1String("ckChunk")) {
        // In "ckChunkInit=3" the field is "Init", the equals sign is at index 11 and the rest is
        // "3"; a part looks like "ckChunk0002=text", counted from 0. Starts and parts return kind
        // None, and only the end gives a content.
        const QStringView field = QStringView(title).mid(7, 4);
        const QStringView rest = title.size() > 12 ? QStringView(title).mid(12) : QStringView();
        if (field == QLatin1String("Init")) {
            // Five digits are enough for kMaxChunks and keep toInt from overflowing; anything else
            // becomes 0, which marks the sequence as broken.
            const int n = allDigits(rest) && rest.size() <= 5 ? rest.toInt() : 0;
            // Clearing before the resize leaves every slot empty; without it, parts of an
            // unfinished earlier sequence would count as received.
            parts_.clear();
            broken_ = n < 1 || n > kMaxChunks;
            if (broken_)
                expected_.reset();
            else {
                expected_ = n;
                parts_.resize(size_t(n));
            }
        } else if (field == QLatin1String("Sent")) {
            const int n = allDigits(rest) && rest.size() <= 5 ? rest.toInt() : -1;
            bool whole = expected_ && !broken_ && n == *expected_;
            QString joined;
            for (const auto &part : parts_) {
                if (!whole) break;
                if (!part)
                    whole = false;
                else
                    joined += *part;
            }
            // The parts are joined before decoding because a percent sequence, or the bytes of one
            // character, may be split between two of them.
            content(whole ? decodePayload(joined) : std::nullopt);
            // The state is reset whether or not the content was whole, so a lost part spoils only
            // its own sequence.
            expected_.reset();
            parts_.clear();
            broken_ = false;
        } else if (allDigits(field) && title.size() >= 12 && title.at(11) == QLatin1Char('=')) {
            const int k = field.toInt();
            // A part without a start, with a number past the count, or arriving twice spoils the
            // sequence: after "Init=3" the valid numbers are 0 to 2.
            if (!expected_ || k >= *expected_ || parts_[size_t(k)])
                broken_ = true;
            else
                parts_[size_t(k)] = rest.toString();
        } else {
            broken_ = true;
        }
    } else if (key == QLatin1String("ckPrint")) {
        m.kind = TitleMessage::Kind::Print;
    } else if (key == QLatin1String("ckReady")) {
        m.kind = TitleMessage::Kind::Ready;
    }
    // "ckFile=" and "ckSave=" are no title messages here: the whole content is fetched from
    // the page by a direct request, so a title can never pose as its answer.
    return m;
}

}  // namespace quillet
