#pragma once
// A notice interface for tests: what the routines showed and reported, in order.

#include "host/Ui.h"

#include <string>
#include <vector>

namespace nodrava::testing {

// Records what the routines show; messages and error reports in order.
class RecordingUi : public host::Ui {
public:
    struct Report {
        std::string line, description, procedure, module;
    };
    void showMessage(std::string_view text, bool wordWrap) override {
        messages.emplace_back(text);
        wraps.push_back(wordWrap);
    }
    void reportError(std::string_view line, std::string_view description, std::string_view procedure,
                     std::string_view module) override {
        errors.push_back({std::string(line), std::string(description), std::string(procedure), std::string(module)});
    }
    void doEvents() override { ++events; }

    std::vector<std::string> messages;
    std::vector<bool> wraps;
    std::vector<Report> errors;
    long events = 0;
};

}  // namespace nodrava::testing
