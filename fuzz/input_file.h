// The fuzz input as a file in a temporary folder of the run's own, for code
// that opens files by path; the folder goes at exit.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/check.h"

namespace fuzz {
namespace input_file {

// Plain arrays: the clean-up at exit runs after static strings are gone.
inline char folder[] = "/tmp/sorane-fuzz-XXXXXX";
inline char path[sizeof folder + 32];

inline void Remove() {
    std::remove(path);
    rmdir(folder);
}

}  // namespace input_file

// The path of the file `name` holding the input; null when it cannot be written.
inline const char* WriteInputFile(const char* name, const std::uint8_t* data, std::size_t size) {
    using namespace input_file;
    if (!path[0]) {
        Check(mkdtemp(folder) != nullptr, "a temporary folder can be made");
        std::snprintf(path, sizeof path, "%s/%s", folder, name);
        std::atexit(Remove);
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return nullptr;
    // A short file would be read as another input: no finding of the reader's.
    const bool written = std::fwrite(data, 1, size, file) == size;
    Check(std::fclose(file) == 0 && written, "the input is written whole (is the disk full?)");
    return path;
}

}  // namespace fuzz
