// The time panel's "Clipboard:" line shows what was copied on one line within the panel, cut where
// the panel ends, with the whole text in its tooltip.
#include <QLabel>
#include <QMdiSubWindow>

#include "foundation/clipboard.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

class ClipboardStatusTest : public testing::StartedUiTest {};

TEST_F(ClipboardStatusTest, TheCopiedAboutTextStaysWithinThePanel) {
    // Yes in the About box of the start copies the About text.
    platform_->messageAnswers.push_back(MsgAnswer::Yes);
    StartOn(2026, 12, 16);
    ASSERT_FALSE(platform_->clipboard.empty());
    auto* status = FindWidget<QLabel>("ClipBoardStatus");
    ASSERT_NE(status, nullptr);
    QString whole = QString::fromStdString(platform_->clipboard).trimmed();
    whole.replace("\r\n", " ").replace('\n', ' ');
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()), status->contentsRect().width());
    EXPECT_TRUE(status->text().endsWith(QChar(0x2026))) << status->text().toStdString();
    EXPECT_EQ(status->toolTip().toStdString(), whole.toStdString());
    EXPECT_LE(status->geometry().right(), Windows().timeAstro->width());

    // A short copy shows whole, with the label's own tooltip again.
    const QString ownToolTip = "Text displayed here can be pasted into other applications (click to clear)";
    CopyToClipboard("12:00");
    EXPECT_EQ(status->text().toStdString(), "12:00");
    EXPECT_EQ(status->toolTip(), ownToolTip) << status->toolTip().toStdString();
}

}  // namespace
}  // namespace orv
