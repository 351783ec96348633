#pragma once
// The sheet of one team or one club: who plays (the team's players, or every player
// of every team of the club), then every line of one table's honours list that names
// that team or club, under all the round headings of the table.
#include "core/codes.h"
#include "honours/honourslines.h"
#include "honours/honoursprint.h"

#include <QString>
#include <QStringList>
#include <vector>

class Page;

// Whom the sheet is about: a team (by its number) or a club (by its name).
struct SheetSubject {
    bool club = false;
    int team = 0;          // team sheet
    QString clubName;      // club sheet
};

// The composition block, one text per printed line, each beginning with five blanks;
// the last line holds the five blanks alone.
QStringList SheetCompositionLines(int competition, const SheetSubject& subject);
// Whether an honours row names the team, or a team of the club (case and accents
// ignored, as the database compares club names).
bool RowNamesSubject(const HonoursRow& row, const SheetSubject& subject);

// Prints the sheet of table 1 or 2 from its honours rows on the page, ends the
// document and sets the page to portrait. header gives the competition's place and
// date (already in the date format of the texts).
void PrintTeamOrClubSheet(Page& page, int competition, Table table, const SheetSubject& subject,
                          const std::vector<HonoursRow>& rows, const CompetitionPrintHeader& header);
// The same on the printer, without a printer dialog.
void PrintTeamOrClubSheet(int competition, Table table, const SheetSubject& subject,
                          const std::vector<HonoursRow>& rows, const CompetitionPrintHeader& header);
