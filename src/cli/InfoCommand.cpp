// nodrava-cli info FILE: what a schedule holds, at a glance.

#include "cli/Command.h"
#include "cli/Json.h"
#include "cli/Messages.h"
#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"
#include "schedule/ShownText.h"

#include <map>
#include <optional>
#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::schedule;

const char* constraintName(ConstraintType c) {
    switch (c) {
        case ConstraintType::AsSoonAsPossible: return "ASAP";
        case ConstraintType::AsLateAsPossible: return "ALAP";
        case ConstraintType::MustStartOn: return "MSO";
        case ConstraintType::MustFinishOn: return "MFO";
        case ConstraintType::StartNoEarlierThan: return "SNET";
        case ConstraintType::StartNoLaterThan: return "SNLT";
        case ConstraintType::FinishNoEarlierThan: return "FNET";
        case ConstraintType::FinishNoLaterThan: return "FNLT";
    }
    return "?";
}

int info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const FileArguments a = fileArguments(args, false, {"--json"});
    const std::string& path = a.file;
    const Messages msg("info", err);
    ProjectFile* file = nullptr;
    try {
        file = &keptUntilExit(ProjectFile::load(path));
    } catch (const FileError& e) {
        msg.error(e.what());
        return kExitFailed;
    }
    for (const auto& w : file->warnings()) msg.warning(w);
    const Project& p = file->project();

    int tasks = 0, summaries = 0, milestones = 0, blank = 0, deadlines = 0;
    std::map<int, int> constraints;
    std::map<FieldId, int> custom;
    for (const Task& t : p.tasks) {
        if (t.uid == 0 && t.outlineLevel == 0) continue;  // the project summary row
        if (t.isNull) {
            ++blank;
            continue;
        }
        ++tasks;
        summaries += t.summary;
        milestones += t.milestone;
        deadlines += t.deadline.has_value();
        ++constraints[static_cast<int>(t.constraintType)];
        for (const auto& [id, value] : t.custom)
            if (!value.empty()) ++custom[id];
    }
    int byType[4] = {};
    for (const Link& l : p.links) ++byType[static_cast<int>(l.type)];

    // Field names as the host spells them, with the custom name when there is one.
    struct Used {
        std::string name, alias;
        int tasks;
    };
    std::vector<Used> used;
    for (const auto& [id, n] : custom) {
        const FieldInfo* f = findField(id);
        const FieldDefinition* d = p.fieldDefinition(id);
        std::string name = f ? f->name : d && !d->fieldName.empty() ? d->fieldName : "field " + std::to_string(id);
        used.push_back({name, d ? d->alias : std::string(), n});
    }
    const char* typeNames[4] = {"FF", "FS", "SF", "SS"};

    if (a.has("--json")) {
        JsonWriter j(out);
        j.beginObject();
        j.member("project", p.name).member("title", p.title).member("file", path);
        j.member("start", p.startDate ? std::optional(formatIsoDateTime(*p.startDate)) : std::nullopt);
        j.member("finish", p.finishDate ? std::optional(formatIsoDateTime(*p.finishDate)) : std::nullopt);
        j.member("tasks", tasks).member("summaries", summaries).member("milestones", milestones);
        j.member("blankRows", blank).member("deadlines", deadlines);
        j.key("links").beginObject().member("total", p.links.size());
        for (int type : {1, 3, 0, 2}) j.member(typeNames[type], byType[type]);
        j.member("leftOut", file->warnings().size()).endObject();
        j.key("constraints").beginObject();
        for (const auto& [type, n] : constraints) j.member(constraintName(static_cast<ConstraintType>(type)), n);
        j.endObject();
        j.key("customFields").beginArray();
        for (const Used& u : used)
            j.beginObject().member("field", u.name).member("customName", u.alias).member("tasks", u.tasks).endObject();
        j.endArray().endObject();
        return kExitOk;
    }

    // Names come from the file: escaped, so a planted escape sequence never reaches the terminal.
    out << "Project: " << (p.name.empty() ? "(no name)" : escapedText(p.name));
    if (!p.title.empty() && p.title != p.name) out << " - " << escapedText(p.title);
    out << "\nFile: " << path << "\n";
    if (p.startDate) out << "Start: " << formatIsoDateTime(*p.startDate) << "\n";
    if (p.finishDate) out << "Finish: " << formatIsoDateTime(*p.finishDate) << "\n";
    out << "Tasks: " << tasks << " (summaries " << summaries << ", milestones " << milestones << ")\n";
    out << "Blank rows: " << blank << "\n";
    out << "Links: " << p.links.size() << " (FS " << byType[1] << ", SS " << byType[3] << ", FF " << byType[0]
        << ", SF " << byType[2] << ")";
    if (!file->warnings().empty()) out << ", " << file->warnings().size() << " left out of the schedule";
    out << "\nConstraints:";
    if (constraints.empty()) out << " none";
    const char* sep = " ";
    for (const auto& [type, n] : constraints) {
        out << sep << constraintName(static_cast<ConstraintType>(type)) << " " << n;
        sep = ", ";
    }
    out << "\nDeadlines: " << deadlines << "\n";
    out << "Custom fields in use:";
    if (used.empty()) out << " none";
    out << "\n";
    for (const Used& u : used)
        out << "  " << escapedText(u.name) << (u.alias.empty() ? "" : " (" + escapedText(u.alias) + ")") << ": "
            << plural(u.tasks, "task") << "\n";
    return kExitOk;
}

const CommandRegistration registration{Command{
    "info", "info FILE [--json]", "show what a Project XML schedule holds: tasks, links, constraints, custom fields",
    "  FILE                      a schedule saved as Project XML (.xml)\n"
    "  --json                    the same as one JSON object (dates in ISO 8601)\n",
    info}};

}  // namespace
}  // namespace nodrava::cli
