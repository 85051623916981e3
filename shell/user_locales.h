// The user-defined locales dialog: edits the thirty user-defined locales one at a time (name,
// latitude and longitude with hemispheres, time zone, elevation in metres or feet, and the
// daylight-saving and local-mean-time flags) and stores them on Apply. A child window of the main
// window that closing only hides.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "foundation/locale_entry.h"
#include "foundation/location.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace orv {

class OrvendalMDI;

// An up-down spinner without a text of its own: a value in a range, stepped by its two arrows.
// A wrapping spinner goes from its maximum to its minimum and back.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(const QString& name, int32_t minimum, int32_t maximum, bool wraps, QWidget* parent);

    int32_t value() const { return value_; }
    int32_t minimum() const { return min_; }
    int32_t maximum() const { return max_; }
    // Sets the value, limited to the range; valueChanged follows a real change.
    void setValue(int32_t v);
    // A new range; a value outside it moves to the nearer end.
    void setRange(int32_t minimum, int32_t maximum);
    // One click on an arrow.
    void stepUp();
    void stepDown();

signals:
    void valueChanged(int32_t value);

private:
    int32_t min_, max_, value_;
    bool wraps_;
};

class User : public QWidget {
    Q_OBJECT
public:
    explicit User(OrvendalMDI* mdi);

    // Public operations.
    void ApplyLoc_Click();
    void ClearLoc_Click();
    void SetCopyLocToolText();
    bool isClear() const;
    // 1 when nothing was edited; else the answer to "Save Changes?": 6 Yes (stored), 7 No (the
    // stored locale shown again), 2 Cancel (nothing happened).
    int16_t isDirty();

    // Readers of the coordinate controls; each renews its decimal-degree label.
    double ReadLatitude();
    double ReadLongitude();
    double GuessZoneFromLongitude();

    // Handlers, public so the main window and tests can run them.
    void OK_Click();
    void CancelLoc_Click();
    void CopyLoc_Click();
    void GuessZone_Click();
    void TimeZoneFrame_Click();
    void ElevationFrame_Click();
    void ElevFeet_Click();
    void ElevMeters_Click();
    void EnterDecimalDegrees(QLabel* label);
    void Hemisphere_Click(QPushButton* button);

    // What the controls hold now.
    LocaleEntry Shown() const;
    bool FeetChosen() const;

    // Controls that other windows and tests use.
    UpDown* udlUpDown() const { return udlUpDown_; }
    QLineEdit* locName() const { return locName_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The keys the dialog gets itself, none of its boxes chosen, are the time panel's.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Coordinate {
        QLineEdit* deg = nullptr;
        QLineEdit* min = nullptr;
        QLineEdit* sec = nullptr;
        UpDown* degUpDown = nullptr;
        UpDown* minUpDown = nullptr;
        UpDown* secUpDown = nullptr;
        QPushButton* hemi = nullptr;
        QLabel* label = nullptr;
        bool latitude = true;
    };

    static DmsEntry DmsOf(const Coordinate& c);
    void BuildControls();
    void BuildCoordinate(Coordinate& c, bool latitude, class QGridLayout* grid, int row);
    void ShowLocale(Location& loc);
    void ShowEntry(const LocaleEntry& entry);
    bool LocaleEdited();
    void UpdateButtons();
    // A name typed or pasted past the longest a locale name may be is cut there, and the user told.
    void LocName_Edited();
    void UDLupDown_Change();
    void ElevScroll_Change();
    void StepElevation(int index, int32_t size);
    void SetHemisphere(QPushButton* button, char letter);
    double ReadCoordinate(Coordinate& c);
    void CoordinateChanged(Coordinate& c);
    void StepBy(UpDown* spinner, int32_t delta);
    bool HandleKey(QObject* watched, class QKeyEvent* key);
    void HowToMessage(const char* title, const char* text);
    Coordinate* CoordinateOf(QObject* box, UpDown** spinner, bool* seconds);

    OrvendalMDI* mdi_;
    bool skipEditCheck_ = false;
    bool localeShown_ = true;
    bool built_ = false;  // every control exists

    QLineEdit* udlNum_ = nullptr;
    UpDown* udlUpDown_ = nullptr;
    QLineEdit* locName_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* applyLoc_ = nullptr;
    QPushButton* cancelLoc_ = nullptr;
    QPushButton* clearLoc_ = nullptr;
    QPushButton* copyLoc_ = nullptr;
    Coordinate lat_;
    Coordinate long_;
    QGroupBox* timeZoneFrame_ = nullptr;
    QLineEdit* timeZone_ = nullptr;
    UpDown* zoneUpDown_ = nullptr;
    QPushButton* guessZone_ = nullptr;
    QGroupBox* elevationFrame_ = nullptr;
    QLineEdit* elevation_ = nullptr;
    UpDown* elevScroll_ = nullptr;
    // ElevScroll10, ElevScroll100, ElevScroll1000, each with the value it had after its last change.
    std::array<UpDown*, 3> elevSteps_{};
    std::array<int32_t, 3> elevStepRemembered_{};
    QRadioButton* elevMeters_ = nullptr;
    QRadioButton* elevFeet_ = nullptr;
    QCheckBox* useLMT_ = nullptr;
    QCheckBox* disableDST_ = nullptr;
};

// Creates the dialog, hidden, while refreshes are suspended, so that it shows the saved locale
// number without taking the focus; registers it in the window registry.
User* CreateUserDialog(OrvendalMDI* mdi);

}  // namespace orv
