// The whole program: the application object, the Qt platform, the start-up and the event loop.
// The executable's main() is this and nothing else, so a test process that calls it runs exactly
// the start-up a user gets.
#pragma once

namespace orv {

int RunOrvendal(int& argc, char** argv);

}  // namespace orv
