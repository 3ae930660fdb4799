// The picture area's worker: one thread that gets the picture file asked
// for last ready while the program's thread goes on. It touches no window,
// context or handle table: it reads the file itself and hands over a
// finished pixel buffer (or a bitmap file's bytes), which the program's
// thread takes when it asks and finds it done. Asking never waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/picture/prepare_file.h"

namespace plat::picture {

class PicturePreparer {
public:
    PicturePreparer();
    // Stops the worker at once (see stop()).
    ~PicturePreparer();
    PicturePreparer(const PicturePreparer&) = delete;
    PicturePreparer& operator=(const PicturePreparer&) = delete;

    // Gets the file ready for the box, dropping whatever other file was
    // asked for; a file already asked for with that box goes on as it is.
    void prepare(const std::string& hostPath, Size box);
    // The file asked for last, once it is ready; nothing while it is not,
    // or when it is not the one asked for.
    std::optional<Prepared> take(const std::string& hostPath, Size box);
    // For tests: waits until the file asked for last is ready (or nothing
    // is asked for).
    void waitUntilReady();
    // Drops the work in hand (its read stops at the next piece, its memory
    // is freed) and joins the thread.
    void stop();

private:
    struct Request {
        std::string hostPath;
        Size box{};
        bool operator==(const Request&) const = default;
    };

    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::optional<Request> asked_;      // the request the program's thread made last
    bool started_ = false;              // the worker has begun on `asked`
    std::optional<Prepared> ready_;     // what it made of `asked`
    std::atomic<bool> dropped_{false};  // the work in hand is no longer wanted
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace plat::picture
