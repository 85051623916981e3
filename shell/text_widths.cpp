#include "shell/text_widths.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>

namespace orv {
namespace {

// Below this many texts, laying each out costs less than ranking them.
constexpr size_t kFewTexts = 24;
// How many of the widest-ranked widths are laid out (one text of each).
constexpr size_t kTopRanks = 3;

// Letters, digits and signs that shaping neither joins, reorders nor combines.
bool RankedByPairs(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u > 0x7e && u < 0xa0) || u > 0x24f) return false;
    }
    return true;
}

}  // namespace

std::vector<size_t> WidestTextCandidates(const QFont& font, const std::vector<QString>& texts) {
    std::vector<size_t> chosen;
    if (texts.size() <= kFewTexts) {
        for (size_t i = 0; i < texts.size(); ++i) chosen.push_back(i);
        return chosen;
    }
    const QFontMetricsF fm(font);
    // Widths of one character and of two neighbours, each shaped once. Advances are whole
    // fractions of a pixel (1/64), so the sums below are exact.
    QHash<char16_t, qreal> single;
    QHash<uint32_t, qreal> pair;
    const auto widthOf = [&](QChar c) {
        auto it = single.constFind(c.unicode());
        if (it == single.constEnd()) it = single.insert(c.unicode(), fm.horizontalAdvance(QString(c)));
        return *it;
    };
    const auto widthOfPair = [&](QChar a, QChar b) {
        const uint32_t key = static_cast<uint32_t>(a.unicode()) << 16 | b.unicode();
        auto it = pair.constFind(key);
        if (it == pair.constEnd()) it = pair.insert(key, fm.horizontalAdvance(QString(a) + b));
        return *it;
    };

    std::vector<std::pair<qreal, size_t>> ranked;
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        if (!RankedByPairs(t)) {
            chosen.push_back(i);
            continue;
        }
        // Each character's advance plus the kerning between it and the one before.
        qreal width = t.isEmpty() ? 0 : widthOf(t.front());
        for (qsizetype k = 1; k < t.size(); ++k) width += widthOfPair(t[k - 1], t[k]) - widthOf(t[k - 1]);
        ranked.emplace_back(width, i);
    }
    std::sort(ranked.begin(), ranked.end(), std::greater<>());
    size_t ranks = 0;
    for (size_t r = 0; r < ranked.size() && ranks < kTopRanks; ++r)
        if (r == 0 || ranked[r].first != ranked[r - 1].first) {
            chosen.push_back(ranked[r].second);
            ++ranks;
        }
    return chosen;
}

}  // namespace orv
