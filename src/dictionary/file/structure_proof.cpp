#include "dictionary/file/structure_proof.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include "app/verbaro.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "platform/database.h"
#include "platform/heap_steps.h"
#include "platform/small_records.h"
#include "platform/special_folders.h"

namespace dico {

// ---- The walk ---------------------------------------------------------------------------------

struct StructureWalkRun::State {
    mutable std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> stopAsked{false};
    StructureWalk walk;
};

namespace {

std::atomic<qint64> walksStarted{0};

StructureProofShowing &showing() {
    static StructureProofShowing instance;
    return instance;
}

// The engine's words, at most a few lines of them.
constexpr int kProblemLines = 5;
constexpr int kStepsPerQuestion = 16;

void walk(const QString &path, const QByteArray &key, StructureWalkRun::State &state) {
    StructureWalk out;
    platform::Database db;
    {
        // From the thread's first block until the walk's end: the heap the page cache fills grows
        // in large steps; the cache is freed after (the connection closed last), under the
        // allocator's own step, which gives the memory back.
        const platform::LargeHeapSteps steps;
        try {
            db.open(path, key, platform::Database::Mode::FileAlone);
            prepareConnection(db);
            sizeCacheForTheWalk(db, !key.isEmpty());
            // The engine asks between pages of its walk whether to go on.
            sqlite3_progress_handler(
                db.handle(), kStepsPerQuestion,
                [](void *stop) { return static_cast<std::atomic<bool> *>(stop)->load() ? 1 : 0; },
                &state.stopAsked);
            QStringList lines;
            platform::Statement check =
                db.prepare(QStringLiteral("PRAGMA quick_check(%1)").arg(kProblemLines));
            while (check.step()) lines << check.text(0);
            out.outcome = lines == QStringList{QStringLiteral("ok")} ? StructureWalk::Outcome::Whole
                                                                     : StructureWalk::Outcome::Damaged;
            if (out.outcome == StructureWalk::Outcome::Damaged) out.problems = lines;
        } catch (const platform::DatabaseError &e) {
            out.outcome = e.isDamage() ? StructureWalk::Outcome::Damaged : StructureWalk::Outcome::Failed;
            out.problems = {e.message()};
        }
    }
    const std::lock_guard lock(state.mutex);
    if (state.stopAsked && out.outcome != StructureWalk::Outcome::Whole) {
        out.outcome = StructureWalk::Outcome::Stopped;
        out.problems.clear();
    }
    state.walk = out;
    state.done = true;
    state.ended.notify_all();
}

}  // namespace

StructureWalkRun::StructureWalkRun(const QString &path, const QByteArray &key)
    : state_(std::make_shared<State>()) {
    ++walksStarted;
    thread_ = std::thread([path, key, state = state_] {
        walk(path, key, *state);
        // Wakes a loop waiting for events (the progress box's).
        if (QCoreApplication *application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [] {}, Qt::QueuedConnection);
    });
}

StructureWalkRun::~StructureWalkRun() {
    stop();
    if (thread_.joinable()) thread_.join();
}

bool StructureWalkRun::done() const {
    const std::lock_guard lock(state_->mutex);
    return state_->done;
}

void StructureWalkRun::stop() { state_->stopAsked = true; }

StructureWalk StructureWalkRun::result() {
    std::unique_lock lock(state_->mutex);
    state_->ended.wait(lock, [this] { return state_->done; });
    return state_->walk;
}

qint64 structureWalksStarted() { return walksStarted.load(); }

void setStructureProofShowing(StructureProofShowing s) { showing() = std::move(s); }

// ---- The remembered verdicts ----------------------------------------------------------------

namespace {

const QString kVerdictsKind = QStringLiteral("verbaro-structure-verdicts");
const QString kWholeKey = QStringLiteral("whole");
const QString kDamagedKey = QStringLiteral("damaged");
constexpr qsizetype kKeptVerdicts = 64;

}  // namespace

QString structureVerdictsPath() {
    const QString config = platform::programConfigFolder();
    return config.isEmpty() ? QString() : QDir(config).filePath(QStringLiteral("structure-verdicts"));
}

namespace {

// The kept verdicts, oldest first; none when the record is missing or is no record of them.
platform::WorkingRecord readVerdicts() {
    const QString path = structureVerdictsPath();
    if (path.isEmpty()) return {};
    platform::RecordRead read = platform::readWorkingRecord(path, kVerdictsKind);
    if (read.status != platform::RecordRead::Status::Read ||
        !read.record.keysWithin({kWholeKey, kDamagedKey}))
        return {};
    return read.record;
}

}  // namespace

StructureVerdict rememberedVerdict(const platform::FileIdentity &identity) {
    if (!identity.present) return StructureVerdict::Unknown;
    const QString text = identity.text();
    for (const auto &[key, value] : readVerdicts().fields)
        if (value == text) return key == kWholeKey ? StructureVerdict::Whole : StructureVerdict::Damaged;
    return StructureVerdict::Unknown;
}

bool rememberVerdict(const platform::FileIdentity &identity, StructureVerdict verdict,
                     const platform::FileIdentity &replacing) {
    const QString path = structureVerdictsPath();
    if (path.isEmpty() || !identity.present) return false;
    const QString text = identity.text();
    const QString replaced = replacing.present ? replacing.text() : QString();
    platform::WorkingRecord kept{kVerdictsKind, {}};
    for (const auto &field : readVerdicts().fields)
        if (field.second != text && field.second != replaced) kept.fields.append(field);
    if (verdict != StructureVerdict::Unknown)
        kept.add(verdict == StructureVerdict::Whole ? kWholeKey : kDamagedKey, text);
    while (kept.fields.size() > kKeptVerdicts) kept.fields.removeFirst();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return bool(platform::writeWorkingRecord(path, kept));
}

bool rememberPlacedWhole(const QString &path, const platform::FileIdentity &proven) {
    const platform::FileIdentity now = platform::fileIdentity(path);
    // The very file proven, moved: the move changed its change time, and nothing else.
    platform::FileIdentity moved = proven;
    moved.changedNs = now.changedNs;
    if (!now.sameUntouched(moved)) return false;
    return rememberVerdict(now, StructureVerdict::Whole);
}

// ---- The gate ---------------------------------------------------------------------------------

bool refusedForWriting(const platform::DatabaseError &error) {
    return error.code() == platform::kRefusedWrite;
}

QString structureRefusalText(const Verbaro &app, const QStringList &problems) {
    QString text = app.Msg_StructureEndommagee;
    for (const QString &line : problems) text += QLatin1Char('\n') + line;
    return text;
}

namespace {

class StructureGate : public platform::WriteGate {
public:
    StructureGate(const Verbaro &app, platform::Database &db, const QString &path, bool madeHere)
        : app_(app), db_(db), path_(path) {
        if (!madeHere) return;
        known_ = StructureVerdict::Whole;
        identity_ = platform::fileIdentity(path_);
        rememberVerdict(identity_, StructureVerdict::Whole);
    }

    bool admit(QString &reason) override {
        // The held-back writes, made within the run of writes being admitted.
        if (writingHeldBack_) return true;
        if (walking_) {
            // A write asked while the walk runs (from the event loop the walk's box keeps going).
            reason = app_.Msg_StructureNonVerifiee;
            return false;
        }
        // The engine refuses every write into a file opened read-only: nothing to prove.
        if (db_.isReadOnly()) return true;
        if (knownNow() == StructureVerdict::Unknown) {
            const platform::FileIdentity before = platform::fileIdentity(path_);
            walking_ = true;
            StructureWalk walk;
            {
                StructureWalkRun run(path_, keyText(app_));
                walk = showing().waitForWalk ? showing().waitForWalk(run) : run.result();
            }
            walking_ = false;
            switch (walk.outcome) {
                case StructureWalk::Outcome::Whole:
                case StructureWalk::Outcome::Damaged:
                    known_ = walk.outcome == StructureWalk::Outcome::Whole ? StructureVerdict::Whole
                                                                           : StructureVerdict::Damaged;
                    identity_ = before;
                    problems_ = walk.problems;
                    rememberVerdict(identity_, known_);
                    break;
                case StructureWalk::Outcome::Stopped:
                case StructureWalk::Outcome::Failed:
                    // Not proven, nothing remembered: the next write walks again.
                    reason = app_.Msg_StructureNonVerifiee;
                    for (const QString &line : std::as_const(walk.problems))
                        reason += QLatin1Char('\n') + line;
                    return false;
            }
        }
        if (known_ == StructureVerdict::Whole) {
            writeHeldBack();
            return true;
        }
        reason = structureRefusalText(app_, problems_);
        return false;
    }

    bool admitsAtOnce() const override { return db_.isReadOnly() || knownNow() == StructureVerdict::Whole; }

    void writesEnded() override {
        if (known_ != StructureVerdict::Whole) return;
        const platform::FileIdentity now = platform::fileIdentity(path_);
        if (now == identity_) return;
        // The program wrote last: the verdict goes over to what its writes left.
        rememberVerdict(now, StructureVerdict::Whole, identity_);
        identity_ = now;
    }

    void holdBack(const QString &name, std::function<void(platform::Database &)> write) {
        heldBack_.insert_or_assign(name, std::move(write));
    }

private:
    // The verdict on the file as it lies now: the one found in this opening while the file is
    // as it was left, else the remembered one.
    StructureVerdict knownNow() const {
        const platform::FileIdentity now = platform::fileIdentity(path_);
        if (known_ != StructureVerdict::Unknown && now == identity_) return known_;
        const StructureVerdict remembered = rememberedVerdict(now);
        if (remembered != StructureVerdict::Unknown) {
            known_ = remembered;
            identity_ = now;
            problems_.clear();
        } else {
            known_ = StructureVerdict::Unknown;
        }
        return known_;
    }

    // The writes held back until this one, made first: within its transaction when one is open,
    // else just before it. Their failure is not the write's: they are tried again with the next.
    void writeHeldBack() {
        if (heldBack_.empty() || db_.isReadOnly()) return;
        std::map<QString, std::function<void(platform::Database &)>> writes;
        writes.swap(heldBack_);
        writingHeldBack_ = true;
        for (auto &[name, write] : writes) {
            try {
                write(db_);
            } catch (const platform::DatabaseError &) {
                heldBack_.try_emplace(name, std::move(write));
            }
        }
        writingHeldBack_ = false;
    }

    const Verbaro &app_;
    platform::Database &db_;
    QString path_;
    mutable StructureVerdict known_ = StructureVerdict::Unknown;
    mutable platform::FileIdentity identity_;
    mutable QStringList problems_;
    bool walking_ = false;
    std::map<QString, std::function<void(platform::Database &)>> heldBack_;
    bool writingHeldBack_ = false;
};

}  // namespace

void installStructureGate(const Verbaro &app, platform::Database &db, const QString &path, bool madeHere) {
    db.setWriteGate(std::make_unique<StructureGate>(app, db, engineFile(db, path), madeHere));
}

void writeWithTheNextWrite(platform::Database &db, const QString &name,
                           std::function<void(platform::Database &)> write) {
    if (auto *gate = dynamic_cast<StructureGate *>(db.writeGate()))
        gate->holdBack(name, std::move(write));
    else
        write(db);
}

}  // namespace dico
