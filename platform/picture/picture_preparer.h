// The picture area's worker: one thread that gets the picture file asked
// for last ready while the program's thread goes on. It touches no window,
// context or handle table: it reads the file itself and hands over a
// finished pixel buffer (or a bitmap file's bytes), which the program's
// thread takes when it asks and finds it done. Asking never waits, but in
// the browser's build, which has no threads: there the file is got ready as
// it is asked for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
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
    // Drops the work in hand: its read stops at the next piece, its memory
    // is freed and the thread is joined. A thread still inside one read
    // after a moment (a stalled disk the kernel will not interrupt) is let
    // go instead of waited for: it frees everything itself when the read
    // returns, and the process's end takes it.
    void stop();

private:
    struct Request {
        std::string hostPath;
        Size box{};
        bool operator==(const Request&) const = default;
    };
    // Shared with the thread, which may outlive the preparer (see stop()).
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;      // a request or the stop, for the thread
        std::condition_variable finished;  // a file done or the thread's end, for the program
        std::optional<Request> asked;      // the request the program's thread made last
        bool started = false;              // the thread has begun on `asked`
        std::optional<Prepared> ready;     // what it made of `asked`
        std::atomic<bool> dropped{false};  // the work in hand is no longer wanted
        bool stopping = false;
        bool ended = false;  // the thread is about to return
    };

    static void Run(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace plat::picture
