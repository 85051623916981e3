// Which of many texts is the widest in a font, without laying each one out. A window that holds a
// label at the width of the widest date of the year would otherwise shape hundreds of texts each
// time the year changes, the first screen's among them.
#pragma once

#include <cstddef>
#include <vector>

class QFont;
class QString;

namespace orv {

// The indexes of the texts among Texts that may be the widest in Font; laying out only those
// finds the widest. A text of Latin letters, digits and signs is ranked by the advances of its
// characters and the kerning of each pair of neighbours, each pair shaped once (its width laid
// out, when the font kerns by pairs as the program's fonts do); a few texts of the top ranks are
// returned. A text of any other script (joined, reordered or combined in shaping) is always
// returned, as is every text when there are only a few.
std::vector<size_t> WidestTextCandidates(const QFont& font, const std::vector<QString>& texts);

}  // namespace orv
