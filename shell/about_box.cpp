// The Links menu (help pages of the program's web site and two outside sites) and the About box.
#include <QAction>
#include <QMenu>

#include "foundation/clipboard.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "platform/platform.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"

namespace orv {

namespace {

// The web addresses are settings, kept beside the map hosts.
void LoadLinkAddresses() {
    // The three link addresses come from the Orvendal application's Links section of the settings,
    // each falling back to its built-in default when that key is absent; the click handlers read
    // these variables at click time.
    HomePageAddress = platform().GetSetting("Orvendal", "Links", "HomePage", kDefaultHomePageAddress);
    CalendaristsAddress = platform().GetSetting("Orvendal", "Links", "Calendarists", kDefaultCalendaristsAddress);
    TimeZonesAddress = platform().GetSetting("Orvendal", "Links", "TimeZones", kDefaultTimeZonesAddress);
}

}  // namespace

// Builds the Links menu around the existing MapLocale item: the program's own pages go before it,
// then a separator, and the coordinate finder and the two outside sites after it.
void OrvendalMDI::AddLinkItems() {
    QMenu* links = menu("LinksMenu");
    QAction* mapLocale = Item("MapLocale");
    // AddItem appends at the menu's end, so each item is moved to just before MapLocale;
    // successive moves keep the order in which the items were added.
    auto before = [links, mapLocale](QAction* a) {
        links->removeAction(a);
        links->insertAction(mapLocale, a);
    };
    before(AddItem(links, "MenuAbout", "&About Orvendal...", [this] { MenuAbout_Click(); }));
    before(AddItem(links, "SurfHome", "&Orvendal / Zur454 Home Page", [this] { SurfHome_Click(); }, "Ctrl+K"));
    QAction* symHome = AddItem(links, "SymHome", "&Symmetry454 Home Page", [this] { SymHome_Click(); });
    // The Symmetry454 item is hidden yet keeps its handler, so anything that shows it again finds
    // a working link.
    symHome->setVisible(false);
    before(symHome);
    before(AddItem(links, "HebHome", "&Hebrew Calendar Studies", [this] { HebHome_Click(); }));
    before(AddItem(links, "SeasonLengths", "Lengths of the &Seasons", [this] { SeasonLengths_Click(); }));
    before(AddItem(links, "LeapRulesInfo", "Solar Calendar &Leap Cycles", [this] { LeapRulesInfo_Click(); }));
    before(AddItem(links, "LunarCycleLength", "Length of the Lunar Cycle", [this] { LunarCycleLength_Click(); }));
    // Hidden, as the Symmetry454 page is, and with no page of its own to open: nothing shows it.
    auto* fixedEaster = new QAction("&Fixed Easter Information", links);
    fixedEaster->setObjectName("FixedEasterInfo");
    fixedEaster->setVisible(false);
    before(fixedEaster);
    // The separator goes between the last moved item and MapLocale.
    links->insertSeparator(mapLocale);
    // Plain AddItem leaves these items at the end, after MapLocale.
    AddItem(links, "SurfLocales", "Find &Geographic Coordinates", [this] { SurfLocales_Click(); });
    links->addSeparator();
    AddItem(links, "SurfCCME", "&Calendarists Home Page", [this] { SurfCCME_Click(); });
    AddItem(links, "SurfTimeZones", "World Time &Zones Map at UKHO", [this] { SurfTimeZones_Click(); });
    // Read last, after every item exists, so the addresses hold the settings' values before any
    // click can come.
    LoadLinkAddresses();
}

void OrvendalMDI::OpenLink(const std::string& address) { OpenInShell(address); }

void OrvendalMDI::SurfHome_Click() { OpenLink(HomePageAddress); }
// The page name is appended as it stands, so the home address must end with "/" to give a path
// such as ".../symmetry.htm".
void OrvendalMDI::SymHome_Click() { OpenLink(HomePageAddress + "symmetry.htm"); }
void OrvendalMDI::SurfLocales_Click() { OpenLink(HomePageAddress + "locales.htm"); }
void OrvendalMDI::SurfCCME_Click() { OpenLink(CalendaristsAddress); }
void OrvendalMDI::SurfTimeZones_Click() { OpenLink(TimeZonesAddress); }
void OrvendalMDI::HebHome_Click() { OpenLink(HomePageAddress + "hebrew/"); }
void OrvendalMDI::SeasonLengths_Click() { OpenLink(HomePageAddress + "seasons.htm"); }
void OrvendalMDI::LeapRulesInfo_Click() { OpenLink(HomePageAddress + "leap/"); }
void OrvendalMDI::LunarCycleLength_Click() { OpenLink(HomePageAddress + "lunar/"); }

void OrvendalMDI::MenuAbout_Click() { ShowAbout(true); }

// Full adds the note on present-day calendar rules, after a blank line, to the version,
// description and home-address lines; the About item always asks for it.
void OrvendalMDI::ShowAbout(bool full) {
    std::string text = std::string("Orvendal (Vuzivede Vorizirade) version ") + kVersionText + "\n" +
                       "Calendars, time scales and astronomy for one displayed moment.\n" + HomePageAddress;
    if (full)
        text += "\n\nNote:  Orvendal uses present-day calendar rules,\n"
                "which may be inappropriate for ancient dates.\n\n"
                "If observation of a holiday or special event has been inconsistent\n"
                "or sources conflict then Orvendal uses the most recent stable rule,\n"
                "and suppresses display of that event for prior years.";
    // The text and its title go to AskCopyToClipboard.
    AskCopyToClipboard(text, "About Orvendal (Vuzivede Vorizirade)");
}

}  // namespace orv
