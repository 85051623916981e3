/*
 * Turns a window's "Content" value into its nine-word text and back. ContentText writes the
 * asked-for width and height, the frame's size, the word "for", then the four section texts, with
 * "-" for an empty one. ParseContent splits the text at blanks, checks its shape and its four
 * numbers, and rebuilds the content from words 0, 1 and 5 to 8, dropping the frame's size. OrDash
 * and FromDash undo each other, so an empty section text comes back empty.
 */
#include "shell/program_places.h"

#include <sstream>
#include <vector>

#include "foundation/preferences_store.h"

namespace orv {

namespace {

// The words of Text, split at blanks; nothing when there are more than Most.
std::vector<std::string> Words(const std::string& text, size_t most) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        // A tenth word gives an empty result at once, so a text longer than Most words reads as
        // nothing rather than being cut short.
        if (words.size() == most) return {};
        words.push_back(w);
    }
    return words;
}

std::optional<int32_t> Extent(const std::string& word) {
    const auto v = ParseLongSetting(word);
    // Only 0 through kMaxWindowCoord pass; a word that does not parse, or one out of range, gives
    // nothing.
    return v && *v >= 0 && *v <= kMaxWindowCoord ? v : std::nullopt;
}

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }
std::string FromDash(const std::string& word) { return word == "-" ? std::string() : word; }

}  // namespace

std::string ContentText(const StoredContent& c, int32_t frameWidth, int32_t frameHeight) {
    return IntSettingText(c.width) + " " + IntSettingText(c.height) + " " + IntSettingText(frameWidth) + " " +
           IntSettingText(frameHeight) + " for " + OrDash(c.written.top) + " " + OrDash(c.written.left) + " " +
           OrDash(c.written.width) + " " + OrDash(c.written.height);
}

std::optional<StoredContent> ParseContent(const std::string& text) {
    const std::vector<std::string> w = Words(text, 9);
    if (w.size() != 9 || w[4] != "for") return std::nullopt;
    const auto width = Extent(w[0]), height = Extent(w[1]), frameWidth = Extent(w[2]), frameHeight = Extent(w[3]);
    // Extent lets 0 through, but a window of zero width or height cannot be real, so any zero
    // rejects the whole text.
    if (!width || !height || !frameWidth || !frameHeight || *width <= 0 || *height <= 0 || *frameWidth <= 0 ||
        *frameHeight <= 0)
        return std::nullopt;
    return StoredContent{*width, *height, {FromDash(w[5]), FromDash(w[6]), FromDash(w[7]), FromDash(w[8])}};
}

}  // namespace orv
