// Every operator action that writes what a window shows announces it once its
// transaction has committed, with what it wrote; an action refused, or rolled back
// with the action around it, announces nothing.
#include "core/changeevents.h"
#include "core/competitions.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "draws/lateentry.h"
#include "draws/participation.h"
#include "draws/tabledraw.h"
#include "platform/database.h"
#include "registration/clubs.h"
#include "registration/players.h"
#include "registration/teams.h"
#include "results/matchentry.h"
#include "results/resultgrids.h"
#include "tests/support/resultrequests.h"
#include "tests/support/testsupport.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {

using Kind = Change::Kind;

// A check that records its failure and lets the write go on to return (QVERIFY
// returns from the function, which a write that returns its change cannot).
#define CHECK(statement) QTest::qVerify(bool(statement), #statement, "", __FILE__, __LINE__)
const QDate kToday(2026, 12, 16);

// Prepares the file and returns the competition the write works on.
using Prepare = std::function<int()>;
// Runs the write on that competition, checks its outcome, and returns the change it
// must announce.
using Write = std::function<Change(int competition)>;

// Builds a typed table A result, answers No to the table B question and sets replaceConfirmed, so
// the request already holds the operator's agreement to replace. The "result corrected" case
// overwrites 13 to 5 with 7 to 13 through this same path.
ResultSaveOutcome saveResult(int c, int match, int team1, int team2, const QString& s1, const QString& s2)
{
    SaveRequest r = TypedTableAResult(c, match, team1, team2, s1, s2);
    r.tableB = TableBAnswer::No;
    r.replaceConfirmed = true;
    return SaveMatchResult(CompetitionState::instance(), r);
}

// Launches the draw of table A. A true redraw means the operator has accepted drawing again over
// an existing draw. The "redraw" case passes true on a drawn table and gets Drawn. The refusal
// passes true on a table with a result and still gets HasResults.
LaunchOutcome launch(int c, bool redraw)
{
    LaunchRequest r;
    r.competition = c;
    r.table = Table::A;
    r.redrawAccepted = redraw;
    return LaunchDraw(CompetitionState::instance(), r);
}

// Registers two players for table A only. The second licence is the first with "b" appended, so
// one form carries two distinct licences. The refusal case relies on its first licence, built from
// the competition number, already being held by a team that InsertTeams made.
TeamForm teamForm(int c, int team, const QString& licence)
{
    TeamForm f;
    f.competition = c;
    f.team = team;
    f.club = QStringLiteral("Club X");
    f.tableA = true;
    f.tableB = false;
    f.players = {{licence, QStringLiteral("Nom"), QStringLiteral("Prenom")},
                 {licence + QStringLiteral("b"), QStringLiteral("Nom"), QStringLiteral("Prenom")}};
    return f;
}

// An editing value of 0 makes SaveCompetition create a competition, as the "competition created"
// case expects Created. The number of a stored competition makes it rewrite that one, giving
// Updated. The date parameter lets the refusal case pass "31/02/2026", a day that does not exist.
CompetitionInput competitionInput(int editing, const QString& date = FormatDate(kToday))
{
    CompetitionInput in;
    in.editing = editing;
    in.date = date;
    in.place = QStringLiteral("Varennes");
    in.organiser = QStringLiteral("Club Bouliste");
    in.discipline = QStringLiteral("1 - Doublettes");
    in.category = QStringLiteral("Vétérans");
    in.tableAB = true;
    return in;
}

// Builds a pre-registered player form. Number and licence are the only fields the cases vary; "P1"
// against "p1" shows that licences are compared without regard to case.
PlayerForm playerForm(int number, const QString& licence)
{
    PlayerForm f;
    f.number = number;
    f.club = QStringLiteral("Club X");
    f.licence = licence;
    f.nom = QStringLiteral("Nom");
    f.prenom = QStringLiteral("Prenom");
    return f;
}

// Teams 1 and 2 registered for both tables: both take part in table B.
int inBothTables()
{
    const int c = InsertCompetition(2);
    InsertTeams(c, 2, 3);
    return c;
}

// Pre-registered player 1, holding licence P1.
int onePlayer()
{
    // Returns 0 because the player cases use no competition. CHECK is used instead of QVERIFY
    // because QVERIFY would return from a function that must return an int.
    CHECK(SavePlayer(playerForm(1, QStringLiteral("P1"))).status == PlayerSaveStatus::Saved);
    return 0;
}

// Table A's round 1 drawn as (1, 2), (3, 4); with played, match 1 won 13 to 5.
int drawnOfFour(bool played)
{
    // DrawnCompetition(4) pairs teams 1 and 2 in match 1. That is why both the preparation and the
    // "result" cases address match 1 as teams 1 and 2, and match 2 as teams 3 and 4.
    const int c = DrawnCompetition(4);
    if (played)
        CHECK(saveResult(c, 1, 1, 2, QStringLiteral("13"), QStringLiteral("5")).status == ResultSaveStatus::Saved);
    return c;
}

// One row of the table: a label and two callables. Holding them as std::function lets them travel
// through QTest data columns as Prepare and Write values.
struct Case {
    const char* name;
    Prepare prepare;
    Write write;
};

// The writes that succeed, each with the change it announces.
std::vector<Case> writes()
{
    // Each write checks its own outcome and returns the exact Change the commit must carry. The
    // numbers after the table are 1 and the match number. For example, "special result" writes
    // match 2, teams 3 and 4, so it expects {Result, c, A, 1, 2}.
    return {
        {"result saved", [] { return drawnOfFour(false); },
         [](int c) {
             CHECK(saveResult(c, 1, 1, 2, QStringLiteral("13"), QStringLiteral("5")).status == ResultSaveStatus::Saved);
             return Change{Kind::Result, c, Table::A, 1, 1};
         }},
        {"result corrected", [] { return drawnOfFour(true); },
         [](int c) {
             CHECK(saveResult(c, 1, 1, 2, QStringLiteral("7"), QStringLiteral("13")).status == ResultSaveStatus::Saved);
             return Change{Kind::Result, c, Table::A, 1, 1};
         }},
        {"special result", [] { return drawnOfFour(false); },
         [](int c) {
             CHECK(saveResult(c, 2, 3, 4, QStringLiteral("13"), QStringLiteral("-1")).status == ResultSaveStatus::Saved);
             return Change{Kind::Result, c, Table::A, 1, 2};
         }},
        {"draw", [] { const int c = InsertCompetition(2); InsertTeams(c, 4); return c; },
         [](int c) {
             CHECK(launch(c, false).step == LaunchStep::Drawn);
             return Change{Kind::Draw, c, Table::A};
         }},
        {"redraw", [] { return drawnOfFour(false); },
         [](int c) {
             CHECK(launch(c, true).step == LaunchStep::Drawn);
             return Change{Kind::Redraw, c, Table::A};
         }},
        {"cancel", [] { return drawnOfFour(false); },
         [](int c) {
             CHECK(CancelFirstRound(CompetitionState::instance(), c, Table::A) == CancelStep::Cancelled);
             return Change{Kind::Cancel, c, Table::A};
         }},
        {"late entry", [] { return DrawnCompetition(3, 4); },
         [](int c) {
             // The match that receives team 4 is chosen by PlaceLateEntry. The expected change
             // therefore takes its match from the outcome, not from a fixed number.
             const LateEntryOutcome out = PlaceLateEntry(c, Table::A, 4);
             CHECK(out.kind == LateEntryKind::PlacedInFreePlace);
             return Change{Kind::LateEntry, c, Table::A, 1, out.match};
         }},
        {"team saved", [] { return InsertCompetition(2); },
         [](int c) {
             CHECK(SaveTeam(teamForm(c, 1, QStringLiteral("LIC1"))).status == SaveStatus::Saved);
             return Change{Kind::TeamSaved, c};
         }},
        {"team deleted", [] { const int c = InsertCompetition(2); InsertTeams(c, 2); return c; },
         [](int c) {
             CHECK(DeleteTeam(c, 2) == DeleteStatus::Deleted);
             return Change{Kind::TeamDeleted, c};
         }},
        {"competition created", [] { return 0; },
         [](int) {
             // The new competition's number is only known once it is saved, so the expected change
             // is built from o.number.
             const CompetitionSaveOutcome o = SaveCompetition(CompetitionState::instance(), competitionInput(0), kToday);
             CHECK(o.status == CompetitionSaveOutcome::Status::Created);
             return Change{Kind::CompetitionSaved, o.number};
         }},
        {"competition rewritten", [] { return InsertCompetition(2); },
         [](int c) {
             const CompetitionSaveOutcome o = SaveCompetition(CompetitionState::instance(), competitionInput(c), kToday);
             CHECK(o.status == CompetitionSaveOutcome::Status::Updated);
             return Change{Kind::CompetitionSaved, c};
         }},
        {"competition duplicated", [] { const int c = InsertCompetition(2); InsertTeams(c, 2); return c; },
         [](int c) {
             // The change names the copy, not the source. The check copy > c makes sure a new
             // number was given.
             const int copy = DuplicateCompetition(c);
             CHECK(copy > c);
             return Change{Kind::CompetitionSaved, copy};
         }},
        {"competition deleted", [] { return drawnOfFour(true); },
         [](int c) {
             CHECK(DeleteCompetition(CompetitionState::instance(), c).deleted);
             return Change{Kind::CompetitionDeleted, c};
         }},
        {"team left out of table B", inBothTables,
         [](int c) {
             CHECK(ToggleTableBParticipation(c, 2) == SwitchStep::NowLeftOut);
             return Change{Kind::TableBSwitch, c, Table::B};
         }},
        {"match called", [] { return drawnOfFour(false); },
         [](int c) {
             // In the "call undone" case, the preparation has already called match 3 to 4 once. A
             // second toggle undoes the call, still returns 1, and is announced with the same kind
             // as a call.
             CHECK(ToggleMatchCalled(c, Table::A, 3, 4) == 1);
             return Change{Kind::MatchCalled, c, Table::A};
         }},
        {"call undone", [] { const int c = drawnOfFour(false); ToggleMatchCalled(c, Table::A, 3, 4); return c; },
         [](int c) {
             CHECK(ToggleMatchCalled(c, Table::A, 3, 4) == 1);
             return Change{Kind::MatchCalled, c, Table::A};
         }},
        {"club created", [] { return 0; },
         [](int) {
             // Club and player changes carry 0 as the competition. The return value alone does not
             // show that a club was made: the refusal case gets 1 too, for a name differing only
             // in case, and only the absence of an announcement tells them apart.
             CHECK(CreateClub(QStringLiteral("Boule d'Or")) == 1);
             return Change{Kind::ClubCreated, 0};
         }},
        {"club deleted", [] { CreateClub(QStringLiteral("Boule d'Or")); return 0; },
         [](int) {
             CHECK(DeleteClubNamed(QStringLiteral("Boule d'Or")) == 1);
             return Change{Kind::ClubDeleted, 0};
         }},
        {"player created", [] { return 0; },
         [](int) {
             CHECK(SavePlayer(playerForm(1, QStringLiteral("P1"))).status == PlayerSaveStatus::Saved);
             return Change{Kind::PlayerSaved, 0};
         }},
        {"player rewritten", onePlayer,
         [](int) {
             const PlayerSaveOutcome o = SavePlayer(playerForm(1, QStringLiteral("P2")));
             CHECK(o.status == PlayerSaveStatus::Saved && !o.isNew);
             return Change{Kind::PlayerSaved, 0};
         }},
        {"player deleted", onePlayer,
         [](int) {
             CHECK(DeletePlayer(1));
             return Change{Kind::PlayerDeleted, 0};
         }},
    };
}

// The writes refused, each writing nothing (some after their transaction began).
std::vector<Case> refusals()
{
    // Wraps a check that returns nothing into a Write that returns a default Change. That value is
    // never compared, because the refusal rows are run with announces false.
    auto refused = [](std::function<void(int)> f) { return [f](int c) { f(c); return Change{}; }; };
    return {
        {"result of invalid figures", [] { return drawnOfFour(false); }, refused([](int c) {
             CHECK(saveResult(c, 1, 1, 2, QStringLiteral("13"), QStringLiteral("13")).status == ResultSaveStatus::InvalidFigures);
         })},
        {"draw of a table with a result", [] { return drawnOfFour(true); }, refused([](int c) {
             CHECK(launch(c, true).step == LaunchStep::HasResults);
         })},
        {"cancel of a table with a result", [] { return drawnOfFour(true); }, refused([](int c) {
             CHECK(CancelFirstRound(CompetitionState::instance(), c, Table::A) == CancelStep::HasResults);
         })},
        {"late entry into a table with a result", [] { return DrawnCompetition(3, 4); }, refused([](int c) {
             // The score is written with bare SQL inside the write, after the spy exists. The
             // expected zero count therefore also holds that a plain statement, outside the
             // operator actions, announces nothing.
             exec("UPDATE scores SET score_1 = 13, score_2 = 4 WHERE concours = ? AND rencontre = 1", {c});
             CHECK(PlaceLateEntry(c, Table::A, 4).kind == LateEntryKind::RefusedTableHasResult);
         })},
        {"team of a licence already held", [] { const int c = InsertCompetition(2); InsertTeams(c, 2); return c; },
         refused([](int c) {
             CHECK(SaveTeam(teamForm(c, 3, QStringLiteral("L%1-1-0").arg(c))).status == SaveStatus::DuplicateLicence);
         })},
        {"team that plays", [] { return drawnOfFour(false); }, refused([](int c) {
             CHECK(DeleteTeam(c, 1) == DeleteStatus::HasMatch);
         })},
        {"competition of an invalid date", [] { return InsertCompetition(2); }, refused([](int c) {
             const CompetitionSaveOutcome o = SaveCompetition(CompetitionState::instance(),
                                                              competitionInput(c, QStringLiteral("31/02/2026")), kToday);
             CHECK(o.status == CompetitionSaveOutcome::Status::Refused);
         })},
        {"deletion of no competition", [] { return 0; }, refused([](int c) {
             // With the preparation returning 0, this asks to delete competition 999, a number
             // that no prepared file holds.
             CHECK(!DeleteCompetition(CompetitionState::instance(), c + 999).deleted);
         })},
        {"switch once table B is drawn", [] { const int c = inBothTables(); AddMatch(c, Table::B, 1, 1, 1, 2); return c; },
         refused([](int c) { CHECK(ToggleTableBParticipation(c, 2) == SwitchStep::TableBDrawn); })},
        {"switch of a team not in table B", [] { const int c = InsertCompetition(2); InsertTeams(c, 2); return c; },
         refused([](int c) { CHECK(ToggleTableBParticipation(c, 2) == SwitchStep::NotConcerned); })},
        {"call of no match", [] { return drawnOfFour(false); }, refused([](int c) {
             // drawnOfFour draws only table A, so table B has no match of teams 3 and 4, and the
             // toggle finds nothing: it returns 0.
             CHECK(ToggleMatchCalled(c, Table::B, 3, 4) == 0);
         })},
        {"club already there", [] { CreateClub(QStringLiteral("Boule d'Or")); return 0; }, refused([](int) {
             // The lowercase spelling counts as the club already stored, so nothing new is
             // written.
             CHECK(CreateClub(QStringLiteral("boule d'or")) == 1);
         })},
        {"deletion of no club", [] { return 0; }, refused([](int) {
             CHECK(DeleteClubNamed(QStringLiteral("Boule d'Or")) == 0);
         })},
        {"player of a licence already held", onePlayer, refused([](int) {
             CHECK(SavePlayer(playerForm(2, QStringLiteral("p1"))).status == PlayerSaveStatus::DuplicateLicence);
         })},
        {"deletion of no player", [] { return 0; }, refused([](int) { CHECK(!DeletePlayer(1)); })},
    };
}

} // namespace

class TestChangeEvents : public QObject {
    Q_OBJECT
private slots:
    // A fresh TestDatabase for each data row means every case starts on its own file. Nothing
    // prepared or written by one row can reach the next.
    void init() { db_ = std::make_unique<TestDatabase>(); }
    void cleanup() { db_.reset(); }
    void announcedOnceCommitted_data();
    void announcedOnceCommitted();
    void oneActionIsOneAnnouncement();

private:
    std::unique_ptr<TestDatabase> db_;
};

// Each of the 21 successful writes gives three rows: alone, inside an outer action that commits,
// and inside one that is rolled back. Each of the 15 refusals runs once, alone, for 78 rows in
// all.
void TestChangeEvents::announcedOnceCommitted_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<Write>("write");
    QTest::addColumn<bool>("announces");
    QTest::addColumn<int>("outer");   // 0: none, 1: an action around it committed, 2: rolled back
    // Indexed by the outer value, in the order the column's comment gives.
    const char* outers[] = {"alone", "in an action committed", "in an action rolled back"};
    for (const Case& w : writes())
        for (int outer = 0; outer < 3; ++outer)
            QTest::addRow("%s %s", w.name, outers[outer]) << w.prepare << w.write << true << outer;
    for (const Case& w : refusals())
        QTest::addRow("refused: %s", w.name) << w.prepare << w.write << false << 0;
}

void TestChangeEvents::announcedOnceCommitted()
{
    QFETCH(Prepare, prepare);
    QFETCH(Write, write);
    QFETCH(bool, announces);
    QFETCH(int, outer);
    // The preparation runs before the spy exists, so announcements from its own writes, such as
    // the result saved by drawnOfFour(true), are not counted. A failed CHECK during preparation
    // ends the row at once.
    const int c = prepare();
    if (QTest::currentTestFailed())
        return;
    QSignalSpy spy(&ChangeEvents::instance(), &ChangeEvents::committed);
    Change expected;
    if (outer == 0) {
        expected = write(c);
    } else {
        // The write's own transaction nests inside this one. Its inner commit must stay silent
        // until the outer action ends: with a commit when outer is 1, and without one when outer
        // is 2, which the rows treat as rolled back.
        Transaction t;
        expected = write(c);
        QCOMPARE(spy.count(), 0);   // not before the action around it has ended
        if (outer == 1)
            t.commit();
    }
    // CHECK records a failure but lets the write return, so the row stops here instead of
    // comparing announcements after a failed write.
    if (QTest::currentTestFailed())
        return;
    if (!announces || outer == 2) {
        QCOMPARE(spy.count(), 0);
        return;
    }
    QCOMPARE(spy.count(), 1);
    // The signal's first argument is a Changes list holding exactly one change. Kind and
    // competition are compared on their own first, so a mismatch gives a readable message before
    // the whole change is compared.
    const Changes announced = spy.first().first().value<Changes>();
    QCOMPARE(announced.size(), 1);
    QCOMPARE(int(announced.first().kind), int(expected.kind));
    QCOMPARE(announced.first().competition, expected.competition);
    QVERIFY(announced.first() == expected);
}

// The writes of one action reach the windows together, once, in the order made and
// each once: an import of many teams is read again once, not once a team.
void TestChangeEvents::oneActionIsOneAnnouncement()
{
    // Four writes in one action give one announcement of two changes, kept in the order first
    // made. Teams 3 and 4 saved give TeamSaved; team 2 deleted gives TeamDeleted; team 5 saved
    // repeats TeamSaved and is not added again.
    const int c = InsertCompetition(2);
    InsertTeams(c, 2);
    QSignalSpy spy(&ChangeEvents::instance(), &ChangeEvents::committed);
    {
        Transaction t;
        QCOMPARE(SaveTeam(teamForm(c, 3, QStringLiteral("LIC3"))).status, SaveStatus::Saved);
        QCOMPARE(SaveTeam(teamForm(c, 4, QStringLiteral("LIC4"))).status, SaveStatus::Saved);
        QCOMPARE(DeleteTeam(c, 2), DeleteStatus::Deleted);
        QCOMPARE(SaveTeam(teamForm(c, 5, QStringLiteral("LIC5"))).status, SaveStatus::Saved);
        QCOMPARE(spy.count(), 0);
        t.commit();
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<Changes>(),
             (Changes{{Kind::TeamSaved, c}, {Kind::TeamDeleted, c}}));
    // The next action is announced on its own, with nothing of the one before.
    {
        Transaction t;
        QCOMPARE(DeleteTeam(c, 3), DeleteStatus::Deleted);
        t.commit();
    }
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).first().value<Changes>(), (Changes{{Kind::TeamDeleted, c}}));
    // A rolled-back action leaves nothing behind for the next one.
    {
        // This action ends without a commit, so team 6's TeamSaved must not linger. The following
        // deletion runs in no outer action: it gives the third announcement, holding only
        // TeamDeleted.
        Transaction t;
        QCOMPARE(SaveTeam(teamForm(c, 6, QStringLiteral("LIC6"))).status, SaveStatus::Saved);
    }
    QCOMPARE(DeleteTeam(c, 4), DeleteStatus::Deleted);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).first().value<Changes>(), (Changes{{Kind::TeamDeleted, c}}));
}

QTEST_MAIN(TestChangeEvents)
#include "tst_changeevents.moc"
