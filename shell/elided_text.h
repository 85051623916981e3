// A one-line text in a label as wide as its place, not as wide as its text: the text is cut with
// "…" where the label ends, and the whole text is then the label's tooltip.
#pragma once

class QLabel;
class QString;

namespace orv {

// Shows Text in Label on one line, cut to the label's width, again at every resize. The label no
// longer widens its window for a long text. While the text is cut, the tooltip holds it whole;
// otherwise the label keeps the tooltip it had before the first call.
void SetElidedText(QLabel* label, const QString& text);

}  // namespace orv
