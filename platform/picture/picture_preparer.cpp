#include "platform/picture/picture_preparer.h"

#include <pthread.h>

#include "platform/kernel/objects.h"

namespace plat::picture {

namespace {

// How long the end waits for the worker to leave a read in progress.
constexpr auto kStopGrace = std::chrono::milliseconds(5);

}  // namespace

PicturePreparer::PicturePreparer() : shared_(std::make_shared<Shared>()) {
#ifndef __EMSCRIPTEN__
    worker_ = std::thread([shared = shared_] { Run(shared); });
    pthread_setname_np(worker_.native_handle(), "picture worker");
    CountObject(ObjectKind::Worker, +1);
#endif
}

PicturePreparer::~PicturePreparer() { stop(); }

void PicturePreparer::prepare(const std::string& hostPath, Size box) {
    const Request request{hostPath, box};
    std::lock_guard lock(shared_->mutex);
    if (shared_->asked == request) return;
    shared_->asked = request;
    shared_->started = false;
    shared_->ready.reset();
    shared_->dropped = true;  // the work in hand, if any, is for another file
#ifdef __EMSCRIPTEN__
    // The browser's build has no threads (they need a cross-origin isolated
    // page), and its decoders answer on this thread: the file is ready at once.
    shared_->started = true;
    shared_->dropped = false;
    shared_->ready = PrepareFile(hostPath, box, shared_->dropped);
#else
    shared_->wake.notify_one();
#endif
}

std::optional<Prepared> PicturePreparer::take(const std::string& hostPath, Size box) {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->ready || shared_->asked != Request{hostPath, box}) return std::nullopt;
    Prepared prepared = std::move(*shared_->ready);
    shared_->ready.reset();
    shared_->asked.reset();
    return prepared;
}

void PicturePreparer::waitUntilReady() {
    std::unique_lock lock(shared_->mutex);
    shared_->finished.wait(lock, [this] { return !shared_->asked || shared_->ready || shared_->ended; });
}

void PicturePreparer::stop() {
    if (!worker_.joinable()) return;
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->dropped = true;
    shared_->ready.reset();
    shared_->wake.notify_one();
    const bool ended = shared_->finished.wait_for(lock, kStopGrace, [this] { return shared_->ended; });
    lock.unlock();
    if (ended)
        worker_.join();
    else
        worker_.detach();
    CountObject(ObjectKind::Worker, -1);
}

void PicturePreparer::Run(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->stopping || (shared->asked && !shared->started); });
        if (shared->stopping) break;
        const Request request = *shared->asked;
        shared->started = true;
        shared->dropped = false;
        lock.unlock();
        Prepared prepared = PrepareFile(request.hostPath, request.box, shared->dropped);
        lock.lock();
        // A newer request or the stop dropped it meanwhile: let it go.
        if (!shared->stopping && shared->asked == request && shared->started && !shared->dropped)
            shared->ready = std::move(prepared);
        shared->finished.notify_all();
    }
    shared->ended = true;
    shared->finished.notify_all();
}

}  // namespace plat::picture
