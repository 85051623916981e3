// The time-and-Sun panel: the program's first child window and the home of the refresh.
#pragma once

#include <QWidget>

namespace orv {

class OrvendalMDI;

class TimeAstro : public QWidget {
    Q_OBJECT
public:
    explicit TimeAstro(OrvendalMDI* mdi);

    // Shows the panel in the main window's document area.
    void showChild();

private:
    OrvendalMDI* mdi_;
};

}  // namespace orv
