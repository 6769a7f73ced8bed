#pragma once
// Whether a dictionary file reads whole: every page passes its check under the key. The check
// reads the file as it lies (no journal or WAL beside it is replayed) and writes nothing.
#include <QByteArray>
#include <QString>

namespace dico {

struct Wholeness {
    enum class Result {
        Whole,           // every page reads and passes its check
        Damaged,         // a dictionary, but a page fails its check (`reason`: the engine's words)
        NotADictionary,  // not a regular file, the key does not read it, or no dictionary table
    };
    Result result = Result::NotADictionary;
    QString reason;  // the engine's message, or what the check found, when not whole
    bool whole() const { return result == Result::Whole; }
};

// Checks the file `path` with the dictionary key `key` (keyText): opens it read-only, alone,
// then runs the engine's page checks (quick_check, and the cipher's page check where the engine
// has it). Never throws.
Wholeness checkDictionaryWhole(const QString &path, const QByteArray &key);

// True when the engine's result code says that a page of the file failed its check: a damaged
// file, or a file the key does not read as a database.
bool isDamageCode(int code);

}  // namespace dico
