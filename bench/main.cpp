// varlune-bench: plays whole competitions through the program's logic on a real
// database file, times each kind of operation and checks the final bracket.
#include "bench/benchdatabase.h"
#include "core/codes.h"
#include "bench/benchoptions.h"
#include "bench/bracketcheck.h"
#include "bench/competitionrun.h"
#include "bench/floors.h"
#include "bench/sqlprofile.h"
#include "bench/timings.h"
#include "bench/windowdesk.h"

#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/random.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {
// Exit codes of the run: NotFinished also covers a faulty --check-only file and a database error,
// Usage covers bad options and a bad --db path, NoDatabase covers a missing temporary folder and a
// database that will not open, and FileReplaced means another program replaced the file.
enum ExitCode { Ok = 0, NotFinished = 1, Usage = 2, NoDatabase = 3, FileReplaced = 4 };

// One stream on stdout, built on first use and shared by every writer in this file; each line ends
// with Qt::endl, which flushes it.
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

// Another program replaced the database file under the run: the program has stopped
// writing, and so does the run, with the program's own message (where the copy is kept).
int stopOnReplacedFile()
{
    err() << "varlune-bench: " << Database::writesStoppedText() << Qt::endl;
    Database::close();
    return FileReplaced;
}

// The logic never shows a box; one that comes is counted, printed and answered
// with the harmless choice so the run never waits for a screen.
int gBoxes = 0;
// Only the table-B question, while the window desk expects it, goes uncounted and gets the desk's
// chosen answer. Every other box adds to gBoxes, which the run later reports as a problem, and is
// answered Ok when Ok is its only button, No for Yes/No, and Cancel otherwise.
BoxReply answerBox(const BoxRequest& r)
{
    bool yes = false;
    if (DeskAnswersTableBQuestion(r.text, &yes)) {
        // The windows ask the table-B question as they should.
        BoxReply reply;
        reply.answer = yes ? Answer::Yes : Answer::No;
        return reply;
    }
    ++gBoxes;
    err() << "unexpected message box: " << r.text << Qt::endl;
    BoxReply reply;
    reply.answer = r.buttons == Buttons::Ok ? Answer::Ok : r.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    return reply;
}

// Checks the crash invariants over the whole file, then checks fully only the competitions that
// CompetitionFinished accepts; unfinished ones are counted but not checked further. Any problem
// gives NotFinished. With 3 competitions of which 2 are finished it prints "checked 3 competitions
// (2 finished)".
int checkFile()
{
    QStringList problems = CheckCrashInvariants();
    SqlRows q = exec("SELECT concours FROM concours ORDER BY concours");
    QList<int> finished;
    int competitions = 0;
    // The finished ids are gathered first, so the per-competition checks run only after this query
    // has been read to its end.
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

// The offscreen platform warns about every raise and size hint: not the bench's news.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Drops only messages that start with this prefix; every other message goes to stderr in Qt's
    // usual log format.
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit();
    fprintf(stderr, "%s\n", line.constData());
}

// The figures of one size that the targets compare.
struct SizeFigures {
    int teams = 0;
    OperationTimings timings;
};

// Zero for a kind never recorded, since summary then returns an all-zero summary.
std::int64_t medianOf(const OperationTimings& t, const QString& kind) { return t.summary(kind).median; }

QString ratioText(double figure, double floor)
{
    // A floor of zero or less prints "-"; for example, a figure of 3000 over a floor of 1500
    // prints "1.50".
    return floor > 0 ? QString::number(figure / floor, 'f', 2) : QStringLiteral("-");
}

// One line per target: the two medians and their ratio.
void printRatios(const std::vector<SizeFigures>& sizes)
{
    if (sizes.empty())
        return;
    // The first size's figures are the base for the result A cpu ratio, so the first size's own
    // line reads 1.00 whenever its cpu median is above zero.
    const OperationTimings& first = sizes.front().timings;
    out() << QStringLiteral("%1 %2 %3 %4 %5").arg("ratio", -44).arg("teams", 6).arg("figure_us", 10)
                 .arg("base_us", 10).arg("ratio", 7) << Qt::endl;
    auto line = [](const QString& what, int teams, double figure, double base) {
        out() << QStringLiteral("%1 %2 %3 %4 %5").arg(what, -44).arg(teams, 6).arg(qlonglong(figure), 10)
                     .arg(qlonglong(base), 10).arg(ratioText(figure, base), 7) << Qt::endl;
    };
    // A line is printed only when its kind was recorded at this size. The honours window line
    // passes 0 as its base, so its ratio is always "-" and the line shows only its median.
    for (const SizeFigures& s : sizes) {
        const OperationTimings& t = s.timings;
        if (t.summary(QStringLiteral("window save")).count > 0)
            line(QStringLiteral("window save / window save bare"), s.teams, medianOf(t, "window save"),
                 medianOf(t, "window save bare"));
        if (t.summary(QStringLiteral("honours window")).count > 0)
            line(QStringLiteral("honours window (opening, us)"), s.teams, medianOf(t, "honours window"), 0);
        if (t.summary(QStringLiteral("result A")).count > 0) {
            line(QStringLiteral("result A cpu / result A cpu at first size"), s.teams,
                 t.summary(QStringLiteral("result A")).cpuMedian, first.summary(QStringLiteral("result A")).cpuMedian);
            // The disk floor here holds both the samples taken before this size and those taken
            // after it.
            line(QStringLiteral("result A / disk floor (before and after)"), s.teams, medianOf(t, "result A"), medianOf(t, "disk floor"));
        }
        if (t.summary(QStringLiteral("draw A")).count > 0)
            line(QStringLiteral("draw A + first result A / insert floor"), s.teams,
                 medianOf(t, "draw A") + medianOf(t, "first result A"), medianOf(t, "insert floor"));
    }
}
}

namespace {
int runBench(int argc, char** argv)
{
    // --windows opens real windows, offscreen unless a platform is chosen.
    bool windows = false;
    // The flag is read straight from argv because the platform variable must be set before the
    // application object is built. ParseBenchOptions reads the arguments again afterwards.
    for (int i = 1; i < argc; ++i)
        windows = windows || qstrcmp(argv[i], "--windows") == 0;
    // A platform the user has already chosen in the environment is kept.
    if (windows && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (windows)
        qInstallMessageHandler(quietOffscreen);
    // QApplication is built only when windows are wanted, so a plain run needs no GUI platform.
    std::unique_ptr<QCoreApplication> application;
    if (windows)
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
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
    // The answerer is installed before any database work, so every box from here on gets an
    // answer.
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
        // QTemporaryDir fills in the XXXXXX and, by default, removes the folder when tempDir is
        // destroyed, including on the early returns below.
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
    // This is only a warning; the run goes on, but its disk floors will be near zero.
    if (IsMemoryFileSystem(folder))
        err() << "varlune-bench: warning: " << folder << " is a memory file system; "
                 "durable commits cost nothing there" << Qt::endl;
    if (!OpenBenchDatabase(folder, &error)) {
        err() << "varlune-bench: " << error << Qt::endl;
        return NoDatabase;
    }
    const QString file = QDir(folder).filePath(QLatin1String(kBenchDatabaseName));
    // Reports the journal mode and synchronous level that the open connection actually uses;
    // synchronous 2 prints as FULL, and any other level prints as its number.
    const QString journal = scalar("PRAGMA journal_mode").toString();
    const int synchronous = scalar("PRAGMA synchronous").toInt();
    out() << "varlune-bench: database " << file << " (" << FileSystemName(file) << ", journal " << journal
          << ", synchronous " << (synchronous == 2 ? "FULL" : QString::number(synchronous)) << ")" << Qt::endl;
    out().flush();

    // With --check-only nothing is played: the file is checked, and the result of that check
    // becomes the exit code.
    if (options.checkOnly) {
        const int code = checkFile();
        Database::close();
        return code;
    }

    if (options.windows)
        RegisterDeskWindows();
    std::vector<SizeFigures> sizes;
    QStringList problems;
    // What the disk and SQLite allow, on the same file system, timed before the first
    // size, between sizes and after the last: a size's floor is the one timed just before
    // and just after it, since the disk's speed drifts over a run of several minutes.
    constexpr int kFloorSamples = 50;
    // Floors are chained across sizes. Each floorAfter becomes the next size's floorBefore, so
    // with sizes 16 and 32 and floors F0, F1 and F2, size 16 gets F0+F1 and size 32 gets F1+F2.
    OperationTimings floorBefore;
    QString floorError;
    if (!MeasureDiskFloor(folder, kFloorSamples, floorBefore, &floorError))
        problems << QStringLiteral("disk floor: %1").arg(floorError);
    bool allFinished = true;
    for (int teams : options.sizes) {
        // PlayCompetition reads the team count from options, so it is overwritten here for each
        // size.
        options.teams = teams;
        out() << "varlune-bench: " << options.teams << " teams, tables " << (options.tables == TablesAAndB ? "AB" : "A")
              << (options.cadrage ? ", cadrage" : "") << ", seed " << options.seed << ", repeat " << options.repeat
              << (options.windows ? ", through the windows" : "") << Qt::endl;
        // Reseeding for each size makes a size's draws depend only on the seed, not on the sizes
        // played before it.
        seedRandom(options.seed);
        if ((options.profileSql || options.plans) && !StartSqlProfile())
            err() << "varlune-bench: the SQL profile cannot be started" << Qt::endl;
        // timings refers into sizes; it is used only within this iteration, before the next
        // push_back can move the vector.
        sizes.push_back(SizeFigures{teams, {}});
        OperationTimings& timings = sizes.back().timings;
        int finished = 0;
        RunResult last;
        WindowDesk desk;
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < options.repeat; ++k) {
            // Only the first repeat may resume, and the desk is passed only with --windows.
            last = PlayCompetition(options, options.resume && k == 0, timings, options.windows ? &desk : nullptr);
            for (const QString& p : last.problems)
                problems << QStringLiteral("competition %1: %2").arg(QString::number(last.competition), p);
            if (last.finished)
                ++finished;
            if (!options.quiet)
                err() << "competition " << last.competition << ": " << last.resultsA << " results A, "
                      << last.resultsB << " results B, table-B question " << last.tableBQuestions << " times ("
                      << last.tableBYes << " Yes)" << (last.finished ? ", finished" : ", NOT finished") << Qt::endl;
            // The repeats stop at the first competition that reports problems.
            if (!last.problems.isEmpty())
                break;
        }
        // A replaced file is checked only after the repeats, not after each competition.
        if (!Database::writesStoppedText().isEmpty())
            return stopOnReplacedFile();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (finished != options.repeat)
            allFinished = false;
        OperationTimings floorAfter;
        if (!MeasureDiskFloor(folder, kFloorSamples, floorAfter, &floorError))
            problems << QStringLiteral("disk floor: %1").arg(floorError);
        timings.recordAll(QStringLiteral("disk floor"), floorBefore);
        timings.recordAll(QStringLiteral("disk floor"), floorAfter);
        floorBefore = floorAfter;
        // The insert floor uses the last competition played, table A and 5 samples; it is skipped
        // when no competition id came back.
        if (last.competition > 0 && !MeasureInsertFloor(folder, last.competition, Table::A, 5, timings, &floorError))
            problems << QStringLiteral("insert floor: %1").arg(floorError);

        for (const QString& line : timings.reportLines())
            out() << line << Qt::endl;
        out() << "total " << QString::number(std::chrono::duration<double>(elapsed).count(), 'f', 3)
              << " s, peak RSS " << QString::number(PeakRssKilobytes() / 1024.0, 'f', 1) << " MB" << Qt::endl;
        if (options.profileSql)
            for (const QString& line : SqlProfileLines(40))
                out() << "sql " << line << Qt::endl;
        if (options.plans)
            for (const QString& line : SqlPlanLines(QStringLiteral("scores")))
                out() << "plan " << line << Qt::endl;
        // After the first size with problems, the later sizes are not run; ratios are still
        // printed for the sizes already done.
        if (!problems.isEmpty())
            break;
    }
    printRatios(sizes);
    problems << CheckDatabaseIntegrity();
    if (gBoxes > 0)
        problems << QStringLiteral("%1 message boxes shown by the logic").arg(gBoxes);
    for (const QString& p : problems)
        out() << "problem: " << p << Qt::endl;
    // A run is ok only with no problems at all and with every repeat of every size played to a
    // finished bracket.
    const bool ok = problems.isEmpty() && allFinished;
    out() << (ok ? "final state: finished bracket" : "final state: NOT a finished bracket") << Qt::endl;
    Database::close();
    return ok ? Ok : NotFinished;
}
}

int main(int argc, char** argv)
{
    // A database failure ends the run with a message and the exit code of an
    // unfinished run, never with an abort.
    try {
        // A DbError that escapes the run ends here. When writes have been stopped because the file
        // was replaced, that path is taken; otherwise the message and its detail are printed and
        // NotFinished is returned.
        return runBench(argc, argv);
    } catch (const DbError& e) {
        if (!Database::writesStoppedText().isEmpty())
            return stopOnReplacedFile();
        err() << "varlune-bench: " << DatabaseErrorText(e) << Qt::endl << "varlune-bench: detail: " << e.text()
              << Qt::endl;
        Database::close();
        return NotFinished;
    }
}
