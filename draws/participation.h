#pragma once
// Table-B participation: the teams concerned by table B, and switching one between
// taking part (complement 1 or a round reached) and being left out (negative).
#include <QString>
#include <vector>

struct ParticipationLine {
    int team = 0;
    bool takesPart = false;   // complement > 0 (green); left out otherwise (red)
    QString text;             // number, first player's name and initial, club

    bool operator==(const ParticipationLine&) const = default;
};

// The label of a team in the list: its number right-aligned in 3 characters (a longer
// number is shown whole), a blank, then " name", " X. " for the first name's initial
// when given, and "(club)".
QString ParticipationText(int team, const QString& name, const QString& firstName, const QString& club);

// The teams of the competition whose complement is not 0, by number, each once, with
// its first player's name (a team without player rows shows "()").
std::vector<ParticipationLine> ListTableBParticipation(int competition);

enum class SwitchStep {
    NowTakesPart,   // complement set to 1
    NowLeftOut,     // complement set to -1
    TableBDrawn,    // refused: table B's round 1 is drawn
    NotConcerned,   // no such team, or not concerned by table B: nothing changed
};
QString SwitchRefusedText();
// Switches the team between taking part and being left out, in one transaction that
// reads the team and table B under its lock; the switch is announced (ChangeEvents).
SwitchStep ToggleTableBParticipation(int competition, int team);
