#pragma once
// The result desk through the real windows (offscreen): the result entry window
// typed into as an operator types, the missing-results and recorded-results windows
// beside it, the honours window opened and refilled.
#include "core/codes.h"
#include "bench/benchactions.h"
#include "bench/timings.h"

#include <QString>

// Registers the windows the desk opens. Once per process, with a QApplication.
void RegisterDeskWindows();

class WindowDesk {
public:
    // Shows the result entry window on the competition (typed into its competition
    // box). False with *error when the window does not come up on it.
    bool open(int competition, QString* error);
    void close();

    // Opens both grid windows through the entry window's buttons, or closes them.
    void setGridsOpen(bool open);
    bool gridsOpen() const { return gridsOpen_; }

    // One result typed: the team number of the match's first team and Enter, then
    // the loser's figure in the loser's score box and Enter; the table-B question,
    // when it comes, answered by answerYes. The save (the Enter in the score box and
    // everything the windows do before they are idle again) is timed into *micros.
    ResultDone enter(const ResultEntry& entry, bool answerYes, std::int64_t* micros, std::int64_t* cpuMicros);

    // Opens the honours window on the competition and lets it draw; closed again
    // unless keepOpen. Returns the duration of the opening in microseconds.
    std::int64_t openHonours(bool keepOpen, std::int64_t* cpuMicros);
    // With the honours window open: the right-click names toggle of table's grid
    // (a refill), timed.
    std::int64_t refillHonours(Table table, std::int64_t* cpuMicros);
    void closeHonours();

private:
    int competition_ = 0;
    bool gridsOpen_ = false;
};

// The answer the desk gives to the table-B question when the windows ask it, and
// whether it was asked. The bench's box answerer calls it.
bool DeskAnswersTableBQuestion(const QString& text, bool* yes);
