// The boundary of every connected slot. Qt's signal dispatch does not allow an exception to leave
// a slot, so each handler a window connects runs inside Guarded: an unexpected error is reported
// in a message box where it happens and the program goes on with its state intact. The event
// loop's own catch (GuardedApplication::notify) is only the last net.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace orv {

// Tells the user of an unexpected error; Error is null when it carries no text.
void ReportUnexpectedError(const std::exception* error);

namespace guarded_detail {

// Calls F with all of the signal's arguments, with its first one only, or with none: whichever
// it takes, as Qt does for a slot that takes fewer arguments than its signal gives.
template <class F, class... Args>
void CallWithWhatItTakes(F& f, Args&&... args) {
    if constexpr (std::is_invocable_v<F&, Args&&...>) {
        f(std::forward<Args>(args)...);
    } else if constexpr (sizeof...(Args) > 0) {
        [&f](auto&& first, auto&&...) {
            if constexpr (std::is_invocable_v<F&, decltype(first)>)
                f(std::forward<decltype(first)>(first));
            else
                f();
        }(std::forward<Args>(args)...);
    } else {
        f();
    }
}

}  // namespace guarded_detail

// The handler F, run so that no exception leaves it.
template <class F>
auto Guarded(F f) {
    return [f = std::move(f)](auto&&... args) mutable {
        try {
            guarded_detail::CallWithWhatItTakes(f, std::forward<decltype(args)>(args)...);
        } catch (const std::exception& e) {
            ReportUnexpectedError(&e);
        } catch (...) {
            ReportUnexpectedError(nullptr);
        }
    };
}

}  // namespace orv
