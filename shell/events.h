// The events window: the grid of the displayed day's events. The list itself lives in the core
// (EventsList()); this window shows it, copies a clicked row and passes its keys to the time panel.
#pragma once

#include <QWidget>

#include "foundation/label_ref.h"

class QTableWidget;

namespace orv {

class OrvendalMDI;
class EventsModel;

class Events : public QWidget {
    Q_OBJECT
public:
    explicit Events(OrvendalMDI* mdi);
    ~Events() override;

    // Empties the list: the header and one blank row stay.
    void Clear();
    // Posts an event in the colours of the poster's label (see EventsAdd).
    void Add(const std::string& calendarName, const std::string& theDate, std::string& eventsSoFar,
             const std::string& newEvent, const LabelRef& colorObj);

    QTableWidget* grid() const { return grid_; }
    // The height the window needs to show Rows rows of the list under its header.
    int HeightForRows(int rows) const;
    // The rows a busy day posts: the window at its default place is given room for them.
    static constexpr int kBusyDayRows = 10;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Sync();
    void EventsGrid_Click();
    EventsModel& model_;
    QTableWidget* grid_;
    int shownRows_ = 0;
};

}  // namespace orv
