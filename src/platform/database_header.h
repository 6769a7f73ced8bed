#pragma once
// The database header (the first 100 bytes of page 1) against the dictionaries' format. The
// engine believes what the header says, and whoever knows the key can write it: a page size or
// a reserve at the end of each page that the cipher does not keep, or format versions the engine
// does not write, make it read and write the file otherwise than the cipher does (a reserve
// below the cipher's lets the engine put cells where the cipher writes its IV and HMAC: saved
// entries are overwritten without a word). Every keyed connection checks them once its first
// page reads; a file that fails is refused before anything else of it is read.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <vector>

#include "platform/database.h"

namespace platform {

// The page layout of the dictionaries' cipher settings (SQLCipher 3): 1024-byte pages, each
// ending in the cipher's reserve, its 16-byte IV then its 20-byte HMAC-SHA1, rounded up to the
// 16-byte block of the cipher.
inline constexpr int kFormatPageSize = 1024;
inline constexpr int kCipherReserve = 48;

// A field of the header that the engine trusts and the format fixes, found otherwise.
struct HeaderFault {
    enum class Field {
        PageSize,            // bytes 16-17
        ReservedBytes,       // byte 20: the bytes at the end of each page the engine leaves alone
        FileFormatVersions,  // bytes 18 and 19: the write and read versions
        SchemaFormat,        // bytes 44-47
    };
    Field field = Field::PageSize;
    QList<int> found;         // the value read (the two versions for FileFormatVersions)
    int least = 0, most = 0;  // what the format allows, each value within them
    bool operator==(const HeaderFault &) const = default;
};

// The faults of `page1` (page 1 as the engine reads it, at least its 100 header bytes): empty
// when every field is the format's. A page too short to hold a header is a fault of its size.
std::vector<HeaderFault> headerFaults(QByteArrayView page1);

// The fault in the engine's terms: "header byte 20 (reserved bytes per page): 0, not 48-255".
QString describeFault(const HeaderFault &fault);

// The header as the engine read it says that the database holds more pages than the file
// (`pageCount` pages): bytes 28-31, when the engine takes them (bytes 24-27 and 92-95 agree).
bool headerCountsPastFile(QByteArrayView page1, qint64 pageCount);

// A file refused for its header (Database::open).
class HeaderRefusal : public DatabaseError {
public:
    explicit HeaderRefusal(std::vector<HeaderFault> faults);
    const std::vector<HeaderFault> &faults() const { return faults_; }

private:
    std::vector<HeaderFault> faults_;
};

}  // namespace platform
