#pragma once
// Tracing a picture without a window: load it, take the outline of its shape
// as if it were the designer's background picture at offsets (0, 0) — the
// window's origin at the picture's top-left pixel — and write it in the
// chosen format through the same writers as Build and Copy.
#include <string>

#include "output/trace/TraceRequest.h"
#include "platform/FileSystem.h"

namespace framlet {

struct TraceFailure {
    enum class Kind {
        None,
        Picture,  // missing, unreadable, no picture or too large: errorNumber says which
        NoShape,  // the picture has no pixel that belongs to the shape
        OutOfMemory,  // the outline would not fit in memory
        Write,    // the output could not be written
    };
    Kind kind = Kind::None;
    int errorNumber = 0;  // the runtime's error number
    std::string detail;   // the system's description; "W × H" for a picture too large
};

// With a file named, nothing is written unless all of it is (no empty or
// partial file after a failure); without one the text is appended to
// standardOutput, to be printed only when the trace succeeded.
TraceFailure RunTrace(const TraceRequest& request, std::string& standardOutput, FileSystem* fileSystem = nullptr);

}  // namespace framlet
