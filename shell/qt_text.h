// Text of the core (UTF-8 std::string) as the widgets take it.
#pragma once

#include <QString>

#include <string>

namespace orv {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace orv
