#include "schedule/Model.h"

#include <algorithm>
#include <cassert>

namespace nodrava::schedule {

void Task::setConstraintType(ConstraintType type) {
    constraintType = type;
    switch (type) {
        case ConstraintType::AsSoonAsPossible:
        case ConstraintType::AsLateAsPossible: constraintDate.reset(); break;
        case ConstraintType::MustStartOn:
        case ConstraintType::StartNoEarlierThan:
        case ConstraintType::StartNoLaterThan:
            if (!constraintDate) constraintDate = start;
            break;
        case ConstraintType::MustFinishOn:
        case ConstraintType::FinishNoEarlierThan:
        case ConstraintType::FinishNoLaterThan:
            if (!constraintDate) constraintDate = finish;
            break;
    }
}

const Baseline& Task::baseline(int n) const {
    static constexpr Baseline kNone{};
    return n >= 0 && static_cast<size_t>(n) < baselines_.size() ? baselines_[static_cast<size_t>(n)] : kNone;
}

Baseline& Task::editBaseline(int n) {
    assert(n >= 0 && n < kBaselineCount);
    if (static_cast<size_t>(n) >= baselines_.size()) baselines_.resize(static_cast<size_t>(n) + 1);
    return baselines_[static_cast<size_t>(n)];
}

const std::string* Task::customValue(FieldId field) const {
    for (const auto& [fieldId, value] : custom)
        if (fieldId == field) return &value;
    return nullptr;
}

namespace {

// A task gains custom values a few at a time (a trace writes three fields in
// every task it reaches): growing by half instead of doubling leaves a hundred
// thousand tasks without a spare slot each, and stays linear for many values.
void roomForOneMore(std::vector<std::pair<FieldId, std::string>>& custom) {
    if (custom.size() == custom.capacity()) custom.reserve(custom.size() + std::max<size_t>(1, custom.size() / 2));
}

}  // namespace

void Task::setCustomValue(FieldId field, std::string value) {
    auto it = std::find_if(custom.begin(), custom.end(), [&](const auto& e) { return e.first == field; });
    if (value.empty()) {
        if (it != custom.end()) custom.erase(it);
    } else if (it != custom.end()) {
        it->second = std::move(value);
    } else {
        roomForOneMore(custom);
        custom.emplace_back(field, std::move(value));
    }
}

void Task::assignCustomValue(FieldId field, std::string_view value) {
    auto it = std::find_if(custom.begin(), custom.end(), [&](const auto& e) { return e.first == field; });
    if (value.empty()) {
        if (it != custom.end()) custom.erase(it);
    } else if (it != custom.end()) {
        it->second.assign(value);
    } else {
        roomForOneMore(custom);
        custom.emplace_back(field, std::string(value));
    }
}

double Link::lagMinutes(std::int64_t predecessorDuration) const {
    if (DurationFormat::isPercent(lagFormat))
        return static_cast<double>(predecessorDuration) * static_cast<double>(linkLag) / 100.0;
    return static_cast<double>(linkLag) / 10.0;
}

Task* Project::taskByUid(int uid) {
    const int i = indexOfUid(uid);
    return i < 0 ? nullptr : &tasks[static_cast<size_t>(i)];
}

const Task* Project::taskByUid(int uid) const {
    const int i = indexOfUid(uid);
    return i < 0 ? nullptr : &tasks[static_cast<size_t>(i)];
}

int Project::indexOfUid(int uid) const {
    if (!rowOfUid_.empty())
        return uid >= 0 && static_cast<size_t>(uid) < rowOfUid_.size() ? rowOfUid_[static_cast<size_t>(uid)] : -1;
    const auto it = scatteredRows_.find(uid);
    return it == scatteredRows_.end() ? -1 : it->second;
}

const Calendar* Project::calendarByUid(int uid) const {
    for (const auto& c : calendars)
        if (c.uid == uid) return &c;
    return nullptr;
}

const FieldDefinition* Project::fieldDefinition(FieldId id) const {
    for (const auto& d : fieldDefinitions)
        if (d.id == id) return &d;
    return nullptr;
}

FieldDefinition& Project::ensureFieldDefinition(FieldId id, const std::string& fieldName) {
    for (auto& d : fieldDefinitions)
        if (d.id == id) return d;
    fieldDefinitions.push_back(FieldDefinition{id, fieldName, {}, {}});
    return fieldDefinitions.back();
}

void Project::reindex() {
    rowOfUid_.clear();
    scatteredRows_.clear();
    if (tasks.empty()) return;
    const auto [lo, hi] =
        std::minmax_element(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.uid < b.uid; });
    // Where two tasks share a UID, the first row answers for it.
    if (lo->uid >= 0 && static_cast<size_t>(hi->uid) <= 4 * tasks.size() + 1024) {
        rowOfUid_.assign(static_cast<size_t>(hi->uid) + 1, -1);
        for (size_t i = 0; i < tasks.size(); ++i) {
            int& row = rowOfUid_[static_cast<size_t>(tasks[i].uid)];
            if (row < 0) row = static_cast<int>(i);
        }
    } else {
        scatteredRows_.reserve(tasks.size());
        for (size_t i = 0; i < tasks.size(); ++i) scatteredRows_.emplace(tasks[i].uid, static_cast<int>(i));
    }
}

}  // namespace nodrava::schedule
