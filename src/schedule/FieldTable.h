#pragma once
// Task fields as the host names them ("Text1", "Baseline1 Finish", "Start") and
// their identifiers, both ways. Lookup by name ignores letter case.

#include "schedule/Model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::schedule {

enum class FieldKind {
    Text,      // Text1..Text30, Name
    Number,    // Number1..Number20, ID, Unique ID, Outline Level, % Complete, Constraint Type
    Flag,      // Flag1..Flag20, Summary, Milestone, Critical
    Date,      // Date1..10, Start1..10, Finish1..10, Start, Finish, Baseline dates, Deadline, ...
    Duration,  // Duration, Duration1..10, Total Slack, Free Slack
    Cost,
    OutlineCode,
};

struct FieldInfo {
    FieldId id = 0;
    std::string name;  // as the host spells it
    FieldKind kind = FieldKind::Text;
    // True for the custom fields a file stores as Task/ExtendedAttribute.
    bool custom = false;
};

// Every task field the host knows, in a stable order (built-in fields first,
// then the custom fields by kind and number).
const std::vector<FieldInfo>& allTaskFields();
// nullptr when the name (any letter case) or identifier is unknown.
const FieldInfo* findField(std::string_view name);
const FieldInfo* findField(FieldId id);

// Identifiers of the built-in fields the engine reads and writes by name.
namespace FieldIds {
constexpr FieldId Name = 188743694, ID = 188743703, UniqueID = 188743766;
constexpr FieldId Duration = 188743709, Start = 188743715, Finish = 188743716;
constexpr FieldId EarlyStart = 188743717, EarlyFinish = 188743718, LateStart = 188743719, LateFinish = 188743720;
constexpr FieldId ActualStart = 188743721, ActualFinish = 188743722;
constexpr FieldId FreeSlack = 188743701, TotalSlack = 188743702, Critical = 188743699;
constexpr FieldId ConstraintType = 188743697, ConstraintDate = 188743698, Deadline = 188744117;
constexpr FieldId Summary = 188743772, Milestone = 188743704, OutlineLevel = 188743765, PercentComplete = 188743712;
constexpr FieldId BaselineStart = 188743723, BaselineFinish = 188743724;
constexpr FieldId Text1 = 188743731, Number1 = 188743767, Flag1 = 188743752, Date1 = 188743945;
}  // namespace FieldIds

}  // namespace nodrava::schedule
