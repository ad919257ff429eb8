#pragma once
// Where a trapped procedure was when it failed, for the line of its error
// report. The procedure makes its place where its work begins (line 1) and marks
// each step as it starts it; the line shown is the last mark's line counted from
// there. Nothing is numbered by hand, and a number moves only when that
// procedure itself is edited.

#include <source_location>

namespace nodrava::command {

class ErrorPlace {
public:
    explicit ErrorPlace(std::source_location here = std::source_location::current())
        : first_(here.line()), at_(here.line()) {}
    void step(std::source_location here = std::source_location::current()) { at_ = here.line(); }
    int line() const { return static_cast<int>(at_) - static_cast<int>(first_) + 1; }

private:
    unsigned first_;
    unsigned at_;
};

}  // namespace nodrava::command
