#include "shell/text_widths.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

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

// What one font's characters take, shaped once a session: the date texts of the windows share
// most of their pairs, and so do the years. Advances are whole fractions of a pixel (1/64), so the
// sums made of them are exact. Most characters are ASCII, looked up directly; the others by hash.
class Shaped {
public:
    Shaped() { ascii_.fill(kUnknown); }

    // The width of the text in the font of Fm, each character's advance plus the kerning with
    // the one before.
    qreal Width(const QFontMetricsF& fm, const QString& t) {
        if (t.isEmpty()) return 0;
        qreal width = Single(fm, t.front());
        for (qsizetype k = 1; k < t.size(); ++k) width += After(fm, t[k - 1], t[k]);
        return width;
    }

private:
    static constexpr qreal kUnknown = -1e300;

    qreal Single(const QFontMetricsF& fm, QChar c) {
        const auto it = single_.constFind(c.unicode());
        if (it != single_.constEnd()) return *it;
        return *single_.insert(c.unicode(), fm.horizontalAdvance(QString(c)));
    }
    // What B adds after A: the pair's width less A's.
    qreal After(const QFontMetricsF& fm, QChar a, QChar b) {
        if (a.unicode() < 128 && b.unicode() < 128) {
            qreal& kept = ascii_[static_cast<size_t>(a.unicode()) * 128 + b.unicode()];
            if (kept == kUnknown) kept = fm.horizontalAdvance(QString(a) + b) - Single(fm, a);
            return kept;
        }
        const uint32_t key = static_cast<uint32_t>(a.unicode()) << 16 | b.unicode();
        const auto it = other_.constFind(key);
        if (it != other_.constEnd()) return *it;
        return *other_.insert(key, fm.horizontalAdvance(QString(a) + b) - Single(fm, a));
    }

    QHash<char16_t, qreal> single_;
    std::array<qreal, 128 * 128> ascii_{};
    QHash<uint32_t, qreal> other_;
};

}  // namespace

std::vector<size_t> WidestTextCandidates(const QFont& font, const std::vector<QString>& texts) {
    std::vector<size_t> chosen;
    if (texts.size() <= kFewTexts) {
        for (size_t i = 0; i < texts.size(); ++i) chosen.push_back(i);
        return chosen;
    }
    static std::map<QString, std::unique_ptr<Shaped>> shapedByFont;
    std::unique_ptr<Shaped>& shaped = shapedByFont[font.key()];
    if (!shaped) shaped = std::make_unique<Shaped>();
    const QFontMetricsF fm(font);

    std::vector<std::pair<qreal, size_t>> ranked;
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        if (!RankedByPairs(t)) {
            chosen.push_back(i);
            continue;
        }
        ranked.emplace_back(shaped->Width(fm, t), i);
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
