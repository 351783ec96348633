// varlune-bench: plays whole competitions through the program's logic on a real
// database file, times each kind of operation and checks the final bracket.
#include "bench/benchdatabase.h"
#include "bench/benchoptions.h"
#include "bench/bracketcheck.h"
#include "bench/competitionrun.h"
#include "bench/sqlprofile.h"
#include "bench/timings.h"

#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/random.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <chrono>
#include <memory>

namespace {
enum ExitCode { Ok = 0, NotFinished = 1, Usage = 2, NoDatabase = 3 };

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// The logic never shows a box; one that comes is counted, printed and answered
// with the harmless choice so the run never waits for a screen.
int gBoxes = 0;
BoxReply answerBox(const BoxRequest& r)
{
    ++gBoxes;
    err() << "unexpected message box: " << r.text << Qt::endl;
    BoxReply reply;
    reply.answer = r.buttons == Buttons::Ok ? Answer::Ok : r.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    return reply;
}

int checkFile()
{
    QStringList problems = CheckCrashInvariants();
    SqlRows q = exec("SELECT concours FROM concours ORDER BY concours");
    QList<int> finished;
    int competitions = 0;
    while (q.next()) {
        ++competitions;
        if (CompetitionFinished(q.value(0).toInt()))
            finished << q.value(0).toInt();
    }
    for (int c : finished)
        problems << CheckFinishedCompetition(c);
    out() << "checked " << competitions << " competitions (" << finished.size() << " finished)" << Qt::endl;
    for (const QString& p : problems)
        out() << "problem: " << p << Qt::endl;
    out() << (problems.isEmpty() ? "state: ok" : "state: FAULTY") << Qt::endl;
    return problems.isEmpty() ? Ok : NotFinished;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Varlune"));

    BenchOptions options;
    QString error;
    if (!ParseBenchOptions(app.arguments().mid(1), &options, &error)) {
        err() << "varlune-bench: " << error << Qt::endl;
        return Usage;
    }
    if (options.help) {
        out() << BenchUsage();
        return Ok;
    }
    setBoxAnswerer(answerBox);

    std::unique_ptr<QTemporaryDir> tempDir;
    QString folder;
    if (options.db.isEmpty()) {
        const QString base = TemporaryDatabaseBase();
        if (base.isEmpty()) {
            err() << "varlune-bench: no disk folder for the temporary database (all memory file systems); "
                     "give --db" << Qt::endl;
            return NoDatabase;
        }
        tempDir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/varlune-bench-XXXXXX"));
        if (!tempDir->isValid()) {
            err() << "varlune-bench: cannot make a temporary folder in " << base << Qt::endl;
            return NoDatabase;
        }
        folder = tempDir->path();
    } else {
        folder = DatabaseFolderFromPath(options.db, &error);
        if (folder.isEmpty()) {
            err() << "varlune-bench: " << error << Qt::endl;
            return Usage;
        }
    }
    if (IsMemoryFileSystem(folder))
        err() << "varlune-bench: warning: " << folder << " is a memory file system; "
                 "durable commits cost nothing there" << Qt::endl;
    if (!OpenBenchDatabase(folder, &error)) {
        err() << "varlune-bench: " << error << Qt::endl;
        return NoDatabase;
    }
    const QString file = QDir(folder).filePath(QLatin1String(kBenchDatabaseName));
    const QString journal = scalar("PRAGMA journal_mode").toString();
    const int synchronous = scalar("PRAGMA synchronous").toInt();
    out() << "varlune-bench: database " << file << " (" << FileSystemName(file) << ", journal " << journal
          << ", synchronous " << (synchronous == 2 ? "FULL" : QString::number(synchronous)) << ")" << Qt::endl;
    out().flush();

    if (options.checkOnly) {
        const int code = checkFile();
        Database::close();
        return code;
    }

    out() << "varlune-bench: " << options.teams << " teams, tables " << (options.tables == 2 ? "AB" : "A")
          << (options.cadrage ? ", cadrage" : "") << ", seed " << options.seed << ", repeat " << options.repeat
          << Qt::endl;
    seedRandom(options.seed);
    if (options.profileSql && !StartSqlProfile())
        err() << "varlune-bench: the SQL profile cannot be started" << Qt::endl;
    OperationTimings timings;
    QStringList problems;
    int finished = 0;
    RunResult last;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < options.repeat; ++k) {
        last = PlayCompetition(options, options.resume && k == 0, timings);
        for (const QString& p : last.problems)
            problems << QStringLiteral("competition %1: %2").arg(last.competition).arg(p);
        if (last.finished)
            ++finished;
        if (!options.quiet)
            err() << "competition " << last.competition << ": " << last.resultsA << " results A, "
                  << last.resultsB << " results B, table-B question " << last.tableBQuestions << " times ("
                  << last.tableBYes << " Yes)" << (last.finished ? ", finished" : ", NOT finished") << Qt::endl;
        if (!last.problems.isEmpty())
            break;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    problems << CheckDatabaseIntegrity();
    if (gBoxes > 0)
        problems << QStringLiteral("%1 message boxes shown by the logic").arg(gBoxes);

    for (const QString& line : timings.reportLines())
        out() << line << Qt::endl;
    out() << "total " << QString::number(std::chrono::duration<double>(elapsed).count(), 'f', 3) << " s, peak RSS "
          << QString::number(PeakRssKilobytes() / 1024.0, 'f', 1) << " MB" << Qt::endl;
    if (options.profileSql)
        for (const QString& line : SqlProfileLines(40))
            out() << "sql " << line << Qt::endl;
    for (const QString& p : problems)
        out() << "problem: " << p << Qt::endl;
    const bool ok = problems.isEmpty() && finished == options.repeat;
    out() << (ok ? "final state: finished bracket" : "final state: NOT a finished bracket") << Qt::endl;
    Database::close();
    return ok ? Ok : NotFinished;
}
