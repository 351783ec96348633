// varlune-bench plays whole competitions to a finished bracket, and its database
// stays sound when the process is killed at any moment and carried on.
#include "bench/bracketcheck.h"
#include "core/schema.h"
#include "platform/database.h"
#include "tests/support/outsideview.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {
QString benchPath() { return qEnvironmentVariable("VARLUNE_BENCH"); }

struct BenchRun {
    int exitCode = -1;
    bool crashed = false;
    QString output;
};

BenchRun runBench(const QStringList& args, int timeoutMs = 120000)
{
    BenchRun r;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(benchPath(), args);
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("did not start or did not end: ") + p.readAll();
        return r;
    }
    r.exitCode = p.exitCode();
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// The program's database of a folder, open for the checks of one test step.
class OpenedFile {
public:
    explicit OpenedFile(const QString& folder)
    {
        setProgramFolder(folder);
        QString error;
        const auto r = OpenProgramDatabase(&error);
        ok_ = r == Database::OpenResult::Opened;
        error_ = error;
    }
    ~OpenedFile()
    {
        Database::close();
        setProgramFolder(QString());
    }
    bool ok() const { return ok_; }
    QString error() const { return error_; }
private:
    bool ok_ = false;
    QString error_;
};

QList<int> competitions()
{
    QList<int> all;
    SqlRows q = exec("SELECT concours FROM concours ORDER BY concours");
    while (q.next())
        all << q.value(0).toInt();
    return all;
}

int playedMatches()
{
    return scalar("SELECT count(*) FROM scores WHERE score_1 IS NOT NULL AND score_2 IS NOT NULL"
                  " AND score_1 <> -9 AND Equipe_2 > 0").toInt();
}

QString dbArg(const QTemporaryDir& dir) { return QDir(dir.path()).filePath("ConcoursZub.db"); }

// Kills runs of the bench at moments spread over a whole run. The moments are drawn
// from the longest run seen to end on its own: on a machine busier than when it was
// measured the kills land earlier in a run (and the runs carried on with --continue
// still take them through every phase), on a quieter one some runs end before their
// kill, so the tests run again until enough kills have landed, within a bounded
// number of runs, rather than count on a share of them.
class KillMoments {
public:
    KillMoments(quint32 seed, int wholeMs) : random_(seed), longestMs_(wholeMs) {}
    int next() { return int(random_.bounded(10, std::max(50, longestMs_ * 9 / 10))); }
    void ranWhole(int ms) { longestMs_ = std::max(longestMs_, ms); }
    int longest() const { return longestMs_; }
private:
    QRandomGenerator random_;
    int longestMs_;
};

struct KilledRun {
    bool killed = false;    // SIGKILL after the delay
    bool endedWell = false; // ended on its own with exit code 0
    QString output;         // when it ended on its own
};

// Starts the bench and kills it (SIGKILL) after delayMs unless it ends first; a run
// that ends first is timed into moments.
KilledRun runAndKill(const QStringList& args, int delayMs, KillMoments& moments)
{
    KilledRun r;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(benchPath(), args);
    if (!p.waitForStarted()) {
        r.output = QStringLiteral("did not start");
        return r;
    }
    if (!p.waitForFinished(delayMs)) {
        p.kill();   // SIGKILL
        p.waitForFinished();
        r.killed = true;
        return r;
    }
    moments.ranWhole(int(clock.elapsed()));
    r.endedWell = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}
// The results played, as a reader in another process counts them (the real sqlite3 tool).
const char* kPlayedSql = "SELECT count(*) FROM scores WHERE score_1 IS NOT NULL AND score_2 IS NOT NULL"
                         " AND score_1 <> -9 AND Equipe_2 > 0";
int playedFromOutside(const QString& file)
{
    bool ok = false;
    const int n = AskFromOutside(file, QString::fromLatin1(kPlayedSql)).toInt(&ok);
    return ok ? n : -1;
}

// A bench run in the background, killed (SIGKILL) when the object goes unless it ended.
class BackgroundBench {
public:
    explicit BackgroundBench(const QStringList& args)
    {
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(benchPath(), args);
        p_.waitForStarted();
    }
    ~BackgroundBench() { kill(); }
    bool running() const { return p_.state() == QProcess::Running; }
    QString output() { return QString::fromUtf8(p_.readAll()); }
    // Waits, while the bench runs, until an outside reader counts more than that many results.
    bool waitForResults(const QString& file, int moreThan)
    {
        for (int i = 0; i < 1200 && running(); ++i) {
            // Not before the bench has put its file in place: the tool would make an empty one.
            if (QFileInfo::exists(file) && playedFromOutside(file) > moreThan)
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    void kill()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }
private:
    QProcess p_;
};

// A folder laid out as a club may keep its competitions elsewhere: the program's folder,
// and the file the database's name there reaches.
struct Layout {
    QString folder;   // the program's
    QString file;     // the database file itself
};
Layout layOut(const QTemporaryDir& base, bool linkedFile)
{
    const QDir dir(base.path());
    dir.mkdir(QStringLiteral("ailleurs"));
    if (linkedFile) {
        dir.mkdir(QStringLiteral("programme"));
        QFile::link(dir.filePath(QStringLiteral("ailleurs/concours.db")), dir.filePath(QStringLiteral("programme/ConcoursZub.db")));
        return {dir.filePath(QStringLiteral("programme")), dir.filePath(QStringLiteral("ailleurs/concours.db"))};
    }
    QFile::link(dir.filePath(QStringLiteral("ailleurs")), dir.filePath(QStringLiteral("programme")));
    return {dir.filePath(QStringLiteral("programme")), dir.filePath(QStringLiteral("ailleurs/ConcoursZub.db"))};
}
}

class TestBenchCrash : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QFile::exists(benchPath()), "VARLUNE_BENCH names the built varlune-bench"); }

    void playsToAFinishedBracket_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("64 AB") << QStringList{"--teams", "64", "--tables", "AB", "--seed", "11"};
        QTest::newRow("37 A") << QStringList{"--teams", "37", "--tables", "A", "--seed", "12"};
        QTest::newRow("4 AB") << QStringList{"--teams", "4", "--tables", "AB", "--seed", "13"};
        QTest::newRow("100 AB cadrage") << QStringList{"--teams", "100", "--tables", "AB", "--cadrage", "--seed", "14"};
        // A cadrage leaves a single round-1 loser: table B waits for round 2's.
        QTest::newRow("9 AB cadrage") << QStringList{"--teams", "9", "--tables", "AB", "--cadrage", "--seed", "15"};
        QTest::newRow("2 A, twice") << QStringList{"--teams", "2", "--tables", "A", "--repeat", "2"};
    }
    void playsToAFinishedBracket()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const BenchRun r = runBench(args + QStringList{"--quiet", "--db", dbArg(dir)});
        QVERIFY2(r.exitCode == 0 && !r.crashed, qPrintable(r.output));
        QVERIFY(r.output.contains("result A"));
        QVERIFY(r.output.contains("honours fill"));
        // The test reads the file itself rather than trusting the exit code.
        OpenedFile file(dir.path());
        QVERIFY2(file.ok(), qPrintable(file.error()));
        QCOMPARE(scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(scalar("PRAGMA synchronous").toInt(), 2);   // FULL
        const QList<int> all = competitions();
        QCOMPARE(all.size(), args.contains("--repeat") ? 2 : 1);
        for (int c : all) {
            QVERIFY(CompetitionFinished(c));
            const QStringList problems = CheckFinishedCompetition(c);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
            QVERIFY(ReadTableFinal(c, Table::A).winner > 0);
            if (args.contains("AB")) {
                QVERIFY(ReadTableFinal(c, Table::B).winner > 0);
                // Every team lost in table A's round 1 was switched into table B.
                QCOMPARE(scalar("SELECT count(*) FROM evolution WHERE concours = ? AND principal = 1"
                                " AND complement <= 0", {c}).toInt(), 0);
            }
        }
    }

    // Two sizes in one run through the real windows: both competitions finished, each
    // size's table with the window rows and both floors, and one ratio line per size.
    void windowsAndFloorsInOneRun()
    {
        QTemporaryDir dir;
        const BenchRun r = runBench({"--teams", "12,24", "--tables", "AB", "--seed", "16", "--windows", "--quiet",
                                     "--db", dbArg(dir)});
        QVERIFY2(r.exitCode == 0 && !r.crashed, qPrintable(r.output));
        for (const char* row : {"window save ", "window save bare", "honours window", "honours refill", "disk floor",
                                "insert floor"})
            QVERIFY2(r.output.count(QLatin1String(row)) >= 2, row);
        QVERIFY(!r.output.contains("message boxes shown"));
        // Each size's disk floor holds the samples timed just before it and just after it.
        const QStringList floors = r.output.split('\n').filter(QRegularExpression(QStringLiteral("^disk floor ")));
        QCOMPARE(floors.size(), 2);
        for (const QString& line : floors)
            QCOMPARE(line.mid(16).simplified().section(' ', 0, 0), QStringLiteral("100"));
        const QStringList ratios = r.output.split('\n').filter(QStringLiteral("window save / window save bare"));
        QCOMPARE(ratios.size(), 2);
        OpenedFile file(dir.path());
        QVERIFY2(file.ok(), qPrintable(file.error()));
        const QList<int> all = competitions();
        QCOMPARE(all.size(), 2);
        for (int c : all)
            QVERIFY2(CheckFinishedCompetition(c).isEmpty(), qPrintable(CheckFinishedCompetition(c).join('\n')));
        // The floors' own file is gone.
        QVERIFY(!QFile::exists(QDir(dir.path()).filePath(QStringLiteral("floor.db"))));
    }

    // The benchmark opens its file as the program does: a lock file left empty or
    // with random bytes, that no process holds, does not keep it off a good file.
    void lockFileLeftBehindIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QByteArray bytes;
        QRandomGenerator random(5);
        for (int i = 0; i < 200; ++i)
            bytes += char(random.bounded(256));
        QTest::newRow("random bytes") << bytes;
    }
    void lockFileLeftBehindIsTakenOver()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QStringList args{"--teams", "4", "--tables", "A", "--seed", "17", "--quiet", "--db", dbArg(dir)};
        BenchRun r = runBench(args);
        QVERIFY2(r.exitCode == 0 && !r.crashed, qPrintable(r.output));
        {
            QFile lock(QDir(dir.path()).filePath("ConcoursZub.db.lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            QCOMPARE(lock.write(content), content.size());
        }
        r = runBench(args);
        QVERIFY2(r.exitCode == 0 && !r.crashed, qPrintable(r.output));
        OpenedFile file(dir.path());
        QVERIFY2(file.ok(), qPrintable(file.error()));
        QCOMPARE(competitions().size(), 2);
    }

    void refusesWhatItCannotPlay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("AB with 3 teams") << QStringList{"--teams", "3", "--tables", "AB"};
        QTest::newRow("unknown tables") << QStringList{"--tables", "C"};
        QTest::newRow("file not named as the program names it") << QStringList{"--db", "/tmp/other.db"};
        QTest::newRow("continue without a file") << QStringList{"--continue"};
    }
    void refusesWhatItCannotPlay()
    {
        QFETCH(QStringList, args);
        const BenchRun r = runBench(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!r.output.contains("result A"));
    }

    // The checker must see each kind of broken state; a finished competition is
    // broken one way per row.
    void checkerSeesBrokenStates_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<bool>("crashInvariant");   // seen by the checks that hold at any moment
        QTest::newRow("player row missing") << "DELETE FROM equipes WHERE rowid = (SELECT max(rowid) FROM equipes)"
                                            << true;
        QTest::newRow("evolution row missing")
            << "DELETE FROM evolution WHERE equipe = (SELECT max(equipe) FROM evolution)" << true;
        QTest::newRow("evolution row without its team")
            << "INSERT INTO evolution (concours, equipe, principal, complement) VALUES (1, 999, 1, 0)" << true;
        QTest::newRow("winner missing from its next match")
            << "UPDATE scores SET Equipe_1 = 998 WHERE tableau = 1 AND tour = 3 AND rowid = "
               "(SELECT min(rowid) FROM scores WHERE tableau = 1 AND tour = 3)" << true;
        QTest::newRow("evolution behind its matches")
            << "UPDATE evolution SET principal = 1 WHERE principal = (SELECT max(principal) FROM evolution)" << true;
        QTest::newRow("round structure cut short")
            << "DELETE FROM tnequipes WHERE tableau = 2 AND tour = 2" << true;
        QTest::newRow("template row missing")
            << "DELETE FROM tirages_zub WHERE rowid = (SELECT max(rowid) FROM tirages_zub WHERE tableau = 1)" << true;
        QTest::newRow("final not played")
            << "UPDATE scores SET score_1 = NULL, score_2 = NULL WHERE tableau = 2 AND tour = "
               "(SELECT nbtours_b - 1 FROM concours)" << false;
        QTest::newRow("table-A loser entered in B without a match")
            << "UPDATE evolution SET complement = 1 WHERE complement = -1 AND rowid = "
               "(SELECT min(rowid) FROM evolution WHERE complement = -1)" << true;
        QTest::newRow("impossible figures")
            << "UPDATE scores SET score_1 = 12, score_2 = 11 WHERE rowid = "
               "(SELECT min(rowid) FROM scores WHERE tableau = 1 AND tour = 1 AND Equipe_2 > 0)" << true;
    }
    void checkerSeesBrokenStates()
    {
        QFETCH(QString, breakage);
        QFETCH(bool, crashInvariant);
        QTemporaryDir dir;
        // 40 teams: several table-A losers after table B's draw are left out of it.
        BenchRun r = runBench({"--teams", "40", "--tables", "AB", "--seed", "5", "--quiet", "--db", dbArg(dir)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        {
            OpenedFile file(dir.path());
            QVERIFY(file.ok());
            QVERIFY(CheckFinishedCompetition(1).isEmpty());
            QVERIFY2(scalar("SELECT count(*) FROM evolution WHERE complement = -1").toInt() > 0,
                     "the fixture has table-A losers left out of table B");
            exec(breakage);
            QVERIFY(!CheckFinishedCompetition(1).isEmpty());
            QCOMPARE(!CheckCrashInvariants().isEmpty(), crashInvariant);
        }
        // The bench's own check of a file: a competition left unfinished is no fault.
        r = runBench({"--check", "--db", dbArg(dir)});
        QCOMPARE(r.exitCode, crashInvariant ? 1 : 0);
        QCOMPARE(r.output.contains("problem: "), crashInvariant);
    }

    // Killed (SIGKILL) at random moments and carried on with --continue on the
    // same file: after every kill the file is sound and every operation is whole
    // or absent, no committed result is lost, and the last run finishes its bracket.
    // Runs go on until enough kills landed, several in the middle of the results.
    void survivesKillsAtRandomMoments()
    {
        QTemporaryDir dir;
        const QString db = dbArg(dir);
        QCOMPARE(runBench({"--check", "--db", db}).exitCode, 0);
        // One whole run first: its length spreads the kills over every phase of a
        // run (registration, draws, results, honours).
        QElapsedTimer whole;
        whole.start();
        const BenchRun first = runBench({"--teams", "150", "--tables", "AB", "--continue", "--quiet", "--db", db});
        KillMoments moments(20261216, int(whole.elapsed()));
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        QRandomGenerator random(20261218);   // the sizes of the competitions
        const int fewestRuns = 30;
        const int wantedKills = 10;
        const int wantedAmidResults = 3;   // killed with results stored and more to come
        const int mostRuns = 100;
        int runs = 0;
        int killed = 0;
        int amidResults = 0;
        int played = 0;
        QElapsedTimer clock;
        clock.start();
        while ((runs < fewestRuns || killed < wantedKills || amidResults < wantedAmidResults) && runs < mostRuns) {
            const int i = runs++;
            const int teams = int(random.bounded(100, 201));
            const int delay = moments.next();
            const QStringList args{"--teams", QString::number(teams), "--tables", "AB", "--seed",
                                   QString::number(1000 + i), "--continue", "--quiet", "--db", db};
            const QString what = QStringLiteral("run %1 (%2, killed after %3 ms)").arg(i).arg(args.join(' ')).arg(delay);
            const KilledRun r = runAndKill(args, delay, moments);
            // Ended on its own: it must have finished its competition.
            QVERIFY2(r.killed || r.endedWell, qPrintable(what + "\n" + r.output));
            OpenedFile file(dir.path());
            QVERIFY2(file.ok(), qPrintable(what + ": " + file.error()));
            const QStringList problems = CheckCrashInvariants();
            QVERIFY2(problems.isEmpty(), qPrintable(what + "\n" + problems.join('\n')));
            const int now = playedMatches();
            QVERIFY2(now >= played, qPrintable(what + ": results were lost"));
            if (r.killed) {
                ++killed;
                const QList<int> all = competitions();
                if (now > played && !all.isEmpty() && !CompetitionFinished(all.last()))
                    ++amidResults;
            }
            played = now;
        }
        QVERIFY2(killed >= wantedKills, qPrintable(QStringLiteral("%1 of %2 runs killed before their end")
                                                       .arg(killed).arg(runs)));
        QVERIFY2(amidResults >= wantedAmidResults, qPrintable(QStringLiteral("%1 kills in the middle of the results")
                                                                  .arg(amidResults)));
        const BenchRun last = runBench({"--teams", "100", "--tables", "AB", "--continue", "--quiet", "--db", db});
        QVERIFY2(last.exitCode == 0, qPrintable(last.output));
        OpenedFile file(dir.path());
        QVERIFY(file.ok());
        QVERIFY(CheckCrashInvariants().isEmpty());
        const QList<int> all = competitions();
        QVERIFY(!all.isEmpty());
        QVERIFY(CompetitionFinished(all.last()));
        for (int c : all)
            if (CompetitionFinished(c)) {
                const QStringList problems = CheckFinishedCompetition(c);
                QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
            }
        qInfo("%d runs (the longest whole one took %d ms), %d killed, %d amid results, %d competitions, %d results,"
              " %lld ms", runs, moments.longest(), killed, amidResults, int(all.size()), played, clock.elapsed());
    }

    // A copy put back beside the journal of a run killed (SIGKILL) since the copy
    // was made opens as the copy, whatever the moment of the kill: the killed run's
    // journal is set aside, or holds nothing of its writes yet.
    void copyPutBackBesideAKilledRunOpensAsTheCopy()
    {
        QTemporaryDir dir, saved;
        const QString db = dbArg(dir);
        const BenchRun first = runBench({"--teams", "24", "--tables", "AB", "--seed", "31", "--quiet", "--db", db});
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        QVERIFY(QFile::copy(db, dbArg(saved)));
        QHash<QString, QStringList> copyRows;
        {
            OpenedFile file(saved.path());
            QVERIFY2(file.ok(), qPrintable(file.error()));
            copyRows = AllTableRows();
        }
        QElapsedTimer whole;
        whole.start();
        const QStringList args{"--teams", "150", "--tables", "AB", "--continue", "--quiet", "--db", db};
        const BenchRun second = runBench(args);
        KillMoments moments(20261217, int(whole.elapsed()));
        QVERIFY2(second.exitCode == 0, qPrintable(second.output));
        const int wantedKills = 6;
        const int mostRuns = 40;
        int runs = 0;
        int killed = 0;
        int setAside = 0;
        while ((killed < wantedKills || setAside == 0) && runs < mostRuns) {
            const int delay = moments.next();
            const QString what = QStringLiteral("run %1 (killed after %2 ms)").arg(runs++).arg(delay);
            QVERIFY(QFile::remove(db));
            QVERIFY(QFile::copy(dbArg(saved), db));
            const KilledRun r = runAndKill(args, delay, moments);
            if (!r.killed) {
                QVERIFY2(r.endedWell, qPrintable(what + "\n" + r.output));
                continue;
            }
            ++killed;
            // The copy put back as the organiser would, the journal left beside it.
            QVERIFY(QFile::remove(db));
            QVERIFY(QFile::copy(dbArg(saved), db));
            {
                OpenedFile file(dir.path());
                QVERIFY2(file.ok(), qPrintable(what + ": " + file.error()));
                QVERIFY2(AllTableRows() == copyRows, qPrintable(what + ": the copy opens with other rows"));
                QCOMPARE(scalar("PRAGMA quick_check").toString(), QStringLiteral("ok"));
            }
            for (const char* orphan : {"-wal.orphan", "-shm.orphan"})
                if (QFile::remove(db + QLatin1String(orphan)))
                    setAside += orphan[1] == 'w' ? 1 : 0;
        }
        QVERIFY2(killed >= wantedKills, qPrintable(QStringLiteral("%1 of %2 runs killed before their end")
                                                       .arg(killed).arg(runs)));
        QVERIFY2(setAside > 0, "a killed run's journal was set aside");
        qInfo("%d kills, %d journals set aside", killed, setAside);
    }

    // A club keeps its competitions in another folder, through a link: the program's
    // ConcoursZub.db a link to a file there, or the program's folder itself a link. The
    // bench plays there, is killed amid the results, and carries on: the journal and the
    // lock are beside the file itself, the file opens, no result an outside reader saw
    // before the kill is lost, and the bracket finishes.
    void linkedDatabaseSurvivesAKill_data()
    {
        QTest::addColumn<bool>("linkedFile");
        QTest::newRow("the file a link to another folder") << true;
        QTest::newRow("the folder a link") << false;
    }
    void linkedDatabaseSurvivesAKill()
    {
        QFETCH(bool, linkedFile);
        QTemporaryDir base;
        const Layout layout = layOut(base, linkedFile);
        const QString db = QDir(layout.folder).filePath(QStringLiteral("ConcoursZub.db"));
        const QStringList args{"--teams", "256", "--tables", "AB", "--seed", "41", "--quiet", "--db", db};
        int seen = -1;
        {
            BackgroundBench bench(args);
            QVERIFY2(bench.waitForResults(layout.file, 40), qPrintable(bench.output()));
            QVERIFY(QFileInfo(layout.file + "-wal").isFile());
            QVERIFY(QFileInfo(layout.file + ".lock").isFile());
            if (linkedFile)
                for (const char* beside : {"ConcoursZub.db-wal", "ConcoursZub.db-shm", "ConcoursZub.db.lock"})
                    QVERIFY2(!QFileInfo::exists(QDir(layout.folder).filePath(QLatin1String(beside))), beside);
            seen = playedFromOutside(layout.file);
            QVERIFY(bench.running());
        }   // killed
        QVERIFY(QFileInfo(db).isSymLink() == linkedFile);
        {
            OpenedFile file(layout.folder);
            QVERIFY2(file.ok(), qPrintable(file.error()));
            QVERIFY2(playedMatches() >= seen, qPrintable(QStringLiteral("%1 results seen, %2 kept").arg(seen).arg(playedMatches())));
            QVERIFY(CheckCrashInvariants().isEmpty());
        }
        const BenchRun last = runBench(args + QStringList{"--continue"});
        QVERIFY2(last.exitCode == 0, qPrintable(last.output));
        OpenedFile file(layout.folder);
        QVERIFY2(file.ok(), qPrintable(file.error()));
        QVERIFY(CompetitionFinished(competitions().last()));
        QVERIFY(QFileInfo(db).isSymLink() == linkedFile);
    }

    // A cleaner removes the -shm under the bench, and a viewer then opens the file and
    // keeps it open. The bench writes on; an outside reader counts its results; a kill -9;
    // the next start, the viewer still open, opens the file with every result counted,
    // and the bench carries on to a finished bracket.
    void removedSharedIndexUnderTheBenchLosesNothing()
    {
        QTemporaryDir dir;
        const QString db = dbArg(dir);
        const QStringList args{"--teams", "1024", "--tables", "AB", "--seed", "42", "--quiet", "--db", db};
        std::optional<OutsideViewer> viewer;
        int seen = -1;
        {
            BackgroundBench bench(args);
            QVERIFY2(bench.waitForResults(db, 20), qPrintable(bench.output()));
            QVERIFY(QFile::remove(db + "-shm"));
            viewer.emplace(db);
            QVERIFY(!viewer->ask(QString::fromLatin1(kPlayedSql)).isEmpty());
            const int before = playedFromOutside(db);
            QVERIFY2(bench.waitForResults(db, before + 50), qPrintable(bench.output()));
            seen = playedFromOutside(db);
            QVERIFY(bench.running());
        }   // killed
        {
            OpenedFile file(dir.path());
            QVERIFY2(file.ok(), qPrintable(file.error()));
            QVERIFY2(playedMatches() >= seen, qPrintable(QStringLiteral("%1 results seen, %2 kept").arg(seen).arg(playedMatches())));
            QVERIFY(CheckCrashInvariants().isEmpty());
            QCOMPARE(scalar("PRAGMA quick_check").toString(), QStringLiteral("ok"));
        }
        QCOMPARE(viewer->ask(QString::fromLatin1(kPlayedSql)).toInt(), playedFromOutside(db));
        viewer.reset();
        const BenchRun last = runBench(args + QStringList{"--continue"});
        QVERIFY2(last.exitCode == 0, qPrintable(last.output));
        OpenedFile file(dir.path());
        QVERIFY2(file.ok(), qPrintable(file.error()));
        QVERIFY(CompetitionFinished(competitions().last()));
    }

    // Killed while it creates its database, the program leaves either no database
    // file or a complete one, never a file it would refuse at the next start; a
    // half-built file left under the building name does not get in the way.
    void killedWhileCreatingTheDatabase()
    {
        for (int delay : {0, 5, 15, 30, 60, 120}) {
            QTemporaryDir dir;
            const QString db = dbArg(dir);
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(benchPath(), {"--teams", "8", "--tables", "A", "--quiet", "--db", db});
            QVERIFY(p.waitForStarted());
            if (!p.waitForFinished(delay)) {
                p.kill();
                QVERIFY(p.waitForFinished());
            }
            const BenchRun r = runBench({"--teams", "8", "--tables", "A", "--continue", "--quiet", "--db", db});
            QVERIFY2(r.exitCode == 0, qPrintable(QStringLiteral("killed after %1 ms:\n").arg(delay) + r.output));
        }
        QTemporaryDir dir;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw");
            raw.setDatabaseName(dbArg(dir) + ".creation");
            QVERIFY(raw.open());
            QSqlQuery(raw).exec("PRAGMA journal_mode=WAL");
            raw.close();
        }
        QSqlDatabase::removeDatabase("raw");
        const BenchRun r = runBench({"--teams", "8", "--tables", "A", "--quiet", "--db", dbArg(dir)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }
};

QTEST_MAIN(TestBenchCrash)
#include "tst_benchcrash.moc"
