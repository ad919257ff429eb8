#pragma once
// The error every failing host call raises: a number and a text, as the
// system's error traps report them ("number-text").

#include <stdexcept>
#include <string>

namespace nodrava::host {

class HostError : public std::runtime_error {
public:
    HostError(long number, const std::string& text) : std::runtime_error(text), number_(number) {}
    long number() const { return number_; }
    std::string text() const { return what(); }

private:
    long number_;
};

// Error numbers the host and the conversions raise.
namespace HostErrorCode {
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long InvalidArgument = 5;
constexpr long FileNotFound = 53;
constexpr long ObjectRequired = 424;
constexpr long ApplicationDefined = 1004;
// The host's own refusals: a call not possible in the current state (editing a
// cell, the wrong view), and an argument it cannot accept.
constexpr long MethodNotAvailable = 1100;
constexpr long ArgumentNotValid = 1101;
}  // namespace HostErrorCode

}  // namespace nodrava::host
