#pragma once
// The OLE2 compound file that holds an .xls workbook's one `Workbook` stream.

#include "xls/RecordBuffer.h"

namespace nodrava::xls {

// The whole file, built in memory, so it can be written to disk in one piece.
Bytes compoundFile(const Bytes& workbookStream);

}  // namespace nodrava::xls
