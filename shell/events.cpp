/*
 * Shows the core's events list in a read-only table. The model's change callback runs Sync. Sync
 * appends only the rows added since the last sync, or rebuilds the table when the list empties or
 * shrinks, and then merges runs of equal cells. A click copies the clicked row's line. Closing the
 * window hides it unless the program is quitting.
 */
#include "shell/events.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/clipboard.h"
#include "foundation/events_model.h"
#include "foundation/shell_hooks.h"
#include "platform/platform.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/twips.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

struct ColumnLayout {
    double widthTwips;
    Qt::Alignment alignment;
};
// Indexed by column: each width is converted to pixels in the constructor, and each alignment is
// applied to the header and to every cell of that column.
constexpr ColumnLayout kColumns[kEventsColumns] = {
    {1850, Qt::AlignRight | Qt::AlignVCenter},
    {2400, Qt::AlignCenter},
    {4900, Qt::AlignLeft | Qt::AlignVCenter},
};
constexpr double kMinWidthTwips = 7605;
constexpr double kMinHeightTwips = 1500;

}  // namespace

Events::Events(OrvendalMDI* mdi) : QWidget(nullptr), model_(EventsList()), grid_(new QTableWidget(this)) {
    setObjectName("Events");
    setWindowTitle("Events and Holidays");
    grid_->setObjectName("EventsGrid");
    grid_->setColumnCount(kEventsColumns);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    QStringList headers;
    for (int c = 0; c < kEventsColumns; ++c) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(kEventsHeaders[c]));
        header->setTextAlignment(kColumns[c].alignment);
        grid_->setHorizontalHeaderItem(c, header);
        grid_->setColumnWidth(c, TwipsToPixels(kColumns[c].widthTwips));
    }
    grid_->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    setMinimumSize(TwipsToPixels(kMinWidthTwips), TwipsToPixels(kMinHeightTwips));

    connect(grid_, &QTableWidget::cellClicked, this, Guarded([this] { EventsGrid_Click(); }));
    // The keyboard steps through time from this window too.
    HandKeysToTimePanelFirst(grid_);
    // Every change to the model redraws the grid; the destructor clears this callback so the
    // shared model never calls into a destroyed window.
    model_.changed = [this] { Sync(); };
    Sync();
    // With no MDI the window stays top-level; with one it becomes a child frame that starts
    // hidden.
    if (mdi) mdi->AddChild(this)->hide();
}

Events::~Events() { model_.changed = nullptr; }

int Events::HeightForRows(int rows) const {
    const QHeaderView* header = grid_->horizontalHeader();
    // Before the window is shown, the header's size hint gives its height in place of the laid-out
    // height.
    const int headerHeight = header->isVisible() ? header->height() : header->sizeHint().height();
    // Room for the horizontal scroll bar too, which a narrowed window shows.
    return headerHeight + rows * grid_->verticalHeader()->defaultSectionSize() + 2 * grid_->frameWidth() +
           grid_->horizontalScrollBar()->sizeHint().height();
}

void Events::Clear() { EventsClear(); }

void Events::Add(const std::string& calendarName, const std::string& theDate, std::string& eventsSoFar,
                 const std::string& newEvent, const LabelRef& colorObj) {
    EventsAdd(calendarName, theDate, eventsSoFar, newEvent, colorObj);
}

void Events::Sync() {
    grid_->setUpdatesEnabled(false);
    // The model counts its header as row 0, so a model with 4 grid rows fills 3 table rows.
    const int rows = model_.GridRows() - 1;  // the header row is the table's own header
    // A shrunk or empty list is rebuilt from the start; otherwise rows below shownRows_ are kept
    // and only new ones are appended.
    if (model_.Count() == 0 || rows < shownRows_) {
        grid_->clearSpans();
        grid_->clearContents();
        grid_->setRowCount(0);
        shownRows_ = 0;
    }
    grid_->setRowCount(rows);
    for (int r = shownRows_; r < model_.Count(); ++r) {
        // Model rows are 1-based below the header, so table row r shows model row r+1.
        const EventRow& row = model_.Row(r + 1);
        for (int c = 0; c < kEventsColumns; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(row.cells[c]));
            item->setTextAlignment(kColumns[c].alignment);
            item->setBackground(ToQColor(row.backColor));
            item->setForeground(ToQColor(row.foreColor));
            grid_->setItem(r, c, item);
        }
    }
    // Merge runs of equal cells: a cell merges with the one above only where its left cells do.
    if (model_.Count() > shownRows_) {
        // All spans are redone because a new row can extend a run that ended at the previous last
        // row.
        grid_->clearSpans();
        for (int c = 0; c < kEventsColumns; ++c) {
            int start = 1;
            // The pass to Count+1 closes the last run. Example: with Count 3 and rows 2 and 3
            // merging upward, r reaches 4 with start still 1, giving a span from table row 0 over
            // 3 rows.
            for (int r = 2; r <= model_.Count() + 1; ++r) {
                if (r <= model_.Count() && model_.MergesWithAbove(r, c)) continue;
                if (r - start > 1) grid_->setSpan(start - 1, c, r - start, 1);
                start = r;
            }
        }
    }
    shownRows_ = model_.Count();
    // Painting resumes only when the model's Redraw says so; otherwise updates stay off until a
    // later sync.
    grid_->setUpdatesEnabled(model_.Redraw());
}

void Events::EventsGrid_Click() {
    if (model_.Count() == 0) {
        platform().Beep();
    } else {
        // currentRow is 0-based and is -1 with no selection, which the range check rejects.
        const int row = grid_->currentRow() + 1;
        if (row >= 1 && row <= model_.Count()) CopyToClipboard(model_.CopyLine(row));
    }
    CallHook(Hooks().takeFocus);
}

void Events::closeEvent(QCloseEvent* event) {
    if (Quitting) {
        event->accept();
        return;
    }
    // Closing only hides the window, as unchecking its Window-menu item does; the list keeps filling.
    event->ignore();
    // A checked menu item means its toggle handler does the hiding and unchecks it; otherwise the
    // MDI frame is closed, or a top-level window is simply hidden.
    if (Windows().mdi && Windows().mdi->WindowItemChecked("ShowEvents"))
        Windows().mdi->ShowEvents_Click();
    else if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        CloseFrame(Windows().mdi, frame);
    else
        hide();
}

}  // namespace orv
