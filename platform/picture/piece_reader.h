// A file read in pieces on the picture area's worker: before each piece it
// asks whether the work is still wanted, so that a picture dropped halfway
// (the saver ending, a newer request) stops after at most one piece.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace plat::picture {

inline constexpr std::size_t kReadPiece = 32768;

class PieceReader {
public:
    // Reads `fd` (not owned) until `dropped` is set.
    PieceReader(int fd, const std::atomic<bool>& dropped) : fd_(fd), dropped_(dropped) {}

    // Up to `count` bytes, at most one piece; 0 at the end of the file, when
    // reading failed or when the work was dropped (see failed(), dropped()).
    std::size_t read(std::uint8_t* buffer, std::size_t count);
    // Exactly `count` bytes in pieces; false when fewer arrived.
    bool readAll(std::uint8_t* buffer, std::size_t count);
    bool failed() const { return failed_; }
    bool dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    int fd_;
    const std::atomic<bool>& dropped_;
    bool failed_ = false;
};

// For tests of the worker: while reads are held back, every read of a piece
// waits until they are let go again or its work is dropped, as a stalled
// file system would (with the difference that dropping ends the wait).
void HoldBackReads(bool held);

// Waits until the worker has the file asked for last ready.
void WaitForPreparedPicture();

// The bytes the picture area read from files since the count was last reset.
std::uint64_t BytesReadFromFiles();
void ResetBytesReadFromFiles();

}  // namespace plat::picture
