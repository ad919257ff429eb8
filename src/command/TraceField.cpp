#include "command/TraceField.h"

#include <cctype>
#include <string>

namespace nodrava::command {

namespace {

bool startsWithText(const std::string& name) {
    static const char kText[] = "text";
    if (name.size() < 4) return false;
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kText[i]) return false;
    return true;
}

}  // namespace

bool Verify_Trace_Field(MainContext& c) {
    MainState& s = c.state;
    ErrorPlace where;
    try {
        if (!startsWithText(s.TraceFieldName)) {
            c.ui.showMessage("Please identify the empty MSProject text field to store the trace code.", false);
            return false;
        }
        where.step();
        s.TraceFieldID = c.app.fieldNameToFieldConstant(s.TraceFieldName, 0);
        where.step();
        c.app.customFieldProperties(s.TraceFieldID, 0, 10, false, false);
        return true;
    } catch (...) {
        reportCurrentError(c, where, "Verify_Trace_Field");
        return false;
    }
}

void emptyFieldInEveryTask(MainContext& c, host::FieldId field) {
    c.app.customFieldSetFormula(field, "\"\"");
    c.app.customFieldProperties(field, 1, 11, false, false);
    c.app.customFieldProperties(field, 0, 10, false, false);
}

}  // namespace nodrava::command
