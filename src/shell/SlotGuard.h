#pragma once
// The one guard between Qt and a window's handlers: an exception must never
// leave a slot (Qt cannot unwind through its event loop, and the program would
// end with the planner's unsaved edits). Whatever a handler lets escape is
// reported as the unexpected-error dialog reports any trapped error, with the
// handler's name and module, and the window goes on.
//
//   connect(button, &QPushButton::clicked, this, guarded("btnAdd_Click", "frmMain", [this] { ... }));


#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace nodrava::shell {

// Reports an exception that reached the guard; also usable where a handler is
// called other than through a connection.
void reportEscaped(std::exception_ptr error, std::string_view procedureName, std::string_view moduleName);

template <typename Fn>
auto guarded(std::string procedureName, std::string moduleName, Fn fn) {
    return [procedure = std::move(procedureName), module = std::move(moduleName), fn = std::move(fn)](auto&&... args) {
        try {
            // Handlers take the signal's arguments or none.
            if constexpr (std::is_invocable_v<Fn&, decltype(args)...>) fn(std::forward<decltype(args)>(args)...);
            else fn();
        } catch (...) {
            reportEscaped(std::current_exception(), procedure, module);
        }
    };
}

}  // namespace nodrava::shell
