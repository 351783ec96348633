/*
 * Tests the team-list import from end to end. ReadImportFile turns a file's bytes into lines
 * whatever their encoding, and ParseImportLine splits one line. PlanTeamImport checks every line
 * against the database and asks its questions through an ImportAsker while writing nothing.
 * CommitTeamImport then writes the whole plan or none of it, and ImportSummaryText reports the
 * refused lines. Window tests drive the same path through the registration window's import button,
 * with the file chooser replaced and message boxes answered by setBoxAnswerer or BoxScript. Each
 * test runs on a fresh database made in init and dropped in cleanup, after its windows are closed
 * and the chooser is reset.
 */
#include "registration/clubs.h"
#include "registration/registrationwindows.h"
#include "registration/teamimport.h"
#include "registration/teamimportflow.h"
#include "registration/teamregistrationwindow.h"
#include "registration/teams.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "tests/registration/importfile.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <optional>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
// Reads one value of a query as text; a query that finds no row gives an invalid value, which
// converts to an empty string.
QString text(const QString& sql, const QVariantList& v = {}) { return scalar(sql, v).toString(); }

// Stores a one-player team in competition 0, a row the tests never count in the competition under
// test. The import looks players up by licence: a line naming R1 gets the stored name and club
// instead of what it wrote (team 1 of importsAFileThroughTheWindow), and the lookup ignores case,
// so r1 in a file finds R1.
void registerPlayer(int number, const QString& licence, const QString& nom, const QString& prenom, const QString& club)
{
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe) VALUES (0, ?, 0, ?, ?, ?, ?)",
         {number, nom, prenom, licence, club});
}

// A club named by a line and absent from this table makes the import ask whether to create it.
void addClub(const QString& name, int code)
{
    exec("INSERT INTO societes (societe, codesoc) VALUES (?, ?)", {name, code});
}

// Runs one statement on a connection of its own, as another program would: committed at
// once, outside anything the program's connection holds. Returns its error, empty if none.
QString commitElsewhere(const QString& sql, const QVariantList& values)
{
    // A name of its own keeps this connection from replacing the program's default one. The braces
    // end the QSqlDatabase and query objects before removeDatabase, which Qt needs so that it can
    // remove the connection without it still being in use.
    const QString name = QStringLiteral("another program");
    QString error;
    {
        // A second SQLite connection to the same file, so the write commits by itself and is
        // blocked by any lock the program's connection holds.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(databasePath());
        if (!other.open()) {
            error = other.lastError().text();
        } else {
            QSqlQuery q(other);
            q.prepare(sql);
            for (const QVariant& v : values)
                q.addBindValue(v);
            // A failed write, such as one blocked by a lock, comes back as its error text, which
            // callers require to be empty.
            if (!q.exec())
                error = q.lastError().text();
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// Answers the import's questions from a script and records them, each as
// "<line>:<question>".
class ScriptedAsker : public ImportAsker {
public:
    // Every question asked, in order, such as "3:club Club 3" or "2:new match 1"; tests compare
    // the whole list.
    QStringList asked;
    // Each answer defaults to Yes; a test sets one to false to answer No to every question of that
    // kind.
    bool mixed = true, createClub = true, saveLine = true, newMatch = true;
    bool askMixedTeams(int line, const TeamForm&) override { asked << QString("%1:mixed").arg(line); return mixed; }
    bool askCreateClub(int line, const QString& c) override
    {
        asked << QString("%1:club ").arg(line) + c;
        return createClub;
    }
    bool askSaveLine(int line, const TeamForm&) override { asked << QString("%1:save").arg(line); return saveLine; }
    bool askNewMatch(int line, const TeamForm&, Table table) override
    {
        // The expectations below record a question about table A as "new match 1".
        asked << QString("%1:new match %2").arg(line).arg(TableCode(table));
        return newMatch;
    }
};
}

// Qt Test runs each private slot as one test, with init before and cleanup after it; a slot with a
// _data twin runs once for each row the twin adds.
class TestTeamImport : public QObject {
    Q_OBJECT
private slots:
    // Done once, before any test opens the registration window by its name through showWindow.
    void initTestCase() { RegisterRegistrationWindows(); }
    void init() { db_.emplace(); }
    void cleanup()
    {
        CloseAllWindows();
        // Choosers capture a test's locals by reference, so an empty chooser is put back to keep a
        // later test from calling a lambda whose path no longer exists.
        setImportFileChooser({});
        // The database is dropped only after the windows that used it are closed.
        db_.reset();
    }

    void parsesALine_data();
    void parsesALine();
    void decodesUtf8AndTheEightBitCodePage();
    void importsAFileThroughTheWindow();
    void noToTheFirstQuestionAsksEachLine();
    void importingTheSameFileTwiceRefusesEveryLicence();
    void lateEntriesShareTheFreePlaces();
    void lateTeamsOfBothTablesEnterTableAOnly();
    void importsFiles_data();
    void importsFiles();
    void readsEveryEncodingOrRefusesWhatIsNotText_data();
    void readsEveryEncodingOrRefusesWhatIsNotText();
    void readsWideFilesOfOtherScriptsWithoutAMark_data();
    void readsWideFilesOfOtherScriptsWithoutAMark();
    void theMixedTeamsAnswerComesInAndGoesBack_data();
    void theMixedTeamsAnswerComesInAndGoesBack();
    void aPlanThatNoLongerFitsWritesNothing();
    void aLineRefusedByAWriteElsewhereDuringTheQuestionsWritesNothing_data();
    void aLineRefusedByAWriteElsewhereDuringTheQuestionsWritesNothing();
    void cancelledDialogOrCancelReadsNothing();
    void qtTextsAreFrenchWhenInstalled();
    void importDialogStartsInTheLastFolderAndOffersTeamLists();
    void theDatabasesOwnFilesAreRefusedUnopened_data();
    void theDatabasesOwnFilesAreRefusedUnopened();

private:
    // Optional so that init can build a new database for each test and cleanup can drop it.
    std::optional<TestDatabase> db_;
};

// Expected fields show the trimming: club, name and licence lose surrounding blanks, while the
// first name keeps them, as " Jean " does.
void TestTeamImport::parsesALine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("club");
    QTest::addColumn<QStringList>("fields");   // nom, prenom, licence of each player

    // A line needs the club plus three fields per player. For two players that is 1 + 2 × 3 = 7,
    // so "C|A|a|1|B|b|", with six, is too few, and a final bar is optional.
    const int ok = int(ImportLineStatus::Ok);
    QTest::newRow("final bar") << " Club A |Dupont | Jean |L1|Durand|Paul|L2|" << 2 << ok << "Club A"
                               << QStringList{"Dupont", " Jean ", "L1", "Durand", "Paul", "L2"};
    QTest::newRow("no final bar") << "Club A|Dupont|Jean| L1 |Durand|Paul|L2" << 2 << ok << "Club A"
                                  << QStringList{"Dupont", "Jean", "L1", "Durand", "Paul", "L2"};
    // Players beyond the number wanted are dropped, here the third player of a triplette line.
    QTest::newRow("triplette file, doublette competition")
        << "C|A|a|1|B|b|2|X|x|3|" << 2 << ok << "C" << QStringList{"A", "a", "1", "B", "b", "2"};
    // An empty name is accepted, while an empty first name or licence refuses the line.
    QTest::newRow("empty name allowed") << "C||a|1|" << 1 << ok << "C" << QStringList{"", "a", "1"};
    QTest::newRow("too few fields") << "C|A|a|1|B|b|" << 2 << int(ImportLineStatus::TooFewFields) << "" << QStringList{};
    QTest::newRow("club only") << "C" << 1 << int(ImportLineStatus::TooFewFields) << "" << QStringList{};
    QTest::newRow("empty first name") << "C|A||1|B|b|2|" << 2 << int(ImportLineStatus::EmptyField) << ""
                                      << QStringList{};
    QTest::newRow("empty licence") << "C|A|a||" << 1 << int(ImportLineStatus::EmptyField) << "" << QStringList{};
    // A line of blanks is Blank, not a fault.
    QTest::newRow("blank") << "   \t" << 2 << int(ImportLineStatus::Blank) << "" << QStringList{};
    // The prefix plus kMaxImportLineLength letters goes past the limit.
    QTest::newRow("too long") << "C|A|a|" + QString(kMaxImportLineLength, 'x') << 1
                              << int(ImportLineStatus::TooLong) << "" << QStringList{};
    // Four players wanted still yield at most three: nine fields come back and the fourth player
    // is dropped.
    QTest::newRow("four players read as three") << "C|A|a|1|B|b|2|X|x|3|Y|y|4" << 4 << ok << "C"
                                                << QStringList{"A", "a", "1", "B", "b", "2", "X", "x", "3"};
}

void TestTeamImport::parsesALine()
{
    QFETCH(QString, line);
    QFETCH(int, players);
    QFETCH(int, status);
    QFETCH(QString, club);
    QFETCH(QStringList, fields);
    const ImportLine r = ParseImportLine(line, players);
    QCOMPARE(int(r.status), status);
    // A refused line carries no players, whatever it could have read.
    if (r.status != ImportLineStatus::Ok) {
        QVERIFY(r.players.isEmpty());
        return;
    }
    QCOMPARE(r.club, club);
    QStringList got;
    for (const TeamPlayer& p : r.players)
        got << p.nom << p.prenom << p.licence;
    QCOMPARE(got, fields);
}

void TestTeamImport::decodesUtf8AndTheEightBitCodePage()
{
    // UTF-8 behind its byte-order mark decodes with the mark dropped.
    QCOMPARE(DecodeImportText(QByteArray("\xEF\xBB\xBF" "H\xC3\xA9l\xC3\xA8ne")), QStringLiteral("Hélène"));
    // Not valid UTF-8: Windows-1252, the euro sign and the oe ligature included.
    QCOMPARE(DecodeImportText(QByteArray("H\xE9l\xE8ne \x80 \x9C")), QStringLiteral("Hélène € œ"));

    QStringList lines;
    // CR LF ends split the lines. The blank line between the last two ends stays as an empty
    // string, and the final end adds none, so three ends give three lines.
    const QString path = writeFile(db_->folder(), "C|A|a|1|\r\nD|B|b|2\r\n\r\n");
    QCOMPARE(ReadImportFile(path, lines), ImportFileStatus::Read);
    QCOMPARE(lines, (QStringList{"C|A|a|1|", "D|B|b|2", ""}));
    // A path with no file gives Missing, not an empty read.
    QCOMPARE(ReadImportFile(db_->folder() + "/none.dat", lines), ImportFileStatus::Missing);
}

namespace {
// Short names for refusals, used in the skipped column as "line:refusal:detail".
QString refusalName(ImportRefusal r)
{
    switch (r) {
    case ImportRefusal::Unreadable: return "unreadable";
    case ImportRefusal::DuplicateLicence: return "duplicate";
    case ImportRefusal::MixedTeamRefused: return "mixed";
    case ImportRefusal::ClubNotCreated: return "club";
    case ImportRefusal::NoClub: return "noclub";
    case ImportRefusal::NotSaved: return "notsaved";
    case ImportRefusal::TableHasResult: return "result";
    case ImportRefusal::NewMatchRefused: return "newmatch";
    }
    // Reached only by a value outside the listed enumerators, which then prints as empty.
    return QString();
}

// A team list with letters of several scripts, a character beyond the 16-bit range
// and an empty line, every line ended by `end` (the second one without its final bar).
QString accentedTeamList(const QString& end)
{
    return QStringLiteral("Pétanque Ærø|Gérard|Zoé|E1|Müller|Ève|E2|") + end
         + QStringLiteral("Club \U0001F600 Élan|Łukasz|Ñuño|E3|Straße|Jérôme|E4") + end + end
         + QStringLiteral("Club \U0001F600 Élan|Œil|Ça|E5|Dvořák|Ἀθηνᾶ|E6|") + end;
}

// The five Unicode forms the import must recognise; UTF-8 is built as bytes directly, the others
// unit by unit.
enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The text in the encoding, with its byte-order mark or without.
QByteArray encoded(const QString& text, Encoding encoding, bool mark)
{
    // UTF-8 has no byte order, so its mark is a fixed three-byte sequence in front of the text.
    if (encoding == Encoding::Utf8)
        return (mark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    const bool big = encoding == Encoding::Utf16BE || encoding == Encoding::Utf32BE;
    const bool wide32 = encoding == Encoding::Utf32LE || encoding == Encoding::Utf32BE;
    QList<char32_t> units;
    // The mark is the code point U+FEFF, written in the same encoding and byte order as the text.
    if (mark)
        units << 0xFEFF;
    // UTF-32 takes whole code points, so a character beyond 16 bits is one unit. UTF-16 takes the
    // QString's own 16-bit units, which already hold such a character as a surrogate pair.
    if (wide32) {
        for (const uint u : text.toUcs4())
            units << u;
    } else {
        for (const QChar c : text)
            units << c.unicode();
    }
    const int size = wide32 ? 4 : 2;
    QByteArray bytes;
    // Each unit is cut into bytes: little-endian starts from the low byte, big-endian from the
    // high one. For é, U+00E9, UTF-16LE gives E9 00, UTF-16BE gives 00 E9 and UTF-32BE gives 00 00
    // 00 E9.
    for (const char32_t u : units)
        for (int k = 0; k < size; ++k)
            bytes.append(char((u >> (8 * (big ? size - 1 - k : k))) & 0xFF));
    return bytes;
}

QByteArray programBytes()
{
    // Any executable serves as bytes that are not text; the running test executable is read when
    // /bin/true does not exist.
    QFile program(QFile::exists("/bin/true") ? QStringLiteral("/bin/true") : QCoreApplication::applicationFilePath());
    // An unreadable program gives no bytes, which the caller's size check then fails.
    return program.open(QIODevice::ReadOnly) ? program.readAll() : QByteArray();
}
}

// Each row is a whole file plus the answers given. The teams column lists, in team-number order,
// every saved team; engage is 3 with both table boxes ticked and 2 with B only.
void TestTeamImport::importsFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("bOnly");           // only the B box ticked, else both
    QTest::addColumn<QStringList>("no");        // questions answered No: mixed, club, save
    QTest::addColumn<QStringList>("teams");     // club|engage|nom/prenom/licence,... of each saved team
    QTest::addColumn<QStringList>("skipped");   // line:refusal:detail
    QTest::addColumn<QStringList>("asked");     // line:question, in the order asked
    QTest::addColumn<QStringList>("summary");   // lines the summary holds

    const QStringList none;
    QTest::newRow("duplicate within the file")
        << QByteArray("Club 1|A|a|L1|B|b|L2|\r\nClub 1|C|c|L3|D|d|L1|\r\nClub 1|E|e|L4|F|f|L5|\r\n") << false << none
        << QStringList{"Club 1|3|A/a/L1,B/b/L2", "Club 1|3|E/e/L4,F/f/L5"} << QStringList{"2:duplicate:L1"} << none
        << QStringList{"ligne 2 : licence L1 déjà prise par la ligne 1"};
    QTest::newRow("duplicate against the database")
        << QByteArray("Club 1|A|a|D1|B|b|L2|\r\nClub 1|C|c|L2|D|d|L3\r\n") << false << none
        << QStringList{"Club 1|3|C/c/L2,D/d/L3"} << QStringList{"1:duplicate:D1"} << none
        << QStringList{"ligne 1 : licence D1 déjà inscrite : Roux Eve (Club 1), équipe 1"};
    // Yes to saving every line means no save question; with only B ticked, each team's engage is
    // 2.
    QTest::newRow("B only with Yes to save all")
        << QByteArray("Club 1|A|a|L1|B|b|L2|\r\nClub 1|C|c|L3|D|d|L4|\r\n") << true << none
        << QStringList{"Club 1|2|A/a/L1,B/b/L2", "Club 1|2|C/c/L3,D/d/L4"} << QStringList{} << none << none;
    // Marks at the start of the file, at the start of a line and inside a field are all dropped,
    // so the licence reads L3.
    QTest::newRow("byte-order marks")
        << QByteArray("\xEF\xBB\xBF" "Club 1|A|a|L1|B|b|L2|\r\n\xEF\xBB\xBF" "Club 1|C|c|\xEF\xBB\xBFL3|D|d|L4|\r\n")
        << false << none << QStringList{"Club 1|3|A/a/L1,B/b/L2", "Club 1|3|C/c/L3,D/d/L4"} << QStringList{} << none
        << none;
    // A tab is one blank, a run of them too, as in every stored text; a carriage return ends the line.
    QTest::newRow("tabs")
        << QByteArray("Club\t1|Du\tpont|\tJean \t\t|L\t1|B|b| L2 |\r\nClub 1|\t|\t\t|L3|C|c|L4|\r\n") << false
        << none << QStringList{"Club 1|3|Du pont/ Jean  /L 1,B/b/L2"} << QStringList{"2:unreadable:"} << none
        << QStringList{"ligne 2 : prénom ou licence vide"};
    // The marked UTF-16 decodes characters outside Latin-1 too, such as the euro sign and Œ.
    QTest::newRow("UTF-16 little-endian with its mark")
        << encoded("Club 1|Hélène|Zoé|L1|B|b|L2|\r\nClub 1|Œuvre|€|L3|D|d|L4\r\n", Encoding::Utf16LE, true) << false << none
        << QStringList{"Club 1|3|Hélène/Zoé/L1,B/b/L2", "Club 1|3|Œuvre/€/L3,D/d/L4"} << QStringList{} << none << none;
    QTest::newRow("UTF-16 big-endian with its mark")
        << encoded("Club 1|Gaëlle|a|L1|B|b|L2|\n", Encoding::Utf16BE, true) << false << none << QStringList{"Club 1|3|Gaëlle/a/L1,B/b/L2"}
        << QStringList{} << none << none;
    QTest::newRow("zero-width and direction marks")
        << QString("Club\u200B 1|A\u202Eb|a\u2066|L\u200D1|B|b|L2\u200F|\r\n"
                   "Club 1|C|c|\u2069L1\u202A|D|d|L3|\r\n"
                   "\u200B\u200E\u2067\r\n").toUtf8()
        << false << none << QStringList{"Club 1|3|Ab/a/L1,B/b/L2"} << QStringList{"2:duplicate:L1"} << none
        << QStringList{"ligne 2 : licence L1 déjà prise par la ligne 1"};
    // Tabs, no-break and ideographic spaces are blanks: a field of them is empty.
    QTest::newRow("fields of blanks")
        << QString("Club 1|\u00A0\u3000|a|L1|B|b|L2|\r\n"
                   "Club 1|C|\t\u00A0|L3|D|d|L4|\r\n"
                   "Club 1|E|e|\u3000 |F|f|L5|\r\n"
                   "Club 1|G|g|   |H|h|L6|\r\n"
                   "\u00A0\t|I|i|L7|J|j|L8|\r\n").toUtf8()
        << false << none << QStringList{"Club 1|3|/a/L1,B/b/L2"}
        << QStringList{"2:unreadable:", "3:unreadable:", "4:unreadable:", "5:noclub:"} << none
        << QStringList{"ligne 3 : prénom ou licence vide", "ligne 5 : le nom du club est obligatoire"};
    QTest::newRow("licences that differ only in case")
        << QByteArray("Club 1|A|a|abc1|B|b|L2|\r\nClub 1|C|c|ABC1|D|d|L3|\r\nClub 1|E|e|d1|F|f|L5|\r\n"
                      "Club 1|G|g|m1|H|h|M1|\r\nClub 1|x|y|r1|x|y|L6|\r\n")
        << false << none << QStringList{"Club 1|3|A/a/abc1,B/b/L2", "Club 1|3|Martin/Anne/r1,x/y/L6"}
        << QStringList{"2:duplicate:ABC1", "3:duplicate:d1", "4:duplicate:M1"} << none
        << QStringList{"ligne 2 : licence ABC1 déjà prise par la ligne 1",
                       "ligne 3 : licence d1 déjà inscrite : Roux Eve (Club 1), équipe 1",
                       "ligne 4 : licence M1 deux fois sur la ligne"};
    QTest::newRow("a licence twice on one line")
        << QByteArray("Club 1|A|a|L1|B|b|L1|\r\n") << false << none << QStringList{}
        << QStringList{"1:duplicate:L1"} << none << QStringList{"ligne 1 : licence L1 deux fois sur la ligne"};
    QTest::newRow("one bad byte among UTF-8 lines")
        << QByteArray("Club 1|H\xC3\xA9l\xC3\xA8ne|a|L1|B|b|L2|\r\nClub 1|Gr\xE9goire|g|L3|C|c|L4|\r\n"
                      "Club 1|Zo\xC3\xA9|z|L5|D|d|L6|\r\n")
        << false << none
        << QStringList{"Club 1|3|Hélène/a/L1,B/b/L2", "Club 1|3|Grégoire/g/L3,C/c/L4", "Club 1|3|Zoé/z/L5,D/d/L6"}
        << QStringList{} << none << none;
    QTest::newRow("No to the mixed-team question")
        << QByteArray("Club 1|x|y|R1|x|y|R2|\r\nClub 1|A|a|L1|B|b|L2|\r\n") << false << QStringList{"mixed"}
        << QStringList{"Club 1|3|A/a/L1,B/b/L2"} << QStringList{"1:mixed:"} << QStringList{"1:mixed"}
        << QStringList{"ligne 1 : équipe panachée refusée"};
    QTest::newRow("No to creating the club")
        << QByteArray("Nouveau|A|a|L1|B|b|L2|\r\nClub 1|C|c|L3|D|d|L4|\r\n") << false << QStringList{"club"}
        << QStringList{"Club 1|3|C/c/L3,D/d/L4"} << QStringList{"1:club:Nouveau"} << QStringList{"1:club Nouveau"}
        << QStringList{"ligne 1 : club non créé (Nouveau)"};
    // Each new club is asked once, on the first line that names it.
    QTest::newRow("Yes to creating the clubs")
        << QByteArray("Nouveau|A|a|L1|B|b|L2|\r\nAutre|C|c|L3|D|d|L4|\r\nNOUVEAU|E|e|L5|F|f|L6|\r\n") << false
        << none << QStringList{"Nouveau|3|A/a/L1,B/b/L2", "Autre|3|C/c/L3,D/d/L4", "NOUVEAU|3|E/e/L5,F/f/L6"}
        << QStringList{} << QStringList{"1:club Nouveau", "2:club Autre"} << none;
    // With save-all off, No to the save question refuses the only line as NotSaved.
    QTest::newRow("No to saving a line")
        << QByteArray("Club 1|A|a|L1|B|b|L2|\r\n") << false << QStringList{"save"} << QStringList{}
        << QStringList{"1:notsaved:"} << QStringList{"1:save"} << QStringList{"ligne 1 : non enregistrée à votre demande"};
    // A line that cannot be saved is not offered for saving.
    QTest::newRow("No to saving, a line without a club")
        << QByteArray(" |A|a|L1|B|b|L2|\r\nClub 1|C|c|L3|D|d|L4|\r\n") << false << QStringList{"save"} << QStringList{}
        << QStringList{"1:noclub:", "2:notsaved:"} << QStringList{"2:save"} << none;
}

void TestTeamImport::importsFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, bOnly);
    QFETCH(QStringList, no);
    QFETCH(QStringList, teams);
    QFETCH(QStringList, skipped);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, summary);

    // Two players per team, so each saved team is two rows of equipes.
    const int c = InsertCompetition(2, "1 - Doublettes");
    addClub("Club 1", 1);
    // R1 and R2 in different clubs make any line naming both a mixed team.
    registerPlayer(1, "R1", "Martin", "Anne", "Club 1");
    registerPlayer(2, "R2", "Petit", "Marc", "Club 2");
    // Team 1, entered with its evolution row, holds D1 and D2 for the duplicate rows and is left
    // out of the comparison below.
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, engage) VALUES"
         " (?, 1, 0, 'Roux', 'Eve', 'D1', 'Club 1', 3), (?, 1, 1, 'Blanc', 'Léa', 'D2', 'Club 1', 3)", {c, c});
    exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (?, 1, 1, 0)", {c});

    QStringList lines;
    QCOMPARE(ReadImportFile(writeFile(db_->folder(), file), lines), ImportFileStatus::Read);
    ScriptedAsker asker;
    // The row's No list becomes the asker's answers. A No to saving also turns off save-all in the
    // settings, so that the save question is asked at all.
    asker.mixed = !no.contains("mixed");
    asker.createClub = !no.contains("club");
    asker.saveLine = !no.contains("save");
    // The third field is unticked for B only; the fifth is save-all.
    const ImportPlan plan = PlanTeamImport(lines, ImportSettings{c, 2, !bOnly, true, !no.contains("save")}, asker);
    QCOMPARE(asker.asked, asked);
    // The plan allows mixed teams only when the question came and was answered Yes.
    QCOMPARE(plan.mixedTeamsAllowed, asker.mixed && !asked.filter(":mixed").isEmpty());
    QStringList gotSkipped;
    for (const SkippedLine& l : plan.skipped)
        gotSkipped << QString("%1:%2:%3").arg(l.lineNumber).arg(refusalName(l.refusal), l.detail);
    QCOMPARE(gotSkipped, skipped);

    const ImportResult r = CommitTeamImport(plan);
    QVERIFY2(r.committed, qPrintable(r.error));
    QCOMPARE(r.saved, int(teams.size()));
    QStringList got;
    // Team 1 was set up above, so only the teams the import numbered are compared.
    for (int team : TeamNumbers(c)) {
        if (team == 1)
            continue;
        const StoredTeam t = ReadTeam(c, team, 2);
        QStringList players;
        for (const TeamPlayer& p : t.players)
            players << p.nom + "/" + p.prenom + "/" + p.licence;
        got << t.club + "|" + QString::number(t.engage) + "|" + players.join(",");
        // Every saved team has its evolution row as its table boxes give it.
        QCOMPARE(ScalarInt("SELECT principal * 10 + complement FROM evolution WHERE concours = ? AND equipe = ?", {c, team}),
                 t.engage == 2 ? 1 : 10);
    }
    QCOMPARE(got, teams);
    // Nothing of a refused line is stored: no player row without its team, no club
    // but those accepted.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 2 * (int(teams.size()) + 1));
    // The one club set up, plus each club question, minus the one answered No. "Yes to creating
    // the clubs" gives 1 + 2 − 0 = 3, and "No to creating the club" gives 1 + 1 − 1 = 1.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes"), 1 + int(asked.filter(":club ").size()) - int(no.count("club")));
    // The summary names each refused line once, and says why.
    const QString text = ImportSummaryText(plan, r);
    for (const SkippedLine& l : plan.skipped)
        QCOMPARE(text.count(QString("ligne %1 : ").arg(l.lineNumber)), 1);
    const QStringList textLines = text.split("\r\n");
    for (const QString& line : summary)
        QVERIFY2(textLines.contains(line), qPrintable(text));
}


void TestTeamImport::readsEveryEncodingOrRefusesWhatIsNotText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("isText");

    // Five encodings, with or without a mark, times four kinds of line end: 5 × 2 × 4 = 40 rows of
    // text, each named after its three choices.
    const std::pair<Encoding, const char*> encodings[] = {{Encoding::Utf8, "UTF-8"},
                                                          {Encoding::Utf16LE, "UTF-16LE"},
                                                          {Encoding::Utf16BE, "UTF-16BE"},
                                                          {Encoding::Utf32LE, "UTF-32LE"},
                                                          {Encoding::Utf32BE, "UTF-32BE"}};
    const std::pair<const char*, const char*> ends[] = {{"\n", "LF"}, {"\r\n", "CR LF"}, {"\r", "CR"},
                                                        {"\n\r", "LF CR"}};
    for (const auto& [encoding, name] : encodings)
        for (const bool mark : {true, false})
            for (const auto& [end, endName] : ends)
                QTest::addRow("%s %s, %s", name, mark ? "with its mark" : "without a mark", endName)
                    << encoded(accentedTeamList(QString::fromLatin1(end)), encoding, mark) << true;

    // A trailing Ctrl-Z byte after the last line end is still text.
    QTest::newRow("UTF-8 ended with the Ctrl-Z of old DOS programs")
        << accentedTeamList(QStringLiteral("\r\n")).toUtf8() + '\x1a' << true;

    const QByteArray program = programBytes();
    // Guards against an empty or tiny read that would test nothing.
    QVERIFY(program.size() > 1000);
    QTest::newRow("a program") << program << false;
    // A fixed header followed by 300 bytes from a fixed formula (i = 0 gives 11, i = 1 gives 48),
    // so the picture is the same on every run.
    QByteArray picture("\x89PNG\r\n\x1a\n", 8);
    picture += QByteArray("\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1f\xf3\xff\x61", 25);
    for (int i = 0; i < 300; ++i)
        picture.append(char((i * 37 + 11) % 256));
    QTest::newRow("a picture") << picture << false;
    const QByteArray list = accentedTeamList("\r\n").toUtf8();
    // One NUL, added or put in place of a byte, makes otherwise valid UTF-8 not text, and so does
    // one escape byte.
    QTest::newRow("a NUL added to UTF-8 text") << list.left(20) + '\0' + list.mid(20) << false;
    QTest::newRow("a NUL in place of a letter of UTF-8 text") << QByteArray(list).replace(20, 1, QByteArray(1, '\0'))
                                                              << false;
    QTest::newRow("an escape byte in UTF-8 text") << list.left(20) + '\x1b' + list.mid(20) << false;
    // A form feed among 8-bit text is refused even though the rest would decode with the code
    // page.
    QTest::newRow("a form feed in 8-bit text") << QByteArray("Club|Gr\xE9goire|a|E1|\x0c|b|E2|\r\n") << false;
    const QByteArray wide = encoded(accentedTeamList("\r\n"), Encoding::Utf16LE, false);
    // Two zero bytes at an even offset of UTF-16 are the character U+0000, refused like a NUL in
    // UTF-8.
    QTest::newRow("a NUL character in UTF-16 text") << wide.left(20) + QByteArray(2, '\0') + wide.mid(20) << false;
    QTest::newRow("half a character in UTF-16 text") << wide.left(20) + QByteArray("\x3d\xd8", 2) + wide.mid(20)
                                                     << false;
}

// Through the window: a text file, whatever its encoding and line ends, gives every team
// with its names, licences and club as written, each question naming the line of the
// file; a file that is not text is refused before any question, and nothing is stored.
void TestTeamImport::readsEveryEncodingOrRefusesWhatIsNotText()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, isText);
    const int c = InsertCompetition(2, "1 - Doublettes");
    const QString path = writeFile(db_->folder(), file);
    QVERIFY(!path.isEmpty());
    // The chooser hands the written file to every import the window starts.
    setImportFileChooser([&](QWidget*, const QString&) { return path; });
    auto* w = qobject_cast<TeamRegistrationWindow*>(showWindow("Eequipes"));
    QVERIFY(w);

    QStringList texts;
    QList<Icon> icons;
    // Every box is recorded with its icon. Ok boxes get Ok, the three-button first question gets
    // No, and the two-button questions get Yes.
    setBoxAnswerer([&](const BoxRequest& r) {
        texts << r.text;
        icons << r.icon;
        // No to message 100: every line is asked for.
        return BoxReply{r.buttons == Buttons::Ok ? Answer::Ok
                        : r.buttons == Buttons::YesNoCancel ? Answer::No : Answer::Yes, QString()};
    });
    QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);
    setBoxAnswerer({});

    // A file that is not text gives one warning, and every table stays empty.
    if (!isText) {
        QCOMPARE(texts, QStringList{"Le fichier " + QDir::toNativeSeparators(path)
                                    + " n'est pas un fichier texte : rien n'a été importé."});
        QCOMPARE(icons, QList<Icon>{Icon::Exclamation});
        QCOMPARE(TableRows("equipes"), QStringList{});
        QCOMPARE(TableRows("evolution"), QStringList{});
        QCOMPARE(TableRows("societes"), QStringList{});
        return;
    }
    const QString club1 = QStringLiteral("Pétanque Ærø"), club2 = QStringLiteral("Club \U0001F600 Élan");
    QCOMPARE(texts, (QStringList{msg(100),
                                 "Ligne 1 du fichier : société " + club1 + "\r\n\r\n" + msg(92),
                                 "Ligne 1 du fichier : société " + club1 + ", licences E1, E2\r\n\r\n" + msg(101),
                                 "Ligne 2 du fichier : société " + club2 + "\r\n\r\n" + msg(92),
                                 "Ligne 2 du fichier : société " + club2 + ", licences E3, E4\r\n\r\n" + msg(101),
                                 "Ligne 4 du fichier : société " + club2 + ", licences E5, E6\r\n\r\n" + msg(101),
                                 "3 équipes enregistrées."}));
    // Players come back in team and place order, with names and clubs exactly as written, in every
    // script.
    QCOMPARE(text("SELECT group_concat(player, '|') FROM (SELECT equipe || '/' || doublon || '/' || nom || '/' || prenom"
                  " || '/' || licence || '/' || societe AS player FROM equipes WHERE concours = ? ORDER BY equipe, doublon)",
                  {c}).split('|'),
             (QStringList{"1/0/Gérard/Zoé/E1/" + club1, "1/1/Müller/Ève/E2/" + club1,
                          "2/0/Łukasz/Ñuño/E3/" + club2, "2/1/Straße/Jérôme/E4/" + club2,
                          "3/0/Œil/Ça/E5/" + club2, "3/1/Dvořák/Ἀθηνᾶ/E6/" + club2}));
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ?", {c}), 3);
    QCOMPARE(text("SELECT group_concat(societe, '/') FROM (SELECT societe FROM societes ORDER BY codesoc)"),
             club1 + "/" + club2);
}

void TestTeamImport::readsWideFilesOfOtherScriptsWithoutAMark_data()
{
    QTest::addColumn<int>("encoding");
    QTest::newRow("UTF-16LE") << int(Encoding::Utf16LE);
    QTest::newRow("UTF-16BE") << int(Encoding::Utf16BE);
    QTest::newRow("UTF-32LE") << int(Encoding::Utf32LE);
    QTest::newRow("UTF-32BE") << int(Encoding::Utf32BE);
}

// Names of other scripts leave fewer NULs in UTF-16 than Latin letters do: the bars, the
// digits of the licences and the line ends are enough to tell the encoding.
void TestTeamImport::readsWideFilesOfOtherScriptsWithoutAMark()
{
    QFETCH(int, encoding);
    const QStringList written{QStringLiteral("Клуб Москва|Иванов|Иван|123456|Петров|Пётр|654321|"),
                              QStringLiteral("北京俱乐部|王|伟|123457|李|娜|654322"),
                              QStringLiteral("Όμιλος Αθηνών|Παπαδόπουλος|Νίκος|123458|Ζαχαρίου|Ελένη|654323|")};
    QStringList lines;
    // No mark and no final line end; the lines must come back exactly as joined.
    QCOMPARE(ReadImportFile(writeFile(db_->folder(), encoded(written.join("\r\n"), Encoding(encoding), false)), lines),
             ImportFileStatus::Read);
    QCOMPARE(lines, written);
}

void TestTeamImport::theMixedTeamsAnswerComesInAndGoesBack_data()
{
    QTest::addColumn<bool>("allowedBefore");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("planned");
    // Once allowed, the next mixed line asks nothing more.
    QTest::newRow("asked, Yes") << false << true << QStringList{"1:mixed"} << 2;
    QTest::newRow("asked, No") << false << false << QStringList{"1:mixed", "2:mixed"} << 0;
    // A window that already allows mixed teams asks nothing, and the asker's No is never used.
    QTest::newRow("allowed by the window") << true << false << QStringList{} << 2;
}

void TestTeamImport::theMixedTeamsAnswerComesInAndGoesBack()
{
    QFETCH(bool, allowedBefore);
    QFETCH(bool, yes);
    QFETCH(QStringList, asked);
    QFETCH(int, planned);

    const int c = InsertCompetition(2, "1 - Doublettes");
    // R1 to R4 alternate between Club 1 and Club 2, so each line mixes two clubs whatever club it
    // writes.
    registerPlayer(1, "R1", "Martin", "Anne", "Club 1");
    registerPlayer(2, "R2", "Petit", "Marc", "Club 2");
    registerPlayer(3, "R3", "Roux", "Eve", "Club 1");
    registerPlayer(4, "R4", "Blanc", "Léa", "Club 2");
    ScriptedAsker asker;
    asker.mixed = yes;
    ImportSettings settings{c, 2, true, true, true};
    // The window's allowance comes in through the settings, and the plan's mixedTeamsAllowed
    // carries it back.
    settings.mixedTeamsAllowed = allowedBefore;
    const ImportPlan plan = PlanTeamImport({"Club 1|x|y|R1|x|y|R2|", "Club 1|x|y|R3|x|y|R4|"}, settings, asker);
    QCOMPARE(asker.asked, asked);
    QCOMPARE(plan.mixedTeamsAllowed, allowedBefore || yes);
    QCOMPARE(int(plan.teams.size()), planned);
    // Each planned mixed team carries MixedClubText as its club instead of the line's club.
    for (const PlannedTeam& t : plan.teams)
        QCOMPARE(t.form.club, MixedClubText());
}

void TestTeamImport::importsAFileThroughTheWindow()
{
    const int c = InsertCompetition(2, "1 - Doublettes");
    addClub("Club 1", 1);
    registerPlayer(1, "R1", "Martin", "Anne", "Club 1");
    registerPlayer(2, "R2", "Petit", "Marc", "Club 1");
    registerPlayer(3, "R3", "Roux", "Eve", "Club 2");
    registerPlayer(4, "R4", "Blanc", "Paul", "Club 1");
    const QString path = writeFile(db_->folder(),
                                   "Autre club|x|y|R1|x|y|R2|\r\n"          // known players: their club
                                   "Club 1|a|b|R3|c|d|R4\r\n"               // two clubs: a mixed team
                                   "bad|line\r\n"                            // unreadable
                                   "Club 1|Encore|Anne|R1|Autre|Luc|N3|\r\n"  // R1 is taken by line 1
                                   "  |Neuf|Tom|N5|Neuf|Zo\xC3\xA9|N6|\r\n"   // no club at all
                                   "\r\n"
                                   "Club Sept|S|s|N7|T|t|N8|\r\n"              // a new club, created
                                   "Club Huit|U|u|N9|V|v|N10|\r\n");           // and one refused
    setImportFileChooser([&](QWidget*, const QString&) { return path; });

    auto* w = qobject_cast<TeamRegistrationWindow*>(showWindow("Eequipes"));
    QVERIFY(w);
    w->findChild<QCheckBox*>("niveau(1)")->setChecked(false);   // the first team: table A only

    BoxScript boxes;
    boxes.answer(Answer::Yes)      // 100: save every line without asking
        .answer(Answer::Yes)       // mixed teams allowed (line 2)
        .answer(Answer::Yes)       // create the club of line 7
        .answer(Answer::No)        // but not the one of line 8
        .answer(Answer::Ok);       // the summary
    QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);

    // The refused lines raise no box of their own: the summary gives them.
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(" | ")));
    QCOMPARE(boxes.pending(), 0);
    // Five boxes: the first question, the mixed question, two club questions and the summary. No
    // save question comes, because the first Yes saved every line.
    QCOMPARE(boxes.texts.size(), 5);
    QCOMPARE(boxes.texts.at(0), msg(100));
    QCOMPARE(boxes.requests.at(0).buttons, Buttons::YesNoCancel);
    // Each question names its line and the licences or the club it is about.
    QCOMPARE(boxes.texts.at(1), QStringLiteral("Ligne 2 du fichier : licences R3, R4\r\n\r\n"
                                               "Les équipes panachées sont-elles autorisées"));
    QCOMPARE(boxes.texts.at(2), "Ligne 7 du fichier : société Club Sept\r\n\r\n" + msg(92));
    // Club questions offer only Yes or No; the first question alone offers Cancel.
    QCOMPARE(boxes.requests.at(2).buttons, Buttons::YesNo);
    QCOMPARE(boxes.texts.at(3), "Ligne 8 du fichier : société Club Huit\r\n\r\n" + msg(92));
    const QString summary = boxes.texts.at(4);
    QVERIFY2(summary.startsWith("3 équipes enregistrées."), qPrintable(summary));
    QVERIFY(summary.contains("ligne 3 : champs manquants"));
    QVERIFY(summary.contains("ligne 4 : licence R1 déjà prise par la ligne 1"));
    QVERIFY(summary.contains("ligne 5 : le nom du club est obligatoire"));
    QVERIFY(summary.contains("ligne 8 : club non créé (Club Huit)"));
    QVERIFY(!summary.contains("ligne 6"));   // a blank line is no fault
    QVERIFY(!summary.contains(msg(105)));

    QCOMPARE(ScalarInt("SELECT COUNT(DISTINCT equipe) FROM equipes WHERE concours = ?", {c}), 3);
    QCOMPARE(text("SELECT societe FROM equipes WHERE concours = ? AND equipe = 1", {c}), QStringLiteral("Club 1"));
    QCOMPARE(text("SELECT group_concat(nom || ' ' || prenom, ',') FROM (SELECT nom, prenom FROM equipes"
                  " WHERE concours = ? AND equipe = 1 ORDER BY doublon)", {c}),
             QStringLiteral("Martin Anne,Petit Marc"));
    // Team 2 mixes Club 1 and Club 2 players, so it is stored under MixedClubText.
    QCOMPARE(text("SELECT societe FROM equipes WHERE concours = ? AND equipe = 2", {c}), MixedClubText());
    // The line with a refused licence is not saved at all, its other player included.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ? AND licence IN ('N3', '')", {c}), 0);
    // The operator's table boxes hold for every line.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ? AND engage = 1 AND tableau = 'A'", {c}), 6);
    // One evolution row per saved team, each with principal 1 and complement 0, as table A only
    // gives.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ? AND principal = 1 AND complement = 0", {c}), 3);
    // "*Panachée" needs no club row; the club refused is not created.
    QCOMPARE(TableRows("societes").size(), 2);
    QVERIFY(scalar("SELECT 1 FROM societes WHERE societe = 'Club Sept'").isValid());
    // The Yes to the mixed question is passed back to the window.
    QVERIFY(w->mixedTeamsAllowed());
    // The window shows a new entry with the count and the next number.
    QCOMPARE(w->findChild<QComboBox*>("Equipe")->currentText(), QStringLiteral("0004"));
    QCOMPARE(w->findChild<QComboBox*>("Equipe")->count(), 3);
    QVERIFY(w->findChild<QLineEdit*>("Société")->text().isEmpty());
}

void TestTeamImport::noToTheFirstQuestionAsksEachLine()
{
    // One player per team, so each line is a club plus one player.
    const int c = InsertCompetition(1, "3 - Tête à tête");
    registerPlayer(1, "R1", "Martin", "Anne", "Club 1");
    registerPlayer(2, "R2", "Petit", "Marc", "Club 2");
    registerPlayer(3, "R3", "Roux", "Eve", "Club 3");
    // Every line writes club x, but each licence is registered, so the stored Club 1, Club 2 and
    // Club 3 are used.
    const QStringList lines{"x|a|b|R1|", "x|a|b|R2|", "x|a|b|R3|"};

    // Save-all is off, so every line gets the save question.
    ImportSettings s{c, 1, true, true, false};
    int calls = 0;
    // The override counts save questions and answers No to the second; it records nothing, so
    // asked holds only the club question.
    struct Asker : ScriptedAsker {
        int* calls;
        bool askSaveLine(int, const TeamForm&) override { return ++*calls != 2; }   // No to the second line
    } a;
    a.calls = &calls;
    addClub("Club 1", 1);
    addClub("Club 2", 2);
    a.createClub = true;
    const ImportPlan plan = PlanTeamImport(lines, s, a);
    QCOMPARE(calls, 3);
    QCOMPARE(a.asked, QStringList{"3:club Club 3"});   // the club check runs before the question
    QCOMPARE(plan.teams.size(), 2);
    QCOMPARE(plan.teams.at(0).form.team, 1);
    QCOMPARE(plan.teams.at(1).form.team, 2);          // the unsaved line leaves its number to the next
    QCOMPARE(plan.teams.at(1).form.club, QStringLiteral("Club 3"));
    // Club 3 is planned for creation but written only by the commit.
    QCOMPARE(plan.newClubs, QStringList{"Club 3"});
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 0);   // planning writes nothing

    const ImportResult r = CommitTeamImport(plan);
    QVERIFY(r.committed);
    QCOMPARE(r.saved, 2);
    QCOMPARE(text("SELECT group_concat(licence, ',') FROM (SELECT licence FROM equipes WHERE concours = ?"
                  " ORDER BY equipe)", {c}), QStringLiteral("R1,R3"));
    QVERIFY(scalar("SELECT 1 FROM societes WHERE societe = 'Club 3'").isValid());
}

void TestTeamImport::importingTheSameFileTwiceRefusesEveryLicence()
{
    const int c = InsertCompetition(1, "1 - Doublettes");
    addClub("Club 1", 1);
    registerPlayer(1, "R1", "Martin", "Anne", "Club 1");
    registerPlayer(2, "R2", "Petit", "Marc", "Club 1");
    const QStringList lines{"Club 1|Martin|Anne|R1|Petit|Marc|R2|"};
    ImportSettings s{c, 2, true, true, true};
    ScriptedAsker first;
    // Both licences belong to Club 1, which exists, so the first import asks nothing.
    QVERIFY(CommitTeamImport(PlanTeamImport(lines, s, first)).committed);
    QVERIFY(first.asked.isEmpty());
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 2);

    ScriptedAsker again;
    // R1 and R2 are now team 1 of this competition.
    const ImportPlan plan = PlanTeamImport(lines, s, again);
    // Both licences are taken: each is reported, and no team of empty rows is saved.
    QVERIFY(again.asked.isEmpty());
    QVERIFY(plan.teams.isEmpty());

    // The one line gives one skipped entry listing both licences, and its reason joins the two
    // holders with " ; ".
    QCOMPARE(plan.skipped.size(), 1);
    QCOMPARE(plan.skipped.at(0).refusal, ImportRefusal::DuplicateLicence);
    QCOMPARE(plan.skipped.at(0).detail, QStringLiteral("R1, R2"));
    QCOMPARE(SkippedLineReason(plan.skipped.at(0)),
             QStringLiteral("licence R1 déjà inscrite : Martin Anne (Club 1), équipe 1 ; "
                            "licence R2 déjà inscrite : Petit Marc (Club 1), équipe 1"));
}

void TestTeamImport::lateEntriesShareTheFreePlaces()
{
    const int c = InsertCompetition(1, "3 - Tête à tête");
    addClub("Club 1", 1);
    InsertTeams(c, 3, 1, 1);
    // Round 1 of table A drawn: 1-2 and a bye for team 3.
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 1, 1, 1, 2)", {c});
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 1, 2, 3, 0)", {c});
    registerPlayer(1, "R1", "A", "a", "Club 1");
    registerPlayer(2, "R2", "B", "b", "Club 1");
    registerPlayer(3, "R3", "C", "c", "Club 1");

    ScriptedAsker asker;
    // Table A only, save-all on, so the new-match question is the only one that can come.
    const ImportPlan plan = PlanTeamImport({"Club 1|A|a|R1|", "Club 1|B|b|R2|", "Club 1|C|c|R3|"},
                                           ImportSettings{c, 1, true, false, true}, asker);
    // The first takes the bye, the second gets a match of its own (asked), the third meets it.
    QCOMPARE(asker.asked, QStringList{"2:new match 1"});
    QCOMPARE(plan.teams.size(), 3);
    const ImportResult r = CommitTeamImport(plan);
    QVERIFY2(r.committed, qPrintable(r.error));
    QCOMPARE(r.placed.size(), 2);
    QCOMPARE(r.placed.at(0).team, 4);
    QCOMPARE(r.placed.at(0).lineNumber, 1);
    QCOMPARE(r.placed.at(0).placement.opponent, 3);
    QCOMPARE(r.placed.at(1).team, 6);
    QCOMPARE(r.placed.at(1).placement.opponent, 5);
    // Round 1 now has three matches: the two drawn and the new one of teams 5 and 6.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM scores WHERE concours = ? AND tableau = 1 AND tour = 1", {c}), 3);
    QCOMPARE(ScalarInt("SELECT Equipe_2 FROM scores WHERE concours = ? AND Equipe_1 = 5", {c}), 6);

    // With a result in the table, every line entering it is refused, without its
    // question: there is nothing to save.
    exec("UPDATE scores SET score_1 = 13, score_2 = 5 WHERE concours = ? AND rencontre = 1", {c});
    registerPlayer(4, "R4", "D", "d", "Club 1");
    ScriptedAsker refused;
    // Save-all is off, yet no save question comes, because the line is refused first.
    const ImportPlan none = PlanTeamImport({"Club 1|D|d|R4|"}, ImportSettings{c, 1, true, true, false}, refused);
    QVERIFY(none.teams.isEmpty());
    QVERIFY(refused.asked.isEmpty());
    QCOMPARE(none.skipped.size(), 1);
    QCOMPARE(none.skipped.at(0).refusal, ImportRefusal::TableHasResult);
    QCOMPARE(SkippedLineReason(none.skipped.at(0)), QStringLiteral("le tableau A a déjà un résultat"));
}

void TestTeamImport::lateTeamsOfBothTablesEnterTableAOnly()
{
    const int c = InsertCompetition(2, "3 - Tête à tête");
    addClub("Club 1", 1);
    InsertTeams(c, 2, 3, 1);
    // Table A drawn without a free place; table B drawn and with a result.
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 1, 1, 1, 2)", {c});
    // Table B already has a 13–4 result, so no team can enter it.
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
         " VALUES (?, 2, 1, 1, 1, 2, 13, 4)", {c});
    const QStringList lines{"Club 1|A|a|L1|", "Club 1|B|b|L2|", "Club 1|C|c|L3|"};

    // No to the table-A question refuses its line; table B asks and refuses nothing.
    struct Asker : ScriptedAsker {
        bool askNewMatch(int line, const TeamForm&, Table table) override
        {
            asked << QString("%1:new match %2").arg(line).arg(TableCode(table));
            // No to the first new-match question, Yes from the second on.
            return asked.size() > 1;
        }
    } asker;
    // Both boxes are ticked, so the teams are engaged in both tables, yet table B, with its
    // result, takes none.
    const ImportPlan plan = PlanTeamImport(lines, ImportSettings{c, 1, true, true, true}, asker);
    QCOMPARE(asker.asked, (QStringList{"1:new match 1", "2:new match 1"}));
    QCOMPARE(plan.skipped.size(), 1);
    QCOMPARE(plan.skipped.at(0).lineNumber, 1);
    QCOMPARE(plan.skipped.at(0).refusal, ImportRefusal::NewMatchRefused);
    QCOMPARE(plan.skipped.at(0).detail, QStringLiteral("A"));
    QCOMPARE(plan.teams.size(), 2);

    const ImportResult r = CommitTeamImport(plan);
    QVERIFY2(r.committed, qPrintable(r.error));
    // Line 2 got a match of its own, line 3 took its bye side.
    QCOMPARE(r.placed.size(), 1);
    QCOMPARE(r.placed.at(0).lineNumber, 3);
    QCOMPARE(r.placed.at(0).placement.opponent, 3);
    // Table B keeps its one match.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM scores WHERE concours = ? AND tableau = 2", {c}), 1);
    // Both new teams get table A only in evolution, though their engage is 3.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ? AND equipe > 2"
                 " AND principal = 1 AND complement = 0", {c}), 2);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ? AND equipe > 2 AND engage = 3", {c}), 2);
    const QString summary = ImportSummaryText(plan, r);
    QVERIFY(summary.contains("ligne 1 : le tableau A est lancé"));
    // The placement line names the file line and the table, followed by the match text for teams 4
    // and 3.
    QVERIFY(summary.contains("ligne 3, tableau A : " + MatchCanStartText(4, 3)));
}

void TestTeamImport::aPlanThatNoLongerFitsWritesNothing()
{
    const int c = InsertCompetition(1, "3 - Tête à tête");
    ScriptedAsker asker;
    // Both lines name the same unknown club.
    const ImportPlan plan = PlanTeamImport({"Nouveau club|A|a|N1|", "Nouveau club|B|b|N2|"},
                                           ImportSettings{c, 1, true, true, true}, asker);
    QCOMPARE(plan.newClubs, QStringList{"Nouveau club"});   // asked once for both lines
    QCOMPARE(asker.asked, QStringList{"1:club Nouveau club"});
    QCOMPARE(plan.teams.size(), 2);
    // Team 2 is registered meanwhile: the second planned team can no longer be new.
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, societe) VALUES (?, 2, 0, 'X', 'C')", {c});
    const ImportResult r = CommitTeamImport(plan);
    QVERIFY(!r.committed);
    QVERIFY(r.error.contains("ligne 2"));
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 1);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ?", {c}), 0);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes"), 0);
}

// Through the window: while the operator answers the club question of line 2, another
// program writes what refuses line 1, read as fitting when that line was read: one of its
// licences registered, or a result in the table it entered late. The import writes
// nothing, the club of line 2 included, and says which line stopped it.
void TestTeamImport::aLineRefusedByAWriteElsewhereDuringTheQuestionsWritesNothing_data()
{
    QTest::addColumn<bool>("tableDrawn");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("newMatchAsked");   // line 2's new-match question, after its club question
    QTest::newRow("licence registered")
        << false << QStringLiteral("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, engage)"
                                   " VALUES (?, 9, 0, 'Autre', 'Zoé', 'n1', 'Club 2', 1)")
        << false;
    QTest::newRow("result in the table entered late")
        << true << QStringLiteral("UPDATE scores SET score_1 = 13, score_2 = 7, score_reel = 1"
                                  " WHERE concours = ? AND tableau = 1 AND tour = 1 AND rencontre = 1")
        << true;
}

void TestTeamImport::aLineRefusedByAWriteElsewhereDuringTheQuestionsWritesNothing()
{
    QFETCH(bool, tableDrawn);
    QFETCH(QString, write);
    QFETCH(bool, newMatchAsked);
    const int c = InsertCompetition(2, "1 - Doublettes");
    addClub("Club 1", 1);
    if (tableDrawn) {
        // Table A drawn with a bye: line 1 takes it without a question.
        InsertTeams(c, 3, 1, 1);
        AddMatch(c, Table::A, 1, 1, 1, 2);
        AddMatch(c, Table::A, 1, 2, 3, 0);
    }
    const QString path = writeFile(db_->folder(),
                                   "Club 1|Martin|Anne|N1|Petit|Marc|N2|\r\n"
                                   "Club Neuf|Roux|Eve|N3|Blanc|Paul|N4|\r\n");
    setImportFileChooser([&](QWidget*, const QString&) { return path; });
    auto* w = qobject_cast<TeamRegistrationWindow*>(showWindow("Eequipes"));
    QVERIFY(w);

    // A snapshot of every table the import could write.
    const auto stored = [] {
        return TableRows("equipes") + TableRows("evolution") + TableRows("scores") + TableRows("societes");
    };
    const QString clubQuestion = "Ligne 2 du fichier : société Club Neuf\r\n\r\n" + msg(92);
    QStringList texts;
    QList<Icon> icons;
    QString elsewhere = QStringLiteral("not run");
    QStringList afterElsewhere;
    setBoxAnswerer([&](const BoxRequest& r) {
        texts << r.text;
        icons << r.icon;
        if (r.text == clubQuestion) {
            elsewhere = commitElsewhere(write, {c});
            afterElsewhere = stored();
        }
        // Every question is answered Yes, so no answer refuses a line.
        return BoxReply{r.buttons == Buttons::Ok ? Answer::Ok : Answer::Yes, QString()};
    });
    QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);
    setBoxAnswerer({});

    // The other connection's write must commit while the import waits on its question.
    QVERIFY2(elsewhere.isEmpty(), qPrintable(elsewhere));
    QStringList asked{msg(100), clubQuestion};
    if (newMatchAsked)
        asked << "Ligne 2 du fichier : société Club Neuf, licences N3, N4\r\n\r\n" + NewMatchQuestionText(Table::A);
    // Every box but the last is one of the expected questions; the last is the refusal.
    QCOMPARE(texts.mid(0, texts.size() - 1), asked);
    QCOMPARE(texts.last(), QStringLiteral("L'équipe de la ligne 1 ne peut plus être enregistrée telle qu'elle a été lue :"
                                         " aucune équipe n'a été importée."));
    QCOMPARE(icons.last(), Icon::Critical);
    // The other program's write alone: no team of the file, no evolution row, no new club.
    QCOMPARE(stored(), afterElsewhere);
    // SQLite's GLOB is case-sensitive, so 'N?' counts the file's N1 to N4 but not the other
    // program's n1.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ? AND licence GLOB 'N?'", {c}), 0);
    QVERIFY(!scalar("SELECT 1 FROM societes WHERE societe = 'Club Neuf'").isValid());
}

void TestTeamImport::cancelledDialogOrCancelReadsNothing()
{
    const int c = InsertCompetition(1, "3 - Tête à tête");
    const QString path = writeFile(db_->folder(), "C|A|a|1|\r\n");
    QString chosen;
    // An empty path is what a cancelled dialog gives; the chooser records the title it was passed.
    setImportFileChooser([&](QWidget*, const QString& title) {
        chosen = title;
        return QString();
    });
    auto* w = qobject_cast<TeamRegistrationWindow*>(showWindow("Eequipes"));
    QVERIFY(w);
    {
        BoxScript boxes;
        QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);
        // No box at all, not even the first question.
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(chosen, msg(22) + " - " + msg(2));
    }
    setImportFileChooser([&](QWidget*, const QString&) { return path; });
    {
        BoxScript boxes;
        // Cancel at the first question ends the import before any line is stored.
        boxes.answer(Answer::Cancel);
        QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{msg(100)});
    }
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 0);
}

namespace {
QString cancelText(QFileDialog& dialog)
{
    // Without a button box or a Cancel button, the result is an empty string.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QPushButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
    // The & marks a keyboard mnemonic and is removed so that the text compares as shown.
    return cancel ? cancel->text().remove(QLatin1Char('&')) : QString();
}
}

void TestTeamImport::qtTextsAreFrenchWhenInstalled()
{
    // Without Qt's translations the program goes on with Qt's English texts.
    QVERIFY(!installQtFrench(db_->folder() + "/absent"));
    QCOMPARE(cancelText(*NewImportFileDialog(nullptr, QStringLiteral("Importation"))), QStringLiteral("Cancel"));
    // This part needs Qt's French translations installed on the system; the failure message says
    // where they come from.
    QVERIFY2(installQtFrench(), "qtbase_fr in the system's Qt translations (qt6-translations-l10n)");
    const std::unique_ptr<QFileDialog> dialog = NewImportFileDialog(nullptr, QStringLiteral("Importation"));
    dialog->show();
    QCOMPARE(cancelText(*dialog), QStringLiteral("Annuler"));
    // The folder label of Qt's own file dialog must no longer show its English text.
    auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn);
    QVERIFY2(!lookIn->text().contains("Look in"), qPrintable(lookIn->text()));
}

void TestTeamImport::importDialogStartsInTheLastFolderAndOffersTeamLists()
{
    // Clears any folder left by an earlier test, so the dialog starts in the home folder.
    forgetLastImportFolder();
    {
        const std::unique_ptr<QFileDialog> dialog = NewImportFileDialog(nullptr, QStringLiteral("Importation"));
        QCOMPARE(dialog->directory().absolutePath(), QDir(QDir::homePath()).absolutePath());
        const QStringList filters = dialog->nameFilters();
        // Two filters: the team-list extensions first, selected by default, then all files.
        QCOMPARE(filters.size(), 2);
        QVERIFY2(filters.at(0).endsWith("(*.dat *.txt *.csv)"), qPrintable(filters.at(0)));
        QVERIFY2(filters.at(1).endsWith("(*)"), qPrintable(filters.at(1)));
        QCOMPARE(dialog->selectedNameFilter(), filters.at(0));
    }
    InsertCompetition(1, "3 - Tête à tête");
    const QString folder = db_->folder() + "/listes";
    QVERIFY(QDir().mkpath(folder));
    const QString path = writeFile(folder, "C|A|a|1|\r\n");
    setImportFileChooser([&](QWidget*, const QString&) { return path; });
    auto* w = qobject_cast<TeamRegistrationWindow*>(showWindow("Eequipes"));
    QVERIFY(w);
    {
        BoxScript boxes;
        // Cancel at the first question still remembers the folder of the chosen file.
        boxes.answer(Answer::Cancel);
        QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);
    }
    // A new dialog opens in the remembered folder.
    QCOMPARE(NewImportFileDialog(nullptr, QString())->directory().absolutePath(), QDir(folder).absolutePath());
    // A folder that is gone: the home folder again.
    QVERIFY(QDir(folder).removeRecursively());
    QCOMPARE(NewImportFileDialog(nullptr, QString())->directory().absolutePath(),
             QDir(QDir::homePath()).absolutePath());
    // Forgotten again, so later tests start from the home folder.
    forgetLastImportFolder();
}

namespace {
// The names of the files of a folder that the process opens while it watches.
class OpenedFiles {
public:
    // Non-blocking so that names() reads until nothing is left without waiting; close-on-exec
    // keeps the descriptor out of child processes.
    explicit OpenedFiles(const QString& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // A failed init leaves fd_ negative; watching() reports it, and a read on it fails at
        // once.
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~OpenedFiles()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool watching() const { return fd_ >= 0; }
    QStringList names()
    {
        // Aligned so that the buffer can be read as inotify_event records.
        alignas(inotify_event) char buffer[8192];
        ssize_t n = 0;
        // Ends when read returns 0 or -1; with the non-blocking descriptor, -1 means no event is
        // left.
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Events about the watched folder itself carry no name; only those about a file in
                // it do.
                if (event->len > 0)
                    names_ << QFile::decodeName(event->name);
                // Each record is the fixed header plus len bytes of padded name, so the next one
                // starts right after them.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        // Names accumulate across calls, and a file opened twice appears twice.
        return names_;
    }
private:
    int fd_;
    QStringList names_;
};
}

void TestTeamImport::theDatabasesOwnFilesAreRefusedUnopened_data()
{
    QTest::addColumn<QString>("chosen");      // beside the database, or a copy elsewhere
    QTest::addColumn<bool>("refused");
    QTest::newRow("the database") << "ConcoursZub.db" << true;
    QTest::newRow("its journal") << "ConcoursZub.db-wal" << true;
    QTest::newRow("its -shm") << "ConcoursZub.db-shm" << true;
    QTest::newRow("its lock file") << "ConcoursZub.db.lock" << true;
    QTest::newRow("its journal marker") << "ConcoursZub.db.journal-id" << true;
    // Made a hard link to the database below: the same file under another name.
    QTest::newRow("another name of the database") << "equipes.dat" << true;
    // A copy is a different file with the same bytes.
    QTest::newRow("a copy of it elsewhere") << "copie/ConcoursZub.db" << false;
}

// The database or one of its files chosen as a team list is refused, told as the
// competitions file, without a descriptor of it opened (closing one would drop
// SQLite's locks on the file); a copy of the database is another file, refused as
// any file that is not text.
void TestTeamImport::theDatabasesOwnFilesAreRefusedUnopened()
{
    QFETCH(QString, chosen);
    QFETCH(bool, refused);
    const int c = InsertCompetition(1, "3 - Tête à tête");
    const QString folder = db_->folder();
    const QString file = Database::path();
    const QString path = folder + "/" + chosen;
    if (chosen == "equipes.dat")
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(path).constData()) == 0);
    if (chosen.startsWith("copie/")) {
        QVERIFY(QDir(folder).mkdir("copie"));
        QVERIFY(QFile::copy(file, path));
    }
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));

    // Watching starts only after the link and the copy exist, so the opens made while setting them
    // up are not recorded.
    OpenedFiles opened(folder);
    QVERIFY(opened.watching());
    QStringList lines;
    // A refused file must come back as DatabaseFile with no lines; the copy is read and comes back
    // as NotText.
    const ImportFileStatus status = ReadImportFile(path, lines);
    QCOMPARE(IsDatabaseFile(path), refused);
    if (!refused) {
        // Another file, opened and read: a database is no text.
        QCOMPARE(status, ImportFileStatus::NotText);
        return;
    }
    QCOMPARE(status, ImportFileStatus::DatabaseFile);
    QVERIFY(lines.isEmpty());

    // The import through the team registration window.
    setImportFileChooser([&](QWidget*, const QString&) { return path; });
    auto* w = qobject_cast<TeamRegistrationWindow*>(showWindow("Eequipes"));
    QVERIFY(w);
    {
        BoxScript boxes;
        // One Ok for the single warning.
        boxes.answer(Answer::Ok);
        QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.texts.at(0), "Le fichier " + QDir::toNativeSeparators(path)
                                        + " est le fichier des concours de Varlune (sa base de données ou l'un de ses "
                                          "fichiers de journal et de verrou), pas une liste d'équipes : rien n'a été "
                                          "importé.");
    }
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 0);
    // Any open of a file named like the database, or of the link, during the read or the window
    // flow fails the test.
    for (const QString& name : opened.names())
        QVERIFY2(!name.startsWith("ConcoursZub.db") && name != "equipes.dat", qPrintable(name + " was opened"));
}

// Creates the application that widget tests need and runs every slot; the moc include supplies the
// meta-object for the class declared in this source file.
QTEST_MAIN(TestTeamImport)
#include "tst_teamimport.moc"
