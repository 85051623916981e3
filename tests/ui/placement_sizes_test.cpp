// The sizes a start gives back: every frame as large as at the Quit, whatever the screen the next
// start has and wherever the frame stood; a size no screen could show comes no larger than the
// area the main window leaves on the largest screen, wholly inside the area.
#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiSubWindow>
#include <QStyle>

#include <cmath>
#include <string>
#include <vector>

#include "sessions_support.h"
#include "shell/twips.h"
#include "support/placement_sessions.h"

namespace orv {
namespace {

using testing::Drag;
using testing::SizeText;
using testing::Text;
using testing::TitleBar;
using testing::placement::FrameState;

class PlacementSizesTest : public testing::SessionsFixture {
public:
    void ClickBars() {
        auto* box = testing::FindWidget<QCheckBox>("ShowDawnDusk");
        ASSERT_NE(box, nullptr);
        box->click();
        QApplication::processEvents();
    }
    void DragCorner(const char* window, QPoint by) {
        QMdiSubWindow* f = Frame(window);
        ASSERT_NE(f, nullptr);
        Drag(f, QPoint(f->width() - 2, f->height() - 2), by);
    }
    void DragTitle(const char* window, QPoint by) {
        QMdiSubWindow* f = Frame(window);
        ASSERT_NE(f, nullptr);
        Drag(f, QPoint(f->width() / 2, TitleBar(f).height() / 2), by);
    }
};

// The user narrows Hebrew below what it asks for while its bars are hidden, makes it taller, shows
// the bars again, drags it partly beyond the left edge and closes it; then the program starts on a
// screen narrower than the window (640 x 480). Opened there, and at each start after, Hebrew has the
// size it had at the Quit before.
TEST_F(PlacementSizesTest, NoFrameGrowsFromStartToStart) {
    if (!testing::OnScreens(testing::OneScreen(640, 480).c_str())) return;
    Start(QSize(1366, 768));
    ClickBars();
    DragCorner("Hebrew", QPoint(-46, 123));
    ClickBars();
    DragTitle("Hebrew", QPoint(-203, 0));
    const QSize atQuit = Frame("Hebrew")->size();
    Type(Qt::Key_H);
    ASSERT_FALSE(Frame("Hebrew")->isVisible());
    QuitAndSave();

    Start(QSize(640, 480));
    Type(Qt::Key_H);
    ASSERT_TRUE(Frame("Hebrew")->isVisible());
    EXPECT_EQ(SizeText(Frame("Hebrew")->size()), SizeText(atQuit)) << "opened" << Layout();
    for (int start = 2; start <= 4; ++start) {
        const QSize before = Frame("Hebrew")->size();
        QuitAndSave();
        Start(QSize(640, 480));
        ASSERT_TRUE(Frame("Hebrew")->isVisible());
        EXPECT_EQ(SizeText(Frame("Hebrew")->size()), SizeText(before)) << "start " << start << Layout();
    }
}

// A start gives back every frame as the Quit left it, whatever the user and the content did to the
// frames' sizes before.
TEST_F(PlacementSizesTest, AStartGivesBackEveryFramesSize) {
    struct Case {
        const char* what;
        void (*act)(PlacementSizesTest&);
    };
    const Case cases[] = {
        {"the bars hidden", [](PlacementSizesTest& t) { t.ClickBars(); }},
        {"Hebrew made larger, then its bars hidden",
         [](PlacementSizesTest& t) {
             t.DragCorner("Hebrew", QPoint(30, 20));
             t.ClickBars();
         }},
        {"Hebrew's bars hidden, then made larger",
         [](PlacementSizesTest& t) {
             t.ClickBars();
             t.DragCorner("Hebrew", QPoint(25, 15));
         }},
    };
    for (const Case& c : cases) {
        platform_->settings.clear();
        Start(QSize(1280, 800));
        c.act(*this);
        const auto atQuit = Frames();
        QuitAndSave();
        Start(QSize(1280, 800));
        EXPECT_EQ(Frames(), atQuit) << c.what << Layout();
        QuitAndSave();
    }
}

// A size larger than any screen can show, hand-edited into the store ("Width" and "Height" 30000
// twips, "Sized" True), is bad input: the frame comes no larger than the largest screen leaves
// free, and the next Quit stores that size.
TEST_F(PlacementSizesTest, AStoredSizeNoScreenCanShowComesNoLargerThanTheLargestScreen) {
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens()) largest = largest.expandedTo(screen->availableGeometry().size());
    Start(QSize(1280, 800));
    QuitAndSave();
    auto& gregorian = platform_->settings["Orvendal"]["Gregorian"];
    gregorian["Width"] = "30000";
    gregorian["Height"] = "30000";
    gregorian["Sized"] = "True";
    gregorian["Chk"] = "True";
    Start(QSize(1280, 800));
    const QMdiSubWindow* frame = Frame("Gregorian");
    ASSERT_TRUE(frame && frame->isVisible());
    EXPECT_LE(frame->width(), largest.width()) << SizeText(frame->size()) << " on screens up to " << SizeText(largest);
    EXPECT_LE(frame->height(), largest.height()) << SizeText(frame->size()) << " on screens up to " << SizeText(largest);
    const QSize started = frame->size();
    QuitAndSave();
    EXPECT_EQ(std::stoi(gregorian["Width"]), std::lround(PixelsToTwips(started.width())));
    EXPECT_EQ(std::stoi(gregorian["Height"]), std::lround(PixelsToTwips(started.height())));
}

// 1366 x 768: a size the user made larger than the area, edited into the store ("Sized" True),
// comes no larger than the area the main window leaves on the screen, and the frame so cut wholly
// inside it; the next Quit stores that size. A frame the user left partly outside the area stands
// where it was.
TEST_F(PlacementSizesTest, AStoredSizeLargerThanTheAreaComesNoLargerThanTheAreaAndWhollyInside) {
    if (!testing::OnScreens(testing::OneScreen(1366, 768).c_str())) return;
    const struct {
        const char* what;
        const char* width;
        const char* height;
    } cases[] = {{"30000 x 30000 twips", "30000", "30000"},
                 {"30000 twips wide", "30000", "4500"},
                 {"as high as the screen", "4500", "11520"}};
    for (const auto& c : cases) {
        platform_->settings.clear();
        Start(QSize(1366, 768));
        QuitAndSave();
        auto& monthly = platform_->settings["Orvendal"]["Monthly"];
        monthly["Width"] = c.width;
        monthly["Height"] = c.height;
        monthly["Sized"] = "True";
        // The Gregorian window dragged by the user so that its right part lies beyond the area.
        auto& gregorian = platform_->settings["Orvendal"]["Gregorian"];
        const int left = 1366 - 150;
        gregorian["Left"] = std::to_string(std::lround(PixelsToTwips(left)));
        Start(QSize(1366, 768));
        const QMdiSubWindow* frame = Frame("Monthly");
        ASSERT_TRUE(frame && frame->isVisible()) << c.what;
        EXPECT_TRUE(Room().contains(frame->geometry()))
            << c.what << ": Monthly at " << Text(frame->geometry()) << " in " << SizeText(Room().size()) << Layout();
        EXPECT_EQ(Frame("Gregorian")->x(), left) << c.what << Layout();
        const QSize started = frame->size();
        QuitAndSave();
        EXPECT_EQ(std::stoi(monthly["Width"]), std::lround(PixelsToTwips(started.width()))) << c.what;
        EXPECT_EQ(std::stoi(monthly["Height"]), std::lround(PixelsToTwips(started.height()))) << c.what;
    }
}

// A start may come before the window system has framed the main window (here the platform frames
// no window, as a window manager that has not framed it yet): the area a stored size larger than
// any screen is cut to counts a title bar and borders all the same, as the style draws them. Once
// the window system has framed the main window over the screen, a title bar as high as the style
// draws one above it, every window cut by the start is wholly inside the area, the events list
// too.
TEST_F(PlacementSizesTest, AStartBeforeTheMainWindowIsFramedCutsToTheAreaItLeavesOnceFramed) {
    const QSize screen(1024, 768);
    const std::string unframed =
        R"({"windowFrameMargins": false, "screens": [{"name": "Only", "x": 0, "y": 0, "width": 1024, "height": 768, )"
        R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    if (!testing::OnScreens(unframed.c_str())) return;
    Start(screen);
    QuitAndSave();
    auto& store = platform_->settings["Orvendal"];
    for (const auto& frame : testing::placement::ProgramFrames()) {
        auto& section = store[frame.name];
        if (frame.item) section["Chk"] = "True";
        section["Width"] = "288000";
        section["Height"] = "288000";
        section["Sized"] = "True";
    }
    store["Item"]["EW"] = "288000";
    store["Item"]["EH"] = "288000";
    app_.emplace();
    app_->Start();
    mdi_ = Windows().mdi;
    ASSERT_EQ(Text(mdi_->frameGeometry()), Text(mdi_->geometry())) << "the platform framed the main window";
    // Framed and maximised by the window system: its title bar above the window, no borders.
    const int title = mdi_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    mdi_->setWindowState(Qt::WindowNoState);
    mdi_->setGeometry(0, title, screen.width(), screen.height() - title);
    QApplication::processEvents();
    for (const auto& frame : testing::placement::ProgramFrames()) {
        const QMdiSubWindow* f = Frame(frame.name);
        ASSERT_TRUE(f && f->isVisible()) << frame.name;
        EXPECT_TRUE(Room().contains(f->geometry()))
            << frame.name << " at " << Text(f->geometry()) << " in " << SizeText(Room().size()) << Layout();
    }
    QuitAndSave();
}

// Every window's stored size, its width, its height or both, edited into the store as a user
// edits it by hand ("Width" and "Height", "Sized" True, without the "Content" the Quit wrote; the
// events list's "EW" and "EH"), and every window's place near the area's bottom-right corner. At a
// start with the main window filling the screen, whatever the screen, a window whose stored size is
// larger than the area comes wholly inside it, its title bar and close box in reach: shown at the
// start (the windows that ask for their size before it, the time panel, the month grid and Hebrew,
// and those that ask only once shown and filled) and opened after it. Every title bar is in reach
// whatever the size.
class HugeStoredSizeTest : public PlacementSizesTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(HugeStoredSizeTest, EveryWindowsStoredSizeLargerThanTheAreaComesWhollyInside) {
    const QSize screen = GetParam();
    if (!testing::OnScreens(testing::OneScreen(screen.width(), screen.height()).c_str())) return;
    // Twips, as the user writes them: larger than every screen the store accepts, larger than some,
    // nothing, and a size the store refuses.
    const struct {
        const char* width;
        const char* height;
    } sizes[] = {{"288000", "1"},    {"1", "288000"},    {"288000", "288000"}, {"30000", "30000"},
                 {"30000", "4000"}, {"4000", "30000"}, {"0", "0"},           {"-5", "-5"}};
    Start(screen);
    const QPoint corner = Room().bottomRight() - QPoint(150, 60);
    QuitAndSave();
    const auto quit = platform_->settings;
    const auto twips = [](int pixels) { return std::to_string(std::lround(PixelsToTwips(pixels))); };
    for (const auto& size : sizes)
        for (const bool openAtStart : {true, false}) {
            const std::string what = std::string(size.width) + " x " + size.height + " twips" +
                                     (openAtStart ? ", open at the start" : ", opened after the start");
            platform_->settings = quit;
            auto& store = platform_->settings["Orvendal"];
            for (const auto& frame : testing::placement::ProgramFrames()) {
                auto& section = store[frame.name];
                section["Left"] = twips(corner.x());
                section["Top"] = twips(corner.y());
                if (frame.item) section["Chk"] = openAtStart ? "True" : "False";
                if (!frame.asksItsSize) {
                    store["Item"]["EW"] = size.width;
                    store["Item"]["EH"] = size.height;
                    continue;
                }
                section["Width"] = size.width;
                section["Height"] = size.height;
                section["Sized"] = "True";
                section.erase("Content");
            }
            Start(screen);
            // Larger than the area in a dimension, as stored.
            const QSize stored(TwipsToPixels(std::stod(size.width)), TwipsToPixels(std::stod(size.height)));
            const bool larger = stored.width() > Room().width() || stored.height() > Room().height();
            const auto expectPlaced = [&](const char* window, const std::string& when) {
                const QMdiSubWindow* frame = Frame(window);
                ASSERT_TRUE(frame && frame->isVisible()) << window << ", " << when;
                if (larger) {
                    EXPECT_TRUE(Room().contains(frame->geometry()))
                        << window << ", " << when << ": at " << Text(frame->geometry()) << " in "
                        << SizeText(Room().size()) << Layout();
                }
                ExpectEveryTitleBarReachable(std::string(window) + ", " + when);
            };
            for (const auto& frame : testing::placement::ProgramFrames()) {
                if (frame.item && !Frame(frame.name)->isVisible()) {
                    mdi_->findChild<QAction*>(frame.item)->trigger();
                    QApplication::processEvents();
                }
                expectPlaced(frame.name, what);
                if (HasFatalFailure()) return;
            }
            QuitAndSave();
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, HugeStoredSizeTest,
                         ::testing::Values(QSize(800, 600), QSize(1024, 768), QSize(1280, 800), QSize(1366, 768),
                                           QSize(1920, 1080), QSize(2560, 1440)),
                         [](const ::testing::TestParamInfo<QSize>& s) { return "At" + SizeText(s.param); });

// A size the user made, edited into the store (larger than any screen, or within the area; with
// the "Content" the Quit wrote, which then names other sizes, or without it), comes
// as the first start after the edit gives it to a window open at the edit, and so at every start
// after, whether the window was open at the Quit or closed and opened again; and so where the
// window was closed at the edit and opened after a later start, also maximised as it opens (under
// the maximised time panel), once normal. A window measures what it asks for the same way shown at
// a start and opened later (filled as it opens, its frame not yet told of what it shows) and
// maximised or not, and a start that does not know what a closed window asks for (the edit drops
// it) keeps the stored size for it until it opens.
class StoredSizeKeptTest : public PlacementSizesTest, public ::testing::WithParamInterface<QSize> {
public:
    void Give(const char* window, FrameState state) {
        testing::GiveState(mdi_, Frame(window), state, testing::placement::Through::SystemMenu);
    }
    // Opens the window (every start shows the Symmetry window), or closes it.
    void Toggle(const testing::placement::ProgramFrame& frame, bool open) {
        if (Frame(frame.name)->isVisible() != open) mdi_->findChild<QAction*>(frame.item)->trigger();
        QApplication::processEvents();
        ASSERT_EQ(Frame(frame.name)->isVisible(), open) << frame.name;
    }
};

TEST_P(StoredSizeKeptTest, AStoredSizeComesBackAsTheFirstStartGaveItOpenOrClosed) {
    const QSize screen = GetParam();
    if (!testing::OnScreens(testing::OneScreen(screen.width(), screen.height()).c_str())) return;
    const struct {
        const char* what;
        const char* width;
        const char* height;
        bool content = true;  // the "Content" the Quit wrote stays (it then names other sizes)
    } sizes[] = {{"30000 x 30000 twips", "30000", "30000"},
                 {"30000 x 2000 twips", "30000", "2000"},
                 {"9000 x 4500 twips", "9000", "4500"},
                 {"9000 x 4500 twips without its Content", "9000", "4500", false}};
    for (const auto& frame : testing::placement::ProgramFrames()) {
        if (!frame.asksItsSize) continue;
        for (const auto& size : sizes) {
            // (Without its Content: on the first screen alone, as the store says nothing of a screen.)
            if (!size.content && screen != QSize(1280, 800)) continue;
            QSize first;
            enum class At { Open, Closed, ClosedOpenedUnderAMaximisedOne };
            for (const At at : {At::Open, At::Closed, At::ClosedOpenedUnderAMaximisedOne}) {
                const bool openAtTheEdit = at == At::Open;
                if (!openAtTheEdit && !frame.item) continue;
                // (Opened under a maximised frame: the largest size alone.)
                if (at == At::ClosedOpenedUnderAMaximisedOne && &size != &sizes[0]) continue;
                const std::string when = std::string(frame.name) + ", " + size.what +
                                         (openAtTheEdit ? ", open"
                                          : at == At::Closed ? ", closed"
                                                             : ", closed, opened under the maximised time panel");
                platform_->settings.clear();
                Start(screen);
                QuitAndSave();
                auto& section = platform_->settings["Orvendal"][frame.name];
                section["Width"] = size.width;
                section["Height"] = size.height;
                section["Sized"] = "True";
                if (!size.content) section.erase("Content");
                if (frame.item) section["Chk"] = openAtTheEdit ? "True" : "False";
                Start(screen);
                if (!openAtTheEdit) {
                    // Not opened before the next start, then opened; maximised as it opens where
                    // the time panel is maximised, normal once the time panel is active again.
                    QuitAndSave();
                    Start(screen);
                    const bool maximised = at == At::ClosedOpenedUnderAMaximisedOne && !Frame(frame.name)->isVisible();
                    if (maximised) Give("TimeAstro", FrameState::Maximised);
                    Toggle(frame, true);
                    if (HasFatalFailure()) return;
                    if (maximised) {
                        EXPECT_TRUE(Frame(frame.name)->isMaximized()) << when;
                        mdi_->area()->setActiveSubWindow(Frame("TimeAstro"));
                        QApplication::processEvents();
                        Give("TimeAstro", FrameState::Normal);
                        ASSERT_FALSE(Frame(frame.name)->isMaximized()) << when;
                    }
                    EXPECT_EQ(SizeText(Frame(frame.name)->size()), SizeText(first)) << when << ", opened" << Layout();
                    QuitAndSave();
                    continue;
                }
                ASSERT_TRUE(Frame(frame.name)->isVisible()) << when;
                first = Frame(frame.name)->size();
                QuitAndSave();
                Start(screen);
                EXPECT_EQ(SizeText(Frame(frame.name)->size()), SizeText(first)) << when << ", open at the Quit" << Layout();
                if (frame.item) {
                    Toggle(frame, false);
                    QuitAndSave();
                    Start(screen);
                    Toggle(frame, true);
                    if (HasFatalFailure()) return;
                    EXPECT_EQ(SizeText(Frame(frame.name)->size()), SizeText(first))
                        << when << ", closed at the Quit and opened" << Layout();
                }
                QuitAndSave();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StoredSizeKeptTest, ::testing::Values(QSize(1280, 800), QSize(2560, 1440)),
                         [](const ::testing::TestParamInfo<QSize>& s) { return "At" + SizeText(s.param); });

}  // namespace
}  // namespace orv
