// The computer's time zone set through TZ for a test (POSIX rules, so no zone database is needed).
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace orv::testing {

// Sets TZ for the life of the object, and the zone it found again after.
class ScopedZone {
public:
    explicit ScopedZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace orv::testing
