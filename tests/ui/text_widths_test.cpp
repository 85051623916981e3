// The widest of many texts found from a few laid out: the same width as laying out every one, for
// the date texts the calendar windows hold their labels at, in the program's fonts.
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "shell/fonts.h"
#include "shell/text_widths.h"
#include "solar/gregorian_texts.h"
#include "solar/julian.h"

namespace orv {
namespace {

struct YearTexts {
    std::vector<QString> dates, days, isoDates, isoDays, julianDates;
};

// A date label's text: the date after a space.
QString Spaced(const std::string& text) { return " " + QString::fromStdString(text); }

// The texts of every day of Year, as the Gregorian and Julian windows reserve room for them.
YearTexts TextsOf(int32_t year) {
    YearTexts t;
    const double first = GregorianToFixed(year, 1, 1), next = GregorianToFixed(year + 1, 1, 1);
    for (double d = first; d < next; ++d) {
        const GregorianRecord g = FixedToGregorian(d, false);
        const ISORecord iso = FixedToISO(d);
        t.dates.push_back(Spaced(GregorianDateLongString(g)));
        t.days.push_back(QString::fromStdString(gregorian::DayOfYearText(g)));
        t.isoDates.push_back(Spaced(ISODateString(iso)));
        t.isoDays.push_back(QString::fromStdString(gregorian::ISODayOfYearText(iso)));
        t.julianDates.push_back(Spaced(JulianDateString(FixedToJulian(d, false, true))));
    }
    return t;
}

int Widest(const QFont& font, int alignment, const std::vector<QString>& texts, const std::vector<size_t>& which) {
    const QFontMetrics fm(font);
    int widest = 0;
    for (const size_t i : which)
        widest = std::max(widest, fm.boundingRect(QRect(0, 0, 4000, 400), alignment, texts.at(i)).width());
    return widest;
}

std::vector<size_t> Every(const std::vector<QString>& texts) {
    std::vector<size_t> all(texts.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

TEST(TextWidthsTest, TheFewTextsLaidOutGiveTheWidestOfEveryDayOfTheYear) {
    QFont bold = ProgramFont(kDefaultFace);
    bold.setBold(true);
    const std::vector<std::pair<const char*, QFont>> fonts = {
        {"default", ProgramFont(kDefaultFace)},
        {"default bold", bold},
        {"sans 12", ProgramFont("MS Sans Serif", 12)},
        {"serif", ProgramFont("Times New Roman", 10)},
        {"mono", ProgramFont("Courier New", 9)},
    };
    for (const int32_t year : {-3000, 1, 1582, 2000, 2026, 2027, 9999}) {
        const YearTexts t = TextsOf(year);
        for (const auto* texts : {&t.dates, &t.days, &t.isoDates, &t.isoDays, &t.julianDates})
            for (const auto& [name, font] : fonts)
                for (const int alignment : {int(Qt::AlignLeft | Qt::AlignVCenter), int(Qt::AlignHCenter | Qt::AlignVCenter)}) {
                    const std::vector<size_t> few = WidestTextCandidates(font, *texts);
                    EXPECT_LE(few.size(), 3u);
                    EXPECT_EQ(Widest(font, alignment, *texts, few), Widest(font, alignment, *texts, Every(*texts)))
                        << "year " << year << ", font " << name << ", texts like \"" << texts->front().toStdString()
                        << "\"";
                }
    }
}

TEST(TextWidthsTest, TextsShapingMayJoinAreAllLaidOut) {
    std::vector<QString> texts;
    for (int i = 0; i < 40; ++i) texts.push_back(QString("Day %1").arg(i));
    // Hebrew letters and a combining accent: their widths are not the sums of pairs.
    texts.push_back(QString::fromUtf8("\u05d9\u05d5\u05dd \u05e8\u05d0\u05e9\u05d5\u05df"));
    texts.push_back(QString::fromUtf8("Cafe\u0301 12"));
    const std::vector<size_t> few = WidestTextCandidates(ProgramFont(kDefaultFace), texts);
    EXPECT_NE(std::find(few.begin(), few.end(), 40u), few.end());
    EXPECT_NE(std::find(few.begin(), few.end(), 41u), few.end());
    // Fewer texts than are worth ranking: each is laid out.
    EXPECT_EQ(WidestTextCandidates(ProgramFont(kDefaultFace), {"a", "bb", "ccc"}), (std::vector<size_t>{0, 1, 2}));
}

}  // namespace
}  // namespace orv
