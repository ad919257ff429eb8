#pragma once
// Puts a finished file in place so that a failure never leaves half of it behind.

#include "xls/RecordBuffer.h"

#include <string>

namespace nodrava::xls {

// A regular file (or none) is replaced in one step through a new file created
// beside it, keeping the old file's permissions; a link is followed and its
// target replaced; a pipe or device is written to directly. A file the user may
// not write is refused. Throws XlsError naming the file and the reason.
void replaceFile(const std::string& path, const Bytes& data);

}  // namespace nodrava::xls
