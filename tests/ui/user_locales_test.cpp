/*
 * Drives the user-defined locale dialog of a started program the way a user would, through its
 * named child widgets, the Window and Locale menu items and the scripted platform. The platform
 * answers input boxes and message boxes from queued answers and records the messages, beeps,
 * clipboard text and settings. Each test edits the dialog, applies or drops the edits, and then
 * checks the stored UserLocales slot, CurrentLocation, the menu captions and what the platform
 * recorded. The main fixture starts on 1 March 2024 with slot 1 showing. The restart test builds
 * two Application objects in turn, so what Quit writes into the platform's settings is read back
 * by the next start.
 */
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <string>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/status_panels.h"
#include "shell/time_astro.h"
#include "shell/user_locales.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

class UserLocalesTest : public testing::StartedUiTest {
protected:
    // Start-up runs here rather than in each test, so the tests find the program started at noon
    // on 1 March 2024. The messages and beeps are cleared afterwards, so the counts in a test
    // cover only what that test caused.
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 3, 1);
        user_ = Windows().user;
        ASSERT_NE(user_, nullptr);
        platform_->messages.clear();
        platform_->beeps = 0;
    }

    // Looks a child up by object name within the dialog only, as a QLineEdit unless told
    // otherwise. It is null when the name or the type does not match, and the callers dereference
    // it directly.
    template <typename T = QLineEdit>
    T* W(const char* name) {
        return user_->findChild<T*>(name);
    }
    // The dialog's spinners are of the program's own UpDown type and are found by object name.
    UpDown* Spin(const char* name) { return user_->findChild<UpDown*>(name); }
    QString Text(const char* name) { return W(name)->text(); }
    // Sends a single key press straight to the named child, so the child needs no focus; no
    // release follows.
    void Key(const char* name, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = user_->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(w, &e);
    }
    // Works like testing::Click, a single left-button release at (2, 2), but looks the widget up
    // inside the dialog by name.
    void Click(const char* name) {
        QWidget* w = user_->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        const QPointF at(2, 2);
        QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // Types a decimal angle into the latitude or longitude label's input box.
    void EnterDegrees(const char* label, const char* answer) {
        // The answer is queued before the click because the click opens the input box at once, and
        // the scripted platform answers that box from inputAnswers.
        platform_->inputAnswers.push_back(std::string(answer));
        Click(label);
    }
    // The dialog lives inside an MDI frame and counts as shown when that frame is visible; with no
    // such parent it counts as hidden.
    bool DialogShown() {
        auto* frame = qobject_cast<QMdiSubWindow*>(user_->parentWidget());
        return frame && frame->isVisible();
    }

    User* user_ = nullptr;
};

TEST_F(UserLocalesTest, CreatedHiddenOnTheSavedNumberWithAnEmptyLocale) {
    EXPECT_FALSE(DialogShown());
    // The slot number saved at start is 1, and the dialog's number box agrees with it.
    EXPECT_EQ(UserLocNumber, 1);
    EXPECT_EQ(Text("UDLnum"), "1");
    EXPECT_EQ(Text("LocName"), "User 1");  // the preferences name every slot
    EXPECT_TRUE(W<QPushButton>("ClearLoc")->isEnabled());  // "User 1" is not the empty slot's title
    // Nothing has been edited yet, so there is nothing to apply.
    EXPECT_FALSE(W<QPushButton>("ApplyLoc")->isEnabled());

    // A slot never filled takes the title, in the record itself, and then counts as clear.
    UserLocales[2] = Location{};
    // Stepping the spinner loads slot 2, which was just emptied, so the dialog shows an unfilled
    // slot: zero latitude and longitude shown as N and E, and zone and elevation 0.
    user_->udlUpDown()->stepUp();
    EXPECT_EQ(UserLocNumber, 2);
    EXPECT_EQ(Text("LocName"), "User-Defined Locale 2");
    EXPECT_EQ(UserLocales[2].FullName, "User-Defined Locale 2");
    EXPECT_EQ(W<QLabel>("LatLabel")->text(), "0");
    EXPECT_EQ(W<QPushButton>("LatHemi")->text(), "N");
    EXPECT_EQ(W<QPushButton>("LongHemi")->text(), "E");
    EXPECT_EQ(Text("TimeZone"), "0");
    EXPECT_EQ(Text("Elevation"), "0");
    // Clear is off because the slot already is what Clear makes it; compare CopyAndClear, where
    // Clear sets this same title and a zero longitude.
    EXPECT_FALSE(W<QPushButton>("ClearLoc")->isEnabled());
    EXPECT_FALSE(W<QPushButton>("ApplyLoc")->isEnabled());
    // The Copy caption names the current locale (Greenwich at start) and the target slot; with a
    // name this short, the caption breaks the line before "to".
    EXPECT_EQ(W<QPushButton>("CopyLoc")->text(), "&Copy  \"Greenwich Observatory, UK\"\nto User-Defined Locale 2");
    EXPECT_EQ(W<QPushButton>("CopyLoc")->toolTip(),
              "Copy locale settings from \"Greenwich Observatory, UK\" to User-Defined Locale 2");

    // The Window-menu item shows it and hides it again.
    QAction* item = mdi_->Item("SetUserLoc");
    EXPECT_EQ(item->text(), "&User-Defined Locales");
    // The item toggles: each trigger flips both the dialog's visibility and the item's check mark.
    item->trigger();
    EXPECT_TRUE(DialogShown());
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(platform_->messages.empty());
}

TEST_F(UserLocalesTest, ApplyStoresTheEditedLocaleAndRenamesItsMenuItem) {
    user_->locName()->setText("Quito, Ecuador");
    EnterDegrees("LatLabel", "-0.5");     // 0° 30' S
    EnterDegrees("LongLabel", "-78.5");   // 78° 30' W
    // A negative latitude turns the hemisphere button to S, and its tip offers the way back.
    EXPECT_EQ(W<QPushButton>("LatHemi")->text(), "S");
    EXPECT_EQ(W<QPushButton>("LatHemi")->toolTip(), "Click to switch to the North hemisphere");
    EXPECT_EQ(Text("LatDeg"), "0");
    EXPECT_EQ(Text("LatMin"), "30");
    EXPECT_EQ(W<QLabel>("LatLabel")->text(), "-0.5");
    EXPECT_EQ(W<QLabel>("LongLabel")->text(), "-78.5");
    W<QPushButton>("GuessZone")->click();
    // At 15° an hour, -78.5° is -5.23 hours from Greenwich, so the guess is -5.
    EXPECT_EQ(Text("TimeZone"), "-5");
    // Each spinner steps the elevation by its own unit, so from 0 they add up to 2 × 1000 + 8 ×
    // 100 + 10 − 1 = 2809 metres.
    Spin("ElevScroll1000")->stepUp();
    Spin("ElevScroll1000")->stepUp();
    for (int i = 0; i < 8; ++i) Spin("ElevScroll100")->stepUp();
    Spin("ElevScroll10")->stepUp();
    Spin("ElevScroll")->stepDown();
    EXPECT_EQ(Text("Elevation"), "2809");
    W<QCheckBox>("DisableDST")->click();
    EXPECT_TRUE(W<QPushButton>("ApplyLoc")->isEnabled());
    EXPECT_TRUE(W<QPushButton>("ClearLoc")->isEnabled());

    W<QPushButton>("ApplyLoc")->click();
    // Apply writes slot 1 in place: the short name stays the slot's own, and only the full name
    // takes the typed text.
    const Location& q = UserLocales[1];
    EXPECT_EQ(q.ShortName, "User 1");
    EXPECT_EQ(q.FullName, "Quito, Ecuador");
    EXPECT_DOUBLE_EQ(q.Latitude, -0.5);
    EXPECT_NEAR(q.Longitude, -78.5, 1e-12);
    EXPECT_EQ(q.Zone, -5);
    EXPECT_EQ(q.Elevation, 2809);
    EXPECT_TRUE(q.NoDST);
    // A locale far from Israel is marked OutsideIsrael; in the Haifa test the same steps leave it
    // false.
    EXPECT_TRUE(q.OutsideIsrael);
    EXPECT_FALSE(W<QPushButton>("ApplyLoc")->isEnabled());
    // The Locale menu's item for slot 1 takes the full name as its caption.
    EXPECT_EQ(mdi_->UserLocItem(1)->text(), "Quito, Ecuador");
    EXPECT_EQ(CurrentLocation.ShortName, "Greenwich");  // another locale is current: only the caption
    EXPECT_TRUE(platform_->messages.empty());

    // An empty name stores the short name, for locale 7 "User 7", and its menu item shows it.
    for (int i = 0; i < 6; ++i) Key("UDLnum", Qt::Key_Up);
    // Six Up keys on the number box step 1 to 7.
    EXPECT_EQ(UserLocNumber, 7);
    // A name of blanks only counts as empty.
    user_->locName()->setText("   ");
    EnterDegrees("LatLabel", "10");
    W<QPushButton>("ApplyLoc")->click();
    EXPECT_EQ(UserLocales[7].FullName, "User 7");
    EXPECT_EQ(Text("LocName"), "User 7");
    EXPECT_EQ(mdi_->UserLocItem(7)->text(), "User 7");
    EXPECT_FALSE(W<QPushButton>("ApplyLoc")->isEnabled());
}

TEST_F(UserLocalesTest, EditingTheCurrentLocaleSwitchesToItAtOnce) {
    user_->locName()->setText("Haifa, Israel");
    EnterDegrees("LatLabel", "32.8");
    EnterDegrees("LongLabel", "35");
    W<QPushButton>("GuessZone")->click();
    W<QPushButton>("ApplyLoc")->click();
    // At 32.8° N, 35° E the locale is taken as inside Israel.
    EXPECT_FALSE(UserLocales[1].OutsideIsrael);
    // Switching locale raises a question, answered No here; the switch to slot 1 still takes
    // place.
    platform_->messageAnswers = {MsgAnswer::No};
    mdi_->UserLocItem(1)->trigger();
    EXPECT_EQ(CurrentLocation.FullName, "Haifa, Israel");
    // Copy now names the current locale, which is slot 1 itself.
    EXPECT_EQ(W<QPushButton>("CopyLoc")->text(), "&Copy  \"Haifa, Israel\"\nto User-Defined Locale 1");

    platform_->messages.clear();
    Spin("ElevScroll")->stepUp();
    // Slot 1 is current, so applying an edit to it switches the current locale again at once, with
    // no menu choice: elevation 0 to 1.
    W<QPushButton>("ApplyLoc")->click();
    EXPECT_EQ(CurrentLocation.Elevation, 1);
    EXPECT_EQ(CurrentLocation.FullName, "Haifa, Israel");
    EXPECT_TRUE(mdi_->UserLocItem(1)->isChecked());
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "New Locale");
    // The message calls the locale as it was before the edit "Old", with the CR-LF line breaks the
    // messages use.
    EXPECT_EQ(platform_->messages[0].text.rfind("Switching from \"Old Haifa, Israel\"\r\nto \"Haifa, Israel\"", 0), 0u);
}

// A name pasted or typed past the longest a locale name may be is cut there, with a word; the
// locale keeps the cut name, so the messages that name it fit on the screen.
TEST_F(UserLocalesTest, AnOverlongNameIsCutWhereItIsTypedAndSaid) {
    auto* name = W("LocName");
    name->setFocus();
    name->selectAll();
    // The 32767 characters replace the whole selection in one insert, as a paste would, and the
    // box keeps only kMaxLocaleNameChars of them.
    name->insert(QString(32767, QChar('W')));
    EXPECT_EQ(name->text(), QString(kMaxLocaleNameChars, QChar('W')));
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "Locale Name Too Long");
    // The whole paste gives one word and one beep, not one for each character cut.
    EXPECT_EQ(platform_->beeps, 1);
    // One more character typed at the end is refused the same way.
    platform_->messages.clear();
    // end(false) moves the cursor to the end without selecting, so the X would be appended.
    name->end(false);
    name->insert("X");
    EXPECT_EQ(name->text(), QString(kMaxLocaleNameChars, QChar('W')));
    EXPECT_EQ(platform_->messages.size(), 1u);
    // A name that fits, of two-byte characters too, is taken whole and without a word.
    platform_->messages.clear();
    name->selectAll();
    // The limit is met exactly with U+00E9, so it counts QString characters; the stored UTF-8
    // std::string holds twice as many bytes.
    name->insert(QString(kMaxLocaleNameChars, QChar(0x00E9)));
    EXPECT_EQ(name->text().size(), kMaxLocaleNameChars);
    EXPECT_TRUE(platform_->messages.empty());
    W<QPushButton>("ApplyLoc")->click();
    // The name survives the trip into the std::string record and back unchanged.
    EXPECT_EQ(QString::fromStdString(UserLocales[1].FullName), QString(kMaxLocaleNameChars, QChar(0x00E9)));
}

TEST_F(UserLocalesTest, ZoneFarFromTheLongitudeAsksFirst) {
    // A longitude of -75° makes the ideal zone -5.
    EnterDegrees("LongLabel", "-75");
    // Each Up adds half an hour: six steps from 0 give +3, which is eight hours from -5.
    for (int i = 0; i < 6; ++i) Key("TimeZone", Qt::Key_Up);
    EXPECT_EQ(Text("TimeZone"), "+3");
    // No and Cancel both refuse to store, so slot 1 keeps its longitude of 0.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        platform_->messageAnswers = {answer};
        user_->ApplyLoc_Click();
        EXPECT_EQ(UserLocales[1].Longitude, 0);
    }
    ASSERT_EQ(platform_->messages.size(), 2u);
    EXPECT_EQ(platform_->messages[0].title, "Check Time Zone");
    EXPECT_EQ(platform_->messages[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(platform_->messages[0].defaultButton, MsgAnswer::No);
    EXPECT_EQ(platform_->messages[0].text.rfind("Time Zone differs by 8 hours from ideal -5 based on Longitude.", 0), 0u);
    platform_->messageAnswers = {MsgAnswer::Yes};
    // Yes stores the zone as entered, +3, far from the ideal as it is.
    user_->ApplyLoc_Click();
    EXPECT_EQ(UserLocales[1].Longitude, -75);
    EXPECT_EQ(UserLocales[1].Zone, 3);
}

// A locale whose zone the user keeps across the date line from its longitude (Mata-Utu, Wallis:
// UT+12 at 176.17 W, where the clock runs a date ahead of local mean time): the dawn-to-dusk table
// of 3 June 2024 shows that date's Sun, not 4 June's (sunrise 06:02, noon 11:43:01). Independent
// values from PyEphem: sunrise 06:01:17, apparent noon 11:42:50.6, sunset 17:24:20, the prior
// sunset 17:24:18 and the apparent midnight that begins the day 23:42:46 on the clock's 2 June.
TEST_F(UserLocalesTest, ALocaleAcrossTheDateLineShowsItsClockDatesSun) {
    user_->locName()->setText("Mata-Utu, Wallis");
    EnterDegrees("LatLabel", "-13.28");
    EnterDegrees("LongLabel", "-176.17");
    // 24 half-hour steps from 0 reach +12.
    for (int i = 0; i < 24; ++i) Key("TimeZone", Qt::Key_Up);
    ASSERT_EQ(Text("TimeZone"), "+12");
    platform_->messageAnswers = {MsgAnswer::Yes};  // "Check Time Zone": 24 hours from the longitude's
    user_->ApplyLoc_Click();
    platform_->messageAnswers = {MsgAnswer::No};
    // With the switch's question answered No, slot 1 becomes current.
    mdi_->UserLocItem(1)->trigger();
    ASSERT_EQ(CurrentLocation.FullName, "Mata-Utu, Wallis");
    // The table is read for the clock's date, 3 June, in the locale's zone of UT+12.
    Show(GregorianToFixed(2024, 6, 3));
    const StatusPanels* table = Windows().timeAstro->dawnDusk();
    // Times show to the nearest minute: the 23:42:46 midnight shows as 23:43, and the 06:01:17
    // sunrise as 06:01.
    EXPECT_EQ(table->text("Prior Sunset").toStdString(), "17:24");
    EXPECT_EQ(table->text("Midnight").toStdString(), "23:43");
    EXPECT_EQ(table->text("Sunrise").toStdString(), "06:01");
    EXPECT_EQ(table->text("Sunset").toStdString(), "17:24");
    // Night runs from the prior sunset to sunrise, 17:24 to 06:01, which is 12:37; day runs from
    // 06:01 to 17:24, which is 11:23.
    EXPECT_EQ(table->text("Night Span").toStdString(), "12:37");
    EXPECT_EQ(table->text("Day Span").toStdString(), "11:23");
    // Clicking the Mid-Day panel puts its text, with seconds, on the platform clipboard.
    Windows().timeAstro->DawnDusk_PanelClick("Mid-Day");
    const std::string copied = platform_->clipboard;
    ASSERT_EQ(copied.rfind("Mid-Day = 11:4", 0), 0u) << copied;
    // The copy reads "Mid-Day = HH:MM:SS": the ten-character prefix puts the hours at 10, the
    // minutes at 13 and the seconds at 16.
    const double noon = std::stoi(copied.substr(10, 2)) * 3600 + std::stoi(copied.substr(13, 2)) * 60 +
                        std::stoi(copied.substr(16, 2));
    EXPECT_NEAR(noon, 11 * 3600 + 42 * 60 + 50.6, 4) << copied;
}

TEST_F(UserLocalesTest, DecimalDegreesEntry) {
    // 12.5° splits into 12° 30' 0", east because the value is positive.
    EnterDegrees("LongLabel", "12.5");
    EXPECT_EQ(Text("LongDeg"), "12");
    EXPECT_EQ(Text("LongMin"), "30");
    EXPECT_EQ(Text("LongSec"), "0");
    EXPECT_EQ(W<QPushButton>("LongHemi")->text(), "E");
    ASSERT_EQ(platform_->inputs.size(), 1u);
    // The scripted platform records each input box as its prompt (first) and its title (second).
    EXPECT_EQ(platform_->inputs[0].second, "Enter or Paste Longitude");
    EXPECT_EQ(platform_->inputs[0].first,
              "Enter or Paste Longitude (as degrees with decimal point)\r\n\r\n"
              "Prime Meridian = 0, East >0, West <0, maximum 180");

    struct Case { const char* label; const char* answer; int beeps; };
    // Numbers out of range (past 180 or 90, or overflowing like 1e999) beep, while text that is no
    // usable number (empty, a word, NaN) is refused silently; neither touches either label.
    const Case refused[] = {
        {"LongLabel", "-200", 1}, {"LatLabel", "90.5", 1}, {"LongLabel", "1e999", 1},
        {"LongLabel", "", 0},     {"LongLabel", "west", 0}, {"LatLabel", "nan", 0},
    };
    for (const auto& c : refused) {
        platform_->beeps = 0;
        EnterDegrees(c.label, c.answer);
        EXPECT_EQ(platform_->beeps, c.beeps) << c.answer;
        EXPECT_EQ(W<QLabel>("LongLabel")->text(), "12.5") << c.answer;
        EXPECT_EQ(W<QLabel>("LatLabel")->text(), "0") << c.answer;
    }
    // A cancelled box leaves the value as it was.
    platform_->inputAnswers.push_back(std::nullopt);  // the input box cancelled
    Click("LongLabel");
    EXPECT_EQ(W<QLabel>("LongLabel")->text(), "12.5");

    // The zone guesses.
    struct Guess { const char* longitude; const char* zone; };
    // At 15° an hour, 52.5° is 3.5 h and goes to +4, and 7.5° is 0.5 h and goes to 0, so halves go
    // to the even hour; -75° is exactly -5.
    const Guess guesses[] = {{"52.5", "+4"}, {"7.5", "0"}, {"-75", "-5"}};
    for (const auto& g : guesses) {
        EnterDegrees("LongLabel", g.longitude);
        W<QPushButton>("GuessZone")->click();
        EXPECT_EQ(Text("TimeZone"), g.zone) << g.longitude;
    }
}

TEST_F(UserLocalesTest, KeysStepTheFieldWithTheFocus) {
    struct Step { const char* box; int key; Qt::KeyboardModifiers mods; const char* shown; };
    // Each row builds on the one before. Degrees and minutes step 10 on PageUp and 1 on Up or the
    // keypad's plus and minus. For seconds, Shift makes the step a tenth (10 to 10.1, 11.1 to 11).
    // The zone steps 5 hours on PageDown and half an hour on Up. For elevation, Shift makes a step
    // ten times bigger: Up becomes 10 and PageUp 100, against plain PageUp 10 and Down 1.
    const Step steps[] = {
        {"LatDeg", Qt::Key_PageUp, Qt::NoModifier, "10"},
        {"LatDeg", Qt::Key_Up, Qt::NoModifier, "11"},
        {"LatDeg", Qt::Key_Plus, Qt::KeypadModifier, "12"},
        {"LatDeg", Qt::Key_Minus, Qt::KeypadModifier, "11"},
        {"LatMin", Qt::Key_PageUp, Qt::NoModifier, "10"},
        {"LatSec", Qt::Key_PageUp, Qt::NoModifier, "10"},
        {"LatSec", Qt::Key_PageUp, Qt::ShiftModifier, "10.1"},
        {"LatSec", Qt::Key_Up, Qt::NoModifier, "11.1"},
        {"LatSec", Qt::Key_Down, Qt::ShiftModifier, "11"},
        {"TimeZone", Qt::Key_PageDown, Qt::NoModifier, "-5"},
        {"TimeZone", Qt::Key_Up, Qt::NoModifier, "-4.5"},
        {"Elevation", Qt::Key_Up, Qt::ShiftModifier, "10"},
        {"Elevation", Qt::Key_PageUp, Qt::NoModifier, "20"},
        {"Elevation", Qt::Key_PageUp, Qt::ShiftModifier, "120"},
        {"Elevation", Qt::Key_Down, Qt::NoModifier, "119"},
    };
    for (const auto& s : steps) {
        Key(s.box, s.key, s.mods);
        EXPECT_EQ(Text(s.box), s.shown) << s.box << " " << s.key;
    }
    EXPECT_EQ(platform_->beeps, 0);
    EXPECT_TRUE(platform_->messages.empty());

    // 59.9 seconds is the spinner's 599; Up there beeps.
    Spin("LongSecUpDown")->setValue(599);
    EXPECT_EQ(Text("LongSec"), "59.9");
    // Shift+Up would make 60.0 seconds, past the spinner's top, so it beeps and the value stays.
    Key("LongSec", Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(Text("LongSec"), "59.9");

    // Hemisphere letters and pages.
    Key("LatHemi", Qt::Key_S);
    EXPECT_EQ(W<QPushButton>("LatHemi")->text(), "S");
    Key("LatHemi", Qt::Key_S);
    EXPECT_EQ(W<QPushButton>("LatHemi")->text(), "S");
    Key("LatHemi", Qt::Key_PageUp);
    EXPECT_EQ(W<QPushButton>("LatHemi")->text(), "N");
    Key("LongHemi", Qt::Key_W);
    EXPECT_EQ(W<QLabel>("LongLabel")->text(), "-0.01664");  // 0° 0' 59.9" W
    EXPECT_TRUE(platform_->messages.empty());

    // Other keys explain themselves.
    struct Other { const char* box; int key; Qt::KeyboardModifiers mods; const char* title; };
    // Keys that are not steps get a help message with only OK and no icon: the main keyboard's
    // plus (unlike the keypad's), digits, arrows that do not step, and the other axis's hemisphere
    // letters.
    const Other others[] = {
        {"LatDeg", Qt::Key_Plus, Qt::NoModifier, "How to make changes"},  // the main keyboard's plus
        {"Elevation", Qt::Key_5, Qt::NoModifier, "How to make changes"},
        {"TimeZone", Qt::Key_Left, Qt::NoModifier, "How to make changes"},
        {"LatHemi", Qt::Key_E, Qt::NoModifier, "Hemisphere Selection"},
        {"LongHemi", Qt::Key_N, Qt::NoModifier, "Hemisphere Selection"},
        {"UDLnum", Qt::Key_3, Qt::NoModifier, "User-Defined Locale Number"},
    };
    for (const auto& o : others) {
        platform_->messages.clear();
        Key(o.box, o.key, o.mods);
        ASSERT_EQ(platform_->messages.size(), 1u) << o.box;
        EXPECT_EQ(platform_->messages[0].title, o.title);
        EXPECT_EQ(platform_->messages[0].buttons, MsgButtons::OK);
        EXPECT_EQ(platform_->messages[0].icon, MsgIcon::None);
    }
    platform_->messages.clear();
    // Shift, Home and End pass without a word.
    for (const int quiet : {Qt::Key_Shift, Qt::Key_Home, Qt::Key_End}) Key("LatDeg", quiet);
    EXPECT_TRUE(platform_->messages.empty());

    // The locale number from the keyboard stops at 1 and 30 with a beep.
    platform_->beeps = 0;
    // From the keyboard, Down at 1 beeps and stays at 1; the spinner itself wraps to 30 instead
    // (see SaveQuestionCancelAndWrap).
    Key("UDLnum", Qt::Key_Down);
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(UserLocNumber, 1);
}

TEST_F(UserLocalesTest, ElevationStepsAndUnits) {
    // The hundreds spinner adds 100 to 50, giving 150.
    Spin("ElevScroll")->setValue(50);
    Spin("ElevScroll100")->stepUp();
    EXPECT_EQ(Text("Elevation"), "150");
    Spin("ElevScroll")->setValue(-50);
    platform_->beeps = 0;
    // From -50, a step of 100 would cross zero; it stops at 0 with a beep instead, and the next
    // step goes on to 100.
    Spin("ElevScroll100")->stepUp();
    EXPECT_EQ(Text("Elevation"), "0");
    EXPECT_EQ(platform_->beeps, 1);  // zero reached
    Spin("ElevScroll100")->stepUp();
    EXPECT_EQ(Text("Elevation"), "100");
    Spin("ElevScroll10")->stepDown();
    EXPECT_EQ(Text("Elevation"), "90");

    Spin("ElevScroll")->setValue(100);
    W<QRadioButton>("ElevFeet")->click();
    // 100 m shows as 328 ft (100 / 0.3048 = 328.08), and the spinner's limits turn to feet: 12500
    // m is 41010 ft.
    EXPECT_EQ(Text("Elevation"), "328");
    EXPECT_EQ(Spin("ElevScroll")->minimum(), -1476);
    EXPECT_EQ(Spin("ElevScroll")->maximum(), 41010);
    W<QRadioButton>("ElevMeters")->click();
    EXPECT_EQ(Text("Elevation"), "100");
    EXPECT_EQ(Spin("ElevScroll")->maximum(), 12500);

    // Stored in metres whatever the unit shown.
    W<QRadioButton>("ElevFeet")->click();
    user_->ApplyLoc_Click();
    // 328 ft is stored as 328 × 0.3048 = 99.97 m.
    EXPECT_NEAR(UserLocales[1].Elevation, 328 * 0.3048, 1e-9);
    EXPECT_FALSE(W<QPushButton>("ApplyLoc")->isEnabled());
    W<QRadioButton>("ElevMeters")->click();
    EXPECT_FALSE(W<QPushButton>("ApplyLoc")->isEnabled());  // 99.97 m shows as 100: not an edit

    // Clicking a field's frame sets that field back to 0.
    Spin("ZoneUpDown")->setValue(5);
    Click("TimeZoneFrame");
    EXPECT_EQ(Text("TimeZone"), "0");
    Click("ElevationFrame");
    EXPECT_EQ(Text("Elevation"), "0");
}

TEST_F(UserLocalesTest, LocalMeanTimeDisablesTheZoneControls) {
    // Local mean time disables the zone controls.
    W<QCheckBox>("UseLMT")->click();
    for (const char* name : {"GuessZone", "TimeZone", "ZoneUpDown", "DisableDST"})
        EXPECT_FALSE(user_->findChild<QWidget*>(name)->isEnabled()) << name;
    EnterDegrees("LongLabel", "-75");
    platform_->messageAnswers = {MsgAnswer::Yes};  // the zone field still says 0
    user_->ApplyLoc_Click();
    EXPECT_TRUE(UserLocales[1].UseLMT);
    // At 15° an hour, -75° stores zone -5, though the disabled field shows 0.
    EXPECT_EQ(UserLocales[1].Zone, -5);
    W<QCheckBox>("UseLMT")->click();
    EXPECT_TRUE(W<QPushButton>("GuessZone")->isEnabled());
}

TEST_F(UserLocalesTest, ThePlacesBeyondThePolesAreNotStored) {
    // 90° 30' lies past the pole: Apply beeps, stores nothing, and stays on for a corrected value.
    Spin("LatDegUpDown")->setValue(90);
    Spin("LatMinUpDown")->setValue(30);
    user_->ApplyLoc_Click();
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(UserLocales[1].Latitude, 0);
    EXPECT_TRUE(W<QPushButton>("ApplyLoc")->isEnabled());
}

TEST_F(UserLocalesTest, SaveQuestionCancelAndWrap) {
    mdi_->Item("SetUserLoc")->trigger();
    ASSERT_TRUE(DialogShown());

    // Cancel after edits: closed without the question, stored locale untouched.
    user_->locName()->setText("Somewhere");
    // Cancel drops the edits without asking and reloads the stored slot.
    W<QPushButton>("CancelLoc")->click();
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(platform_->messages.empty());
    EXPECT_EQ(Text("LocName"), "User 1");
    EXPECT_EQ(UserLocales[1].FullName, "User 1");

    // Closing after edits asks; Cancel keeps the dialog open and the item checked.
    mdi_->Item("SetUserLoc")->trigger();
    user_->locName()->setText("Somewhere");
    platform_->messageAnswers = {MsgAnswer::Cancel};
    // The second trigger, with edits pending, asks first; the queued Cancel keeps everything as it
    // was.
    mdi_->Item("SetUserLoc")->trigger();
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "Save Changes?");
    EXPECT_EQ(platform_->messages[0].text, "Save changes to User-Defined Locale 1?\r\n\r\n(Somewhere)");
    EXPECT_EQ(platform_->messages[0].defaultButton, MsgAnswer::Yes);
    EXPECT_TRUE(DialogShown());
    EXPECT_TRUE(mdi_->Item("SetUserLoc")->isChecked());

    // The spinner moving on: Cancel puts it back, edits kept.
    platform_->messageAnswers = {MsgAnswer::Cancel};
    // Moving to another slot with edits pending asks the same question, and Cancel puts the
    // spinner back to 1.
    user_->udlUpDown()->stepUp();
    EXPECT_EQ(user_->udlUpDown()->value(), 1);
    EXPECT_EQ(UserLocNumber, 1);
    EXPECT_EQ(Text("LocName"), "Somewhere");

    // No drops the edits and moves on; past 1 to 30 it beeps.
    platform_->messageAnswers = {MsgAnswer::No};
    platform_->beeps = 0;
    // Down from 1 wraps to 30 with a beep; No drops the "Somewhere" edit, so slot 1 keeps its
    // name.
    user_->udlUpDown()->stepDown();
    EXPECT_EQ(UserLocNumber, 30);
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(Text("LocName"), "User 30");
    EXPECT_EQ(UserLocales[1].FullName, "User 1");
    EXPECT_EQ(W<QPushButton>("CopyLoc")->text(), "&Copy  \"Greenwich Observatory, UK\"\nto User-Defined Locale 30");

    // Yes stores, by the close box too.
    user_->locName()->setText("Somewhere Else");
    platform_->messageAnswers = {MsgAnswer::Yes};
    // Closing the MDI frame asks too; Yes stores into slot 30 and unchecks the menu item.
    qobject_cast<QMdiSubWindow*>(user_->parentWidget())->close();
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(mdi_->Item("SetUserLoc")->isChecked());
    EXPECT_EQ(UserLocales[30].FullName, "Somewhere Else");
}

TEST_F(UserLocalesTest, CopyAndClear) {
    // This answers the question that the locale switch raises.
    platform_->messageAnswers = {MsgAnswer::No};
    mdi_->LocaleItem("SetVatican")->trigger();
    EXPECT_EQ(W<QPushButton>("CopyLoc")->text(), "&Copy  \"Vatican City\"\nto User-Defined Locale 1");
    // Copy fills the fields only; slot 1 changes on Apply.
    W<QPushButton>("CopyLoc")->click();
    EXPECT_EQ(Text("LocName"), "Vatican City");
    EXPECT_EQ(W<QPushButton>("LatHemi")->text(), "N");
    EXPECT_EQ(W<QLabel>("LatLabel")->text().left(4), "41.9");
    EXPECT_EQ(Text("TimeZone"), "+1");
    EXPECT_EQ(UserLocales[1].FullName, "User 1");  // nothing stored until Apply
    EXPECT_TRUE(W<QPushButton>("ApplyLoc")->isEnabled());
    user_->ApplyLoc_Click();
    EXPECT_EQ(UserLocales[1].FullName, "Vatican City");
    // The check allows 0.05 of an arc second, because the dialog holds seconds to tenths.
    EXPECT_NEAR(UserLocales[1].Latitude, CurrentLocation.Latitude, 0.05 / 3600);

    // Clear also only fills the fields: the title and zeros show, Clear turns off and Apply on,
    // while the stored slot keeps Vatican City.
    W<QPushButton>("ClearLoc")->click();
    EXPECT_EQ(Text("LocName"), "User-Defined Locale 1");
    EXPECT_EQ(W<QLabel>("LongLabel")->text(), "0");
    EXPECT_FALSE(W<QPushButton>("ClearLoc")->isEnabled());
    EXPECT_TRUE(W<QPushButton>("ApplyLoc")->isEnabled());
    EXPECT_EQ(UserLocales[1].FullName, "Vatican City");

    // A long name puts a blank before "to"; an ampersand shows as typed.
    user_->locName()->setText("Smith & Sons Observatory, Far North Road");
    user_->ApplyLoc_Click();
    platform_->messageAnswers = {MsgAnswer::No};
    mdi_->UserLocItem(1)->trigger();
    // This name is long enough that the caption stays on one line, with a blank before "to"; && is
    // how a Qt caption shows a literal &, while the stored name keeps a single &.
    EXPECT_EQ(W<QPushButton>("CopyLoc")->text(),
              "&Copy  \"Smith && Sons Observatory, Far North Road\" to User-Defined Locale 1");
    EXPECT_EQ(mdi_->UserLocItem(1)->text(), "Smith && Sons Observatory, Far North Road");
    EXPECT_EQ(UserLocales[1].FullName, "Smith & Sons Observatory, Far North Road");
}


// The whole life of a user-defined locale: edited and applied in the dialog, made current, saved
// by Quit and Save Preferences, and current again with every field after the next start.
class UserLocalesRestartTest : public testing::UiTest {};

// The first Application quits through Exit, which writes the platform's settings; the fixture's
// platform outlives it, so the second start reads them.
TEST_F(UserLocalesRestartTest, AnAppliedLocaleIsCurrentAgainAfterQuitAndSave) {
    Location applied;
    {
        Application app;
        app.Start();
        User* user = Windows().user;
        ASSERT_NE(user, nullptr);
        // Slot 4 gets a name holding <, &, > and quotes, which the settings store must keep as
        // written.
        user->udlUpDown()->setValue(4);
        user->locName()->setText("Tel Aviv-Yafo, Israel <Jaffa & \"Port\">");
        // Both answers are queued because each EnterDecimalDegrees call opens an input box for its
        // label, and each box takes the next answer.
        platform_->inputAnswers = {std::string("32.08531"), std::string("34.78179")};
        user->EnterDecimalDegrees(user->findChild<QLabel*>("LatLabel"));
        user->EnterDecimalDegrees(user->findChild<QLabel*>("LongLabel"));
        user->GuessZone_Click();
        // Feet is chosen before the value, so 98 ft is stored as 98 × 0.3048 = 29.87 m.
        user->findChild<QRadioButton*>("ElevFeet")->click();
        user->findChild<UpDown*>("ElevScroll")->setValue(98);
        user->findChild<QCheckBox*>("DisableDST")->click();
        user->ApplyLoc_Click();
        applied = UserLocales[4];
        ASSERT_EQ(applied.FullName, "Tel Aviv-Yafo, Israel <Jaffa & \"Port\">");
        platform_->messageAnswers = {MsgAnswer::No};
        Windows().mdi->UserLocItem(4)->trigger();
        // Location is compared whole: the current locale is exactly the slot as stored.
        ASSERT_EQ(CurrentLocation, applied);
        Windows().mdi->MenuExit_Click();
    }
    // Quit saved slot 4 as the chosen slot and 4 as the current slot number.
    EXPECT_EQ(platform_->settings["Orvendal-UDLs"]["User 4"]["Chk"], "True");
    EXPECT_EQ(platform_->settings["Orvendal-UDLs"]["UserNum"]["Num"], "4");

    Application app;
    app.Start();
    const Location& loc = CurrentLocation;
    EXPECT_TRUE(Windows().mdi->UserLocItem(4)->isChecked());
    EXPECT_EQ(Windows().mdi->UserLocItem(4)->text(), "Tel Aviv-Yafo, Israel <Jaffa && \"Port\">");
    EXPECT_EQ(loc.ShortName, "User 4");
    EXPECT_EQ(loc.FullName, applied.FullName);
    // The store keeps 15 significant digits.
    EXPECT_NEAR(loc.Latitude, applied.Latitude, 1e-12);
    EXPECT_NEAR(loc.Longitude, applied.Longitude, 1e-12);
    EXPECT_NEAR(loc.LatitudeRadians, applied.LatitudeRadians, 1e-12);
    EXPECT_NEAR(loc.LongitudeRadians, applied.LongitudeRadians, 1e-12);
    EXPECT_NEAR(loc.KmPerDegreeLatitude, applied.KmPerDegreeLatitude, 1e-9);
    EXPECT_NEAR(loc.KmPerDegreeLongitude, applied.KmPerDegreeLongitude, 1e-9);
    EXPECT_NEAR(loc.Elevation, 98 * 0.3048, 1e-12);
    // At 15° an hour, 34.78° E guesses +2.
    EXPECT_EQ(loc.Zone, 2);
    EXPECT_EQ(loc.North, applied.North);
    EXPECT_EQ(loc.East, applied.East);
    EXPECT_EQ(loc.South, applied.South);
    EXPECT_EQ(loc.West, applied.West);
    EXPECT_TRUE(loc.NoDST);
    EXPECT_FALSE(loc.UseLMT);
    EXPECT_FALSE(loc.OutsideIsrael);

    // The dialog opens on the same locale, unedited.
    User* user = Windows().user;
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(UserLocNumber, 4);
    EXPECT_EQ(user->locName()->text().toStdString(), applied.FullName);
    // 32.08531° is 32° 5' 7.1": 0.08531 × 60 = 5.1186', and 0.1186 × 60 = 7.1".
    EXPECT_EQ(user->findChild<QLineEdit*>("LatDeg")->text(), "32");
    EXPECT_EQ(user->findChild<QLineEdit*>("LatMin")->text(), "5");
    EXPECT_EQ(user->findChild<QLineEdit*>("LatSec")->text(), "7.1");
    // 34.78179° gives 46' 54.44", kept as 54.4"; that is 34.781778° back in degrees, which shows
    // as 34.78178.
    EXPECT_EQ(user->findChild<QLabel*>("LongLabel")->text(), "34.78178");  // 34° 46' 54.4": tenths of a second
    EXPECT_EQ(user->findChild<QLineEdit*>("TimeZone")->text(), "+2");
    // 29.87 m shows rounded as 30.
    EXPECT_EQ(user->findChild<QLineEdit*>("Elevation")->text(), "30");  // metres again after a start
    // Loading the slot is no edit.
    EXPECT_FALSE(user->findChild<QPushButton*>("ApplyLoc")->isEnabled());
    EXPECT_TRUE(user->findChild<QCheckBox*>("DisableDST")->isChecked());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A stored locale name longer than the longest that can be typed (an older file, one edited by
// hand): read whole, saved back whole, shown elided in the Locale menu and on the Copy button, and
// mended in the dialog without losing its end.
class StoredLocaleNameTest : public testing::StartedUiTest {
protected:
    // Settings are placed before start, as a saved file would hold them: slot 2 current, with a
    // name longer than can be typed.
    void BeforeStart() override {
        platform_->settings["Orvendal-UDLs"]["UserNum"]["Num"] = "2";
        platform_->settings["Orvendal-UDLs"]["User 2"] = {{"Name", Long()}, {"Chk", "True"}, {"Lat", "10"}};
    }
    // 150 characters, two-byte ones among them; its end says where it ends.
    static std::string Long() {
        // 135 + 12 + 3 = 150 characters, which is 153 bytes in UTF-8.
        std::string s = std::string(135, 'a');
        for (int i = 0; i < 12; ++i) s += "\xC3\xA9";  // é
        return s + "END";
    }
};

TEST_F(StoredLocaleNameTest, ALongStoredNameIsKeptWholeAndShownElided) {
    const std::string name = Long();
    StartOn(2024, 3, 1);
    EXPECT_EQ(UserLocales[2].FullName, name);
    // Choosing slot 2 makes its whole name current.
    mdi_->UserLoc_Click(2);
    EXPECT_EQ(CurrentLocation.FullName, name);
    const QString item = mdi_->UserLocItem(2)->text();
    // The menu caption is cut to exactly kMaxLocaleNameChars characters: the name's start, then
    // the ellipsis U+2026.
    EXPECT_EQ(item.size(), kMaxLocaleNameChars);
    EXPECT_TRUE(item.endsWith(QChar(0x2026))) << item.toStdString();
    EXPECT_TRUE(QString::fromStdString(name).startsWith(item.left(kMaxLocaleNameChars - 1)));
    // The Copy button is elided too: the END is gone and an ellipsis shows.
    const QString copy = testing::FindWidget<QPushButton>("CopyLoc")->text();
    EXPECT_FALSE(copy.contains("END")) << copy.toStdString();
    EXPECT_TRUE(copy.contains(QChar(0x2026))) << copy.toStdString();

    // The dialog shows the name whole; a character more is refused, one less is taken.
    User* user = Windows().user;
    ASSERT_EQ(UserLocNumber, 2);
    QLineEdit* box = user->locName();
    EXPECT_EQ(box->text().toStdString(), name);
    box->setFocus();
    box->end(false);
    // One more character at the end is refused with a beep, though the name already exceeds the
    // limit.
    box->insert("X");
    EXPECT_EQ(box->text().toStdString(), name);
    EXPECT_EQ(platform_->beeps, 1);
    platform_->messages.clear();
    box->setCursorPosition(0);
    // Deleting the first character shortens the name without a word, and the dialog does not cut
    // the rest to the limit.
    box->del();
    EXPECT_TRUE(platform_->messages.empty());
    EXPECT_EQ(box->text().toStdString(), name.substr(1));
    user->ApplyLoc_Click();
    EXPECT_EQ(UserLocales[2].FullName, name.substr(1));
    platform_->messages.clear();
    // Exit saves, and the settings get the 149-character name without elision.
    mdi_->MenuExit_Click();
    EXPECT_EQ(platform_->settings["Orvendal-UDLs"]["User 2"]["Name"], name.substr(1));  // saved whole
}

}  // namespace
}  // namespace orv
