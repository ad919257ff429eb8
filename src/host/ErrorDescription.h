#pragma once
// An error as every error report gives it: "number-text". A HostError keeps its
// own number, running out of memory is 7, and any other failure is 1004 with
// its own text.

#include <exception>
#include <string>
#include <string_view>

namespace nodrava::host {

std::string errorDescription(long number, std::string_view text);
std::string errorDescription(const std::exception& e);
// Inside a catch block: the error being handled, described as above.
std::string currentErrorDescription();

class Ui;
// Inside a catch block: the one way a trapped error reaches the user, the error
// report of `ui` with the line ("0" where a procedure keeps none), the error
// described as above, the procedure and its module.
void reportCurrentError(Ui& ui, std::string_view line, std::string_view procedure, std::string_view module);

}  // namespace nodrava::host
