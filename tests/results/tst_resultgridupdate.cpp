// The missing-results and recorded-results windows open beside the result entry
// while a competition is played through the entry window: after every save,
// correction, table-B draw and late entry into table B, each grid brought up to date
// by the rows written must equal the same grid filled whole from the database.
#include "core/competitionstate.h"
#include "core/changeevents.h"
#include "draws/lateentry.h"
#include "draws/tabledraw.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/random.h"
#include "results/gridupdate.h"
#include "results/matchentry.h"
#include "results/missingresultswindow.h"
#include "results/recordedresultswindow.h"
#include "results/resultentrywindow.h"
#include "results/resultswindows.h"
#include "tests/support/placeholders.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QList<Grid*> gridsOf(QWidget* w)
{
    QList<Grid*> grids{nullptr, nullptr};
    for (Grid* g : w->findChildren<Grid*>(QStringLiteral("les_resultats")))
        grids[g->property("controlIndex").toInt()] = g;
    return grids;
}

struct Match {
    Table table = Table::A;
    int match = 0, team1 = 0, team2 = 0;
    bool played = false;
    int score1 = 0, score2 = 0;
};

// A match of the competition at random among those to play (played false) or played,
// of table A's round 1 only when asked.
std::optional<Match> pickMatch(int c, bool played, bool roundOneOfA = false)
{
    std::vector<Match> all;
    SqlRows q = exec("SELECT tableau, rencontre, Equipe_1, Equipe_2, score_1, score_2 FROM scores"
                     " WHERE concours = ? AND Equipe_1 > 0 AND Equipe_2 > 0"
                     " AND (score_1 IS NULL) = ? AND (? = 0 OR (tableau = 1 AND tour = 1))"
                     " ORDER BY tableau, rencontre", {c, played ? 0 : 1, roundOneOfA ? 1 : 0});
    while (q.next()) {
        const std::optional<Table> table = TableFromCode(q.value(0).toInt());
        if (table)
            all.push_back({*table, q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), played,
                           q.value(4).toInt(), q.value(5).toInt()});
    }
    if (all.empty())
        return std::nullopt;
    return all[size_t(uniformInt(0, int(all.size()) - 1))];
}

} // namespace

class TestResultGridUpdate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void updatedGridsEqualFreshFills_data();
    void updatedGridsEqualFreshFills();
    void resultAnnouncedOnceCommitted_data();
    void resultAnnouncedOnceCommitted();
    void rowsOfNoTableLeftOut();

private:
    void typeInto(const char* box, const QString& text);
    void compareWithFreshFills(const QString& step, bool wholeFillAllowed);
    bool save(const Match& m, bool firstWins, int loserFigure, Answer tableB);
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<BoxScript> boxes_;
    ResultEntryWindow* entry_ = nullptr;
    MissingResultsWindow* missing_ = nullptr;
    RecordedResultsWindow* recorded_ = nullptr;
    int c_ = 0;
};

void TestResultGridUpdate::init()
{
    db_ = std::make_unique<TestDatabase>();
    boxes_ = std::make_unique<BoxScript>();
    RegisterResultWindows();
    RegisterPlaceholders({WindowId::CompetitionRecord, WindowId::Honours, WindowId::TableBParticipation});
}

void TestResultGridUpdate::cleanup()
{
    CloseAllWindows();
    entry_ = nullptr;
    missing_ = nullptr;
    recorded_ = nullptr;
    boxes_.reset();
    db_.reset();
}

void TestResultGridUpdate::typeInto(const char* box, const QString& text)
{
    auto* line = entry_->findChild<QLineEdit*>(QLatin1String(box));
    QVERIFY(line);
    line->setFocus();
    line->clear();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

// Each grid as the updates left it against the same grid filled whole.
void TestResultGridUpdate::compareWithFreshFills(const QString& step, bool wholeFillAllowed)
{
    const int fills[2] = {missing_->wholeFills(), recorded_->wholeFills()};
    QList<QStringList> updated;
    for (QWidget* w : {static_cast<QWidget*>(missing_), static_cast<QWidget*>(recorded_)})
        for (Grid* g : gridsOf(w))
            updated << GridContents(g);
    if (!wholeFillAllowed) {
        QVERIFY2(missing_->wholeFills() == fills[0] && recorded_->wholeFills() == fills[1], qPrintable(step));
    }
    // The counters kept from the rows written against a count of the table.
    for (Table table : {Table::A, Table::B})
        QCOMPARE(RemainingMatches(c_, table),
                 scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = ? AND score_1 IS NULL"
                        " AND Equipe_2 > 0", {c_, TableCode(table)}).toInt());
    missing_->fillGrids();
    recorded_->fillGrids();
    int k = 0;
    for (QWidget* w : {static_cast<QWidget*>(missing_), static_cast<QWidget*>(recorded_)})
        for (Grid* g : gridsOf(w)) {
            const QStringList fresh = GridContents(g);
            if (updated[k] != fresh) {
                for (int r = 0; r < std::max(fresh.size(), updated[k].size()); ++r)
                    if (updated[k].value(r) != fresh.value(r))
                        qWarning("%s, grid %d row %d: updated \"%s\", filled \"%s\"", qPrintable(step), k, r,
                                 qPrintable(updated[k].value(r)), qPrintable(fresh.value(r)));
            }
            QVERIFY2(updated[k] == fresh, qPrintable(step));
            ++k;
        }
}

// Types a result as the operator does: the first team's number, then the loser's
// figure in the loser's box. Returns whether the window stored it.
bool TestResultGridUpdate::save(const Match& m, bool firstWins, int loserFigure, Answer tableB)
{
    boxes_.reset();   // one script at a time: the old one's end takes the answerer away
    boxes_ = std::make_unique<BoxScript>();
    if (m.played) {
        // A correction: the match is brought into the boxes from the recorded results,
        // and the replacement question answered Yes.
        boxes_->answer(Answer::Yes);
        if (!entry_->showMatch(m.table, m.match, ResultEntryWindow::ScoreFill::Empty))
            return false;
    } else {
        boxes_->answer(tableB);
        typeInto("Equipe1", QString::number(m.team1));
        // A team that a correction made the winner of a table-A match while it
        // already stood in table B has a match to play in both: take this one.
        if ((entry_->shownMatch() != m.match || entry_->shownTable() != m.table)
            && !entry_->showMatch(m.table, m.match, ResultEntryWindow::ScoreFill::Empty))
            return false;
    }
    typeInto(firstWins ? "Score2" : "Score1", QString::number(loserFigure));
    SqlRows q = exec("SELECT score_1, score_2 FROM scores WHERE concours = ? AND tableau = ? AND rencontre = ?",
                     {c_, TableCode(m.table), m.match});
    return q.next() && q.value(firstWins ? 0 : 1).toInt() == 13 && q.value(firstWins ? 1 : 0).toInt() == loserFigure;
}

void TestResultGridUpdate::updatedGridsEqualFreshFills_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("13 teams") << 13 << 7u;
    QTest::newRow("24 teams") << 24 << 8u;
    QTest::newRow("40 teams") << 40 << 9u;
}

void TestResultGridUpdate::updatedGridsEqualFreshFills()
{
    QFETCH(int, teams);
    QFETCH(unsigned, seed);
    seedRandom(seed);
    c_ = InsertCompetition(2);
    InsertTeams(c_, teams, 1);
    CompetitionState& state = CompetitionState::instance();
    LaunchRequest draw;
    draw.competition = c_;
    draw.table = Table::A;
    QCOMPARE(LaunchDraw(state, draw).step, LaunchStep::Drawn);

    entry_ = qobject_cast<ResultEntryWindow*>(showWindow(QStringLiteral("EResultats")));
    QVERIFY(entry_);
    QCOMPARE(entry_->competition(), c_);
    for (const char* button : {"manquants", "VALIDATION"}) {
        auto* b = entry_->findChild<QPushButton*>(QLatin1String(button));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    missing_ = qobject_cast<MissingResultsWindow*>(findWindow(QStringLiteral("manqres")));
    recorded_ = qobject_cast<RecordedResultsWindow*>(findWindow(QStringLiteral("valresu")));
    QVERIFY(missing_ && recorded_);
    missing_->fillGrids();
    recorded_->fillGrids();
    compareWithFreshFills(QStringLiteral("opening"), true);

    // Half of table A's round 1, then table B drawn from its losers: the later
    // table-A losers are offered to table B and, answered Yes, enter it late.
    int saves = 0, corrections = 0;
    for (int k = 0; k < teams / 4; ++k) {
        const auto m = pickMatch(c_, false);
        QVERIFY(m);
        QVERIFY(save(*m, uniformInt(0, 1) == 0, uniformInt(0, 12), Answer::No));
        ++saves;
        compareWithFreshFills(QStringLiteral("save %1").arg(saves), false);
        if (QTest::currentTestFailed())
            return;
    }
    SqlRows losers = exec("SELECT equipe FROM evolution WHERE concours = ? AND complement = -1", {c_});
    while (losers.next())
        exec("UPDATE evolution SET complement = 1 WHERE concours = ? AND equipe = ?", {c_, losers.value(0)});
    draw.table = Table::B;
    draw.leftOutAccepted = true;
    QCOMPARE(LaunchDraw(state, draw).step, LaunchStep::Drawn);
    // The draw wrote many rows at once: the update may fill whole.
    missing_->updateGrids();
    recorded_->updateGrids();
    compareWithFreshFills(QStringLiteral("table B drawn"), true);

    // The rest of table A's round 1 first (its losers enter table B late), then every
    // match at random, every fourth step a correction.
    int lateEntries = 0;
    for (int step = 0;; ++step) {
        const bool correct = step % 4 == 3;
        auto m = pickMatch(c_, correct, true);
        if (!m)
            m = pickMatch(c_, correct);
        if (!m && correct)
            m = pickMatch(c_, false);
        if (!m)
            break;
        const int bRowsBefore = scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2 AND tour = 1",
                                       {c_}).toInt();
        const int freeBefore = scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2 AND tour = 1"
                                      " AND Equipe_2 IN (0, -9)", {c_}).toInt();
        // A correction gives the match to the team that lost it.
        const bool firstWins = m->played ? m->score1 < m->score2 : uniformInt(0, 1) == 0;
        QVERIFY2(save(*m, firstWins, uniformInt(0, 12), Answer::Yes),
                 qPrintable(QStringLiteral("step %1, match %2 of table %3: %4").arg(step).arg(m->match).arg(TableCode(m->table))
                                .arg(boxes_->texts.join(QLatin1Char('/')))));
        m->played ? ++corrections : ++saves;
        if (scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2 AND tour = 1", {c_}).toInt()
                > bRowsBefore
            || scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2 AND tour = 1"
                      " AND Equipe_2 IN (0, -9)", {c_}).toInt() < freeBefore)
            ++lateEntries;
        compareWithFreshFills(QStringLiteral("step %1 (%2)").arg(step).arg(m->played ? "correction" : "save"),
                              false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(step < 10 * teams);
    }
    QVERIFY(saves > teams);
    QVERIFY(corrections > 0);
    QVERIFY(lateEntries > 0);
    QCOMPARE(scalar("SELECT count(*) FROM scores WHERE concours = ? AND score_1 IS NULL AND Equipe_2 > 0", {c_})
                 .toInt(), 0);
}

void TestResultGridUpdate::resultAnnouncedOnceCommitted_data()
{
    QTest::addColumn<bool>("lateEntry");
    QTest::addColumn<int>("outer");   // 0: none, 1: committed, 2: rolled back
    for (bool late : {false, true}) {
        const char* what = late ? "late entry" : "save";
        QTest::addRow("%s alone", what) << late << 0;
        QTest::addRow("%s in an action committed", what) << late << 1;
        QTest::addRow("%s in an action rolled back", what) << late << 2;
    }
}

// A saved result, or a team placed late into round 1, is announced once its
// action's transaction has committed, with the match it wrote; never when the
// action is rolled back.
void TestResultGridUpdate::resultAnnouncedOnceCommitted()
{
    QFETCH(bool, lateEntry);
    QFETCH(int, outer);
    c_ = InsertCompetition(2);
    InsertTeams(c_, 4, 1);
    for (const QVariantList& m : {QVariantList{1, 1, 2}, QVariantList{2, 3, 0}})
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 1, ?, ?, ?)",
             {c_, m[0], m[1], m[2]});
    exec("UPDATE concours SET tourpri = 1, zub = 0 WHERE concours = ?", {c_});
    QSignalSpy spy(&ChangeEvents::instance(), &ChangeEvents::committed);
    auto write = [&] {
        if (lateEntry) {
            QCOMPARE(PlaceLateEntry(c_, Table::A, 4).kind, LateEntryKind::PlacedInFreePlace);
            return;
        }
        SaveRequest r;
        r.competition = c_;
        r.table = Table::A;
        r.match = 1;
        r.team1 = 1;
        r.team2 = 2;
        r.score1 = QStringLiteral("13");
        r.score2 = QStringLiteral("5");
        QCOMPARE(SaveMatchResult(CompetitionState::instance(), r).status, ResultSaveStatus::Saved);
    };
    if (outer == 0) {
        write();
    } else {
        Transaction t;
        write();
        QCOMPARE(spy.count(), 0);   // not before the action's end
        if (outer == 1)
            t.commit();
    }
    const int match = lateEntry ? 2 : 1;
    const QVariant stored = scalar(lateEntry ? "SELECT Equipe_2 FROM scores WHERE concours = ? AND rencontre = ?"
                                             : "SELECT score_2 FROM scores WHERE concours = ? AND rencontre = ?",
                                   {c_, match});
    if (outer == 2) {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(stored.toInt(), 0);
        return;
    }
    QCOMPARE(stored.toInt(), lateEntry ? 4 : 5);
    QCOMPARE(spy.count(), 1);
    const Change expected{lateEntry ? Change::Kind::LateEntry : Change::Kind::Result, c_, Table::A, 1, match};
    QCOMPARE(spy.first().first().value<Changes>(), Changes{expected});
}

// A written row whose tableau names neither table (a file from elsewhere may hold 3)
// reaches no grid; the rows of tables A and B written beside it do, with their table.
void TestResultGridUpdate::rowsOfNoTableLeftOut()
{
    c_ = InsertCompetition(2);
    quint64 position = ScoresWritePosition();
    for (int tableau : {3, 1, 0, 2})
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, ?, 1, ?, 1, 2)",
             {c_, tableau, 10 + tableau});
    std::vector<ScoresRow> rows;
    QVERIFY(ReadWrittenRowsOf(c_, c_, &position, &rows));
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows[0].table, Table::A);
    QCOMPARE(rows[0].match, 11);
    QCOMPARE(rows[1].table, Table::B);
    QCOMPARE(rows[1].match, 12);
}

QTEST_MAIN(TestResultGridUpdate)
#include "tst_resultgridupdate.moc"
