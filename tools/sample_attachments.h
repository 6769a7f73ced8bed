#pragma once
// The attachments of a few entries of the sample dictionary: a picture, a sound and a PDF.
#include <QString>
#include <vector>

#include "dictionary/entries/entry_rows.h"

namespace platform {
class Database;
}

// Stores the sample's attachments into the entries already inserted (by their headwords);
// false with the reason when one cannot be stored.
bool addSampleAttachments(platform::Database &db, const std::vector<dico::EntryValues> &entries,
                          qint64 langue, QString &error);
