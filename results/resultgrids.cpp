/*
 * Reads the lines of the result entry's side windows from the scores and equipes tables and turns
 * them into grid texts, with no widget involved. Missing results come from matches still waiting
 * for a score. Recorded results come from decided matches and byes, and buildRecordedLine gives
 * each one its cell texts and colours. The team picker lists the teams whose doublon is 0. Header
 * format strings pad or cut each message to a fixed width. FindPickedTeamMatch chains three
 * look-ups and stops at the first hit. ToggleMatchCalled is the only write here, and it runs
 * inside a transaction.
 */
#include "results/resultgrids.h"
#include "core/changeevents.h"
#include "core/codes.h"
#include "core/schema.h"

#include "core/messages.h"
#include "platform/database.h"

QString RoundLabel(int round)
{
    // Examples: round 2 gives "C", round 3 gives "2", round 5 gives "4" and round 1 gives "1";
    // round 0 or below comes back as its own number.
    if (round == 2)
        return QStringLiteral("C");
    if (round > 2)
        return QString::number(round - 1);
    return QString::number(round);
}

QString PadOrCut(const QString& text, int width)
{
    // With width 10, "Equipe" (6 characters) gets 4 blanks added, and a 12-character name keeps
    // only its first 10.
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

namespace {
// A header text must not break the format string apart.
QString headerText(QString text)
{
    // Each replacement swaps one character for one, so a header already padded to its width keeps
    // that width.
    text.replace(QLatin1Char('|'), QLatin1Char('/'));
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    return text;
}
} // namespace

// ---- Missing results -------------------------------------------------------

std::vector<MissingLine> MissingResultLines(int competition, Table table)
{
    std::vector<MissingLine> lines;
    // Not called (lancee 0) first, whichever value a called match holds.
    SqlRows q = exec("SELECT tour, rencontre, Equipe_1, Equipe_2, lancee FROM scores INDEXED BY " INDEX_SCORES_PENDING
                       " WHERE concours = ? AND tableau = ? AND score_1 IS NULL AND Equipe_2 > 0"
                       " ORDER BY (lancee <> 0), tour, Equipe_1",
                       {competition, TableCode(table)});
    // The query's Equipe_2 > 0 leaves out rows whose second team is 0 or below. Sorting on (lancee
    // <> 0) puts uncalled matches (0) before called ones, whatever non-zero value those hold.
    while (q.next()) {
        MissingLine l;
        l.round = q.value(0).toInt();
        l.match = q.value(1).toInt();
        l.team1 = q.value(2).toInt();
        l.team2 = q.value(3).toInt();
        l.called = q.value(4).toInt() != 0;
        lines.push_back(l);
    }
    return lines;
}

QString MissingResultsFormat()
{
    // headerText runs after PadOrCut, so each team heading stays exactly 10 characters wide.
    return QStringLiteral("<Tour|%1|%2|    |    ")
        .arg(headerText(PadOrCut(msg(24), 10)), headerText(PadOrCut(msg(25), 10)));
}

int ToggleMatchCalled(int competition, Table table, int team1, int team2)
{
    // The announcement below is made inside the transaction, before the commit.
    Transaction t;
    // A called match holds -1, as the file format stores True.
    SqlRows q = exec("UPDATE scores SET lancee = CASE WHEN lancee <> 0 THEN 0 ELSE -1 END"
                       " WHERE concours = ? AND tableau = ? AND Equipe_1 = ? AND Equipe_2 = ?",
                       {competition, TableCode(table), team1, team2});
    // Counts every row of the table holding these two teams in these places, across all rounds.
    // Toggling twice brings 0 back to 0, but a stored 1 comes back as -1.
    const int changed = q.numRowsAffected();
    if (changed > 0)
        ChangeEvents::announce({Change::Kind::MatchCalled, competition, table});
    t.commit();
    return changed;
}

// ---- Recorded results ------------------------------------------------------

namespace {
// The waiting team is shown as the word kWaitingText; any other team is shown as its number.
QString teamText(int team) { return team == WaitingTeam ? kWaitingText : QString::number(team); }

void buildRecordedLine(RecordedResultLine& l)
{
    // A bye (team2 0) always colours team 1 as winner. Otherwise team 1 wins only when both scores
    // are present and score1 is higher: 13-7 colours team 1 Winner, while 7-13, 13-13 or a missing
    // score colour team 2 Winner.
    const bool firstWins = l.team2 == 0
                        || (!l.score1.isNull() && !l.score2.isNull() && l.score1.toInt() > l.score2.toInt());
    CellColour c1 = firstWins ? CellColour::Winner : CellColour::Loser;
    CellColour c2 = firstWins ? CellColour::Loser : CellColour::Winner;
    // A waiting team on either side overrides both team colours.
    if (l.team1 == WaitingTeam || l.team2 == WaitingTeam)
        c1 = c2 = CellColour::Waiting;
    // The score cells start empty, and team 2's cell shows message 42 for a bye.
    l.texts = {RoundLabel(l.round), teamText(l.team1), l.team2 == 0 ? msg(42) : teamText(l.team2), QString(),
               QString()};
    l.colours[1] = c1;
    l.colours[2] = c2;
    // A result whose score_reel is 0, or that lacks either score, keeps empty score cells in the
    // grid's colour.
    if (!l.typed || l.score1.isNull() || l.score2.isNull())
        return;
    const int s[2] = {l.score1.toInt(), l.score2.toInt()};
    for (int i = 0; i < 2; ++i) {
        l.texts[3 + i] = RecordedScoreText(s[i]);
        // The special results and a waiting place's figure keep the grid's own colour.
        if (s[i] >= 0)
            l.colours[3 + i] = i == 0 ? c1 : c2;
    }
}
} // namespace

// Exposes the builder so callers holding a line's round, teams and scores can rebuild its texts
// and colours.
void BuildRecordedResultLine(RecordedResultLine& line) { buildRecordedLine(line); }

std::vector<RecordedResultLine> RecordedResultLines(int competition, Table table)
{
    std::vector<RecordedResultLine> lines;
    // Byes are included whatever their score through Equipe_2 = ByeTeam.
    SqlRows q = exec("SELECT tour, rencontre, Equipe_1, Equipe_2, score_1, score_2, score_reel FROM scores"
                       " INDEXED BY " INDEX_SCORES_EQUIPEKEY1 " WHERE concours = ? AND tableau = ?"
                       " AND (score_1 IS NOT NULL OR Equipe_2 = ?) ORDER BY tour DESC, Equipe_1",
                       {competition, TableCode(table), ByeTeam});
    while (q.next()) {
        RecordedResultLine l;
        l.round = q.value(0).toInt();
        l.match = q.value(1).toInt();
        l.team1 = q.value(2).toInt();
        l.team2 = q.value(3).toInt();
        l.score1 = q.value(4);
        l.score2 = q.value(5);
        l.typed = q.value(6).toInt() != 0;
        buildRecordedLine(l);
        lines.push_back(std::move(l));
    }
    return lines;
}

QString RecordedResultsFormat()
{
    return QStringLiteral("<Tour|%1|%2|    |    ").arg(PadOrCut(QStringLiteral("Equ 1"), 8),
                                                       PadOrCut(QStringLiteral("Equ 2"), 8));
}

// ---- Team picker -----------------------------------------------------------

std::vector<PickerLine> TeamPickerLines(int competition)
{
    std::vector<PickerLine> lines;
    SqlRows q = exec("SELECT equipe, nom, prenom, societe FROM equipes WHERE concours = ? AND doublon = 0"
                       " ORDER BY equipe",
                       {competition});
    while (q.next()) {
        PickerLine l;
        l.team = q.value(0).toInt();
        // The name and first name are joined by one blank, so an empty first name leaves a
        // trailing blank.
        l.name = q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
        l.club = q.value(3).toString();
        lines.push_back(std::move(l));
    }
    return lines;
}

QString TeamPickerFormat()
{
    // Three columns: the team number on 8 characters, name-first name on 30 and club on 40.
    return QStringLiteral("%1|<%2|<%3")
        .arg(headerText(PadOrCut(msg(17), 8)),
             headerText(PadOrCut(msg(19) + QLatin1Char('-') + msg(20), 30)),
             headerText(PadOrCut(msg(18), 40)));
}

std::optional<MatchRow> FindPickedTeamMatch(int competition, int team, int roundA, int roundB)
{
    // A match still to play wins over the current round, and the current round over the last match
    // played.
    if (auto pending = FindPendingTeamMatch(competition, team))
        return pending;
    if (auto current = FindCurrentRoundMatch(competition, team, roundA, roundB))
        return current;
    return FindLastPlayedMatch(competition, team);
}

std::optional<MatchRow> FindCurrentRoundMatch(int competition, int team, int roundA, int roundB)
{
    // A competition or team of 0 or below yields no match without running any query.
    if (competition <= 0 || team <= 0)
        return std::nullopt;
    // The first side's statement leaves a waiting place out (its Equipe_2 is the
    // qualifier still to come); both take the same first values.
    static const char* const kBySide[2] = {
        "SELECT rencontre FROM scores INDEXED BY " INDEX_SCORES_EQUIPEKEY1
        " WHERE concours = ? AND tableau = ? AND tour = ? AND Equipe_1 = ? AND Equipe_2 <> ? LIMIT 1",
        "SELECT rencontre FROM scores INDEXED BY " INDEX_SCORES_EQUIPEKEY2
        " WHERE concours = ? AND tableau = ? AND tour = ? AND Equipe_2 = ? LIMIT 1",
    };
    const int rounds[2] = {roundA, roundB};
    // The search order is table A as team 1, then table A as team 2, then the same for table B;
    // the first match found is read whole by ReadMatch.
    for (Table table : {Table::A, Table::B}) {
        for (const char* sql : kBySide) {
            QVariantList values{competition, TableCode(table), rounds[TableIndex(table)], team};
            // The pointer comparison picks out the first statement, the only one with a fifth
            // placeholder.
            if (sql == kBySide[0])
                values << WaitingTeam;
            const QVariant match = scalar(QLatin1String(sql), values);
            if (match.isValid() && !match.isNull())
                return ReadMatch(competition, table, match.toInt());
        }
    }
    return std::nullopt;
}

// ---- Pointer to column -----------------------------------------------------

int ColumnUnderPointer(const QList<int>& widths, int x, bool edgeToLeft)
{
    // With widths {100, 200, 50}, x = 100 gives column 1, or 0 with edgeToLeft; x = 400 gives 3,
    // which is widths.size(); a negative x gives 0.
    int edge = 0;
    for (int c = 0; c < widths.size(); ++c) {
        edge += widths[c];
        if (edgeToLeft ? x <= edge : x < edge)
            return c;
    }
    return int(widths.size());
}
