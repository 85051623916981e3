#include "shell/program_places.h"

#include <sstream>

#include "foundation/preferences_store.h"

namespace orv {

std::string ProgramPlaceText(const std::string& top, const std::string& left, bool placedByUser) {
    return placedByUser ? std::string() : top + " " + left;
}

bool StoredPlaceIsProgram(const std::string& top, const std::string& left, const std::string& programPlace) {
    return !programPlace.empty() && !top.empty() && !left.empty() && programPlace == top + " " + left;
}

namespace {

constexpr const char* kOwners[] = {"Rules", "Program", "User"};

// The words of Text, split at blanks; nothing when there are more than Most.
std::vector<std::string> Words(const std::string& text, size_t most) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        if (words.size() == most) return {};
        words.push_back(w);
    }
    return words;
}

std::optional<int32_t> Coordinate(const std::string& word) {
    const auto v = ParseLongSetting(word);
    return v && AcceptableWindowPosition(*v) ? v : std::nullopt;
}

std::optional<int32_t> Extent(const std::string& word) {
    const auto v = ParseLongSetting(word);
    return v && *v >= 0 && *v <= kMaxWindowCoord ? v : std::nullopt;
}

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }
std::string FromDash(const std::string& word) { return word == "-" ? std::string() : word; }

}  // namespace

std::string PlaceText(const StoredPlace& p) {
    return std::string(kOwners[static_cast<int>(p.owner)]) + " " + IntSettingText(p.left) + " " + IntSettingText(p.top) +
           " " + IntSettingText(p.width) + " " + IntSettingText(p.height) + " " + IntSettingText(p.areaWidth) + " " +
           IntSettingText(p.areaHeight) + " for " + OrDash(p.written.top) + " " + OrDash(p.written.left) + " " +
           OrDash(p.written.width) + " " + OrDash(p.written.height);
}

std::optional<StoredPlace> ParsePlace(const std::string& text) {
    const std::vector<std::string> w = Words(text, 12);
    if (w.size() != 12 || w[7] != "for") return std::nullopt;
    StoredPlace p;
    bool owner = false;
    for (int o = 0; o < 3; ++o)
        if (w[0] == kOwners[o]) {
            p.owner = static_cast<placement::Owner>(o);
            owner = true;
        }
    const auto left = Coordinate(w[1]), top = Coordinate(w[2]);
    const auto width = Extent(w[3]), height = Extent(w[4]), areaWidth = Extent(w[5]), areaHeight = Extent(w[6]);
    if (!owner || !left || !top || !width || !height || !areaWidth || !areaHeight) return std::nullopt;
    if (*width <= 0 || *height <= 0) return std::nullopt;
    p.left = *left;
    p.top = *top;
    p.width = *width;
    p.height = *height;
    p.areaWidth = *areaWidth;
    p.areaHeight = *areaHeight;
    p.written = {FromDash(w[8]), FromDash(w[9]), FromDash(w[10]), FromDash(w[11])};
    return p;
}

std::string StoodText(const std::vector<StoodIn>& stood) {
    std::string text;
    for (const StoodIn& s : stood) {
        if (!text.empty()) text += "; ";
        text += IntSettingText(s.areaWidth) + " " + IntSettingText(s.areaHeight) + " " + IntSettingText(s.left) + " " +
                IntSettingText(s.top) + " " + IntSettingText(s.width) + " " + IntSettingText(s.height);
    }
    return text;
}

std::vector<StoodIn> ParseStood(const std::string& text) {
    // A session has at most one layout for each of a few area sizes.
    constexpr size_t kMostAreas = 64;
    std::vector<StoodIn> stood;
    std::istringstream in(text);
    for (std::string group; std::getline(in, group, ';');) {
        const std::vector<std::string> w = Words(group, 6);
        if (w.size() != 6 || stood.size() == kMostAreas) return {};
        const auto aw = Extent(w[0]), ah = Extent(w[1]), left = Coordinate(w[2]), top = Coordinate(w[3]);
        const auto width = Extent(w[4]), height = Extent(w[5]);
        if (!aw || !ah || !left || !top || !width || !height) return {};
        stood.push_back({*aw, *ah, *left, *top, *width, *height});
    }
    return stood;
}

std::string ContentText(const StoredContent& c) {
    return IntSettingText(c.width) + " " + IntSettingText(c.height) + " " + IntSettingText(c.placedWidth) + " " +
           IntSettingText(c.placedHeight) + " for " + OrDash(c.written.top) + " " + OrDash(c.written.left) + " " +
           OrDash(c.written.width) + " " + OrDash(c.written.height);
}

std::optional<StoredContent> ParseContent(const std::string& text) {
    const std::vector<std::string> w = Words(text, 9);
    if (w.size() != 9 || w[4] != "for") return std::nullopt;
    const auto width = Extent(w[0]), height = Extent(w[1]), placedWidth = Extent(w[2]), placedHeight = Extent(w[3]);
    if (!width || !height || !placedWidth || !placedHeight || *width <= 0 || *height <= 0 || *placedWidth <= 0 ||
        *placedHeight <= 0)
        return std::nullopt;
    return StoredContent{*width,
                         *height,
                         *placedWidth,
                         *placedHeight,
                         {FromDash(w[5]), FromDash(w[6]), FromDash(w[7]), FromDash(w[8])}};
}

}  // namespace orv
