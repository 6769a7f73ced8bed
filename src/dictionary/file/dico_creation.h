#pragma once
// Creating a new dictionary file: the entry table and its properties row with the logo and
// the usage-rights document, made under a temporary name and put in place only when whole.
#include <QImage>
#include <QString>
#include <functional>

#include "dictionary/format/blob_stream.h"
#include "dictionary/file/dico_settings.h"

class QIODevice;
class Verbaro;

namespace dico {

// What the dictionary properties window hands over for a new dictionary.
struct NewDictionary {
    QString fileName;       // as typed; leading and trailing blanks are dropped
    DicoSettings settings;  // the form's options, description and properties record
    // The properties row's reference text, as the properties window composes it; empty: that of
    // a dictionary not free of rights, created today, in the new dictionary's language.
    QString referenceText;
    QImage logo;  // a null image: no logo
    QString logoName;
    QIODevice *usageRights = nullptr;  // open stream of the usage-rights PDF, or none
    QString usageRightsName;
};

// The new file's path: the trimmed name in the dictionaries folder (DicosPath) when it is
// set, else in the documents folder. Empty when the name cannot be a file name there.
QString newDictionaryPath(const Verbaro &app, const QString &fileName);

struct CreationOutcome {
    enum class Status {
        Created,
        InvalidName,    // the name cannot be a file name: nothing was touched
        NotReplaced,    // a file of that name exists and was not to be replaced
        DatabaseError,  // `error` holds the engine's message; nothing was put in place
    };
    Status status = Status::DatabaseError;
    QString path;
    QString error;
    // How the usage-rights document went (Written when there was none).
    BlobWrite usageRights = BlobWrite::Written;
};

// Makes the new dictionary. The file is built under a temporary name beside its final place;
// only once it is whole is `closeOpenDictionary` called (the dictionary that is open closes
// with its own options), the file renamed into place (over an existing file only when
// `replaceExisting`) and opened as app.DB, and the form's settings copied into the application
// object. A failure while the file is built leaves the application object and the open
// dictionary as they were (and no file behind). The properties row's headword texts are
// app.Str_MotAbout and app.Str_MotAboutAscii.
CreationOutcome createDictionary(Verbaro &app, const NewDictionary &request, bool replaceExisting,
                                 const std::function<void()> &closeOpenDictionary = {});

// The logo as stored: PNG bytes.
QByteArray logoBytes(const QImage &logo);

}  // namespace dico
