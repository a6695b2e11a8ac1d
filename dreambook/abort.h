// The silent abort: a handler with nothing more to do ends early by throwing
// EAbort, which the application's exception guard swallows without a message.
// Every other exception that leaves a handler is shown to the user.
#pragma once

#include <stdexcept>
#include <string>

namespace dreambook {

class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}

} // namespace dreambook
