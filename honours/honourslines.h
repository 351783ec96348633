#pragma once
// The honours list of one table of a competition, as rows of three texts (round
// heading, match line, score) with the match data kept beside each row, so that
// printouts and the team or club sheet never read team numbers or clubs back
// from the texts.
#include <QHash>
#include <QString>
#include "core/codes.h"
#include <QStringList>
#include <unordered_map>
#include <vector>

// A team as it stands in a line: its number, the text that shows it and its club.
struct HonoursSide {
    int team = 0;              // team number; 0 when the row has no such side
    QString designation;       // TeamDesignation: number right-aligned in 3, name and initial when shown
    QString club;              // the team's club ("*Panachée" for a mixed-club team), "" when unknown
    QString label;             // TeamLabel: designation + " (" + club + ") "
    bool operator==(const HonoursSide&) const = default;
};

enum class HonoursRowKind {
    Bye,        // a team and the bye text
    Pending,    // two teams not decided yet (" vs ")
    Played,     // winner " bat " loser
    Finalist,   // the loser of the final, under it
    Winner,     // the winner of the final, under the finalist row
};

struct HonoursRow {
    HonoursRowKind kind = HonoursRowKind::Pending;
    int round = 0;             // the round of the match (of the final for finalist and winner rows)
    int match = 0;             // rencontre
    QString heading;           // column 0: round label on a round's first row, finalist/winner label
    QString line;              // column 1
    QString score;             // column 2
    HonoursSide first;         // the winner on a played line, team 1 otherwise; the team on finalist/winner rows
    HonoursSide second;        // the loser on a played line, team 2 on a pending one; empty otherwise
    bool scoreTyped = false;   // the figures were typed (score_reel)
    int firstScore = 0, secondScore = 0;   // stored scores in the order of first and second (played lines)

    QStringList texts() const { return {heading, line, score}; }
    bool operator==(const HonoursRow&) const = default;
};

// Text of a stored score: -1, -2, -3 give the texts of the three special results.
QString ScoreCodeToText(int score);
// The text with its first character in upper case; "" stays "".
QString CapitaliseFirstLetter(const QString& text);
// The team number right-aligned in 3 characters (a longer number is shown whole),
// then, when names are shown and the name is not empty, " name X" with the
// first-name initial.
QString TeamDesignation(int team, const QString& name, const QString& firstName, bool showNames);
// A side built from the team's first player: designation + " (" + club + ") ".
HonoursSide MakeHonoursSide(int team, const QString& name, const QString& firstName, const QString& club,
                            bool showNames);

// The round heading: the final's label for a round that 2 teams enter, whatever its
// number; otherwise "Tour 1", "Cadrage", then from the teams entering the round (0
// when the round structure has no row for it): "1/n".
QString HonoursRoundLabel(int round, int teamsEntering);

// One stored match as the honours list sees it.
struct HonoursMatch {
    qint64 rowid = 0;          // the scores row it was read from
    int round = 0, match = 0;
    int team1 = 0, team2 = 0;
    bool hasScore1 = false, hasScore2 = false;
    int score1 = 0, score2 = 0;
    bool scoreTyped = false;
    bool operator==(const HonoursMatch&) const = default;
};

// The row of a match (heading left empty), built from both sides; false for a
// waiting place, which has no row.
bool HonoursLine(const HonoursMatch& m, const HonoursSide& side1, const HonoursSide& side2, HonoursRow* row);

// The first player (lowest slot) of each team of a competition, for the names and
// clubs of its lines: read once, then shared by both tables and later fills. The
// side of each team is built once per name mode and kept.
class HonoursPlayers {
public:
    struct Player {
        QString name, firstName, club;
        bool operator==(const Player&) const = default;
    };
    explicit HonoursPlayers(int competition);
    int competition() const { return competition_; }
    // nullptr for a team without a player row. A team whose first slot is not 0 is
    // looked up when first asked for.
    const Player* find(int team) const;
    // The team's side with or without its player's name; a team without a player row
    // shows its number only.
    const HonoursSide& side(int team, bool showNames) const;
    // Reads the players again when a player row was written since they were read (by
    // this connection or another); the sides of teams whose player is unchanged are
    // kept. Reads the database only.
    void update();
    // How many times the players were read: a fill made from an earlier reading shows
    // players that may have changed since.
    quint64 reads() const { return reads_; }

private:
    struct Entry {
        Player player;
        bool looked = false;   // the team's rows were read
        bool known = false;    // and it has one
        bool built[2] = {false, false};
        HonoursSide sides[2];
    };
    void read();
    Entry& entry(int team) const;
    int competition_ = 0;
    quint64 position_ = 0;
    qint64 dataVersion_ = 0;
    bool whole_ = false;       // everything up to position_ is in
    quint64 reads_ = 0;
    mutable std::unordered_map<int, Entry> teams_;
};

// The stored matches of one table of a competition, read in one pass
// with the teams entering each round, in the order of the list: round after round,
// by match number within a round. update() reads again only the rows written since.
class HonoursMatches {
public:
    HonoursMatches(int competition, Table table);
    int competition() const { return competition_; }
    Table table() const { return table_; }
    const std::vector<HonoursMatch>& matches() const { return matches_; }
    // Teams entering the round as the round structure gives them; 0 when it has no row.
    int teamsEntering(int round) const { return entering_.value(round, 0); }
    bool hasStructure() const { return !entering_.isEmpty(); }
    // The structure's round of 2 teams (the final); 0 when it has none.
    int finalRound() const { return finalRound_; }
    // Brings the matches up to date with the scores rows written since the last read
    // (every row again when those cannot be told, or when another connection wrote to
    // the file), and reads the round structure again. False when neither the matches
    // nor the structure can have changed (no scores row written since, the same rounds).
    bool update();

private:
    void readAll();
    // False when the structure read is the one kept.
    bool readStructure();
    int competition_ = 0;
    Table table_ = Table::A;
    quint64 position_ = 0;
    qint64 dataVersion_ = 0;
    bool whole_ = false;       // everything up to position_ is in
    std::vector<HonoursMatch> matches_;
    QHash<int, int> entering_;
    int finalRound_ = 0;
};

// Every row of one table, round after round from round 1 up to the last round
// present, each round's first row carrying its label, with the finalist and winner
// rows under a decided final. Empty when round 1 of the table has no match.
std::vector<HonoursRow> HonoursRows(const HonoursMatches& matches, bool showNames, const HonoursPlayers& players);

// The rows of one table of the competition, read from the database.
std::vector<HonoursRow> FillHonoursRows(int competition, Table table, bool showNames);
// The same rows with the players already read.
std::vector<HonoursRow> FillHonoursRows(int competition, Table table, bool showNames, const HonoursPlayers& players);

// The header texts of the three columns of an honours grid.
QStringList HonoursHeaderTexts();
