// The database file replaced under the running program (a restore, a sync tool:
// another file copied beside it, then renamed over it), or taken away: the action
// that would have saved into a file without a name is rolled back and its boxes
// keep what was typed, what the open file held is kept beside the path, the new
// file is left as it was put, and every later write is refused with the same box.
#include "app/programwindows.h"
#include "core/competitionstate.h"
#include "core/messages.h"
#include "core/schema.h"
#include "core/windowids.h"
#include "platform/database.h"
#include "tests/core/startupfixture.h"
#include "tests/support/outsideview.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>

namespace {

// How the file leaves its path.
enum class Change { Replaced, MovedAway };

// The rows of every table of the program.
QHash<QString, QStringList> everyRow()
{
    QHash<QString, QStringList> rows;
    for (const QString& t : kTables)
        rows.insert(t, TableRows(t));
    return rows;
}

// What a restore does: the file as it stood at an earlier moment (its bytes given)
// written beside the database, then renamed over it.
void putInPlace(const QString& path, const QByteArray& bytes)
{
    const QString beside = path + QStringLiteral(".nouveau");
    QFile f(beside);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    QCOMPARE(std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
}

QWidget* showAndSettle(const QString& name)
{
    QWidget* w = showWindow(name);
    if (w) {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
    }
    Settle();
    return w;
}

template <class T> T* control(const QString& window, const char* name)
{
    return FindControl<T>(findWindow(window), QString::fromUtf8(name));
}

// One operator action, driven through its window: prepare() opens the window and saves
// what is saved before the file is replaced; act() runs the action that meets the
// replaced file (run twice: the second is refused the same way) and checks that the
// window keeps what was typed.
struct Scenario {
    std::function<void()> prepare;
    std::function<void()> act;
};

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Scenario)

class TestDatabaseReplaced : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterProgramWindows(); }
    void cleanup()
    {
        CloseAllWindows();
        Database::close();
    }
    void actionOnAReplacedFileIsKeptBeside_data();
    void actionOnAReplacedFileIsKeptBeside();
    void removedSharedIndexUnderResultEntry();
};

void TestDatabaseReplaced::actionOnAReplacedFileIsKeptBeside_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<Change>("change");

    const Scenario result{
        [] {
            DrawnCompetition(8);
            QVERIFY(showAndSettle(WindowId::ResultEntry));
            TypeInto(control<QLineEdit>(WindowId::ResultEntry, "Equipe1"), QStringLiteral("1"));
            TypeInto(control<QLineEdit>(WindowId::ResultEntry, "Score1"), QStringLiteral("7"));   // 7:13, saved
            QCOMPARE(ScalarInt("SELECT count(*) FROM scores WHERE score_1 IS NOT NULL AND tour = 1"), 1);
        },
        [] {
            TypeInto(control<QLineEdit>(WindowId::ResultEntry, "Equipe1"), QStringLiteral("3"));
            TypeInto(control<QLineEdit>(WindowId::ResultEntry, "Score1"), QStringLiteral("5"));
            QCOMPARE(control<QLineEdit>(WindowId::ResultEntry, "Equipe1")->text(), QStringLiteral("3"));
            QCOMPARE(control<QLineEdit>(WindowId::ResultEntry, "Equipe2")->text(), QStringLiteral("4"));
            QCOMPARE(control<QLineEdit>(WindowId::ResultEntry, "Score1")->text(), QStringLiteral("5"));
            QCOMPARE(control<QLineEdit>(WindowId::ResultEntry, "Score2")->text(), QStringLiteral("13"));
        }};
    QTest::newRow("result entry") << result << Change::Replaced;
    QTest::newRow("result entry, file moved away") << result << Change::MovedAway;

    QTest::newRow("draw") << Scenario{
        [] {
            const int c = InsertCompetition(2);
            InsertTeams(c, 8);
            CompetitionState::instance().load(c);
            QVERIFY(showAndSettle(WindowId::Draw));
        },
        [] {
            QLabel* line = control<QLabel>(WindowId::Draw, "Tour_P");
            const QString shown = line->text();
            control<QPushButton>(WindowId::Draw, "Command1")->click();
            Settle();
            QCOMPARE(line->text(), shown);   // no "Tirage effectué"
        }} << Change::Replaced;

    QTest::newRow("team save") << Scenario{
        [] {
            const int c = InsertCompetition(2);
            InsertTeams(c, 3);
            exec("INSERT INTO societes (societe, codesoc) VALUES ('Nice', 1)");
            CompetitionState::instance().load(c);
            QVERIFY(showAndSettle(WindowId::TeamRegistration));
            TypeInto(control<QLineEdit>(WindowId::TeamRegistration, "LicenceJ(0)"), QStringLiteral("900"));
            TypeInto(control<QLineEdit>(WindowId::TeamRegistration, "NomJ(0)"), QStringLiteral("Petit"),
                     Qt::Key_unknown);
            TypeInto(control<QLineEdit>(WindowId::TeamRegistration, "LicenceJ(1)"), QStringLiteral("901"));
            TypeInto(control<QLineEdit>(WindowId::TeamRegistration, "NomJ(1)"), QStringLiteral("Grand"),
                     Qt::Key_unknown);
            TypeInto(control<QLineEdit>(WindowId::TeamRegistration, "Société"), QStringLiteral("Nice"));
        },
        [] {
            control<QPushButton>(WindowId::TeamRegistration, "Okc")->click();
            Settle();
            QCOMPARE(control<QLineEdit>(WindowId::TeamRegistration, "LicenceJ(0)")->text(), QStringLiteral("900"));
            QCOMPARE(control<QLineEdit>(WindowId::TeamRegistration, "NomJ(1)")->text(), QStringLiteral("Grand"));
            QCOMPARE(control<QLineEdit>(WindowId::TeamRegistration, "Société")->text(), QStringLiteral("Nice"));
        }} << Change::Replaced;
}

void TestDatabaseReplaced::actionOnAReplacedFileIsKeptBeside()
{
    QFETCH(Scenario, scenario);
    QFETCH(Change, change);
    TestDatabase db;
    // A folder whose name holds what a text's arguments are written as.
    const QString folder = QDir(db.folder()).filePath(QStringLiteral("club %2 %1"));
    QVERIFY(QDir().mkpath(folder));
    Database::close();
    setProgramFolder(folder);
    QString error;
    QCOMPARE(OpenProgramDatabase(&error), Database::OpenResult::Created);
    LoadLanguage();
    const QString path = databasePath();
    BoxScript boxes;

    scenario.prepare();
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
    const QHash<QString, QStringList> saved = everyRow();
    // The file as an earlier backup holds it: its bytes alone, without the journal.
    const QByteArray restored = readFile(path);
    if (change == Change::Replaced)
        putInPlace(path, restored);
    else
        QVERIFY(QFile::rename(path, path + QStringLiteral(".ailleurs")));
    if (QTest::currentTestFailed())
        return;
    const QByteArray journal = readFile(path + QStringLiteral("-wal"));

    scenario.act();
    scenario.act();   // refused again, the same way
    if (QTest::currentTestFailed())
        return;

    // One box per action, the same each time: what happened, where the copy is, what to do.
    const QString kept = Database::keptCopyPath();
    QVERIFY(QFileInfo(kept).fileName().startsWith(QStringLiteral("ConcoursZub.db.remplacé-")));
    // Beside it, however the folder is reached.
    QCOMPARE(QFileInfo(kept).canonicalPath(), QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath());
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts[1], boxes.texts[0]);
    QCOMPARE(boxes.requests[0].icon, Icon::Critical);
    const QString text = boxes.texts[0];
    QCOMPARE(text, Database::writesStoppedText());
    QVERIFY2(text.contains((change == Change::Replaced ? QStringLiteral("Un autre programme a remplacé la base de données ")
                                                       : QStringLiteral("Un autre programme a déplacé ou supprimé la base de données "))
                           + QDir::toNativeSeparators(path) + QStringLiteral(" ")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("est gardé dans le fichier ") + QDir::toNativeSeparators(kept)),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("relancez")), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("Le nouveau fichier a été laissé tel qu'il a été mis")),
             change == Change::Replaced);
    QVERIFY(!text.contains(QStringLiteral("Erreur de la base de données")));
    // Nothing of the refused actions in the file still open, and nothing more written anywhere.
    QCOMPARE(everyRow(), saved);
    QString refusal;
    try {
        Transaction t;   // as any later action begins
    } catch (const DbError& e) {
        refusal = DatabaseErrorText(e);
    }
    QCOMPARE(refusal, text);
    QVERIFY(!Transaction::active());

    // The old file's journal and shared index left the path at once, kept whole beside it:
    // another program opening what is now at the path does not lay them over it.
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
    QVERIFY2(text.contains(QStringLiteral("ConcoursZub.db-wal.orphan")), qPrintable(text));
    if (change == Change::Replaced) {
        QProcess reader;
        reader.start(QStringLiteral("sqlite3"),
                     {path, QStringLiteral("SELECT count(*) FROM equipes; SELECT count(*) FROM scores;")});
        QVERIFY(reader.waitForFinished(30000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    }

    CloseAllWindows();
    Database::close();
    // The new file, and the journal that belongs to no open file, are as they were put:
    // not even the close wrote into them.
    if (change == Change::Replaced)
        QCOMPARE(readFile(path), restored);
    else
        QVERIFY(!QFile::exists(path));
    QCOMPARE(readFile(path + QStringLiteral("-wal.orphan")), journal);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));

    // The kept copy opens as the program's file and holds everything saved before.
    QTemporaryDir elsewhere;
    QVERIFY(QFile::copy(kept, QDir(elsewhere.path()).filePath(QStringLiteral("ConcoursZub.db"))));
    setProgramFolder(elsewhere.path());
    QCOMPARE(OpenProgramDatabase(&error), Database::OpenResult::Opened);
    QCOMPARE(everyRow(), saved);
    QVERIFY(Database::writesStoppedText().isEmpty());
    Database::close();

    // At the next start the new file opens as it was put, with no journal of the old one.
    if (change == Change::Replaced) {
        setProgramFolder(folder);
        QCOMPARE(OpenProgramDatabase(&error), Database::OpenResult::Opened);
        QVERIFY2(Database::openNotice().isEmpty(), qPrintable(Database::openNotice()));
    }
}


// A cleaner removes the -shm while results are typed, and a viewer then opens the file
// and keeps it open with an index of its own. The next result typed is saved as any
// other (the boxes clear), one box says the index was mended and nothing is lost, and
// from then on the viewer and any other reader see every result saved.
void TestDatabaseReplaced::removedSharedIndexUnderResultEntry()
{
    TestDatabase db;
    const QString file = Database::path();
    DrawnCompetition(8);
    QVERIFY(showAndSettle(WindowId::ResultEntry));
    const QString played = QStringLiteral("SELECT count(*) FROM scores WHERE tour = 1 AND score_1 IS NOT NULL");
    auto typeResult = [](const char* team, const char* loserPoints) {
        TypeInto(control<QLineEdit>(WindowId::ResultEntry, "Equipe1"), QString::fromLatin1(team));
        TypeInto(control<QLineEdit>(WindowId::ResultEntry, "Score1"), QString::fromLatin1(loserPoints));
        QVERIFY(control<QLineEdit>(WindowId::ResultEntry, "Equipe1")->text().isEmpty());   // saved
    };
    typeResult("1", "7");
    QVERIFY(QFile::remove(file + QStringLiteral("-shm")));
    OutsideViewer viewer(file);
    QCOMPARE(viewer.ask(played), QStringLiteral("1"));
    BoxScript boxes;
    typeResult("3", "5");
    typeResult("5", "9");
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.requests[0].icon, Icon::Information);
    QVERIFY2(boxes.texts[0].contains(QDir::toNativeSeparators(file) + QStringLiteral("-shm")), qPrintable(boxes.texts[0]));
    QVERIFY2(boxes.texts[0].contains(QStringLiteral("rien de ce qui a été enregistré n'est perdu")), qPrintable(boxes.texts[0]));
    QCOMPARE(ScalarInt(played), 3);
    QCOMPARE(viewer.ask(played), QStringLiteral("3"));
    QCOMPARE(AskFromOutside(file, played), QStringLiteral("3"));
    typeResult("7", "11");
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(viewer.ask(played), QStringLiteral("4"));
}

QTEST_MAIN(TestDatabaseReplaced)
#include "tst_databasereplaced.moc"
