#pragma once
// A competition's row as the windows show it and the state keeps it, and the
// readers of the competition table. No widget here.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// One competition row: what the windows show of it and what the state keeps.
struct CompetitionRecord {
    int number = 0;
    QDate date;             // invalid when the row holds no readable date
    QString place;
    QString organiser;
    QString type;           // the discipline: code, " - ", label
    QString category;
    int tables = 0;         // abc: TableAOnly, TablesAAndB (TablesABC from elsewhere)
    bool zub = false;
    int roundA = 0;         // tourpri, 0 = not drawn
    int roundB = 0;         // tourcom
    int roundCountA = 0;    // nbtours_a, 0 = not built
    int roundCountB = 0;    // nbtours_b
    int transferRound = 0;  // Tour_verser

    // The date formatted with message 117 (empty when unreadable).
    QString dateText() const;
    // The category followed by " A" (one table) or " AB" (two tables), as headers show it.
    QString categoryText() const;
};

// The row of that competition; nullopt when there is none (or number <= 0).
std::optional<CompetitionRecord> ReadCompetition(int number);
// Every competition number, ascending (the order the table holds them in: the
// number is the row's key).
std::vector<int> AllCompetitionNumbers();
// Every competition, ascending by number.
std::vector<CompetitionRecord> ListCompetitions();
