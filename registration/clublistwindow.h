#pragma once
// The clubs list "Listesoc", which stands beside a registration window: search by
// first letters, pick a club into that window's club box, reload, delete a club.
// Also the club check of a registration window's club box.
#include "platform/windows.h"

class Grid;
class QLineEdit;
class QPushButton;
class QKeyEvent;

class ClubListWindow : public WorkWindow {
    Q_OBJECT
public:
    ClubListWindow();

    void FillClubList();
    void PickClub();
    void FindClubByPrefix();
    void DeleteClub();
    void ReloadClubList();
    // Every key pressed while the grid has the focus.
    void HandleClubListKey(QKeyEvent* e);

    Grid* grid() const { return grid_; }

    // The registration window (teams or players) that receives the club picked in
    // the list; it holds a line edit named "Société". Forgotten by itself when that
    // window is destroyed.
    static void setReceivingForm(QWidget* form);
    static QWidget* receivingForm();
    // Forgets the receiving form when it is `form`.
    static void releaseReceivingForm(const QWidget* form);

protected:
    bool filterEvent(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Grid* grid_ = nullptr;
    QLineEdit* search_ = nullptr;
};

// Caption procedure of the clubs list.
void TranslateClubList(QWidget* list);

// Places the clubs list (when loaded) beside the window: same top and height,
// its left at the window's right edge.
void PlaceClubListBeside(QWidget* window);
// Loads the list when needed, places it beside the window, shows it and gives the
// focus back to the window.
void ShowClubListBeside(QWidget* window);
// The club check of the window's club box (a line edit named "Société"): offers to
// create a club that is not stored yet. Runs when the box loses the focus.
void EnsureClubExists(QWidget* window);
