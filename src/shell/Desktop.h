#pragma once
// What the system asks of the desktop: open a document or address with its
// default program, start a program, sound the beep. Tests replace the hooks to
// see what would have been opened.

#include <QString>

#include <functional>

namespace nodrava::shell {

struct DesktopHooks {
    // The answer is not checked by the callers; a failure shows nothing.
    std::function<void(const QString& target)> open;
    // False when the program could not be started.
    std::function<bool(const QString& program)> start;
    std::function<void()> beep;
};

// Empty members fall back to the desktop. Returns the hooks replaced.
DesktopHooks setDesktopHooks(DesktopHooks hooks);

// An address ("https://...", "mailto:...") or a local file.
void openDocument(const QString& target);
bool startProgram(const QString& program);
void beep();

}  // namespace nodrava::shell
