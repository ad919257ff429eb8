#pragma once
// The main window's fields that its commands read and write, held as plain data
// so that the command logic runs and is tested without a window.

#include "schedule/Model.h"

#include <cstdint>
#include <string>

namespace nodrava::trace {

struct MainState {
    // Copied from the current profile on every activation of the main window.
    std::string EndingFieldName;
    std::string TraceFieldName;
    std::string DurationFieldName;
    std::string TargetDateFieldName;
    std::string SecondaryFieldName;
    std::int16_t RLRPredThresh = 0;
    std::int16_t RLRCountThresh = 0;

    // Looked up by the commands that need them.
    schedule::FieldId TraceFieldID = 0;
    schedule::FieldId DurationFieldID = 0;
    schedule::FieldId TargetDateFieldID = 0;
    schedule::FieldId SecondaryFieldID = 0;

    std::int16_t SavedCalculation = 0;  // written by prepare, read by end_prepare
    std::string SavedFilterName;
    bool StopRun = false;
};

}  // namespace nodrava::trace
