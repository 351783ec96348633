#include "results/matchentry.h"
#include "bracket/scoresrow.h"
#include "core/codes.h"
#include "core/schema.h"
#include "results/remainingcount.h"
#include "results/writtenrows.h"
#include "core/competitions.h"
#include "core/competitionstate.h"

#include "core/messages.h"
#include "core/changeevents.h"
#include "core/state.h"

#include <cmath>

namespace {

// The match of a scores row.
MatchRow matchOf(const ScoresRow& s)
{
    MatchRow r;
    r.table = s.table;
    r.round = s.round;
    r.match = s.match;
    r.team1 = s.team1;
    r.team2 = s.team2;
    r.score1 = s.score1;
    r.score2 = s.score2;
    r.typed = s.typed;
    r.rowid = s.rowid;
    return r;
}

// The first row of a statement selecting SCORES_ROW_COLUMNS.
std::optional<MatchRow> firstRow(const QString& sql, const QVariantList& values)
{
    SqlRows q = exec(sql, values);
    if (!q.next())
        return std::nullopt;
    const std::optional<ScoresRow> s = ScoresRowOf(q);
    if (!s)
        return std::nullopt;
    return matchOf(*s);
}

// Which of a team's matches between two real teams a look-up wants.
enum class TeamMatch {
    FirstPending,   // no score yet, in the lowest round; table A first
    LastPlayed,     // scored (no waiting code), in the highest round; table B first
};

// The team's match of that kind, through the index of each of its two places: both
// places, then the rounds, in one statement per table.
std::optional<MatchRow> findTeamMatch(int competition, int team, TeamMatch which)
{
    if (competition <= 0 || team <= 0)
        return std::nullopt;
    const bool pending = which == TeamMatch::FirstPending;
    // Both places of the team, then the rounds; one fixed text per kind.
    const QString sql = pending
        ? QStringLiteral("SELECT * FROM (SELECT " SCORES_ROW_COLUMNS " FROM scores INDEXED BY " INDEX_SCORES_EQUIPES
                         " WHERE concours = ? AND tableau = ? AND Equipe_1 = ? AND Equipe_2 > 0"
                         " AND score_1 IS NULL AND score_2 IS NULL"
                         " UNION ALL SELECT " SCORES_ROW_COLUMNS " FROM scores INDEXED BY " INDEX_SCORES_EQUIPE2
                         " WHERE concours = ? AND tableau = ? AND Equipe_2 = ? AND Equipe_1 > 0"
                         " AND score_1 IS NULL AND score_2 IS NULL)"
                         " ORDER BY tour LIMIT 1")
        : QStringLiteral("SELECT * FROM (SELECT " SCORES_ROW_COLUMNS " FROM scores INDEXED BY " INDEX_SCORES_EQUIPES
                         " WHERE concours = ? AND tableau = ? AND Equipe_1 = ? AND Equipe_2 > 0"
                         " AND score_1 <> ? AND score_2 <> ?"
                         " UNION ALL SELECT " SCORES_ROW_COLUMNS " FROM scores INDEXED BY " INDEX_SCORES_EQUIPE2
                         " WHERE concours = ? AND tableau = ? AND Equipe_2 = ? AND Equipe_1 > 0"
                         " AND score_1 <> ? AND score_2 <> ?)"
                         " ORDER BY tour DESC LIMIT 1");
    const Table tables[2] = {pending ? Table::A : Table::B, pending ? Table::B : Table::A};
    for (Table table : tables) {
        QVariantList values;
        for (int place = 0; place < 2; ++place) {
            values << competition << TableCode(table) << team;
            if (!pending)
                values << WaitingTeam << WaitingTeam;
        }
        if (auto r = firstRow(sql, values))
            return r;
    }
    return std::nullopt;
}

// The figure of a stored score (16-bit, -3 to 13 in a result).
bool readWhole(const QString& text, int& value)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < -32768 || v > 32767)
        return false;
    value = int(v);
    return true;
}

bool isLoserFigure(int v) { return v >= -3 && v <= 12; }

} // namespace

std::optional<MatchRow> ReadMatch(int competition, Table table, int match)
{
    return firstRow(QStringLiteral("SELECT " SCORES_ROW_COLUMNS " FROM scores WHERE concours = ? AND tableau = ?"
                                   " AND rencontre = ? LIMIT 1"),
                    {competition, TableCode(table), match});
}

std::optional<MatchRow> FindPendingTeamMatch(int competition, int team)
{
    return findTeamMatch(competition, team, TeamMatch::FirstPending);
}

std::optional<MatchRow> FindTeamMatch(int competition, int team)
{
    if (auto r = FindPendingTeamMatch(competition, team))
        return r;
    return FindLastPlayedMatch(competition, team);
}

std::optional<MatchRow> FindLastPlayedMatch(int competition, int team)
{
    return findTeamMatch(competition, team, TeamMatch::LastPlayed);
}

int SpecialResultCode(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    for (int i = 0; i < 3; ++i) {
        const QString word = msg(43 + i).trimmed();
        if (!word.isEmpty() && t.compare(word, Qt::CaseInsensitive) == 0)
            return -(i + 1);
    }
    return 0;
}

FigureKind ClassifyFigure(const QString& text, int* value)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (t.isEmpty() || !ok || !std::isfinite(d))
        return FigureKind::NotANumber;
    int v = 0;
    if (!readWhole(t, v))
        return FigureKind::Invalid;
    if (value)
        *value = v;
    if (v >= 13)
        return FigureKind::WinnerFigure;
    return isLoserFigure(v) ? FigureKind::LoserFigure : FigureKind::Invalid;
}

QString RecordedScoreText(int score)
{
    switch (score) {
    case -1: return msg(43);
    case -2: return msg(44);
    case -3: return msg(45);
    case WaitingTeam: return QString();
    default: return QString::number(score);
    }
}

QString StoredResultText(const MatchRow& row)
{
    if (!row.hasResult())
        return QString();
    const int s1 = row.score1.toInt(), s2 = row.score2.toInt();
    const bool firstWins = s1 > s2;
    if (!row.typed)
        return QStringLiteral("victoire de l'équipe %1").arg(firstWins ? row.team1 : row.team2);
    const int winnerFigure = firstWins ? s1 : s2;
    const int loserFigure = firstWins ? s2 : s1;
    return RecordedScoreText(winnerFigure) + QLatin1Char(':') + RecordedScoreText(loserFigure);
}

QString ReplaceQuestionText(const MatchRow& row, int keptInTableB)
{
    QString text = QStringLiteral("Ce match a déjà un résultat (%1). Voulez-vous le remplacer ?").arg(StoredResultText(row));
    if (keptInTableB > 0)
        text += QStringLiteral("\r\nL'équipe %1 a déjà joué au tableau B : le tableau B restera tel qu'il est.")
                    .arg(keptInTableB);
    return text;
}

namespace {

// The match a save writes into, once the competition is known to exist.
ResultSaveOutcome resolveMatchOf(const SaveRequest& request)
{
    ResultSaveOutcome out;
    std::optional<MatchRow> row;
    if (request.table && request.match > 0) {
        row = ReadMatch(request.competition, *request.table, request.match);
        if (row && (row->team1 != request.team1 || row->team2 != request.team2))
            row.reset();
    } else {
        const Table order[2] = {request.from == SaveFrom::Score1 ? Table::B : Table::A,
                                request.from == SaveFrom::Score1 ? Table::A : Table::B};
        for (Table table : order) {
            auto r = firstRow(QStringLiteral("SELECT " SCORES_ROW_COLUMNS " FROM scores INDEXED BY " INDEX_SCORES_EQUIPES
                                             " WHERE concours = ? AND tableau = ? AND Equipe_1 = ? AND Equipe_2 = ?"
                                             " LIMIT 1"),
                              {request.competition, TableCode(table), request.team1, request.team2});
            if (!r)
                continue;
            if (row) {
                out.status = ResultSaveStatus::AmbiguousPair;
                out.text = QStringLiteral("Ces deux équipes se rencontrent dans les deux tableaux : appelez la "
                                          "rencontre par le numéro d'une équipe ou depuis la liste des rencontres.");
                return out;
            }
            row = r;
        }
    }
    if (!row) {
        out.status = ResultSaveStatus::NoMatch;
        out.text = msg(49);
        return out;
    }
    out.row = *row;
    if (!row->isRealMatch()) {
        out.status = ResultSaveStatus::NotRealMatch;
        out.text = QStringLiteral("Cette rencontre n'oppose pas deux équipes : aucun résultat ne peut y être saisi.");
        return out;
    }
    out.correction = row->hasResult() ? 1 : 0;
    out.status = ResultSaveStatus::Saved;
    return out;
}

ResultSaveOutcome noCompetition()
{
    ResultSaveOutcome out;
    out.status = ResultSaveStatus::NoCompetition;
    out.text = msg(91);
    return out;
}

// What a save decides and writes, inside the caller's transaction: each row it
// decides from is read once, before its first write.
ResultSaveOutcome saveInTransaction(CompetitionState& state, const SaveRequest& request)
{
    ResultSaveOutcome out = resolveMatchOf(request);
    if (out.status != ResultSaveStatus::Saved)
        return CompetitionExists(request.competition) ? out : noCompetition();

    int s1 = 0, s2 = 0;
    const bool figuresRead = readWhole(request.score1, s1) && readWhole(request.score2, s2);
    const bool figuresValid = figuresRead && ((s1 == 13 && isLoserFigure(s2)) || (s2 == 13 && isLoserFigure(s1)));
    const MatchRow& row = out.row;
    if (figuresValid) {
        out.winner = s2 >= s1 ? row.team2 : row.team1;
        out.loser = out.winner == row.team2 ? row.team1 : row.team2;
    }
    // The competition's row (and table B as the loser meets it), read once.
    const ResultFacts facts = ReadResultFacts(request.competition, row.table, row.round, out.loser, out.correction);
    if (!facts.found)
        return noCompetition();
    if (!figuresValid) {
        out.status = ResultSaveStatus::InvalidFigures;
        out.text = QStringLiteral("Le résultat doit opposer 13 points à un score de 0 à 12 ou à un résultat spécial.");
        return out;
    }
    // A stored result is never replaced unasked; the question comes before any other.
    if (out.correction == 1 && !request.replaceConfirmed) {
        out.status = ResultSaveStatus::AskReplace;
        out.text = ReplaceQuestionText(
            row, TableBKeptByCorrection(request.competition, row.table, row.round, out.winner, out.loser));
        return out;
    }
    if (facts.progressionRuns && request.tableB == TableBAnswer::NotAsked
        && ResultNeedsTableBQuestion(facts, row.table, out.correction)) {
        out.status = ResultSaveStatus::AskTableB;
        out.text = TableBQuestionText();
        return out;
    }

    exec("UPDATE scores SET score_reel = ?, score_1 = ?, score_2 = ? WHERE rowid = ?",
         {request.typed ? 1 : 0, s1, s2, row.rowid});
    if (facts.progressionRuns)
        ProcessMatchResult(state, request.competition, row.round, row.table, row.match, out.winner, out.loser,
                           out.correction, request.tableB, facts);
    // The counters and the result grids take the rows the save wrote, read here once,
    // when it has committed and the announcement below wakes them.
    KeepWrittenScoresRows();
    KeepRemainingCountsAtCommit(request.competition, {row.rowid});
    ChangeEvents::announce({Change::Kind::Result, request.competition, row.table, row.round, row.match});
    out.status = ResultSaveStatus::Saved;
    return out;
}

} // namespace

ResultSaveOutcome ResolveMatch(const SaveRequest& request)
{
    if (!CompetitionExists(request.competition))
        return noCompetition();
    return resolveMatchOf(request);
}

ResultSaveOutcome SaveMatchResult(CompetitionState& state, const SaveRequest& request)
{
    ResultSaveOutcome out;
    try {
        // One transaction from the first read to the commit: it takes the write lock
        // first, so that the match, the correction and the table-B question are read
        // as the writes then find them. A question ends it before any write, its lock
        // released before the operator is asked, and the save asked again reads
        // everything afresh.
        Transaction t;
        out = saveInTransaction(state, request);
        // A refusal or a question has written nothing: its end releases the snapshot
        // (and leaves a transaction that it joined as it stands).
        t.commit();
    } catch (const TableBQuestionNeeded&) {
        // The progression reached the table-B question that the reads above did
        // not foresee: nothing is kept, and the answer is asked for.
        out.status = ResultSaveStatus::AskTableB;
        out.text = TableBQuestionText();
        return out;
    } catch (const ProgressionError& e) {
        out.status = ResultSaveStatus::Failed;
        out.text = QStringLiteral("Le résultat n'a pas été enregistré.\r\n%1").arg(e.text());
        return out;
    } catch (const DbError& e) {
        out.status = ResultSaveStatus::Failed;
        out.text = DatabaseErrorText(e);
        return out;
    }
    return out;
}

int RemainingMatches(int competition, Table table, int round)
{
    if (round > 0)
        return scalar("SELECT count(*) FROM scores INDEXED BY " INDEX_SCORES_PENDING " WHERE concours = ? AND tableau = ?"
                      " AND tour = ?"
                      " AND score_1 IS NULL AND Equipe_2 > 0",
                      {competition, TableCode(table), round}).toInt();
    return CountRemainingMatches(competition, table);
}

QString RemainingMatchesText(int competition, Table table, int round)
{
    const int n = RemainingMatches(competition, table, round);
    return QStringLiteral(" ") + msg(109) + QStringLiteral(" ") + QString::number(n) + QStringLiteral(" ")
         + (n > 1 ? msg(4) : msg(108));
}

CompetitionHeader ReadCompetitionHeader(int competition)
{
    CompetitionHeader h;
    const std::optional<CompetitionRecord> r = ReadCompetition(competition);
    if (!r)
        return h;
    h.found = true;
    h.date = r->dateText();
    h.type = r->type.mid(3).trimmed();
    h.category = r->categoryText();
    h.place = r->place;
    return h;
}
