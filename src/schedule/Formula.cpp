#include "schedule/Formula.h"

#include "schedule/FieldTable.h"
#include "schedule/FieldValues.h"
#include "schedule/ShownText.h"

#include <cctype>

namespace nodrava::schedule {

Formula Formula::parse(std::string_view text, const Project& project) {
    Formula f;
    f.text_ = std::string(text);
    size_t pos = 0;
    auto skip = [&] {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    };
    auto error = [&](const std::string& what) {
        return FormulaError(what + " at position " + std::to_string(pos + 1) + " of the formula \"" + shownValue(text) +
                            "\"");
    };
    skip();
    if (pos == text.size()) throw error("an empty formula");
    while (true) {
        skip();
        if (pos == text.size()) throw error("a value is missing");
        Part part;
        if (text[pos] == '"') {
            ++pos;
            while (true) {
                if (pos == text.size()) throw error("a closing quote is missing");
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        part.literal += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                part.literal += text[pos++];
            }
        } else if (text[pos] == '[') {
            const size_t close = text.find(']', pos);
            if (close == std::string_view::npos) throw error("a closing bracket is missing");
            const std::string_view name = text.substr(pos + 1, close - pos - 1);
            const FieldInfo* field = fieldByName(name, project);
            if (!field) throw error("the unknown field [" + std::string(name) + "]");
            part.isField = true;
            part.field = field->id;
            pos = close + 1;
        } else {
            throw error("something other than a quoted text or a [field]");
        }
        f.parts_.push_back(std::move(part));
        skip();
        if (pos == text.size()) break;
        if (text[pos] != '&') throw error("an operator other than &");
        ++pos;
    }
    return f;
}

std::string Formula::evaluate(const Project& project, const Task& task) const {
    std::string out;
    for (const Part& p : parts_) out += p.isField ? fieldText(project, task, p.field) : p.literal;
    return out;
}

bool Formula::readsFields() const {
    for (const Part& p : parts_)
        if (p.isField) return true;
    return false;
}

}  // namespace nodrava::schedule
