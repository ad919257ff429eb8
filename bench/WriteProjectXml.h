#pragma once
// Saves a project built in memory (e.g. a generated one) as a tab-indented
// Project XML file, so benchmarks can load real files of any size.

#include "schedule/Model.h"

#include <string>

namespace nodrava::bench {

// Writes project properties, field definitions, calendars (weeks only), tasks
// with their dates, slack, links and custom values, dated an hour back.
// Throws std::runtime_error.
void writeProjectXml(const schedule::Project& project, const std::string& path);

// Gives every task of a generated project stored dates and slack the way a saved
// file has them (start, finish, early/late dates on a Monday-to-Friday week), a
// standard calendar when it has none, and Text1 on every tenth task.
void addStoredValues(schedule::Project& project);

}  // namespace nodrava::bench
