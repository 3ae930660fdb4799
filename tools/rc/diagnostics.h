// Where in a script something was read, and the error that stops compiling.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct Location {
    std::string file;
    int line = 0;
};

// Printed as "file:line: error: message".
class CompileError : public std::runtime_error {
public:
    CompileError(Location where, const std::string& message)
        : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": error: " + message),
          where_(std::move(where)) {}

    const Location& where() const { return where_; }

private:
    Location where_;
};

}  // namespace rc
