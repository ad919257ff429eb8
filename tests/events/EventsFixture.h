#pragma once
// A real schedule opened in the built-in host, with the main window's state and
// a recording notice interface around it.

#include "command/MainContext.h"
#include "host/BuiltinHost.h"
#include "schedule/DateText.h"
#include "schedule/FieldTable.h"
#include "trace/RecordingUi.h"
#include "trace/TraceList.h"

#include <string>

namespace nodrava::testing {

inline std::string sharedSchedule(const std::string& name) {
    return std::string(NODRAVA_SHARED_DIR) + "/data/mspdi/" + name;
}
inline std::string exampleSchedule() { return std::string(NODRAVA_SOURCE_DIR) + "/examples/office-building.xml"; }

struct EventsFixture {
    explicit EventsFixture(const std::string& path) {
        app.openFile(path);
        trace::optTraceBackward_Click(ctx);
    }
    host::HostTask& task(long id) { return ctx.task(id); }
    schedule::FieldId field(const char* name) { return app.fieldNameToFieldConstant(name); }
    std::string value(long id, const char* name) { return task(id).getField(field(name)); }
    void set(long id, const char* name, const std::string& v) { task(id).setField(field(name), v); }
    std::vector<std::string> listIds() const {
        std::vector<std::string> out;
        for (const auto& r : state.lstView) out.push_back(r.id);
        return out;
    }

    host::BuiltinApplication app;
    RecordingUi ui;
    command::MainState state;
    command::MainContext ctx{app, ui, state, {}};
};

}  // namespace nodrava::testing
