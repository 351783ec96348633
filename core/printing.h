#pragma once
#include <QString>

// The text printed at the bottom left of every printed page.
QString PrintFooterText();

// What a printout's page header names of its competition.
struct CompetitionPrintHeader {
    QString date;          // already in the date format of the texts
    QString place;
    int discipline = 0;    // players per team
    QString category;      // category and " A" / " AB"
};
class CompetitionState;
// The header values of the competition the state holds.
CompetitionPrintHeader CompetitionPrintHeaderOf(const CompetitionState& state);
