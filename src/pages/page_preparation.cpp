#include "pages/page_preparation.h"

#include <QMetaObject>

#include "pages/parse_child.h"

namespace pages {

PagePreparation::~PagePreparation() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        next_.reset();
        stopBuilding();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::uint64_t PagePreparation::request(const PageInput &input, const PageOptions &options, Shown shown) {
    // A short definition's links are made here; a longer one's with its page, on the worker.
    // A row whose long fields are still to be read is read, linked and built on the worker.
    const bool toRead = input.fieldsToRead.has_value();
    if (!toRead && input.entryLinks && input.row.def.size() <= kParsedInProcess)
        return request(withEntryLinks(input), options, std::move(shown));
    const std::uint64_t number = ++asked_;
    if (!toRead && !parsedInChild(input, options)) {
        {
            // A longer page asked for before and not begun is not built, nor one being built.
            const std::lock_guard lock(mutex_);
            next_.reset();
            stopBuilding();
        }
        shown_ = nullptr;
        shown(buildPage(input, options));
        return number;
    }
    shown_ = std::move(shown);
    {
        const std::lock_guard lock(mutex_);
        next_ = Job{number, input, options};
        stopBuilding();
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    wake_.notify_all();
    return number;
}

void PagePreparation::drop() {
    ++asked_;
    shown_ = nullptr;
    const std::lock_guard lock(mutex_);
    next_.reset();
    stopBuilding();
}

void PagePreparation::stopBuilding() {
    if (buildingStop_) buildingStop_->stop();
}

bool PagePreparation::busy() const {
    const std::lock_guard lock(mutex_);
    return next_ || building_ != 0 || builtPage_;
}

void PagePreparation::finish() {
    if (!shown_) return;
    {
        std::unique_lock lock(mutex_);
        built_.wait(lock, [this] { return builtPage_ && builtPage_->first == asked_; });
    }
    handOver();
}

void PagePreparation::work() {
    for (;;) {
        Job job;
        std::shared_ptr<ChildStop> stop;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || next_; });
            if (stopping_) return;
            job = std::move(*next_);
            next_.reset();
            building_ = job.number;
            buildingStop_ = stop = std::make_shared<ChildStop>();
        }
        Page page;
        FieldsRead fieldsRead;
        if (job.input.fieldsToRead) fieldsRead = readShownFields(job.input, job.options, stop.get());
        if (!fieldsRead.stopped) {
            const StoppedBy stoppable(*stop);
            page = buildPage(job.input, job.options);
        }
        page.fieldsRead = std::move(fieldsRead);
        {
            const std::lock_guard lock(mutex_);
            building_ = 0;
            buildingStop_.reset();
            // A page built before and not yet handed over was asked for before this one.
            builtPage_.emplace(job.number, std::move(page));
        }
        built_.notify_all();
        QMetaObject::invokeMethod(
            &context_, [this] { handOver(); }, Qt::QueuedConnection);
    }
}

void PagePreparation::handOver() {
    std::optional<std::pair<std::uint64_t, Page>> built;
    {
        const std::lock_guard lock(mutex_);
        built.swap(builtPage_);
    }
    if (!built || built->first != asked_ || !shown_) return;
    const Shown shown = std::exchange(shown_, nullptr);
    shown(built->second);
}

}  // namespace pages
