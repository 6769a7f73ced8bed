#pragma once
// The definition pages one viewer asks for, built so that the thread asking stays free: a page
// parsed in the program's own process is built at once, a longer one (whose parse runs in a
// child process, started and waited for) on a worker thread of its own, its page handed back on
// the asking thread's event loop. The newest request wins: a page asked for before another, or
// before drop(), is never handed back, one that waits to be built while another is asked for
// is not built at all, and the child of one being built is ended at once.
#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "pages/definition_page.h"
#include "pages/parse_child.h"

namespace pages {

class PagePreparation {
public:
    using Shown = std::function<void(const Page &)>;

    PagePreparation() = default;
    // Ends the child of the page being built, waits for the worker and hands back nothing.
    ~PagePreparation();
    PagePreparation(const PagePreparation &) = delete;
    PagePreparation &operator=(const PagePreparation &) = delete;

    // Asks for the page of `input`: `shown` gets it on this thread, before the call returns for
    // a page parsed here, from the event loop once built for a longer one, unless another
    // request or drop() comes first. The links of a long definition are made on the worker, with
    // its page. Returns the request's number.
    std::uint64_t request(const PageInput &input, const PageOptions &options, Shown shown);
    // The number of the newest request (or drop).
    std::uint64_t newest() const { return asked_; }
    // The page asked for last is not to be handed back.
    void drop();
    // Whether the page asked for last is still to be handed back.
    bool waiting() const { return bool(shown_); }
    // Waits for the page asked for last, if it is still to come, and hands it back now.
    void finish();
    // Whether a page is waiting to be built, being built or not yet handed over (a dropped one
    // too): the worker has nothing left to do once this is false.
    bool busy() const;

private:
    struct Job {
        std::uint64_t number = 0;
        PageInput input;
        PageOptions options;
    };
    void work();
    void handOver();
    void stopBuilding();  // with mutex_ held

    QObject context_;  // the asking thread's: the worker's news reach it through its event loop
    std::uint64_t asked_ = 0;
    Shown shown_;  // for the newest request, while its page is to come

    mutable std::mutex mutex_;
    std::condition_variable wake_, built_;
    std::optional<Job> next_;                                  // the newest page not yet begun
    std::uint64_t building_ = 0;                               // the page being built, 0 when none
    std::shared_ptr<ChildStop> buildingStop_;                  // ends its child
    std::optional<std::pair<std::uint64_t, Page>> builtPage_;  // built and not yet handed over
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace pages
