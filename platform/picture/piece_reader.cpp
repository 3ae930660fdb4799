/*
 * Reads a descriptor in bounded pieces, checking before each whether the work was dropped.
 * Whole-buffer reads are built from these pieces, and a process-wide count records the bytes they
 * deliver.
 */
#include "platform/picture/piece_reader.h"

#include <unistd.h>

#include <cerrno>

namespace plat::picture {

namespace {

std::atomic<bool> readsHeld{false};
std::atomic<std::uint64_t> bytesRead{0};

}  // namespace

std::size_t PieceReader::read(std::uint8_t* buffer, std::size_t count) {
    if (count > kReadPiece) count = kReadPiece;
    // Only tests hold reads back; a poll keeps the wait free of shared state.
    while (readsHeld.load() && !dropped()) usleep(1000);
    // A failure is remembered, so later calls return 0 without touching the descriptor.
    if (dropped() || failed_) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, count);
        // A signal interrupted the call before any byte arrived, so it is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed_ = true;
            return 0;
        }
        bytesRead += std::uint64_t(n);
        return std::size_t(n);
    }
}

bool PieceReader::readAll(std::uint8_t* buffer, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
        // For 100000 bytes, full pieces arrive as three of 32768 and one of 1696.
        const std::size_t n = read(buffer + done, count - done);
        if (n == 0) return false;
        done += n;
    }
    return true;
}

void HoldBackReads(bool held) { readsHeld = held; }

std::uint64_t BytesReadFromFiles() { return bytesRead; }

void ResetBytesReadFromFiles() { bytesRead = 0; }

}  // namespace plat::picture
