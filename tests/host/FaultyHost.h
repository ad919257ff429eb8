#pragma once
// A host that fails on purpose: it passes every call to a real host and throws
// a HostError at the k-th call of any object (application, project, task,
// dependency). Run a command once for every k, until a run ends without
// reaching k, and each call the command makes has failed once: what the
// command leaves behind after each fault is then checked by the test.

#include "host/Host.h"

#include <map>
#include <memory>
#include <string>

namespace nodrava::testing {

class FaultyApplication;

// Which call fails, and whether it did.
struct FaultPlan {
    long failAt = 0;  // 0: none
    long calls = 0;
    bool fired = false;
    std::string where;  // the call that failed

    void hit(const char* call) {
        ++calls;
        if (calls != failAt) return;
        fired = true;
        where = call;
        throw host::HostError(host::HostErrorCode::MethodNotAvailable, std::string("Injected fault in ") + call);
    }
};

class FaultyTask final : public host::HostTask {
public:
    FaultyTask(host::HostTask& real, FaultyApplication& app) : real_(real), app_(app) {}
    host::HostTask& real() { return real_; }

    long id() override;
    long uniqueId() override;
    std::string name() override;
    host::DateTime start() override;
    host::DateTime finish() override;
    host::OptDate actualStart() override;
    host::OptDate actualFinish() override;
    long totalSlack() override;
    bool summary() override;
    int constraintType() override;
    void setConstraintType(int type) override;
    std::string constraintDate() override;
    void setConstraintDate(std::string_view text) override;
    std::string deadline() override;
    void setDeadline(std::string_view text) override;
    std::vector<host::HostTask*> predecessorTasks() override;
    std::vector<host::HostTask*> successorTasks() override;
    std::string predecessors() override;
    std::string getField(host::FieldId field) override;
    void setField(host::FieldId field, std::string_view value) override;
    std::string_view getFieldView(host::FieldId field, std::string& scratch) override;
    void predecessorTasksInto(std::vector<host::HostTask*>& out) override;
    void successorTasksInto(std::vector<host::HostTask*>& out) override;
    std::vector<host::DependencyPtr> dependencies() override;
    host::DependencyPtr addDependency(host::HostTask& predecessor, int type, std::optional<long> lagMinutes) override;
    host::DependencyPtr addDependencyLagText(host::HostTask& predecessor, int type, std::string_view lag) override;

private:
    host::HostTask& real_;
    FaultyApplication& app_;
};

class FaultyDependency final : public host::HostDependency {
public:
    FaultyDependency(host::DependencyPtr real, FaultyApplication& app) : real_(std::move(real)), app_(app) {}
    host::HostTask& From() override;
    host::HostTask& To() override;
    int Type() override;
    long Lag() override;
    void Delete() override;

private:
    host::DependencyPtr real_;
    FaultyApplication& app_;
};

class FaultyProject final : public host::HostProject {
public:
    FaultyProject(host::HostProject& real, FaultyApplication& app) : real_(real), app_(app) {}
    std::string name() override;
    std::string fullName() override;
    std::string path() override;
    double hoursPerDay() override;
    std::string currentFilter() override;
    long taskCount() override;
    host::HostTask* taskById(long id) override;
    std::vector<host::HostTask*> tasks() override;

private:
    host::HostProject& real_;
    FaultyApplication& app_;
};

class FaultyApplication final : public host::HostApplication {
public:
    FaultyApplication(host::HostApplication& real, FaultPlan& plan) : real_(real), plan_(plan) {}

    void hit(const char* call) { plan_.hit(call); }
    // The wrapper of a real task (nullptr stays nullptr), one per task.
    host::HostTask* wrap(host::HostTask* t) {
        if (!t) return nullptr;
        auto& w = tasks_[t];
        if (!w) w = std::make_unique<FaultyTask>(*t, *this);
        return w.get();
    }
    std::vector<host::HostTask*> wrap(std::vector<host::HostTask*> list) {
        for (auto& t : list) t = wrap(t);
        return list;
    }
    host::DependencyPtr wrap(host::DependencyPtr d) {
        return d ? std::make_shared<FaultyDependency>(std::move(d), *this) : nullptr;
    }
    // What a caller hands back (a task it got from us) as the real host's task.
    static host::HostTask& unwrap(host::HostTask& t) {
        auto* f = dynamic_cast<FaultyTask*>(&t);
        return f ? f->real() : t;
    }

    double windowTop() override { return hit("windowTop"), real_.windowTop(); }
    double windowHeight() override { return hit("windowHeight"), real_.windowHeight(); }
    double windowLeft() override { return hit("windowLeft"), real_.windowLeft(); }
    double windowWidth() override { return hit("windowWidth"), real_.windowWidth(); }
    std::string statusBar() override { return hit("statusBar"), real_.statusBar(); }
    void setStatusBar(std::string_view text) override { hit("setStatusBar"), real_.setStatusBar(text); }
    bool screenUpdating() override { return hit("screenUpdating"), real_.screenUpdating(); }
    void setScreenUpdating(bool on) override { hit("setScreenUpdating"), real_.setScreenUpdating(on); }
    int calculation() override { return hit("calculation"), real_.calculation(); }
    void setCalculation(int mode) override { hit("setCalculation"), real_.setCalculation(mode); }
    void calculateAll() override { hit("calculateAll"), real_.calculateAll(); }
    void calculateProject() override { hit("calculateProject"), real_.calculateProject(); }
    int projectCount() override { return hit("projectCount"), real_.projectCount(); }
    host::HostProject* activeProject() override {
        hit("activeProject");
        host::HostProject* p = real_.activeProject();
        if (!p) return nullptr;
        if (!project_ || projectOf_ != p) {
            project_ = std::make_unique<FaultyProject>(*p, *this);
            projectOf_ = p;
        }
        return project_.get();
    }
    void editModeProbe(int argument) override { hit("editModeProbe"), real_.editModeProbe(argument); }
    void selectAll() override { hit("selectAll"), real_.selectAll(); }
    void selectSheet() override { hit("selectSheet"), real_.selectSheet(); }
    void outlineShowAllTasks() override { hit("outlineShowAllTasks"), real_.outlineShowAllTasks(); }
    std::vector<host::HostTask*> activeSelectionTasks() override {
        hit("activeSelectionTasks");
        return wrap(real_.activeSelectionTasks());
    }
    void filterEdit(std::string_view name, const host::FilterCriterion& first) override {
        hit("filterEdit"), real_.filterEdit(name, first);
    }
    void filterAddCriterion(std::string_view name, const host::FilterCriterion& criterion) override {
        hit("filterAddCriterion"), real_.filterAddCriterion(name, criterion);
    }
    void filterApply(std::string_view name) override { hit("filterApply"), real_.filterApply(name); }
    void sort(std::string_view key1, bool ascending1, std::string_view key2, bool ascending2, bool renumber,
              bool keepOutline) override {
        hit("sort"), real_.sort(key1, ascending1, key2, ascending2, renumber, keepOutline);
    }
    host::FieldId fieldNameToFieldConstant(std::string_view name, int type) override {
        return hit("fieldNameToFieldConstant"), real_.fieldNameToFieldConstant(name, type);
    }
    std::string customFieldGetName(host::FieldId field) override {
        return hit("customFieldGetName"), real_.customFieldGetName(field);
    }
    void customFieldSetFormula(host::FieldId field, std::string_view formula) override {
        hit("customFieldSetFormula"), real_.customFieldSetFormula(field, formula);
    }
    void customFieldProperties(host::FieldId field, int attribute, int summaryCalc, bool graphicalIndicators,
                               bool required) override {
        hit("customFieldProperties"),
            real_.customFieldProperties(field, attribute, summaryCalc, graphicalIndicators, required);
    }

private:
    host::HostApplication& real_;
    FaultPlan& plan_;
    std::map<host::HostTask*, std::unique_ptr<FaultyTask>> tasks_;
    std::unique_ptr<FaultyProject> project_;
    host::HostProject* projectOf_ = nullptr;
};

// ---- forwarding, each call counted ------------------------------------------

inline long FaultyTask::id() { return app_.hit("Task.id"), real_.id(); }
inline long FaultyTask::uniqueId() { return app_.hit("Task.uniqueId"), real_.uniqueId(); }
inline std::string FaultyTask::name() { return app_.hit("Task.name"), real_.name(); }
inline host::DateTime FaultyTask::start() { return app_.hit("Task.start"), real_.start(); }
inline host::DateTime FaultyTask::finish() { return app_.hit("Task.finish"), real_.finish(); }
inline host::OptDate FaultyTask::actualStart() { return app_.hit("Task.actualStart"), real_.actualStart(); }
inline host::OptDate FaultyTask::actualFinish() { return app_.hit("Task.actualFinish"), real_.actualFinish(); }
inline long FaultyTask::totalSlack() { return app_.hit("Task.totalSlack"), real_.totalSlack(); }
inline bool FaultyTask::summary() { return app_.hit("Task.summary"), real_.summary(); }
inline int FaultyTask::constraintType() { return app_.hit("Task.constraintType"), real_.constraintType(); }
inline void FaultyTask::setConstraintType(int type) {
    app_.hit("Task.setConstraintType"), real_.setConstraintType(type);
}
inline std::string FaultyTask::constraintDate() { return app_.hit("Task.constraintDate"), real_.constraintDate(); }
inline void FaultyTask::setConstraintDate(std::string_view text) {
    app_.hit("Task.setConstraintDate"), real_.setConstraintDate(text);
}
inline std::string FaultyTask::deadline() { return app_.hit("Task.deadline"), real_.deadline(); }
inline void FaultyTask::setDeadline(std::string_view text) { app_.hit("Task.setDeadline"), real_.setDeadline(text); }
inline std::vector<host::HostTask*> FaultyTask::predecessorTasks() {
    app_.hit("Task.predecessorTasks");
    return app_.wrap(real_.predecessorTasks());
}
inline std::vector<host::HostTask*> FaultyTask::successorTasks() {
    app_.hit("Task.successorTasks");
    return app_.wrap(real_.successorTasks());
}
inline std::string FaultyTask::predecessors() { return app_.hit("Task.predecessors"), real_.predecessors(); }
inline std::string FaultyTask::getField(host::FieldId field) {
    return app_.hit("Task.getField"), real_.getField(field);
}
inline void FaultyTask::setField(host::FieldId field, std::string_view value) {
    app_.hit("Task.setField"), real_.setField(field, value);
}
inline std::string_view FaultyTask::getFieldView(host::FieldId field, std::string& scratch) {
    return app_.hit("Task.getFieldView"), real_.getFieldView(field, scratch);
}
inline void FaultyTask::predecessorTasksInto(std::vector<host::HostTask*>& out) {
    app_.hit("Task.predecessorTasksInto");
    real_.predecessorTasksInto(out);
    for (auto& t : out) t = app_.wrap(t);
}
inline void FaultyTask::successorTasksInto(std::vector<host::HostTask*>& out) {
    app_.hit("Task.successorTasksInto");
    real_.successorTasksInto(out);
    for (auto& t : out) t = app_.wrap(t);
}
inline std::vector<host::DependencyPtr> FaultyTask::dependencies() {
    app_.hit("Task.dependencies");
    auto list = real_.dependencies();
    for (auto& d : list) d = app_.wrap(d);
    return list;
}
inline host::DependencyPtr FaultyTask::addDependency(host::HostTask& predecessor, int type,
                                                     std::optional<long> lagMinutes) {
    app_.hit("Task.addDependency");
    return app_.wrap(real_.addDependency(FaultyApplication::unwrap(predecessor), type, lagMinutes));
}
inline host::DependencyPtr FaultyTask::addDependencyLagText(host::HostTask& predecessor, int type,
                                                            std::string_view lag) {
    app_.hit("Task.addDependencyLagText");
    return app_.wrap(real_.addDependencyLagText(FaultyApplication::unwrap(predecessor), type, lag));
}

inline host::HostTask& FaultyDependency::From() { return app_.hit("Dependency.From"), *app_.wrap(&real_->From()); }
inline host::HostTask& FaultyDependency::To() { return app_.hit("Dependency.To"), *app_.wrap(&real_->To()); }
inline int FaultyDependency::Type() { return app_.hit("Dependency.Type"), real_->Type(); }
inline long FaultyDependency::Lag() { return app_.hit("Dependency.Lag"), real_->Lag(); }
inline void FaultyDependency::Delete() { app_.hit("Dependency.Delete"), real_->Delete(); }

inline std::string FaultyProject::name() { return app_.hit("Project.name"), real_.name(); }
inline std::string FaultyProject::fullName() { return app_.hit("Project.fullName"), real_.fullName(); }
inline std::string FaultyProject::path() { return app_.hit("Project.path"), real_.path(); }
inline double FaultyProject::hoursPerDay() { return app_.hit("Project.hoursPerDay"), real_.hoursPerDay(); }
inline std::string FaultyProject::currentFilter() { return app_.hit("Project.currentFilter"), real_.currentFilter(); }
inline long FaultyProject::taskCount() { return app_.hit("Project.taskCount"), real_.taskCount(); }
inline host::HostTask* FaultyProject::taskById(long id) {
    app_.hit("Project.taskById");
    return app_.wrap(real_.taskById(id));
}
inline std::vector<host::HostTask*> FaultyProject::tasks() {
    app_.hit("Project.tasks");
    return app_.wrap(real_.tasks());
}

}  // namespace nodrava::testing
