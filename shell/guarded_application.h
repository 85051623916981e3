// QApplication that catches an unexpected error in any handler, reports it in a message box and
// keeps the program running with its state intact.
#pragma once

#include <QApplication>

namespace orv {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace orv
