#pragma once
// A small in-memory host for the trace tests: tasks in rows, links, text fields,
// the status bar and the formula calls that empty a field. Filters and views are
// the built-in host's business and are tested end to end against it.

#include "RecordingUi.h"
#include "host/Host.h"
#include "host/HostError.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nodrava::testing {

using host::HostError;

class GraphTask : public host::HostTask {
public:
    explicit GraphTask(long id) : id_(id) {}
    long id() override { return id_; }
    long uniqueId() override { return id_; }
    std::string name() override { return "Task " + std::to_string(id_); }
    schedule::DateTime start() override { return finish_; }
    schedule::DateTime finish() override { return finish_; }
    schedule::OptDate actualStart() override { return std::nullopt; }
    schedule::OptDate actualFinish() override { return actualFinish_; }
    long totalSlack() override { return slack_; }
    bool summary() override { return false; }
    int constraintType() override { return constraintType_; }
    void setConstraintType(int type) override { constraintType_ = type; }
    std::string constraintDate() override {
        if (failConstraintDate) throw HostError(1101, "The date is not valid");
        return constraintDate_;
    }
    void setConstraintDate(std::string_view text) override {
        if (failConstraintDate) throw HostError(1101, "The date is not valid");
        constraintDate_ = std::string(text);
    }
    std::string deadline() override { return deadline_; }
    void setDeadline(std::string_view text) override { deadline_ = std::string(text); }
    std::vector<host::HostTask*> predecessorTasks() override { return preds; }
    std::vector<host::HostTask*> successorTasks() override { return succs; }
    std::string predecessors() override { return {}; }
    std::string getField(schedule::FieldId field) override {
        auto it = fields.find(field);
        return it == fields.end() ? std::string() : it->second;
    }
    void setField(schedule::FieldId field, std::string_view value) override {
        ++writes;
        if (value.empty()) fields.erase(field);
        else fields[field] = std::string(value);
    }
    std::vector<host::DependencyPtr> dependencies() override { return {}; }
    host::DependencyPtr addDependency(host::HostTask&, int, std::optional<long>) override {
        throw HostError(1004, "not supported here");
    }

    long id_;
    schedule::DateTime finish_ = 0;
    schedule::OptDate actualFinish_;
    long slack_ = 0;
    int constraintType_ = 0;
    std::string constraintDate_ = "NA";
    std::string deadline_ = "NA";
    bool failConstraintDate = false;
    std::vector<host::HostTask*> preds, succs;
    std::map<schedule::FieldId, std::string> fields;
    long writes = 0;
};

class GraphProject : public host::HostProject {
public:
    std::string name() override { return "graph.xml"; }
    std::string fullName() override { return "graph.xml"; }
    std::string path() override { return ""; }
    double hoursPerDay() override { return hours; }
    std::string currentFilter() override { return filter; }
    long taskCount() override { return static_cast<long>(rows.size()) - 1; }
    host::HostTask* taskById(long id) override {
        if (id < 0 || id >= static_cast<long>(rows.size())) throw HostError(9, "Subscript out of range");
        return rows[id].get();
    }
    std::vector<host::HostTask*> tasks() override {
        std::vector<host::HostTask*> all;
        for (size_t i = 1; i < rows.size(); ++i) all.push_back(rows[i].get());
        return all;
    }

    std::vector<std::unique_ptr<GraphTask>> rows;  // index = ID; row 0 and blank rows empty
    double hours = 8;
    std::string filter = "All Tasks";
};

// Field identifiers of the fake: Text1.. and Number1.. by number.
constexpr schedule::FieldId kText = 1000, kNumber = 2000, kDate = 3000;

class GraphHost : public host::HostApplication {
public:
    // Tasks 1..n, links "a>b" given as pairs.
    explicit GraphHost(int n, const std::vector<std::pair<int, int>>& links = {}) {
        project.rows.resize(n + 1);
        for (int i = 1; i <= n; ++i) project.rows[i] = std::make_unique<GraphTask>(i);
        for (auto [a, b] : links) link(a, b);
    }
    void link(int a, int b) {
        task(a).succs.push_back(&task(b));
        task(b).preds.push_back(&task(a));
    }
    GraphTask& task(long id) { return *project.rows.at(id); }
    std::string text(long id, int n = 1) { return task(id).getField(kText + n); }

    double windowTop() override { return 0; }
    double windowHeight() override { return 600; }
    double windowLeft() override { return 0; }
    double windowWidth() override { return 800; }
    std::string statusBar() override { return status; }
    void setStatusBar(std::string_view text) override {
        status = std::string(text);
        ++statusWrites;
    }
    bool screenUpdating() override { return updating; }
    void setScreenUpdating(bool on) override { updating = on; }
    int calculation() override {
        if (failCalculationMode) throw HostError(1100, "The calculation mode cannot be read");
        return calc;
    }
    void setCalculation(int mode) override { calc = mode; }
    void calculateAll() override {
        ++recalcs;
        if (onRecalculate) onRecalculate(*this);
    }
    void calculateProject() override { calculateAll(); }
    int projectCount() override { return 1; }
    host::HostProject* activeProject() override { return &project; }
    void editModeProbe(int) override {}
    void selectAll() override { calls.push_back("selectAll"); }
    void selectSheet() override { calls.push_back("selectSheet"); }
    void outlineShowAllTasks() override {}
    // The rows a filter shows, by the field of its first criterion (see selectionByField).
    std::vector<host::HostTask*> activeSelectionTasks() override {
        std::vector<host::HostTask*> shown;
        if (project.filter != "All Tasks")
            for (int id : selectionByField[filterField[project.filter]]) shown.push_back(&task(id));
        if (shown.empty()) throw HostError(424, "Object required");
        return shown;
    }
    void filterEdit(std::string_view name, const host::FilterCriterion& first) override {
        calls.push_back("filterEdit " + std::string(name));
        filterField[std::string(name)] = first.field;
    }
    void filterAddCriterion(std::string_view name, const host::FilterCriterion&) override {
        calls.push_back("filterAddCriterion " + std::string(name));
    }
    void filterApply(std::string_view name) override {
        calls.push_back("filterApply " + std::string(name));
        project.filter = std::string(name);
    }
    void sort(std::string_view key, bool, std::string_view, bool, bool, bool) override {
        calls.push_back("sort " + std::string(key));
    }
    schedule::FieldId fieldNameToFieldConstant(std::string_view name, int) override {
        for (auto [prefix, base] : {std::pair{"Text", kText}, {"Number", kNumber}, {"Date", kDate}}) {
            const std::string p = prefix;
            if (name.substr(0, p.size()) == p && name.size() > p.size())
                return base + std::stoi(std::string(name.substr(p.size())));
        }
        throw HostError(1004, "The field is not valid.");
    }
    std::string customFieldGetName(schedule::FieldId) override { return {}; }
    void customFieldSetFormula(schedule::FieldId field, std::string_view formula) override {
        formulas[field] = std::string(formula);
    }
    void customFieldProperties(schedule::FieldId field, int attribute, int summaryCalc, bool, bool) override {
        calls.push_back("properties " + std::to_string(field) + " " + std::to_string(attribute) + " " +
                        std::to_string(summaryCalc));
        if (attribute == 1 && summaryCalc == 11 && formulas[field] == "\"\"")
            for (auto& t : project.rows)
                if (t) t->fields.erase(field);
    }

    GraphProject project;
    std::string status;
    long statusWrites = 0;
    bool updating = true;
    int calc = -1;
    bool failCalculationMode = false;
    int recalcs = 0;
    std::function<void(GraphHost&)> onRecalculate;
    std::map<schedule::FieldId, std::string> formulas;
    std::vector<std::string> calls;
    std::map<std::string, std::string> filterField;
    std::map<std::string, std::vector<int>> selectionByField;
};

}  // namespace nodrava::testing
