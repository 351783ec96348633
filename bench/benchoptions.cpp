/*
 * Parses the varlune-bench command line into BenchOptions and holds the usage text. Arguments are
 * read left to right into a local copy that starts from the defaults. Each option taking a value
 * consumes the next argument, and a later option overrides an earlier one. Checks that tie options
 * together run after the loop, and the caller's options are written only when every check passes,
 * so a refusal leaves them untouched.
 */
#include "bench/benchoptions.h"
#include "core/codes.h"

namespace {
// The text is read as a 64-bit number before the range check, so a value beyond int is refused
// rather than wrapped. For example, "40000" with high 32767 fails, and empty or non-numeric text
// fails too.
bool readInt(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = int(v);
    return true;
}
}

bool ParseBenchOptions(const QStringList& args, BenchOptions* options, QString* error)
{
    BenchOptions o;
    // Sets *error when a pointer is given and returns false, so each refusal is a single return of
    // fail.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Takes the next argument as the value and moves i past it, so the loop does not read the
        // value as an option. Returns false when the option is the last argument.
        auto value = [&](QString* v) {
            if (i + 1 >= args.size())
                return false;
            *v = args.at(++i);
            return true;
        };
        QString v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--teams") {
            // A second --teams replaces the first list instead of adding to it.
            o.sizes.clear();
            if (!value(&v))
                return fail(QStringLiteral("--teams wants a number of teams from 2 to 32767"));
            // Each comma-separated part is trimmed and checked on its own. "8, 16" gives sizes 8
            // and 16, while "8,,16" fails on its empty part.
            for (const QString& part : v.split(QLatin1Char(','))) {
                int n = 0;
                if (!readInt(part.trimmed(), 2, 32767, &n))
                    return fail(QStringLiteral("--teams wants numbers of teams from 2 to 32767, "
                                               "separated by commas"));
                o.sizes << n;
            }
            // split yields at least one part and each part passed the check, so sizes is not empty
            // here; teams starts as the first size.
            o.teams = o.sizes.first();
        } else if (a == "--windows") {
            o.windows = true;
        } else if (a == "--tables") {
            if (!value(&v))
                return fail(QStringLiteral("--tables wants A or AB"));
            // Case does not matter, so "a" and "ab" are accepted as well.
            if (v.compare("A", Qt::CaseInsensitive) == 0)
                o.tables = TableAOnly;
            else if (v.compare("AB", Qt::CaseInsensitive) == 0)
                o.tables = TablesAAndB;
            else
                return fail(QStringLiteral("--tables wants A or AB, not %1").arg(v));
        } else if (a == "--cadrage") {
            o.cadrage = true;
        } else if (a == "--seed") {
            bool ok = false;
            if (!value(&v))
                return fail(QStringLiteral("--seed wants a number"));
            // The seed is read as unsigned 64-bit and then limited to 32 bits, so 4294967296 is
            // refused instead of wrapping to 0.
            const qulonglong s = v.toULongLong(&ok);
            if (!ok || s > 0xffffffffULL)
                return fail(QStringLiteral("--seed wants a number from 0 to 4294967295"));
            o.seed = unsigned(s);
        } else if (a == "--db") {
            // An empty value, as with --db "", is refused just like a missing one.
            if (!value(&v) || v.isEmpty())
                return fail(QStringLiteral("--db wants the path of the database file"));
            o.db = v;
        } else if (a == "--repeat") {
            // readInt writes repeat only on success, and a failure returns at once.
            if (!value(&v) || !readInt(v, 1, 1000, &o.repeat))
                return fail(QStringLiteral("--repeat wants a number from 1 to 1000"));
        } else if (a == "--continue") {
            o.resume = true;
        } else if (a == "--check") {
            o.checkOnly = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--profile-sql") {
            o.profileSql = true;
        } else if (a == "--plans") {
            o.plans = true;
        } else {
            return fail(QStringLiteral("unknown argument %1 (see --help)").arg(a));
        }
    }
    // This is checked after the loop, so --tables and --teams may come in either order. With AB,
    // every listed size must be 4 or more.
    for (int n : o.sizes)
        if (o.tables == TablesAAndB && n < 4)
            return fail(QStringLiteral("tables AB need at least 4 teams"));
    // --continue and --check work on the existing --db file, so they accept only one size and
    // require --db.
    if (o.sizes.size() > 1 && (o.resume || o.checkOnly))
        return fail(QStringLiteral("--continue and --check take one size"));
    if ((o.resume || o.checkOnly) && o.db.isEmpty())
        return fail(QStringLiteral("--continue and --check need --db"));
    *options = o;
    return true;
}

QString BenchUsage()
{
    // Each option listed here has a branch in ParseBenchOptions. --help and -h are accepted there
    // without being listed.
    return QStringLiteral(
        "Usage: varlune-bench [--teams N[,N...]] [--tables A|AB] [--cadrage] [--seed S]\n"
        "                     [--db PATH] [--repeat K] [--continue] [--check] [--quiet]\n"
        "                     [--profile-sql] [--plans] [--windows]\n"
        "\n"
        "Plays whole competitions through the program's own logic, without a window,\n"
        "on a real database file, and prints per operation kind the count, median,\n"
        "99th percentile and maximum in microseconds, the total time and the peak RSS.\n"
        "Every run also times what the disk allows: \"disk floor\", a bare commit of\n"
        "four statements in WAL mode with synchronous FULL on the same file system,\n"
        "timed before the first size, between sizes and after the last (each size's\n"
        "floor is the one timed just before and just after it), and\n"
        "\"insert floor\", the draw's and the template's rows of table A inserted into an\n"
        "empty copy of their tables and indexes in one transaction; the last lines give\n"
        "the figures as ratios. Exits non-zero when the final state is not a finished\n"
        "bracket (1), and with 4 and the program's message when another program\n"
        "replaced the database file during the run.\n"
        "\n"
        "  --teams N      teams registered, 2 to 32767 (default 64), spread over about\n"
        "                 N/8 clubs;\n"
        "                 several sizes separated by commas are played one after the\n"
        "                 other in the same run (one table each, ratios between them)\n"
        "  --windows      type every result into the real result entry window\n"
        "                 (offscreen), as an operator types, with the missing-results and\n"
        "                 recorded-results windows open for some runs of results and\n"
        "                 closed for others (rows \"window save\" and \"window save bare\"),\n"
        "                 then time the honours window's opening and its refill\n"
        "  --tables A|AB  table A only, or tables A and B (default AB; AB needs 4 teams)\n"
        "  --cadrage      draw round 1 of each table with the cadrage option\n"
        "  --seed S       seed of the random generator (default 1)\n"
        "  --db PATH      the database file, kept after the run. The program always names\n"
        "                 its file ConcoursZub.db in its folder, so PATH is either a folder\n"
        "                 or a path ending in /ConcoursZub.db. An existing file is used as\n"
        "                 it stands (a new competition is added to it). Without --db a\n"
        "                 temporary file is made on a disk file system (not tmpfs: $TMPDIR,\n"
        "                 /var/tmp, /tmp or the current folder, the first that is a disk)\n"
        "                 and removed at the end.\n"
        "  --repeat K     play K competitions one after the other (default 1)\n"
        "  --continue     carry on with the last competition of the --db file where it\n"
        "                 stands (after a crash); start a new one when it is finished\n"
        "  --check        only check the --db file (integrity and whole operations,\n"
        "                 and the final state of every finished competition)\n"
        "  --quiet        no progress lines\n"
        "  --profile-sql  print the statements that took the most time\n"
        "  --plans        print, for every statement run that names the scores table,\n"
        "                 the indexes its query plan reads it through (\"plan\" lines)\n");
}
