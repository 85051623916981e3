#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>

#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

class StartupTest : public testing::UiTest {};

TEST_F(StartupTest, MainWindowShowsMenuBarAndTimePanel) {
    Application app;
    app.Start();
    QApplication::processEvents();

    OrvendalMDI* mdi = FindWidget<OrvendalMDI>("OrvendalMDI");
    ASSERT_NE(mdi, nullptr);
    EXPECT_EQ(Windows().mdi, mdi);
    EXPECT_TRUE(mdi->isVisible());

    QStringList captions;
    for (QAction* a : mdi->menuBar()->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"&File", "&Undo", "&Locale", "&Step", "&Previous", "&Next", "&Reports",
                                     "&Options", "&Window", "Lin&ks"}));

    TimeAstro* panel = FindWidget<TimeAstro>("TimeAstro");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(mdi->area()->subWindowList().isEmpty());
    EXPECT_EQ(mdi->area()->subWindowList().first()->widget(), panel);
    EXPECT_TRUE(panel->isVisible());

    const QString shot = QString(ORV_BINARY_DIR) + "/startup.png";
    EXPECT_TRUE(mdi->grab().toImage().save(shot));
}

}  // namespace
}  // namespace orv
