/*
 * Holds the name rows of every variant and builds from them eight ready tables: each of the four
 * variants, in English and transliterated. Build copies one column of each row table into an
 * OrientNameTables and applies the English exceptions. NameTablesFor builds all eight on first use
 * and hands out references to them. OrientNames picks the variant and language shown, and
 * VariantName labels the variant; indexes outside 0 to 2 fall to Vietnamese.
 */
#include "lunar/oriental_names.h"

#include "foundation/state.h"
#include "lunar/lunar_state.h"

namespace orv::oriental {

namespace {

// One name in English and in the four transliterations, in the order of the variants.
struct NameRow {
    // variant[v] is the name for variant v: 0 Chinese, 1 Japanese, 2 Korean, 3 Vietnamese.
    const char* english;
    const char* variant[4];
};

// English, Chinese, Japanese, Korean, Vietnamese.
constexpr NameRow kStems[] = {
    {"Tree", {"jia", "ko/kinoe", "Kap", "Giáp"}},
    {"Tree", {"yi", "otsu/kinoto", "El", "Át"}},
    {"Fire", {"bîng", "hei/hinoe", "Byung", "Bính"}},
    {"Fire", {"ding", "tei/hinoto", "Jung", "Dinh"}},
    {"Earth", {"wù", "bo/tsuchinoe", "Mu", "Mâu"}},
    {"Earth", {"jî", "ki/tsuchinoto", "Ki", "Ky"}},
    {"Gold", {"geng", "ko/kanoe", "Kyung", "Canh"}},
    {"Gold", {"xin", "shin/kanoto", "Shin", "Tân"}},
    {"Water", {"rén", "jin/mizunoe", "Im", "Nhâm"}},
    {"Water", {"gui", "ki/mizunoto", "Gye", "Quý"}},
};
// English, Chinese, Japanese, Korean, Vietnamese.
constexpr NameRow kBranches[] = {
    {"Rat", {"zi", "shi/ne", "Ja", "Tý"}},
    {"Ox", {"chou", "chu/ushi", "Chuk", "Suu"}},
    {"Tiger", {"yin", "in/tora", "In", "Dân"}},
    {"Rabbit", {"mao", "bo/u", "Myo", "Mão"}},
    {"Dragon", {"chén", "shin/tatsu", "Jin", "Thìn"}},
    {"Snake", {"si", "shi/mi", "Sa", "Tÿ"}},
    {"Horse", {"wù", "go/uma", "Oh", "Ngo"}},
    {"Goat", {"wèi", "mi or bi/hitsuji", "Mi", "Mùi"}},
    {"Monkey", {"shen", "shin/saru", "Shin", "Thân"}},
    {"Chicken", {"you", "yu/tori", "Yoo", "Dâu"}},
    {"Dog", {"xu", "jutsu/inu", "Sool", "Tuát"}},
    {"Pig", {"hài", "gai/i", "Hae", "Hoi"}},
};
// English, Chinese, Japanese, Korean, Vietnamese.
constexpr NameRow kMinorTerms[] = {
    {"Minor", {"jiéqì", "sekki", "jeolgi", "tiêt khí"}},
    {"Begin spring", {"Lìchun", "Risshun", "ipchun", "Lâp xuân"}},
    {"Insects wake", {"Jingzhé", "Keichitsu", "gyeongchip", "Kinh trâp"}},
    {"Pure brightness", {"Qingmíng", "Seimei", "cheongmyeong", "Thanh minh"}},
    {"Begin summer", {"Lìxià", "Rikka", "ipha", "Lâp ha"}},
    {"Grain in ear", {"Mángzhòng", "Boshu", "mangjong", "Mang chung"}},
    {"Slight heat", {"Xiaoshu", "Shosho", "soseo", "Tiêu thu"}},
    {"Begin autumn", {"Lìqiu", "Risshu", "ipchu", "Lâp thu"}},
    {"White dew", {"Báilù", "Hakuro", "baekro", "Bach lô"}},
    {"Cold dew", {"Hánlù", "Kanro", "hallo", "Hàn lô"}},
    {"Begin winter", {"Lìdong", "Ritto", "ipdong", "Lâp dông"}},
    {"Great snow", {"Dàxue", "Taisetsu", "daeseol", "Dai tuyêt"}},
    {"Slight cold", {"Xiaohán", "Shokan", "sohan", "Tiêu hàn"}},
};
// English, Chinese, Japanese, Korean, Vietnamese.
constexpr NameRow kMajorTerms[] = {
    {"Major", {"zhongqì", "zhongqì", "zhongqì", "trung khí"}},
    {"Rain water", {"Yushui", "Usui", "usu", "Vu thuy"}},
    {"Spring equinox", {"Chunfen", "Shunbun", "chunbun", "Xuân phân"}},
    {"Grain rain", {"Guyu", "Kokuu", "gogu", "Côc vu"}},
    {"Grain full", {"Xiaoman", "Shoman", "soman", "Tiêu man"}},
    {"Summer solstice", {"Xiàzhì", "Geshi", "haji", "Ha chi"}},
    {"Great heat", {"Dàshu", "Taisho", "daeseo", "Dai thur"}},
    {"Limit of heat", {"Chushu", "Shosho", "cheoseo", "Xu thu"}},
    {"Autumn equinox", {"Qiufen", "Shubun", "chubun", "Thu phân"}},
    {"Descent of frost", {"Shuangjiàng", "Soko", "sanggang", "Surong giáng"}},
    {"Slight snow", {"Xiaoxue", "Shosetsu", "soseol", "Tiêu tuyêt"}},
    {"Winter solstice", {"Dongzhì", "Toji", "dongji", "Dông chí"}},
    {"Great cold", {"Dàhán", "Daikan", "daehan", "Dai hàn"}},
};
// English, Chinese, Japanese, Korean, Vietnamese.
constexpr NameRow kMonths[] = {
    {"Principle Month", {"zhengyuè", "shogatsu", "Il wol", "Giêng"}},
    {"2nd Month", {"èryuè", "nigatsu", "Ee wol", "Hai"}},
    {"3rd Month", {"sanyuè", "sangatsu", "Sam wol", "Ba"}},
    {"4th Month", {"sìyuè", "shigatsu", "Sa wol", "Tu"}},
    {"5th Month", {"wuyuè", "gogatsu", "Oh wol", "Näm"}},
    {"6th Month", {"liùyuè", "rokugatsu", "Yuke wol", "Sáu"}},
    {"7th Month", {"qiyuè", "shichigatsu", "Chil wol", "Bày"}},
    {"8th Month", {"bayuè", "hachigatsu", "Pal wol", "Tám"}},
    {"9th Month", {"jiuyuè", "kugatsu", "Koo wol", "Chín"}},
    {"10th Month", {"shíyuè", "jugatsu", "Shi wol", "Muòi"}},
    {"11th Month", {"shíyiyuè", "juichigatsu", "Ship il wol", "Môt"}},
    {"12th Month", {"shí'èryuè", "junigatsu", "Sip ee wol", "Chap"}},
    {"Leap", {"rùnyuè", "+", "+", "nhuân"}},
};
// English for the Chinese and Korean, the Japanese and the Vietnamese variants, then the transliterated
// Chinese, Japanese, Korean and Vietnamese names.
constexpr const char* kWeekdays[7][7] = {
    {"Sunday", "Sun day", "Lord's", "xingqi rì", "nichiyobi", "Il yo il", "chù nhât"},
    {"Day 1", "Moon day", "Second", "xingqi yi", "getsuyobi", "Wol yo il", "thú hai"},
    {"Day 2", "Fire day", "Third", "xingqi èr", "kayobi", "Hwa yo il", "thú ba"},
    {"Day 3", "Water day", "Fourth", "xingqi san", "suiyobi", "Soo yo il", "thú tu"},
    {"Day 4", "Wood day", "Fifth", "xingqi sì", "mokuyobi", "Mok yo il", "thú näm"},
    {"Day 5", "Gold day", "Sixth", "xingqi wu", "kin'yobi", "Keum yo il", "thú sáu"},
    {"Day 6", "Earth day", "Seventh", "xingqi liù", "doyobi", "Toe yo il", "thú bày"},
};

// Indexed by MarriageAuguryType (0 to 3) through the tables' Augury array; every variant and
// language gets these same English words.
constexpr const char* kAugury[4] = {"widow", "blind", "bright", "double bright"};

// Any value other than 0, 1 or 2 maps to 3, so an out-of-range variant reads the Vietnamese column
// and never indexes past the arrays.
int32_t VariantIndex(int32_t variant) { return (variant >= 0 && variant <= 2) ? variant : 3; }

// N comes from the row table, so a row table and the std::array it fills must have the same length
// or the call does not compile: 10 stems, 12 branches, 13 terms of each kind (the word plus 12),
// 13 months (12 plus the leap word).
template <size_t N>
void Fill(std::array<std::string, N>& out, const NameRow (&rows)[N], int32_t v, bool english) {
    for (size_t i = 0; i < N; ++i) out[i] = english ? rows[i].english : rows[i].variant[v];
}

OrientNameTables Build(int32_t v, bool english) {
    OrientNameTables t;
    Fill(t.Stems, kStems, v, english);
    Fill(t.Branches, kBranches, v, english);
    Fill(t.MinorTerms, kMinorTerms, v, english);
    Fill(t.MajorTerms, kMajorTerms, v, english);
    Fill(t.Months, kMonths, v, english);
    if (english) {
        // The Korean and Vietnamese zodiacs keep the water buffalo and the cat.
        if (v == 2 || v == 3) {
            t.Branches[1] = "Water Buffalo";
            t.Branches[3] = "Cat";
        }
        // The Japanese English table calls the first month "First Month" instead of the row's
        // "Principle Month".
        if (v == 1) t.Months[0] = "First Month";
    }
    // English weekday columns: Chinese and Korean share one, then Japanese, then Vietnamese.
    const int column = english ? (v == 1 ? 1 : v == 3 ? 2 : 0) : 3 + v;
    for (size_t i = 0; i < t.Weekdays.size(); ++i) t.Weekdays[i] = kWeekdays[i][column];
    for (size_t i = 0; i < t.Augury.size(); ++i) t.Augury[i] = kAugury[i];
    return t;
}

}  // namespace

const OrientNameTables& NameTablesFor(int32_t variant, bool english) {
    // The static local is initialized by the lambda on the first call, once even under concurrent
    // first calls, and lives for the rest of the program, so every returned reference stays valid.
    static const std::array<OrientNameTables, 8> tables = [] {
        std::array<OrientNameTables, 8> all;
        for (int32_t v = 0; v < 4; ++v) {
            // Slot 2v holds the transliterated table of variant v and 2v + 1 its English one.
            all[static_cast<size_t>(2 * v)] = Build(v, false);
            all[static_cast<size_t>(2 * v + 1)] = Build(v, true);
        }
        return all;
    }();
    // Example: Korean in English reads slot 2 * 2 + 1 = 5; variant 7 maps to 3 and,
    // transliterated, reads slot 6.
    return tables[static_cast<size_t>(2 * VariantIndex(variant) + (english ? 1 : 0))];
}

const OrientNameTables& OrientNames() { return NameTablesFor(OrientVariant, OrientUseEnglish); }

const char* VariantName(int32_t variant) {
    static constexpr const char* kNames[4] = {"Chinese", "Japanese", "Korean", "Vietnamese"};
    // Uses the same mapping as the tables, so an unknown variant is labelled Vietnamese.
    return kNames[VariantIndex(variant)];
}

}  // namespace orv::oriental
