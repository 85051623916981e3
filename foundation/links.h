// A link: a call from code low in the layers into code above it, which the lower code cannot
// include. Every link of the core is declared beside the code that calls it and installed by one
// function, InstallCoreLinks (almanac/core_links.h), which ResetSharedState calls before anything
// else: the program's start and every test reach it through the same call.
//
// A link called before it was installed is a fault in how the program was put together, never a
// case to work around: the call throws std::logic_error naming the link, rather than computing
// something else without a word.
#pragma once

#include <stdexcept>
#include <string>

namespace orv {

template <typename Signature>
class Link;

template <typename R, typename... Args>
class Link<R(Args...)> {
public:
    using Function = R (*)(Args...);

    explicit constexpr Link(const char* name) : name_(name) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Points the link at its function (nullptr leaves it unset).
    void Install(Function function) { function_ = function; }
    bool Installed() const { return function_ != nullptr; }
    const char* Name() const { return name_; }

    // Calls the installed function; throws std::logic_error when none is installed.
    R operator()(Args... args) const {
        if (function_ == nullptr)
            throw std::logic_error(std::string("The link ") + name_ +
                                   " was called before it was installed (InstallCoreLinks)");
        return function_(args...);
    }

private:
    const char* name_;
    Function function_ = nullptr;
};

}  // namespace orv
