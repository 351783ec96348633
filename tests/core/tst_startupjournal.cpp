// Start-up beside what another run left: a lock file, a journal of a killed run, a copy put back
// beside a foreign journal, a damaged file.
#include "core/mainwindow.h"
#include "core/messages.h"
#include "core/schema.h"
#include "platform/database.h"
#include "results/resultgrids.h"
#include "tests/support/testsupport.h"
#include "tests/core/startupfixture.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <linux/capability.h>
#include <memory>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The rows of every table of the program, as TableRows gives them.
QHash<QString, QStringList> everyRow()
{
    QHash<QString, QStringList> rows;
    for (const QString& t : kTables)
        rows.insert(t, TableRows(t));
    return rows;
}

// Rows of 1,000 characters in one transaction: 5,000 of them fill more pages than
// SQLite's journal holds before a checkpoint.
void addTexts(int first, int count)
{
    Transaction t;
    for (int i = 0; i < count; ++i)
        exec("INSERT INTO traduc (numero, designation) VALUES (?, ?)",
             {first + i, QString(1000, QChar('a' + (first + i) % 26))});
    t.commit();
}

// The files of the database folder as a run killed at this moment leaves them: no
// write of the process is buffered outside the files, so they are what is on disk.
void copyAsKilled(const QString& from, const QString& to)
{
    for (const char* name : {"ConcoursZub.db", "ConcoursZub.db-wal", "ConcoursZub.db-shm", "ConcoursZub.db.journal-id"})
        if (QFile::exists(QDir(from).filePath(name)))
            QVERIFY(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
}

// The checkpoint sequence number of a journal's header.
quint32 journalCheckpoints(const QString& wal)
{
    const QByteArray h = readFile(wal);
    return h.size() >= 16 ? qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(h.constData()) + 12) : 0;
}

// How a killed run had written: a run of small commits, a commit large enough for a
// checkpoint and nothing after it, or commits after the journal started over.
enum class KilledRun { SmallCommits, JustCheckpointed, AfterCheckpoint };

} // namespace

Q_DECLARE_METATYPE(KilledRun)

namespace {
// A process forked from this test, standing for another program on the folder:
// it takes the system's lock of the lock file without writing in it (as a copy
// that has just made its lock file), or only runs, until it goes out of scope.
class OtherProcess {
public:
    // Unreaped: ends at once and is left unreaped (a zombie, which kill(pid, 0) still finds).
    enum Mode { HoldsLock, RunsOnly, EndsAtOnce, Unreaped };
    OtherProcess(Mode mode, const QString& lockPath)
    {
        const QByteArray name = QFile::encodeName(lockPath);
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            if (mode == EndsAtOnce || mode == Unreaped)
                ::_exit(0);
            if (mode == HoldsLock) {
                const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0644);
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                    ::_exit(1);
            }
            char c = 1;
            if (::write(ready[1], &c, 1) != 1)
                ::_exit(1);
            while (::read(hold[0], &c, 1) > 0) {}   // until the test closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        hold_ = hold[1];
        if (mode == EndsAtOnce) {
            ::waitpid(pid_, nullptr, 0);
        } else if (mode == Unreaped) {
            siginfo_t info{};
            ready_ = ::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOWAIT) == 0;
        } else {
            char c = 0;
            ready_ = ::read(ready[0], &c, 1) == 1;
        }
        ::close(ready[0]);
    }
    ~OtherProcess()
    {
        ::close(hold_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    qint64 pid() const { return pid_; }
    bool ready() const { return ready_; }
private:
    pid_t pid_ = -1;
    int hold_ = -1;
    bool ready_ = false;
};

// Whether another process could take the system's lock of the file now.
bool lockFreeForAnotherProcess(const QString& lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(name.constData(), O_RDWR);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a test leaves in place of the lock file.
enum class LockLeft { Empty, RandomBytes, GoneProcess, ParentProcess, FirstProcess, OtherProcessNumber, Folder };

// Where the start-up texts name a folder, with what the texts' arguments are written as.
enum class Refused { LockHeld, LockIsAFolder, FileIsAFolder };

} // namespace

Q_DECLARE_METATYPE(LockLeft)
Q_DECLARE_METATYPE(Refused)

class TestStartupJournal : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        Database::close();
        setProgramFolder(QString());
    }

    // One program per folder: a lock held by a live program refuses the second
    // one, which touches nothing; the lock of a killed one is taken over.
    void secondProgramOnTheFolderIsRefused()
    {
        QTemporaryDir dir;
        MakeClosedFile(dir.path());
        if (QTest::currentTestFailed())
            return;
        const QString path = dir.filePath("ConcoursZub.db");
        QString error;
        const QByteArray before = readFile(path);
        QLockFile other(path + ".lock");   // as another running program holds it
        QVERIFY(other.tryLock(0));
        BoxScript boxes;
        QVERIFY(!std::unique_ptr<MainWindow>(MainWindow::start()));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].startsWith(QStringLiteral(
                     "La base de données est déjà ouverte par un autre programme Varlune (processus %1)")
                                               .arg(QCoreApplication::applicationPid())),
                 qPrintable(boxes.texts[0]));
        QVERIFY(boxes.texts[0].contains(QDir::toNativeSeparators(path)));
        QCOMPARE(readFile(path), before);
        QCOMPARE(filesOf(dir.path()), (QStringList{"ConcoursZub.db", "ConcoursZub.db.lock"}));
        other.unlock();
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 1);
    }
    void lockOfAKilledProgramIsTakenOver()
    {
        QTemporaryDir dir;
        setProgramFolder(dir.path());
        QString error;
        QCOMPARE(OpenProgramDatabase(&error), Database::OpenResult::Created);
        Database::close();
        // The lock file a program leaves when it is killed: its process is gone.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForFinished());
        const qint64 pid = gone.processId() > 0 ? gone.processId() : 999999;
        {
            QFile lock(dir.filePath("ConcoursZub.db.lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(pid) + "\nvarlune\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        BoxScript boxes;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY2(w, qPrintable(boxes.texts.join('\n')));
        qint64 holder = 0;
        QString host, app;
        QLockFile probe(dir.filePath("ConcoursZub.db.lock"));
        QVERIFY(!probe.tryLock(0));
        QVERIFY(probe.getLockInfo(&holder, &host, &app));
        QCOMPARE(holder, QCoreApplication::applicationPid());
        w.reset();
        Database::close();
        QCOMPARE(filesOf(dir.path()), QStringList{"ConcoursZub.db"});
    }

    // A lock file that no process holds is taken over, whatever it holds or names (a
    // process gone, a killed copy not yet reaped, a copy running on another folder);
    // one held by a process (even before its number is written) keeps the program
    // out; a folder of that name is left alone, and the message names it.
    void lockFileLeftBehind_data()
    {
        QTest::addColumn<LockLeft>("left");
        QTest::addColumn<int>("other");      // OtherProcess::Mode of a process beside the test, -1 for none
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("empty") << LockLeft::Empty << -1 << true;
        QTest::newRow("random bytes") << LockLeft::RandomBytes << -1 << true;
        QTest::newRow("a process that is gone") << LockLeft::GoneProcess << -1 << true;
        QTest::newRow("a live process of another program (the test's parent)") << LockLeft::ParentProcess << -1 << true;
        QTest::newRow("a live process of another program (process 1)") << LockLeft::FirstProcess << -1 << true;
        QTest::newRow("held, nothing written yet") << LockLeft::Empty << int(OtherProcess::HoldsLock) << false;
        QTest::newRow("held, random bytes") << LockLeft::RandomBytes << int(OtherProcess::HoldsLock) << false;
        QTest::newRow("a running copy of the program, not held")
            << LockLeft::OtherProcessNumber << int(OtherProcess::RunsOnly) << true;
        QTest::newRow("a killed copy of the program not yet reaped, not held")
            << LockLeft::OtherProcessNumber << int(OtherProcess::Unreaped) << true;
        QTest::newRow("a folder") << LockLeft::Folder << -1 << false;
    }
    void lockFileLeftBehind()
    {
        QFETCH(LockLeft, left);
        QFETCH(int, other);
        QFETCH(bool, takenOver);
        QTemporaryDir dir;
        MakeClosedFile(dir.path());
        if (QTest::currentTestFailed())
            return;
        const QString path = dir.filePath("ConcoursZub.db");
        const QString lockPath = path + ".lock";
        const QByteArray before = readFile(path);

        std::unique_ptr<OtherProcess> process;
        if (other >= 0) {
            process = std::make_unique<OtherProcess>(OtherProcess::Mode(other), lockPath);
            QVERIFY(process->ready());
        }
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QByteArray content;
        switch (left) {
        case LockLeft::Empty:
            break;
        case LockLeft::RandomBytes: {
            QRandomGenerator random(3);
            for (int i = 0; i < 200; ++i)
                content += char(random.bounded(256));
            break;
        }
        case LockLeft::GoneProcess:
            content = QByteArray::number(OtherProcess(OtherProcess::EndsAtOnce, lockPath).pid()) + "\nvarlune\n" + host + "\n";
            break;
        case LockLeft::ParentProcess:
            content = QByteArray::number(qint64(::getppid())) + "\nvarlune\n" + host + "\n";
            break;
        case LockLeft::FirstProcess:
            content = "1\nvarlune\n" + host + "\n";
            break;
        case LockLeft::OtherProcessNumber:
            // The forked process runs this program's executable, as a second copy would.
            content = QByteArray::number(process->pid()) + "\ntst_startup\n" + host + "\n";
            break;
        case LockLeft::Folder:
            QVERIFY(QDir(dir.path()).mkpath("ConcoursZub.db.lock"));
            QVERIFY(QFile(lockPath + "/inside").open(QIODevice::WriteOnly));
            break;
        }
        if (left != LockLeft::Folder) {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            QCOMPARE(lock.write(content), content.size());
        }

        BoxScript boxes;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        if (takenOver) {
            QVERIFY2(w, qPrintable(boxes.texts.join('\n')));
            QVERIFY(boxes.texts.isEmpty());
            QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 1);
            // The lock file now names this program, and a second copy is kept out.
            QCOMPARE(readFile(lockPath).split('\n').value(0), QByteArray::number(QCoreApplication::applicationPid()));
            QVERIFY(!lockFreeForAnotherProcess(lockPath));
            w.reset();
            Database::close();
            QCOMPARE(filesOf(dir.path()), QStringList{"ConcoursZub.db"});
            return;
        }
        QVERIFY(!w);
        QVERIFY(!Database::isOpen());
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.requests[0].icon, Icon::Critical);
        const QString text = boxes.texts[0];
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        QCOMPARE(readFile(path), before);
        if (left == LockLeft::Folder) {
            QVERIFY2(text.contains(QDir::toNativeSeparators(lockPath) + QStringLiteral(", puis relancez")),
                     qPrintable(text));
            QVERIFY(QFileInfo(lockPath).isDir());
            QVERIFY(QFile::exists(lockPath + "/inside"));
            QCOMPARE(filesOf(dir.path()), QStringList{"ConcoursZub.db"});
            return;
        }
        const QString inUse = QStringLiteral("La base de données est déjà ouverte par un autre programme Varlune");
        QVERIFY2(text.startsWith(left == LockLeft::OtherProcessNumber
                                     ? inUse + QStringLiteral(" (processus %1) :").arg(process->pid())
                                     : inUse + QStringLiteral(" :")),
                 qPrintable(text));
        QCOMPARE(readFile(lockPath), content);
        QCOMPARE(filesOf(dir.path()), (QStringList{"ConcoursZub.db", "ConcoursZub.db.lock"}));
        // Once the other process has gone, the same file opens.
        process.reset();
        w.reset(MainWindow::start());
        QVERIFY2(w, qPrintable(boxes.texts.join('\n')));
        QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 1);
    }

    // The texts that name a path keep it whole, whatever the folder's name holds; a
    // folder with the database file's name is named as such, with the path to move.
    void refusalsNameTheFolderWhole_data()
    {
        QTest::addColumn<Refused>("refused");
        QTest::newRow("lock held by another copy") << Refused::LockHeld;
        QTest::newRow("a folder with the lock file's name") << Refused::LockIsAFolder;
        QTest::newRow("a folder with the database file's name") << Refused::FileIsAFolder;
    }
    void refusalsNameTheFolderWhole()
    {
        QFETCH(Refused, refused);
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("club %2 %1"));
        QVERIFY(QDir().mkpath(folder));
        setProgramFolder(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("ConcoursZub.db"));
        const QString shown = QDir::toNativeSeparators(path);
        std::unique_ptr<QLockFile> other;
        if (refused == Refused::FileIsAFolder) {
            QVERIFY(QDir().mkpath(path));
            QVERIFY(QFile(path + "/inside").open(QIODevice::WriteOnly));
        } else {
            MakeClosedFile(folder);
            if (refused == Refused::LockIsAFolder) {
                QVERIFY(QDir().mkpath(path + ".lock"));
            } else {
                other = std::make_unique<QLockFile>(path + ".lock");   // as another running program holds it
                QVERIFY(other->tryLock(0));
            }
        }
        const QStringList files = filesOf(folder);
        BoxScript boxes;
        QVERIFY(!std::unique_ptr<MainWindow>(MainWindow::start()));
        QCOMPARE(boxes.texts.size(), 1);
        const QString text = boxes.texts[0];
        switch (refused) {
        case Refused::LockHeld:
            QVERIFY2(text.startsWith(QStringLiteral("La base de données est déjà ouverte par un autre programme "
                                                    "Varlune (processus %1) : %2.")
                                         .arg(QString::number(QCoreApplication::applicationPid()), shown)),
                     qPrintable(text));
            break;
        case Refused::LockIsAFolder:
            QVERIFY2(text.contains(QStringLiteral("Supprimez ou déplacez %1, puis relancez")
                                       .arg(QDir::toNativeSeparators(path + ".lock"))),
                     qPrintable(text));
            break;
        case Refused::FileIsAFolder:
            QVERIFY2(text.startsWith(QStringLiteral("La base de données %1 ne peut pas être ouverte : un dossier "
                                                    "porte le nom de son fichier").arg(shown)),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Déplacez ou renommez le dossier %1, puis relancez").arg(shown)),
                     qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("écriture")));
            QVERIFY(QFile::exists(path + "/inside"));
            break;
        }
        QCOMPARE(filesOf(folder), files);
    }

    // A log without its database belongs to that lost file: a new database does
    // not take in its rows, and the operator is told where it went.
    void strayJournalIsNotAdopted()
    {
        QTemporaryDir dir;
        setProgramFolder(dir.path());
        const QString path = dir.filePath("ConcoursZub.db");
        QString error;
        QCOMPARE(OpenProgramDatabase(&error), Database::OpenResult::Created);
        InsertCompetition();
        QVERIFY(QFileInfo(path + "-wal").size() > 0);
        QVERIFY(QFile::copy(path + "-wal", dir.filePath("saved-wal")));
        Database::close();
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(dir.filePath("saved-wal"), path + "-wal"));
        BoxScript boxes;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 0);
        QVERIFY(QFile::exists(path + "-wal.orphan"));
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.requests[0].icon, Icon::Information);
        QVERIFY(boxes.texts[0].contains(QStringLiteral("ConcoursZub.db-wal.orphan")));
    }

    // A killed run's own journal is replayed whole, whether or not a checkpoint
    // carried some of it into the file during the run; losing the marker or having
    // the file's times changed never sets it aside.
    void killedRunsJournalIsReplayedWhole_data()
    {
        QTest::addColumn<KilledRun>("run");
        QTest::addColumn<QString>("afterKill");
        for (const QString& after : {QString(), QStringLiteral("marker lost"), QStringLiteral("file times changed")}) {
            const QString tag = after.isEmpty() ? QString() : QStringLiteral(", ") + after;
            QTest::newRow(qPrintable("small commits" + tag)) << KilledRun::SmallCommits << after;
            QTest::newRow(qPrintable("killed just after a checkpoint" + tag)) << KilledRun::JustCheckpointed << after;
            QTest::newRow(qPrintable("commits after a checkpoint" + tag)) << KilledRun::AfterCheckpoint << after;
        }
    }
    void killedRunsJournalIsReplayedWhole()
    {
        QFETCH(KilledRun, run);
        QFETCH(QString, afterKill);
        QTemporaryDir dir, killed;
        setProgramFolder(dir.path());
        QCOMPARE(OpenProgramDatabase(nullptr), Database::OpenResult::Created);
        const int c = InsertCompetition();
        Database::close();
        QCOMPARE(OpenProgramDatabase(nullptr), Database::OpenResult::Opened);
        InsertTeams(c, 8);
        if (run != KilledRun::SmallCommits)
            addTexts(1000, 5000);
        if (run != KilledRun::JustCheckpointed)
            for (int i = 0; i < 20; ++i)
                exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
                     " VALUES (?, 1, 1, ?, 1, 2, 13, ?)", {c, i + 1, i % 13});
        const auto rows = everyRow();
        const QString wal = killed.filePath("ConcoursZub.db-wal");
        copyAsKilled(dir.path(), killed.path());
        Database::close();
        QVERIFY(QFileInfo(wal).size() > 0);
        if (run == KilledRun::SmallCommits)
            QVERIFY(journalCheckpoints(wal) <= 1);   // only the one of the start
        if (run == KilledRun::AfterCheckpoint)
            QVERIFY(journalCheckpoints(wal) >= 2);
        if (afterKill == QLatin1String("marker lost"))
            QVERIFY(QFile::remove(killed.filePath("ConcoursZub.db.journal-id")));
        if (afterKill == QLatin1String("file times changed")) {
            QFile f(killed.filePath("ConcoursZub.db"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        }

        setProgramFolder(killed.path());
        BoxScript boxes;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY2(w, qPrintable(boxes.texts.join('\n')));
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
        for (const QString& t : kTables)
            QVERIFY2(TableRows(t) == rows.value(t), qPrintable(t));
        QVERIFY(!QFile::exists(wal + ".orphan"));
    }

    // A copy put back beside the journal of a run killed since it was made opens as
    // the copy: the marker proves that the journal belongs to the file the copy
    // replaced, which is moved aside and named; none of the killed run's writes is
    // laid over the copy.
    void copyPutBackBesideAKilledRunsJournalOpensAsTheCopy_data()
    {
        QTest::addColumn<KilledRun>("run");
        QTest::newRow("small commits") << KilledRun::SmallCommits;
        QTest::newRow("killed just after a checkpoint") << KilledRun::JustCheckpointed;
        QTest::newRow("commits after a checkpoint") << KilledRun::AfterCheckpoint;
    }
    void copyPutBackBesideAKilledRunsJournalOpensAsTheCopy()
    {
        QFETCH(KilledRun, run);
        QTemporaryDir dir, saved, killed;
        setProgramFolder(dir.path());
        QCOMPARE(OpenProgramDatabase(nullptr), Database::OpenResult::Created);
        const int c = InsertCompetition();
        InsertTeams(c, 4);
        const auto copyRows = everyRow();
        Database::close();
        QVERIFY(QFile::copy(dir.filePath("ConcoursZub.db"), saved.filePath("ConcoursZub.db")));

        QCOMPARE(OpenProgramDatabase(nullptr), Database::OpenResult::Opened);
        InsertTeams(InsertCompetition(), 6);
        exec("DELETE FROM equipes WHERE concours = ?", {c});
        if (run != KilledRun::SmallCommits)
            addTexts(1000, 5000);
        if (run != KilledRun::JustCheckpointed)
            exec("UPDATE concours SET Tour_verser = 3");
        copyAsKilled(dir.path(), killed.path());
        Database::close();
        const QString path = killed.filePath("ConcoursZub.db");
        QVERIFY(QFileInfo(path + "-wal").size() > 0);
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(saved.filePath("ConcoursZub.db"), path));

        setProgramFolder(killed.path());
        BoxScript boxes;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY2(w, qPrintable(boxes.texts.join('\n')));
        for (const QString& t : kTables)
            QVERIFY2(TableRows(t) == copyRows.value(t), qPrintable(t));
        QCOMPARE(scalar("PRAGMA quick_check").toString(), QStringLiteral("ok"));
        QVERIFY(QFile::exists(path + "-wal.orphan"));
        QVERIFY(QFile::exists(path + "-shm.orphan"));
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.requests[0].icon, Icon::Information);
        for (const char* name : {"ConcoursZub.db-wal.orphan", "ConcoursZub.db-shm.orphan", "copie remise en place"})
            QVERIFY2(boxes.texts[0].contains(QLatin1String(name)), qPrintable(boxes.texts[0]));
    }

    // Without the marker (a file of an earlier version) a copy beside a foreign
    // journal cannot be told from the journal's own file: SQLite lays the journal
    // over it and the start-up check finds it damaged. The box names the journal
    // files and never advises what would lose a journal's results: it says to close the
    // other programs and start again, and to copy the journals with the file. Moved
    // aside all the same, the copy opens as it was.
    void damagedFileNamesTheJournalsBesideIt()
    {
        QTemporaryDir dir, saved;
        setProgramFolder(dir.path());
        QCOMPARE(OpenProgramDatabase(nullptr), Database::OpenResult::Created);
        InsertTeams(InsertCompetition(), 4);
        const auto copyRows = everyRow();
        Database::close();
        const QString path = dir.filePath("ConcoursZub.db");
        QVERIFY(QFile::copy(path, saved.filePath("ConcoursZub.db")));
        QCOMPARE(OpenProgramDatabase(nullptr), Database::OpenResult::Opened);
        addTexts(1000, 5000);
        exec("DELETE FROM traduc WHERE numero BETWEEN 1000 AND 3000");
        exec("UPDATE concours SET Tour_verser = 3");
        QTemporaryDir killed;
        copyAsKilled(dir.path(), killed.path());
        Database::close();
        const QString put = killed.filePath("ConcoursZub.db");
        QVERIFY(QFile::remove(put));
        QVERIFY(QFile::remove(put + ".journal-id"));
        QVERIFY(QFile::copy(saved.filePath("ConcoursZub.db"), put));

        setProgramFolder(killed.path());
        BoxScript boxes;
        QVERIFY(!std::unique_ptr<MainWindow>(MainWindow::start()));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].contains(QStringLiteral("est endommagée")), qPrintable(boxes.texts[0]));
        for (const char* said : {"ConcoursZub.db-wal", "ConcoursZub.db-shm", "Fermez les autres programmes qui ont ce fichier ouvert",
                                 "copiez la base et tous ses fichiers de journal ensemble"})
            QVERIFY2(boxes.texts[0].contains(QString::fromUtf8(said)), qPrintable(boxes.texts[0]));
        for (const char* never : {"mettez-les de côté", "sans fichiers de journal"})
            QVERIFY2(!boxes.texts[0].contains(QString::fromUtf8(never)), qPrintable(boxes.texts[0]));
        QTemporaryDir aside;
        for (const char* name : {"ConcoursZub.db-wal", "ConcoursZub.db-shm"})
            QVERIFY(QFile::rename(killed.filePath(name), aside.filePath(name)));
        boxes.texts.clear();
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY2(w, qPrintable(boxes.texts.join('\n')));
        for (const QString& t : kTables)
            QVERIFY2(TableRows(t) == copyRows.value(t), qPrintable(t));
    }
};

QTEST_MAIN(TestStartupJournal)
#include "tst_startupjournal.moc"
