#pragma once
// The rich-text editor's page, without widgets: the toolbar options drawn from a toolbar
// configuration text, the filling of the page template, and the decoding of the messages the
// page writes into its document title.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quillet {

// The toolbar configuration used when no toolbar file is named (884 characters).
QString builtinToolbarConfig();

// The text with every carriage return and line feed removed, nothing put in their place.
QString cleanEndOfLine(const QString &text);

// Appends the button name unless the list already holds it.
void appendButton(QStringList &buttons, const QString &name);

// Completes the removed-buttons option of a rewritten toolbar section: the section's own
// names first, then Maximize, Save, About, Preview, and Source unless source is allowed.
void removeButtons(QString &section, bool allowSource);

// Where a toolbar file is looked for and what it gives.
struct ToolbarRequest {
    QString fileName;        // empty: the built-in configuration
    QString ckeditorParent;  // the folder that holds the "ckeditor" folder; empty when none
    QString programFolder;   // the program's own folder
    bool allowSource = false;
};
struct ToolbarResult {
    QString options;     // the text that takes the place of "%toolbar%"
    QStringList errors;  // the texts raised on the way
};
ToolbarResult buildToolbar(const ToolbarRequest &request);
// The options made of a configuration text (the named file's content, or the built-in one).
ToolbarResult toolbarFromConfig(const QString &config, const QString &fileName, bool allowSource);

// The page template held by the program.
QString pageTemplate();

// Values of the template's placeholders, "%HTML%" excepted.
struct PageSettings {
    QString ckeditorParentUrl;  // file address of the folder that holds "ckeditor"; empty when none
    bool readOnly = false;
    QString skinOption;  // "skin: 'name', " or empty
    QString toolbarOptions;
    qint64 mode = 0;   // 0 the visual view, else the source view
    QString language;  // the editor's language tag
};
// The template with every placeholder but "%HTML%" filled.
QString fillTemplate(const QString &templ, const PageSettings &settings);
// The filled page with the content in the place of the first "%HTML%", HTML-escaped so that
// the text area gives the editor exactly that content.
QString withContent(const QString &page, const QString &html);

// The expression the page posts its messages to.
QString eventUsed();

// The largest number of parts a content may travel in.
inline constexpr int kMaxChunks = 10000;

// One decoded title message.
struct TitleMessage {
    enum class Kind { None, Version, Resized, Ready, Data, Print };
    Kind kind = Kind::None;
    QString payload;       // version text or content
    bool complete = true;  // false: a part of a content sequence was lost; payload empty
};

// Decodes the titles of one editor page, in the order they arrive, and reassembles contents
// sent in parts. A sequence is complete only when its start was heard, each of its parts
// arrived exactly once with a number below the announced count, and its end names that count.
class TitleDecoder {
public:
    TitleMessage decode(const QString &title);

private:
    std::optional<int> expected_;
    std::vector<std::optional<QString>> parts_;
    bool broken_ = false;
};

// Decodes a URI-encoded payload; nullopt when it is not a valid encoding.
std::optional<QString> decodePayload(const QString &payload);

}  // namespace quillet
