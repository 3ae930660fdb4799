#include "platform/picture/picture_preparer.h"

#include "platform/kernel/objects.h"

namespace plat::picture {

PicturePreparer::PicturePreparer() : worker_([this] { run(); }) { CountObject(ObjectKind::Worker, +1); }

PicturePreparer::~PicturePreparer() { stop(); }

void PicturePreparer::prepare(const std::string& hostPath, Size box) {
    const Request request{hostPath, box};
    std::lock_guard lock(mutex_);
    if (asked_ == request) return;
    asked_ = request;
    started_ = false;
    ready_.reset();
    dropped_ = true;  // the work in hand, if any, is for another file
    wake_.notify_one();
}

std::optional<Prepared> PicturePreparer::take(const std::string& hostPath, Size box) {
    std::lock_guard lock(mutex_);
    if (!ready_ || asked_ != Request{hostPath, box}) return std::nullopt;
    std::optional<Prepared> prepared = std::move(ready_);
    ready_.reset();
    asked_.reset();
    return prepared;
}

void PicturePreparer::waitUntilReady() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return !asked_ || ready_ || stopping_; });
}

void PicturePreparer::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        dropped_ = true;
        wake_.notify_one();
    }
    worker_.join();
    ready_.reset();
    CountObject(ObjectKind::Worker, -1);
}

void PicturePreparer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (asked_ && !started_); });
        if (stopping_) return;
        const Request request = *asked_;
        started_ = true;
        dropped_ = false;
        lock.unlock();
        Prepared prepared = PrepareFile(request.hostPath, request.box, dropped_);
        lock.lock();
        // A newer request or the stop dropped it meanwhile: let it go.
        if (!stopping_ && asked_ == request && started_ && !dropped_) ready_ = std::move(prepared);
        finished_.notify_all();
    }
}

}  // namespace plat::picture
