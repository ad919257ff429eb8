#pragma once
// Any task field by identifier, as the text the host shows: dates as general
// dates ("NA" when unset), flags "Yes"/"No", numbers in decimal, durations in the
// task's unit ("2 days"), constraint types by name. Writing reads the same forms.
// Sorting and filtering compare the typed value behind the text.

#include "schedule/FieldTable.h"
#include "schedule/Model.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace nodrava::schedule {

struct FieldValueError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// The host limits a text field to this many characters.
inline constexpr std::size_t kMaxTextFieldLength = 255;
// Characters of UTF-8 text, as the planner counts them (not bytes).
inline std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// A field's value for comparison. Dates and durations are minutes, flags 0/1.
struct FieldValue {
    enum class Kind { Empty, Number, Text } kind = Kind::Empty;
    double number = 0;
    std::string text;
};

// The same with the text viewed where the task holds it: valid until the task
// is next written. Filters and sorts compare a field of every row without a copy.
struct FieldValueView {
    FieldValue::Kind kind = FieldValue::Kind::Empty;
    double number = 0;
    std::string_view text;
};

// Throws FieldValueError for an identifier that names no task field.
const FieldInfo& fieldInfo(FieldId field);
// A field by the host's name or by its custom name in `project` (any letter
// case); nullptr when neither knows it.
const FieldInfo* fieldByName(std::string_view name, const Project& project);

std::string fieldText(const Project& project, const Task& task, FieldId field);
FieldValue fieldValue(const Project& project, const Task& task, const FieldInfo& field);
FieldValueView fieldValueView(const Project& project, const Task& task, const FieldInfo& field);
// The task's own date behind a built-in date field (Start, Finish, ...) as a
// member, to read it in many tasks without a lookup each; null for any other
// field, baselines included.
OptDate Task::*ownDateMember(FieldId id);
// -1, 0, 1 as sorts and filters order two values: numbers by value, text by
// letter regardless of case, an empty value (an unset date) after every value.
int compareFieldValues(const FieldValueView& a, const FieldValueView& b);
// Whether a field's values are text (compared as text) rather than numbers or empty.
bool comparesAsText(const FieldInfo& field);
// Reads a criterion's or user's text as a value of the field's kind ("NA" and ""
// are Empty for dates; "Yes"/"No" for flags). Throws FieldValueError.
FieldValue parseFieldValue(const Project& project, const FieldInfo& field, std::string_view text);

// Writes a field from text. Throws FieldValueError for a read-only field, text
// that is not a value of the field's kind, or text longer than a text field holds.
// A custom field written for the first time gets its project-level definition.
void setFieldText(Project& project, Task& task, FieldId field, std::string_view text);

// "As Soon As Possible" .. "Finish No Later Than" for codes 0..7.
std::string constraintTypeName(int type);

}  // namespace nodrava::schedule
