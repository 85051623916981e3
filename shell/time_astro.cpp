#include "shell/time_astro.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "shell/orvendal_mdi.h"

namespace orv {

TimeAstro::TimeAstro(OrvendalMDI* mdi) : QWidget(nullptr), mdi_(mdi) {
    setObjectName("TimeAstro");
    setWindowTitle("Time");
    setLayout(new QVBoxLayout);
    mdi_->AddChild(this);
}

void TimeAstro::showChild() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->show();
    show();
}

}  // namespace orv
