#pragma once
// The workbook as a BIFF8 `Workbook` stream: the globals, then one substream per sheet.

#include "xls/RecordBuffer.h"
#include "xls/Workbook.h"

namespace nodrava::xls {

Bytes biff8Stream(const Workbook& book);

}  // namespace nodrava::xls
