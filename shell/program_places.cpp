#include "shell/program_places.h"

namespace orv {

std::string ProgramPlaceText(const std::string& top, const std::string& left, bool placedByUser) {
    return placedByUser ? std::string() : top + " " + left;
}

bool StoredPlaceIsProgram(const std::string& top, const std::string& left, const std::string& programPlace) {
    return !programPlace.empty() && !top.empty() && !left.empty() && programPlace == top + " " + left;
}

}  // namespace orv
