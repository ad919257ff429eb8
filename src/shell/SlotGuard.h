#pragma once
// The one guard between Qt and a window's handlers: an exception must never
// leave a slot (Qt cannot unwind through its event loop, and the program would
// end with the planner's unsaved edits). Whatever a handler lets escape is
// reported as the unexpected-error dialog reports any trapped error, with the
// handler's name and module, and the window goes on.
//
//   connect(button, &QPushButton::clicked, this, guarded("btnAdd_Click", "frmMain", [this] { ... }));

#include <cstddef>
#include <exception>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace nodrava::shell {

// Reports an exception that reached the guard; also usable where a handler is
// called other than through a connection.
void reportEscaped(std::exception_ptr error, std::string_view procedureName, std::string_view moduleName);

namespace detail {
// Calls fn with as many of the signal's leading arguments as it takes, as Qt
// does for a plain slot.
template <typename Fn, typename Tuple, std::size_t... I>
constexpr bool takesFirst(std::index_sequence<I...>) {
    return std::is_invocable_v<Fn&, std::tuple_element_t<I, Tuple>...>;
}
template <std::size_t N, typename Fn, typename Tuple>
void callFirst(Fn& fn, Tuple& args) {
    if constexpr (takesFirst<Fn, Tuple>(std::make_index_sequence<N>{}))
        [&]<std::size_t... I>(std::index_sequence<I...>) { fn(std::get<I>(args)...); }
    (std::make_index_sequence<N>{});
    else if constexpr (N > 0) callFirst<N - 1>(fn, args);
    else static_assert(N > 0, "the handler takes none of the signal's arguments"); }
}  // namespace detail

template <typename Fn>
auto guarded(std::string procedureName, std::string moduleName, Fn fn) {
    return [procedure = std::move(procedureName), module = std::move(moduleName),
            fn = std::move(fn)](auto&&... args) mutable {
        try {
            auto all = std::forward_as_tuple(std::forward<decltype(args)>(args)...);
            detail::callFirst<sizeof...(args)>(fn, all);
        } catch (...) {
            reportEscaped(std::current_exception(), procedure, module);
        }
    };
}

}  // namespace nodrava::shell
