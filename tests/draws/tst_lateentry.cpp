#include "draws/lateentry.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QSqlDriver>
#include <QTest>
#include <map>
#include <sqlite3.h>

namespace {
struct Row { int e1, e2; QVariant s1, s2; };
Row matchRow(int c, Table table, int match)
{
    SqlRows q = exec("SELECT Equipe_1, Equipe_2, score_1, score_2 FROM scores"
                       " WHERE concours = ? AND tableau = ? AND rencontre = ?", {c, TableCode(table), match});
    if (!q.next())
        return {-1, -1, {}, {}};
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2), q.value(3)};
}
int count(const QString& sql, const QVariantList& v) { return scalar(sql, v).toInt(); }

sqlite3* connectionHandle()
{
    const QVariant v = Database::connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

// The text of every statement that runs on the program's connection while it lives,
// as the program prepared it (bound values left as parameters).
class StatementLog {
public:
    StatementLog() : handle_(connectionHandle())
    {
        if (handle_)
            sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementLog::onStatement, this);
    }
    ~StatementLog()
    {
        if (handle_)
            sqlite3_trace_v2(handle_, 0, nullptr, nullptr);
    }
    bool attached() const { return handle_ != nullptr; }
    QStringList texts;
    // The plan SQLite chooses for a statement, one line per step, or the reason it
    // could not be prepared.
    QStringList plan(const QString& sql) const
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = "EXPLAIN QUERY PLAN " + sql.toUtf8();
        if (sqlite3_prepare_v2(handle_, text.constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("not prepared: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle_)))};
        QStringList lines;
        while (sqlite3_step(st) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        return lines;
    }
private:
    static int onStatement(unsigned type, void* self, void* statement, void*)
    {
        if (type == SQLITE_TRACE_STMT) {
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            if (sql)
                static_cast<StatementLog*>(self)->texts << QString::fromUtf8(sql);
        }
        return 0;
    }
    sqlite3* handle_;
};
}

class TestLateEntry : public QObject {
    Q_OBJECT
private slots:
    void placesALateTeam_data();
    void placesALateTeam();
    void placesFillInMatchOrderWhateverTheirRowOrder_data();
    void placesFillInMatchOrderWhateverTheirRowOrder();
    void placementLooksUpWithoutSorting();
    void refusedOnceTheTableHasAResult_data();
    void refusedOnceTheTableHasAResult();
    void joinsTheCallersTransaction();
};

// One late team entered into a table as it stands: what it is given, every match of the
// competition afterwards and its evolution row.
void TestLateEntry::placesALateTeam_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("engage");
    QTest::addColumn<QString>("evolution");   // the entering team's principal/complement before, if set
    QTest::addColumn<QString>("matches");
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("team");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("match");           // -1: not looked at
    QTest::addColumn<int>("opponent");        // -1: not looked at
    QTest::addColumn<bool>("preview");        // the preview says the same
    QTest::addColumn<QString>("matchesAfter");
    QTest::addColumn<QString>("evolutionAfter");

    QTest::newRow("not drawn writes nothing")
        << 3 << 1 << QString() << QString() << Table::A << 3 << int(LateEntryKind::NotDrawn) << -1 << -1 << false
        << QString() << "1/0";
    // Match 4 is written before match 3: the first free place in match order is taken.
    const QString twoFull = QStringLiteral("2/1/1/1/2/-/- 2/1/2/3/4/-/- ");
    QTest::newRow("bye")
        << 8 << 3 << QString() << twoFull + "2/1/4/6/0/-/- 2/1/3/5/0/-/-" << Table::B << 7
        << int(LateEntryKind::PlacedInFreePlace) << 3 << 5 << true
        << twoFull + "2/1/3/5/7/-/- 2/1/4/6/0/-/-" << "1/1";
    QTest::newRow("cadrage bye")
        << 8 << 3 << QString() << twoFull + "2/1/4/6/0/0/- 2/1/3/5/0/0/-" << Table::B << 7
        << int(LateEntryKind::PlacedInFreePlace) << 3 << 5 << true
        << twoFull + "2/1/3/5/7/-/- 2/1/4/6/0/0/-" << "1/1";
    QTest::newRow("waiting place")
        << 8 << 3 << QString() << twoFull + "2/1/4/6/-9/-9/-9 2/1/3/5/-9/-9/-9" << Table::B << 7
        << int(LateEntryKind::PlacedInFreePlace) << 3 << 5 << true
        << twoFull + "2/1/3/5/7/-/- 2/1/4/6/-9/-9/-9" << "1/1";
    // Table B numbers do not count for table A. A round-1 row with no real first team is
    // no free place; its number (after a gap) still counts, so a count of the rows plus 1
    // would collide with it.
    QTest::newRow("new match after every number of the table")
        << 5 << 1 << QString() << "1/1/1/1/2/-/- 1/1/2/3/4/-/- 2/1/9/1/2/-/- 1/1/4/-9/0/-9/-9" << Table::A << 5
        << int(LateEntryKind::NewMatch) << 5 << -1 << false
        << "1/1/1/1/2/-/- 1/1/2/3/4/-/- 1/1/4/-9/0/-9/-9 1/1/5/5/0/-/- 2/1/9/1/2/-/-" << "1/0";
    QTest::newRow("table B entry sets the complement only")
        << 3 << 1 << "2/-1" << "2/1/1/1/2/-/-" << Table::B << 3 << int(LateEntryKind::NewMatch) << 2 << -1 << false
        << "2/1/1/1/2/-/- 2/1/2/3/0/-/-" << "2/1";
    QTest::newRow("team already in round 1 is not placed twice")
        << 3 << 1 << QString() << "1/1/1/1/2/-/- 1/1/2/3/0/-/-" << Table::A << 3 << int(LateEntryKind::AlreadyInRoundOne)
        << -1 << -1 << false << "1/1/1/1/2/-/- 1/1/2/3/0/-/-" << "1/0";
}

void TestLateEntry::placesALateTeam()
{
    QFETCH(int, teams);
    QFETCH(int, engage);
    QFETCH(QString, evolution);
    QFETCH(QString, matches);
    QFETCH(Table, table);
    QFETCH(int, team);
    QFETCH(int, kind);
    QFETCH(int, match);
    QFETCH(int, opponent);
    QFETCH(bool, preview);
    QFETCH(QString, matchesAfter);
    QFETCH(QString, evolutionAfter);
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, teams, engage);
    if (!evolution.isEmpty()) {
        const QStringList pc = evolution.split(QLatin1Char('/'));
        exec("UPDATE evolution SET principal = ?, complement = ? WHERE concours = ? AND equipe = ?",
             {pc[0].toInt(), pc[1].toInt(), c, team});
    }
    AddMatches(c, matches);
    const auto previewed = PreviewLateEntry(c, table, team);
    const auto out = PlaceLateEntry(c, table, team);
    QCOMPARE(int(out.kind), kind);
    if (match >= 0)
        QCOMPARE(out.match, match);
    if (opponent >= 0)
        QCOMPARE(out.opponent, opponent);
    if (preview) {
        QCOMPARE(previewed.kind, out.kind);
        QCOMPARE(previewed.match, out.match);
    }
    QCOMPARE(StoredMatches(c), matchesAfter);
    // A new or filled row is neither typed nor called.
    QCOMPARE(count("SELECT COUNT(*) FROM scores WHERE score_reel <> 0 OR lancee <> 0", {}), 0);
    QCOMPARE(scalar("SELECT principal || '/' || complement FROM evolution WHERE concours = ? AND equipe = ?",
                    {c, team}).toString(), evolutionAfter);
}

// Byes and waiting places mixed, written in an order unlike their numbers, with
// rows before them that are no free place (no real first team, a later round, a
// full match): teams entered one after another take the places by rising number,
// then get new matches, whose byes the next teams take.
void TestLateEntry::placesFillInMatchOrderWhateverTheirRowOrder_data()
{
    // Rows as "round/match/Equipe_1/Equipe_2", written in this order.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QList<int>>("taken");
    QTest::newRow("waiting places and byes reversed")
        << "1/9/5/-9 1/4/3/0 1/1/7/8 1/6/4/-9 1/3/9/10 1/2/1/0" << QList<int>{2, 4, 6, 9, 10, 10, 11};
    QTest::newRow("lower rows that are no place")
        << "1/8/3/-9 1/5/4/0 2/1/6/-9 1/2/-9/0 1/3/1/2 1/7/5/-9" << QList<int>{5, 7, 8, 9};
    QTest::newRow("numbers far apart, the lowest written last")
        << "1/40/3/0 1/12/4/-9 1/25/5/-9 1/30/1/2 1/11/6/0" << QList<int>{11, 12, 25, 40, 41};
    // The new match's bye is a free place for the next team.
    QTest::newRow("one place") << "1/3/3/-9 1/1/1/2" << QList<int>{3, 4, 4, 5};
}

void TestLateEntry::placesFillInMatchOrderWhateverTheirRowOrder()
{
    QFETCH(QString, rows);
    QFETCH(QList<int>, taken);
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 30, 3);
    std::map<int, int> freeFirstTeam;   // free place -> its first team
    std::map<int, int> otherRows;       // any other row -> its Equipe_2
    for (const QString& r : rows.split(QLatin1Char(' '))) {
        const QStringList f = r.split(QLatin1Char('/'));
        const int round = f[0].toInt(), match = f[1].toInt(), e1 = f[2].toInt(), e2 = f[3].toInt();
        const QVariant s = e2 == -9 ? QVariant(-9) : QVariant();
        AddMatch(c, Table::B, round, match, e1, e2, s, s);
        if (round == 1 && e1 > 0 && e2 <= 0)
            freeFirstTeam[match] = e1;
        else
            otherRows[match] = e2;
    }
    int team = 21;
    for (const int expected : taken) {
        const bool free = freeFirstTeam.count(expected) > 0;
        const auto preview = PreviewLateEntry(c, Table::B, team);
        const auto out = PlaceLateEntry(c, Table::B, team);
        QCOMPARE(out.kind, free ? LateEntryKind::PlacedInFreePlace : LateEntryKind::NewMatch);
        QCOMPARE(out.match, expected);
        QCOMPARE(preview.kind, out.kind);
        QCOMPARE(preview.match, out.match);
        QCOMPARE(preview.opponent, out.opponent);
        const Row stored = matchRow(c, Table::B, expected);
        if (free) {
            QCOMPARE(out.opponent, freeFirstTeam[expected]);
            QCOMPARE(stored.e1, freeFirstTeam[expected]);
            QCOMPARE(stored.e2, team);
            QVERIFY(stored.s1.isNull() && stored.s2.isNull());
            freeFirstTeam.erase(expected);
        } else {
            QCOMPARE(stored.e1, team);
            QCOMPARE(stored.e2, 0);
            freeFirstTeam[expected] = team;
        }
        ++team;
    }
    // The rows that were no place are as written.
    for (const auto& [match, e2] : otherRows)
        QCOMPARE(matchRow(c, Table::B, match).e2, e2);
}

// Every statement that placing a team (a table-A loser sent on, a late entry)
// runs reads through an index without sorting in a temporary tree: the free place
// is looked up again for each loser sent.
void TestLateEntry::placementLooksUpWithoutSorting()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 40, 3);
    int match = 0;
    for (int t = 1; t <= 20; t += 2)
        AddMatch(c, Table::B, 1, ++match, t, t + 1);
    for (int t = 21; t <= 30; ++t)   // waiting places, numbered down: 29 to 20
        AddMatch(c, Table::B, 1, 50 - t, t, -9, -9, -9);
    AddMatch(c, Table::B, 1, 30, 35, 0);    // and a bye
    StatementLog log;
    QVERIFY(log.attached());
    QCOMPARE(PreviewLateEntry(c, Table::B, 31).match, 20);
    QCOMPARE(PlaceLateEntry(c, Table::B, 31).match, 20);
    QVERIFY(!log.texts.isEmpty());
    int planned = 0;
    for (const QString& sql : std::as_const(log.texts)) {
        if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            && !sql.trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive))
            continue;
        const QStringList plan = log.plan(sql);
        ++planned;
        QVERIFY2(!plan.isEmpty() && !plan.first().startsWith(QLatin1String("not prepared")),
                 qPrintable(sql + QStringLiteral(": ") + plan.join(QStringLiteral("; "))));
        for (const QString& step : plan)
            QVERIFY2(!step.contains(QLatin1String("TEMP B-TREE")),
                     qPrintable(sql + QStringLiteral(": ") + plan.join(QStringLiteral("; "))));
    }
    QVERIFY(planned >= 4);
}

void TestLateEntry::refusedOnceTheTableHasAResult_data()
{
    QTest::addColumn<int>("e2");
    QTest::addColumn<QVariant>("s1");
    QTest::addColumn<QVariant>("s2");
    QTest::addColumn<bool>("refused");
    QTest::newRow("played") << 2 << QVariant(13) << QVariant(7) << true;
    QTest::newRow("special result") << 2 << QVariant(-1) << QVariant(13) << true;
    QTest::newRow("waiting row") << -9 << QVariant(-9) << QVariant(-9) << false;
    QTest::newRow("cadrage bye") << 0 << QVariant(0) << QVariant() << false;
    QTest::newRow("one score only") << 2 << QVariant(13) << QVariant() << false;
}

void TestLateEntry::refusedOnceTheTableHasAResult()
{
    QFETCH(int, e2);
    QFETCH(QVariant, s1);
    QFETCH(QVariant, s2);
    QFETCH(bool, refused);
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 6, 3);
    AddMatch(c, Table::B, 1, 1, 3, 4);
    AddMatch(c, Table::B, 1, 2, 1, e2, s1, s2);
    QCOMPARE(TableHasResult(c, Table::B), refused);
    QVERIFY(!TableHasResult(c, Table::A));
    const int before = count("SELECT COUNT(*) FROM scores", {});
    const auto out = PlaceLateEntry(c, Table::B, 6);
    if (refused) {
        QCOMPARE(out.kind, LateEntryKind::RefusedTableHasResult);
        QCOMPARE(count("SELECT COUNT(*) FROM scores", {}), before);
        QCOMPARE(count("SELECT COUNT(*) FROM scores WHERE Equipe_1 = 6 OR Equipe_2 = 6", {}), 0);
        QCOMPARE(count("SELECT complement FROM evolution WHERE concours = ? AND equipe = 6", {c}), 1);
    } else {
        QVERIFY(out.kind == LateEntryKind::PlacedInFreePlace || out.kind == LateEntryKind::NewMatch);
    }
}

void TestLateEntry::joinsTheCallersTransaction()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 3, 1);
    AddMatch(c, Table::A, 1, 1, 1, 2);
    {
        Transaction t;
        QCOMPARE(PlaceLateEntry(c, Table::A, 3).kind, LateEntryKind::NewMatch);
        // The caller gives up: the placement goes with it.
    }
    QCOMPARE(count("SELECT COUNT(*) FROM scores", {}), 1);
}

QTEST_MAIN(TestLateEntry)
#include "tst_lateentry.moc"
