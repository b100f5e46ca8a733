#pragma once
// framlet --trace: the outline of a picture written without a display.
#include "app/CommandLine.h"

namespace framlet {

// Prints what went wrong on the standard error; the status is 0, or 1 when
// the picture could not be traced or the output not written.
int runTraceCommand(const TraceRequest& request, MessageLanguage language);

}  // namespace framlet
