#include "platform/engine_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine_keys.h"
#include "platform/database_engine.h"
#include "platform/work_tick.h"

namespace platform {

namespace {

sqlite3_vfs *systemFiles() {
    static sqlite3_vfs *const unix = sqlite3_vfs_find("unix");
    return unix;
}

// The bytes of a view are kept by blocks of this size: the smallest page the engine writes.
constexpr qint64 kBlock = 512;

// One file seen through a view: its bytes read where they lie (up to `baseLimit`, below which
// nothing cut it since), those written kept by blocks in the view's private file.
struct Overlay {
    int fd = -1;  // the file itself, read-only; -1 for none
    bool present = false;
    qint64 size = 0;
    qint64 baseLimit = 0;
    std::unordered_map<qint64, qint64> blocks;  // block → its place in the private file
};

}  // namespace

struct PrivateView::State {
    std::mutex mutex;
    std::string dbName, journalName;  // as the engine names them
    QString dictionary;               // the dictionary's own path: what the work's ticks name
    Overlay db, journal;
    int store = -1;  // the private file
    qint64 storeEnd = 0;
    int error = 0;  // the first private write that failed
    QString failure;
};

namespace {

using State = PrivateView::State;

// What the layer knows: the databases open through it (by the engine's names), and the views.
std::mutex registryMutex;
std::multiset<std::string> &openDatabases() {
    static std::multiset<std::string> names;
    return names;
}
std::map<std::string, std::weak_ptr<State>> &views() {
    static std::map<std::string, std::weak_ptr<State>> found;
    return found;
}

std::shared_ptr<State> viewOf(const char *name, bool *journal = nullptr) {
    if (!name) return {};
    const std::lock_guard lock(registryMutex);
    for (const auto &[key, weak] : views()) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) continue;
        if (state->dbName == name) {
            if (journal) *journal = false;
            return state;
        }
        if (state->journalName == name) {
            if (journal) *journal = true;
            return state;
        }
    }
    return {};
}

// True when `name` is "-journal" or "-wal" beside a database open through the layer.
bool companionOfOpenDatabase(const char *name) {
    if (!name) return false;
    const std::string n(name);
    const std::lock_guard lock(registryMutex);
    for (const char *suffix : {"-journal", "-wal"}) {
        const size_t len = std::strlen(suffix);
        if (n.size() > len && n.compare(n.size() - len, len, suffix) == 0 &&
            openDatabases().count(n.substr(0, n.size() - len)))
            return true;
    }
    return false;
}

// ---- The bytes of a view ---------------------------------------------------------------

void noteFailure(State &s, int error) {
    if (s.error) return;
    s.error = error;
    s.failure = QString::fromLocal8Bit(std::strerror(error));
}

// Reads `n` bytes at `off` of `ov` as it stands in the view (zeros where nothing lies). The
// bytes that lie in place are read with one call for each run of blocks the view did not write.
bool readView(State &s, const Overlay &ov, char *out, qint64 n, qint64 off) {
    const auto kept = [&](qint64 pos) {
        return ov.blocks.empty() ? ov.blocks.end() : ov.blocks.find(pos / kBlock);
    };
    for (qint64 pos = off, end = off + n; pos < end;) {
        char *to = out + (pos - off);
        const auto written = kept(pos);
        if (written != ov.blocks.end()) {
            const qint64 inBlock = pos % kBlock, chunk = std::min(kBlock - inBlock, end - pos);
            if (::pread(s.store, to, size_t(chunk), off_t(written->second + inBlock)) != ssize_t(chunk))
                return false;
            pos += chunk;
            continue;
        }
        // The run of blocks in place from here.
        qint64 runEnd = std::min(end, (pos / kBlock + 1) * kBlock);
        while (runEnd < end && kept(runEnd) == ov.blocks.end()) runEnd = std::min(end, runEnd + kBlock);
        const qint64 chunk = runEnd - pos;
        qint64 got = 0;
        if (ov.fd >= 0 && pos < ov.baseLimit) {
            const ssize_t r = ::pread(ov.fd, to, size_t(std::min(chunk, ov.baseLimit - pos)), off_t(pos));
            if (r < 0) return false;
            got = r;
        }
        std::memset(to + got, 0, size_t(chunk - got));
        pos = runEnd;
    }
    return true;
}

bool writeView(State &s, Overlay &ov, const char *in, qint64 n, qint64 off) {
    for (qint64 pos = off, end = off + n; pos < end;) {
        const qint64 block = pos / kBlock, inBlock = pos % kBlock;
        const qint64 chunk = std::min(kBlock - inBlock, end - pos);
        const char *from = in + (pos - off);
        auto kept = ov.blocks.find(block);
        if (kept == ov.blocks.end()) {
            char whole[kBlock];
            if (chunk < kBlock && !readView(s, ov, whole, kBlock, block * kBlock)) return false;
            std::memcpy(whole + inBlock, from, size_t(chunk));
            if (::pwrite(s.store, whole, size_t(kBlock), off_t(s.storeEnd)) != ssize_t(kBlock)) {
                noteFailure(s, errno ? errno : ENOSPC);
                return false;
            }
            kept = ov.blocks.emplace(block, s.storeEnd).first;
            s.storeEnd += kBlock;
        } else if (::pwrite(s.store, from, size_t(chunk), off_t(kept->second + inBlock)) != ssize_t(chunk)) {
            noteFailure(s, errno ? errno : ENOSPC);
            return false;
        }
        pos += chunk;
    }
    ov.size = std::max(ov.size, off + n);
    return true;
}

void truncateView(State &s, Overlay &ov, qint64 size) {
    if (size < ov.size) {
        for (auto it = ov.blocks.begin(); it != ov.blocks.end();)
            it = it->first * kBlock >= size ? ov.blocks.erase(it) : std::next(it);
        const auto partial = ov.blocks.find(size / kBlock);
        if (partial != ov.blocks.end() && size % kBlock) {
            const std::vector<char> zeros(size_t(kBlock - size % kBlock), 0);
            if (::pwrite(s.store, zeros.data(), zeros.size(), off_t(partial->second + size % kBlock)) < 0)
                noteFailure(s, errno);
        }
        ov.baseLimit = std::min(ov.baseLimit, size);
    }
    ov.size = size;
}

void openOverlay(Overlay &ov, const QString &path) {
    ov = Overlay();
    ov.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    if (ov.fd >= 0 && ::fstat(ov.fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ov.present = true;
        ov.size = ov.baseLimit = qint64(st.st_size);
    } else if (ov.fd >= 0) {
        ::close(ov.fd);
        ov.fd = -1;
    }
}

// ---- Files through the layer -----------------------------------------------------------

struct LayerFile {
    sqlite3_file base;
    std::shared_ptr<State> view;  // for a file of a view
    Overlay *overlay = nullptr;
    bool isDatabase = false;
    std::string databaseName;  // a database open through the system's layer
    int descriptor = -1;       // its descriptor, as the system's layer holds it; -1 when not known
    int lock = SQLITE_LOCK_NONE;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(this) + sizeof(LayerFile)); }
};

LayerFile *layer(sqlite3_file *f) { return reinterpret_cast<LayerFile *>(f); }

// The system's files, passed through.
int passClose(sqlite3_file *f) {
    LayerFile *l = layer(f);
    const int rc = l->real()->pMethods ? l->real()->pMethods->xClose(l->real()) : SQLITE_OK;
    if (l->isDatabase) {
        const std::lock_guard lock(registryMutex);
        const auto it = openDatabases().find(l->databaseName);
        if (it != openDatabases().end()) openDatabases().erase(it);
    }
    l->~LayerFile();
    return rc;
}
#define VERBARO_PASS(name, signature, ...) \
    int pass##name signature { return layer(f)->real()->pMethods->x##name(layer(f)->real() __VA_OPT__(, ) __VA_ARGS__); }
VERBARO_PASS(Read, (sqlite3_file * f, void *p, int n, sqlite3_int64 o), p, n, o)
VERBARO_PASS(Write, (sqlite3_file * f, const void *p, int n, sqlite3_int64 o), p, n, o)
VERBARO_PASS(Truncate, (sqlite3_file * f, sqlite3_int64 size), size)
VERBARO_PASS(Sync, (sqlite3_file * f, int flags), flags)
VERBARO_PASS(FileSize, (sqlite3_file * f, sqlite3_int64 *size), size)
VERBARO_PASS(Lock, (sqlite3_file * f, int level), level)
VERBARO_PASS(Unlock, (sqlite3_file * f, int level), level)
VERBARO_PASS(CheckReservedLock, (sqlite3_file * f, int *out), out)
VERBARO_PASS(SectorSize, (sqlite3_file * f))
VERBARO_PASS(DeviceCharacteristics, (sqlite3_file * f))
VERBARO_PASS(ShmMap, (sqlite3_file * f, int region, int size, int extend, void volatile **p), region, size, extend, p)
VERBARO_PASS(ShmLock, (sqlite3_file * f, int offset, int n, int flags), offset, n, flags)
VERBARO_PASS(ShmUnmap, (sqlite3_file * f, int deleteFlag), deleteFlag)
VERBARO_PASS(Fetch, (sqlite3_file * f, sqlite3_int64 o, int n, void **p), o, n, p)
VERBARO_PASS(Unfetch, (sqlite3_file * f, sqlite3_int64 o, void *p), o, p)
#undef VERBARO_PASS
void passShmBarrier(sqlite3_file *f) { layer(f)->real()->pMethods->xShmBarrier(layer(f)->real()); }

// The layer's own question to a database file (otherProcessesHoldLock): the answer is set to
// 0 (none), 1 (held), or the error number why it could not be asked.
constexpr int kOtherLocksControl = 0x76727201;

int passFileControl(sqlite3_file *f, int op, void *arg) {
    LayerFile *l = layer(f);
    if (op != kOtherLocksControl) return l->real()->pMethods->xFileControl(l->real(), op, arg);
    int &answer = *static_cast<int *>(arg);
    if (!l->isDatabase || l->descriptor < 0) {
        answer = EBADF;
        return SQLITE_IOERR;
    }
    // A write lock over the whole file would meet any lock of another process, read or write,
    // on any byte.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    if (::fcntl(l->descriptor, F_GETLK, &lock) != 0) {
        answer = errno;
        return SQLITE_IOERR;
    }
    answer = lock.l_type == F_UNLCK ? 0 : 1;
    return SQLITE_OK;
}

// The descriptor the system's layer holds for the database `name` it has just opened as `file`,
// once shown to be that very file; -1 otherwise.
int systemDescriptor(sqlite3_file *file, const char *name) {
    const int fd = verbaro_system_descriptor(file);
    struct stat held {}, named {};
    if (fd < 0 || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::stat(name, &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino)
        return -1;
    return fd;
}

// The methods of a system file of version `version`: those it has.
const sqlite3_io_methods *passMethods(int version) {
    static const sqlite3_io_methods methods[3] = {
        {1, passClose, passRead, passWrite, passTruncate, passSync, passFileSize, passLock, passUnlock,
         passCheckReservedLock, passFileControl, passSectorSize, passDeviceCharacteristics, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr},
        {2, passClose, passRead, passWrite, passTruncate, passSync, passFileSize, passLock, passUnlock,
         passCheckReservedLock, passFileControl, passSectorSize, passDeviceCharacteristics, passShmMap,
         passShmLock, passShmBarrier, passShmUnmap, nullptr, nullptr},
        {3, passClose, passRead, passWrite, passTruncate, passSync, passFileSize, passLock, passUnlock,
         passCheckReservedLock, passFileControl, passSectorSize, passDeviceCharacteristics, passShmMap,
         passShmLock, passShmBarrier, passShmUnmap, passFetch, passUnfetch},
    };
    return &methods[std::clamp(version, 1, 3) - 1];
}

// The files of a view: their bytes in place, what is written kept privately; their locks are
// the view's alone (no other connection reaches it).
int viewClose(sqlite3_file *f) {
    layer(f)->~LayerFile();
    return SQLITE_OK;
}
// The work through a view ticks as it goes (platform::workTick, naming the dictionary), and ends
// once the checks of the work are stopped: the engine's rollback through it ends at its next
// read or write.
bool viewGoesOn(const LayerFile *l) {
    workTick(WorkStep::Checking, l->view->dictionary);
    return !checksStopped();
}

int viewRead(sqlite3_file *f, void *p, int n, sqlite3_int64 off) {
    LayerFile *l = layer(f);
    if (!viewGoesOn(l)) return SQLITE_IOERR_READ;
    const std::lock_guard lock(l->view->mutex);
    const qint64 inside = std::clamp<qint64>(l->overlay->size - off, 0, n);
    if (!readView(*l->view, *l->overlay, static_cast<char *>(p), inside, off)) return SQLITE_IOERR_READ;
    if (inside == n) return SQLITE_OK;
    std::memset(static_cast<char *>(p) + inside, 0, size_t(n - inside));
    return SQLITE_IOERR_SHORT_READ;
}
int viewWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 off) {
    LayerFile *l = layer(f);
    if (!viewGoesOn(l)) return SQLITE_IOERR_WRITE;
    const std::lock_guard lock(l->view->mutex);
    if (writeView(*l->view, *l->overlay, static_cast<const char *>(p), n, off)) return SQLITE_OK;
    return l->view->error == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}
int viewTruncate(sqlite3_file *f, sqlite3_int64 size) {
    LayerFile *l = layer(f);
    const std::lock_guard lock(l->view->mutex);
    truncateView(*l->view, *l->overlay, size);
    return l->view->error ? SQLITE_IOERR_TRUNCATE : SQLITE_OK;
}
int viewSync(sqlite3_file *, int) { return SQLITE_OK; }
int viewFileSize(sqlite3_file *f, sqlite3_int64 *size) {
    LayerFile *l = layer(f);
    const std::lock_guard lock(l->view->mutex);
    *size = l->overlay->size;
    return SQLITE_OK;
}
int viewLock(sqlite3_file *f, int level) {
    layer(f)->lock = std::max(layer(f)->lock, level);
    return SQLITE_OK;
}
int viewUnlock(sqlite3_file *f, int level) {
    layer(f)->lock = std::min(layer(f)->lock, level);
    return SQLITE_OK;
}
int viewCheckReservedLock(sqlite3_file *, int *out) {
    *out = 0;
    return SQLITE_OK;
}
int viewFileControl(sqlite3_file *f, int op, void *arg) {
    if (op == SQLITE_FCNTL_LOCKSTATE) {
        *static_cast<int *>(arg) = layer(f)->lock;
        return SQLITE_OK;
    }
    if (op == SQLITE_FCNTL_HAS_MOVED) {
        *static_cast<int *>(arg) = 0;
        return SQLITE_OK;
    }
    return SQLITE_NOTFOUND;  // a size hint, above all, never reaches the file
}
int viewSectorSize(sqlite3_file *) { return 4096; }
int viewDeviceCharacteristics(sqlite3_file *) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }

const sqlite3_io_methods viewMethods = {
    1,        viewClose,     viewRead,          viewWrite, viewTruncate,
    viewSync, viewFileSize,  viewLock,          viewUnlock, viewCheckReservedLock,
    viewFileControl, viewSectorSize, viewDeviceCharacteristics, nullptr, nullptr,
    nullptr,  nullptr,       nullptr,           nullptr,
};

// ---- The layer -------------------------------------------------------------------------

int layerOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags) {
    LayerFile *l = new (f) LayerFile();
    l->base.pMethods = nullptr;
    const int kind = flags & 0x0FFFFF00;
    const auto refuse = [&] {
        l->~LayerFile();
        return SQLITE_CANTOPEN;
    };
    bool isJournal = false;
    if (std::shared_ptr<State> view = viewOf(name, &isJournal)) {
        if (kind != (isJournal ? SQLITE_OPEN_MAIN_JOURNAL : SQLITE_OPEN_MAIN_DB)) return refuse();
        const std::lock_guard lock(view->mutex);
        Overlay &ov = isJournal ? view->journal : view->db;
        if (!ov.present) {
            if (!(flags & SQLITE_OPEN_CREATE)) return refuse();
            ov = Overlay();  // made anew in the view alone
            ov.present = true;
        }
        l->view = std::move(view);
        l->overlay = &ov;
        l->base.pMethods = &viewMethods;
        if (outFlags) *outFlags = flags;
        return SQLITE_OK;
    }
    switch (kind) {
        case SQLITE_OPEN_MAIN_DB:
            break;
        case SQLITE_OPEN_MAIN_JOURNAL:
        case SQLITE_OPEN_WAL:
            if (!companionOfOpenDatabase(name)) return refuse();
            break;
        case SQLITE_OPEN_TEMP_DB:
        case SQLITE_OPEN_TEMP_JOURNAL:
        case SQLITE_OPEN_TRANSIENT_DB:
        case SQLITE_OPEN_SUBJOURNAL:
            if (name) return refuse();  // the engine's temporaries: named by the system's layer
            break;
        default:  // a super-journal above all: the name a journal gives is never opened
            return refuse();
    }
    sqlite3_vfs *unix = systemFiles();
    const int rc = unix->xOpen(unix, name, l->real(), flags, outFlags);
    if (rc != SQLITE_OK || !l->real()->pMethods) {
        if (l->real()->pMethods) l->real()->pMethods->xClose(l->real());
        l->~LayerFile();
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    if (kind == SQLITE_OPEN_MAIN_DB && name) {
        l->isDatabase = true;
        l->databaseName = name;
        l->descriptor = systemDescriptor(l->real(), name);
        const std::lock_guard lock(registryMutex);
        openDatabases().insert(l->databaseName);
    }
    l->base.pMethods = passMethods(l->real()->pMethods->iVersion);
    return SQLITE_OK;
}

int layerDelete(sqlite3_vfs *, const char *name, int syncDir) {
    bool isJournal = false;
    if (std::shared_ptr<State> view = viewOf(name, &isJournal)) {
        if (!isJournal) return SQLITE_IOERR_DELETE;
        const std::lock_guard lock(view->mutex);
        view->journal.present = false;
        view->journal.size = view->journal.baseLimit = 0;
        view->journal.blocks.clear();
        return SQLITE_OK;
    }
    if (!companionOfOpenDatabase(name)) return SQLITE_IOERR_DELETE;
    sqlite3_vfs *unix = systemFiles();
    return unix->xDelete(unix, name, syncDir);
}

int layerAccess(sqlite3_vfs *, const char *name, int flags, int *out) {
    bool isJournal = false;
    if (std::shared_ptr<State> view = viewOf(name, &isJournal)) {
        const std::lock_guard lock(view->mutex);
        *out = (isJournal ? view->journal : view->db).present;
        return SQLITE_OK;
    }
    sqlite3_vfs *unix = systemFiles();
    return unix->xAccess(unix, name, flags, out);
}

int layerFullPathname(sqlite3_vfs *, const char *name, int n, char *out) {
    sqlite3_vfs *unix = systemFiles();
    return unix->xFullPathname(unix, name, n, out);
}

// No library is loaded through the engine.
void *layerDlOpen(sqlite3_vfs *, const char *) { return nullptr; }
void layerDlError(sqlite3_vfs *, int n, char *out) {
    if (n > 0) sqlite3_snprintf(n, out, "not loaded");
}
void (*layerDlSym(sqlite3_vfs *, void *, const char *))(void) { return nullptr; }
void layerDlClose(sqlite3_vfs *, void *) {}

#define VERBARO_SYSTEM(result, name, signature, ...) \
    result layer##name signature { return systemFiles()->x##name(systemFiles() __VA_OPT__(, ) __VA_ARGS__); }
VERBARO_SYSTEM(int, Randomness, (sqlite3_vfs *, int n, char *out), n, out)
VERBARO_SYSTEM(int, Sleep, (sqlite3_vfs *, int micro), micro)
VERBARO_SYSTEM(int, CurrentTime, (sqlite3_vfs *, double *t), t)
VERBARO_SYSTEM(int, GetLastError, (sqlite3_vfs *, int n, char *out), n, out)
VERBARO_SYSTEM(int, CurrentTimeInt64, (sqlite3_vfs *, sqlite3_int64 *t), t)
#undef VERBARO_SYSTEM

sqlite3_vfs *ownLayer() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v{};
        sqlite3_vfs *unix = systemFiles();
        v.iVersion = 2;
        v.szOsFile = int(sizeof(LayerFile)) + unix->szOsFile;
        v.mxPathname = unix->mxPathname;
        v.zName = kEngineFilesName;
        v.xOpen = layerOpen;
        v.xDelete = layerDelete;
        v.xAccess = layerAccess;
        v.xFullPathname = layerFullPathname;
        v.xDlOpen = layerDlOpen;
        v.xDlError = layerDlError;
        v.xDlSym = layerDlSym;
        v.xDlClose = layerDlClose;
        v.xRandomness = layerRandomness;
        v.xSleep = layerSleep;
        v.xCurrentTime = layerCurrentTime;
        v.xGetLastError = layerGetLastError;
        v.xCurrentTimeInt64 = layerCurrentTimeInt64;
        return v;
    }();
    return &vfs;
}

// The engine's name of `path` (its full path, links resolved as the system's layer does).
std::string engineName(const QString &path) {
    sqlite3_vfs *unix = systemFiles();
    std::vector<char> out(size_t(unix->mxPathname) + 1, 0);
    if (unix->xFullPathname(unix, QFile::encodeName(path).constData(), unix->mxPathname + 1, out.data()) !=
        SQLITE_OK)
        return QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    return out.data();
}

}  // namespace

void useOwnEngineFiles() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        sqlite3_vfs_register(ownLayer(), 1);
    });
}

int openEngineConnection(const QByteArray &file, sqlite3 **db, int flags) {
    useOwnEngineFiles();
    // The default: the layer itself, or a test's layer over it.
    return sqlite3_open_v2(file.constData(), db, flags, nullptr);
}

int otherProcessesHoldLock(sqlite3 *db, bool *held) {
    int answer = EBADF;
    const int rc = sqlite3_file_control(db, "main", kOtherLocksControl, &answer);
    if (rc == SQLITE_OK && (answer == 0 || answer == 1)) {
        *held = answer == 1;
        return 0;
    }
    return rc == SQLITE_OK || answer == 0 || answer == 1 ? EBADF : answer;
}

PrivateView::PrivateView(const QString &dictionary, const QString &journal, const QString &folder)
    : path_(QDir(folder).filePath(QFileInfo(dictionary).fileName())), state_(std::make_shared<State>()) {
    useOwnEngineFiles();
    State &s = *state_;
    s.dbName = engineName(path_);
    s.journalName = s.dbName + "-journal";
    s.dictionary = dictionary;
    openOverlay(s.db, dictionary);
    openOverlay(s.journal, journal);
    if (!s.db.present || !s.journal.present) noteFailure(s, errno ? errno : ENOENT);
    const QByteArray store = QFile::encodeName(QDir(folder).filePath(QStringLiteral("written-XXXXXX")));
    std::vector<char> name(store.begin(), store.end());
    name.push_back('\0');
    s.store = ::mkostemp(name.data(), O_CLOEXEC);
    if (s.store < 0) noteFailure(s, errno);
    const std::lock_guard lock(registryMutex);
    views()[s.dbName] = state_;
}

PrivateView::~PrivateView() {
    {
        const std::lock_guard lock(registryMutex);
        views().erase(state_->dbName);
    }
    for (const int fd : {state_->db.fd, state_->journal.fd, state_->store})
        if (fd >= 0) ::close(fd);
}

bool PrivateView::ready() const { return state_->error == 0; }

qint64 PrivateView::privateBytes() const {
    const std::lock_guard lock(state_->mutex);
    return state_->storeEnd;
}

QString PrivateView::failure() const {
    const std::lock_guard lock(state_->mutex);
    return state_->failure;
}

int PrivateView::failureError() const {
    const std::lock_guard lock(state_->mutex);
    return state_->error;
}

QString PrivateView::rollBack(const QByteArray &key) {
    tickAtOnce();  // the rollback is shown as it begins
    sqlite3 *db = nullptr;
    int rc = openEngineConnection(QFile::encodeName(path_), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
    if (rc == SQLITE_OK) rc = sqlite3_extended_result_codes(db, 1);
    if (rc == SQLITE_OK && !key.isEmpty()) {
        rc = sqlite3_key(db, key.constData(), int(key.size()));
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA cipher_compatibility = 3;", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = engine::applySafeguards(db);
    // The first read rolls the journal back.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    QString failure;
    if (rc != SQLITE_OK)
        failure = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(db);
    return failure;
}

}  // namespace platform
