// Creates the main window and its child windows, fills the window registry, and tears them down
// in order when the program ends.
#pragma once

#include <memory>

namespace orv {

class OrvendalMDI;

// The Quit key: the shortcut of File, Quit, and Save Preferences, which the start also watches for
// at every box it shows, from before its first read of the preferences.
inline constexpr const char* kQuitKey = "Ctrl+Q";

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Builds the windows and shows the main window.
    void Start();
    // The whole run: the start, then the event loop until the program ends; the loop's code.
    int Run();

private:
    std::unique_ptr<OrvendalMDI> mdi_;
};

}  // namespace orv
