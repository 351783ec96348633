#pragma once
// The one database connection of the program (SQLite through Qt SQL).
//
// Every value that comes from outside reaches SQL as a bound value: callers pass
// the statement text as a literal and the values in a list.
//
// Text comparisons that must ignore case use the collation FOLD, registered on
// the connection: it folds letter case and accents alike (É = é = e); see
// platform/textfold.h.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <utility>

// A refused or failed database operation. text() is for the developer (it may
// hold the statement); the operator is told through ShowDatabaseError, never this.
class DbError : public std::runtime_error {
public:
    // Read: a statement that only reads failed outside any write, so nothing was
    // to be written; table names what it was reading (empty when not known).
    enum class Access { Write, Read };
    explicit DbError(const QString& what, int code = 0, Access access = Access::Write, QString table = {})
        : std::runtime_error(what.toStdString()), code_(code), access_(access), table_(std::move(table)) {}
    QString text() const { return QString::fromStdString(what()); }
    // SQLite's primary result code (SQLITE_FULL, SQLITE_CORRUPT, ...); 0 when unknown.
    int code() const { return code_; }
    Access access() const { return access_; }
    QString table() const { return table_; }
private:
    int code_;
    Access access_;
    QString table_;
};

// What the operator is told of a database failure: "Erreur de la base de
// données", the reason when known (disk full, file not writable, file damaged,
// file in use), what was lost (a write: nothing of it was recorded; a read: what
// could not be read, and that nothing was changed), what to do (close other
// programs, check the disk, restore a copy of the file); never the statement. Shown by ShowDatabaseError (platform/dialogs.h),
// or put in a report where the logic reports in a text.
QString DatabaseErrorText(const DbError& e);

// The folder of the program: the database, PDF output, exported lists and icons
// live there. Defaults to the executable's folder; tests point it at a temporary one.
QString programFolder();
void setProgramFolder(const QString& folder);
QString databasePath(); // programFolder() + "/ConcoursZub.db"

namespace Database {
// One table the program needs, with the columns it reads and writes.
struct TableColumns {
    QString table;
    QStringList columns;
};
// The tables and columns that these CREATE statements make (run on a scratch
// database in memory), in their order.
QList<TableColumns> tablesDefinedBy(const QStringList& statements);

// What a file of the program is: its tables, how a new one is filled, and the
// upgrade steps that an existing one gets at each open.
struct Schema {
    QList<TableColumns> tables;           // every file must hold these, with these columns
    std::function<void()> create;         // runs inside a transaction on a new, empty file
    std::function<void()> upgrade;        // runs inside a transaction on an accepted file
};

enum class OpenResult {
    Opened, Created,
    InUse,          // another program of ours holds the folder's lock
    LockNotAFile,   // a folder (or a link) has the lock file's name; it is left alone
    FileIsAFolder,  // a folder has the database file's name; it is left alone
    NotWritable,    // the file or its folder refuses writes (or reads)
    DiskFull,
    Damaged,        // a page, a table or a column is missing or unreadable
    NotADatabase,   // not a file of this program
    CannotOpen,     // any other failure
};
// Opens (creating with schema and reference data when missing) the database file.
// First of all it takes the lock beside the file (<file>.lock, see
// platform/databaselock.h), held until close(): a second program on the same
// folder is refused, a lock file that no process holds is taken over, whatever it
// names. An existing file is read before it is used: its tables and columns
// against the schema, SQLite's quick check of its pages, then a write test that
// writes nothing. A refused file is never written to, and nothing is left beside
// it; on refusal *error holds the operator's message, naming the file (and, for a
// damaged file, the journal files beside it). Journal files without their database
// are moved aside (*.orphan) before a new one is made, and so is a journal that the
// marker beside the file proves to belong to another state of it (a copy put back
// beside a killed run's journal; platform/journalmarker.h); openNotice() then says so.
//
// While the file is open, a -shm that refuses a write (SIGBUS in SQLite's memory
// map) ends the program with a French text written beside the file
// (<file>.arret.txt), shown in a box by the program set with setFaultBoxProgram
// (run with "--avis-arret <text file>"), and again by openNotice() at the next open
// when no box could show it.
OpenResult open(const QString& path, QString* error, const Schema& schema);
QString openNotice();
void setFaultBoxProgram(const QString& program);
bool isOpen();
// Closes the connection, writing the log into the file (the file alone is then a
// complete copy), and releases the lock. Once writing has stopped (below), nothing
// is written at close: the journal beside the path is left as it is.
void close();
QSqlDatabase& connection();
QString path();

// After each commit the program checks that the file's journal (-wal) is still on
// disk. Another program that took the file for unused (an outside reader once the
// program's locks were gone) may have removed it while the connection still writes
// into it: the connection then writes its journal into the file, opens the file
// again, and the operator is told, in the text passed here, that nothing was lost.
// The window layer installs the teller (installDatabaseNoticeBoxes(),
// platform/dialogs.h); the database layer itself shows nothing.
using NoticeTeller = std::function<void(const QString& text)>;
void setNoticeTeller(NoticeTeller teller);

// Before each commit the program checks that the file at the database's path is
// still the file the connection has open (device and inode of the descriptor SQLite
// holds). When another program has put another file there (a restore, a sync tool)
// or taken it away, later writes would go to a file that no longer has a name and be
// lost at close. So the action is rolled back, what the open file holds is kept in a
// new file beside it (<file>.remplacé-AAAAMMJJ-HHMMSS, through SQLite's backup from the
// open connection), and writing stops until the next open(): every later write is
// refused, nothing more is written to the path or its journal files (not even at
// close), and every DbError from then on reads as writesStoppedText(). A copy that
// could not be made is tried again at each refused write.
QString writesStoppedText();   // empty while the program writes
QString keptCopyPath();        // the copy kept when writing stopped; empty when none
}

// The rows of one executed statement. Statements are prepared once per text and
// kept for reuse; a SqlRows hands its statement back when it goes out of scope.
class SqlRows {
public:
    SqlRows(SqlRows&& other) noexcept;
    SqlRows& operator=(SqlRows&& other) noexcept;
    SqlRows(const SqlRows&) = delete;
    ~SqlRows();
    // Moves to the next row; false at the end of the rows. A row that cannot be
    // read (a damaged page, a lost connection) throws DbError: it is never taken
    // for the end of the data.
    bool next();
    QVariant value(int i) const { return q_->value(i); }
    QVariant value(const QString& name) const { return q_->value(name); }
    bool isNull(int i) const { return q_->isNull(i); }
    int numRowsAffected() const { return q_->numRowsAffected(); }
    QSqlRecord record() const { return q_->record(); }
    const QSqlQuery& query() const { return *q_; }
private:
    void release();
    friend SqlRows exec(const QString& sql, const QVariantList& values);
    SqlRows(QString sql, QSqlQuery* q, quint64 generation);
    QString sql_;
    QSqlQuery* q_;
    quint64 generation_;
};

// Runs a statement with bound values; throws DbError on failure.
// The returned rows are positioned before the first one.
SqlRows exec(const QString& sql, const QVariantList& values = {});
// The first column of the first row, or an invalid QVariant when there is none.
QVariant scalar(const QString& sql, const QVariantList& values = {});
// The id of the row inserted last on the connection.
qint64 lastInsertId();

// One operator action that writes: begins a transaction (or joins the one already
// running), and rolls back at scope end unless commit() was called. A rollback of
// an inner scope dooms the outer one. Callbacks registered with onRollback() run
// after a rollback, so cached state can be put back; those registered with
// onCommit() run, in order, once the outermost scope has committed (never after a
// rollback), so that what was written can be announced.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Commits (the outermost scope only); throws DbError if the commit fails
    // or if an inner scope was rolled back.
    void commit();
    void rollback();
    static void onRollback(std::function<void()> restore);
    // At once when no transaction runs.
    static void onCommit(std::function<void()> announce);
    static bool active();
    // A number of the running outermost transaction, new for each one; 0 when none
    // runs. Lets a cache register its restore once per transaction.
    static quint64 id();
private:
    bool done_ = false;
};
