#include "schedule/FieldTable.h"

#include <cctype>
#include <string>
#include <unordered_map>

namespace nodrava::schedule {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Table {
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, size_t> byName;  // lower-case name
    std::unordered_map<FieldId, size_t> byId;

    void add(FieldId id, std::string name, FieldKind kind, bool custom) {
        fields.push_back(FieldInfo{id, std::move(name), kind, custom});
    }
    // Custom fields of one kind: numbers 1..n, identifiers from a function of n.
    template <class IdOf>
    void addCustom(const char* stem, int count, FieldKind kind, IdOf idOf) {
        for (int n = 1; n <= count; ++n) add(idOf(n), stem + std::to_string(n), kind, true);
    }

    Table() {
        using K = FieldKind;
        namespace F = FieldIds;
        add(F::Name, "Name", K::Text, false);
        add(F::ID, "ID", K::Number, false);
        add(F::UniqueID, "Unique ID", K::Number, false);
        add(F::Duration, "Duration", K::Duration, false);
        add(F::Start, "Start", K::Date, false);
        add(F::Finish, "Finish", K::Date, false);
        add(F::EarlyStart, "Early Start", K::Date, false);
        add(F::EarlyFinish, "Early Finish", K::Date, false);
        add(F::LateStart, "Late Start", K::Date, false);
        add(F::LateFinish, "Late Finish", K::Date, false);
        add(F::ActualStart, "Actual Start", K::Date, false);
        add(F::ActualFinish, "Actual Finish", K::Date, false);
        add(F::FreeSlack, "Free Slack", K::Duration, false);
        add(F::TotalSlack, "Total Slack", K::Duration, false);
        add(F::Critical, "Critical", K::Flag, false);
        add(F::ConstraintType, "Constraint Type", K::Number, false);
        add(F::ConstraintDate, "Constraint Date", K::Date, false);
        add(F::Deadline, "Deadline", K::Date, false);
        add(F::Summary, "Summary", K::Flag, false);
        add(F::Milestone, "Milestone", K::Flag, false);
        add(F::OutlineLevel, "Outline Level", K::Number, false);
        add(F::PercentComplete, "% Complete", K::Number, false);
        add(F::BaselineStart, "Baseline Start", K::Date, false);
        add(F::BaselineFinish, "Baseline Finish", K::Date, false);
        for (int n = 1; n <= 10; ++n) {
            const FieldId start = n <= 5 ? 188744162 + 11 * (n - 1) : 188744224 + 11 * (n - 6);
            add(start, "Baseline" + std::to_string(n) + " Start", K::Date, false);
            add(start + 1, "Baseline" + std::to_string(n) + " Finish", K::Date, false);
        }

        static constexpr FieldId text1to10[] = {188743731, 188743734, 188743737, 188743740, 188743743,
                                                188743746, 188743747, 188743748, 188743749, 188743750};
        addCustom("Text", 30, K::Text, [](int n) { return n <= 10 ? text1to10[n - 1] : 188743997 + (n - 11); });
        addCustom("Number", 20, K::Number, [](int n) { return n <= 5 ? 188743767 + (n - 1) : 188743982 + (n - 6); });
        addCustom("Flag", 20, K::Flag, [](int n) { return n <= 10 ? 188743752 + (n - 1) : 188743972 + (n - 11); });
        addCustom("Date", 10, K::Date, [](int n) { return 188743945 + (n - 1); });
        addCustom("Start", 10, K::Date,
                  [](int n) { return n <= 5 ? 188743732 + 3 * (n - 1) : 188743962 + 2 * (n - 6); });
        addCustom("Finish", 10, K::Date,
                  [](int n) { return n <= 5 ? 188743733 + 3 * (n - 1) : 188743963 + 2 * (n - 6); });
        addCustom("Duration", 10, K::Duration,
                  [](int n) { return n <= 3 ? 188743783 + (n - 1) : 188743955 + (n - 4); });
        addCustom("Cost", 10, K::Cost, [](int n) { return n <= 3 ? 188743786 + (n - 1) : 188743938 + (n - 4); });
        addCustom("Outline Code", 10, K::OutlineCode, [](int n) { return 188744096 + 2 * (n - 1); });

        for (size_t i = 0; i < fields.size(); ++i) {
            byName.emplace(lower(fields[i].name), i);
            byId.emplace(fields[i].id, i);
        }
    }
};

const Table& table() {
    static const Table t;
    return t;
}

}  // namespace

const std::vector<FieldInfo>& allTaskFields() { return table().fields; }

const FieldInfo* findField(std::string_view name) {
    const auto& t = table();
    const auto it = t.byName.find(lower(name));
    return it == t.byName.end() ? nullptr : &t.fields[it->second];
}

const FieldInfo* findField(FieldId id) {
    const auto& t = table();
    const auto it = t.byId.find(id);
    return it == t.byId.end() ? nullptr : &t.fields[it->second];
}

}  // namespace nodrava::schedule
