#pragma once
// Custom field formulas. The host evaluates a small, strict language: string
// literals ("" is the empty text, a doubled quote inside stands for one quote),
// field references in brackets ([Text1], [Name], a custom name such as
// [Cost Code]) and & to join them. Anything else is refused when the formula is
// set, so a formula never silently computes the wrong thing.

#include "schedule/Model.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::schedule {

struct FormulaError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

class Formula {
public:
    // Throws FormulaError naming the position of the first thing it cannot read,
    // or a field it does not know. Custom names are looked up in `project`.
    static Formula parse(std::string_view text, const Project& project);

    // The formula's value for one task, as text.
    std::string evaluate(const Project& project, const Task& task) const;

    const std::string& text() const { return text_; }
    // Whether the value depends on the task at all (a formula of literals alone does not).
    bool readsFields() const;

private:
    struct Part {
        bool isField = false;
        std::string literal;
        FieldId field = 0;
    };
    std::string text_;
    std::vector<Part> parts_;
};

}  // namespace nodrava::schedule
