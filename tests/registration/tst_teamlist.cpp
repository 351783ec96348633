/*
 * Checks the team list from the database to the screen and the file. TeamListExportLines turns a
 * heading and the team rows into fixed-width lines, and TeamListExportBytes turns those lines into
 * 8-bit bytes ending in CR LF. The list window fills its grid and writes the same bytes to
 * listEquipes.csv, sorts on right clicks and runs the printout hook registered with
 * setTeamListPrinter. Windows are registered once in initTestCase. Every test gets a new
 * TestDatabase in init, and cleanup closes the windows and clears the printer hook before that
 * database is destroyed.
 */
#include "registration/listsort.h"
#include "core/competitionstate.h"
#include "registration/registrationwindows.h"
#include "registration/teamexport.h"
#include "registration/teamlistwindow.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {
// Writes one row of equipes: slot goes into doublon, the player's place in the team, and a null
// QVariant for tableau stores no table letter.
void addPlayer(int c, int team, int slot, const QString& nom, const QString& prenom, const QString& licence,
               const QString& club, const QVariant& tableau)
{
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, tableau)"
         " VALUES (?, ?, ?, ?, ?, ?, ?, ?)", {c, team, slot, nom, prenom, licence, club, tableau});
}

// Gives "(missing)" rather than an empty array when the file cannot be opened, so a failed
// comparison shows an absent file apart from an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A doublette competition of two teams; team 2 has no table letter stored.
int tinyCompetition()
{
    const int c = InsertCompetition(2, "1 - Doublettes", "2026-03-07");
    exec("UPDATE concours SET lieu = 'Saint-Étienne', categorie = 'Vétérans' WHERE concours = ?", {c});
    // The rows go in out of order (team 2 first, slot 1 before slot 0), yet the expected lines
    // come out by team and then slot, so the export does its own ordering.
    addPlayer(c, 2, 0, "Roux", "Eve", "L3", "Œuvre", QVariant(QMetaType(QMetaType::QString)));
    addPlayer(c, 1, 1, "Bartholomé-Delacroix de la", "Jean-Christophe", "L2", "Boule d'Or", "A");
    addPlayer(c, 1, 0, "Dupont", "Jean", "L1", "Boule d'Or", "A");
    addPlayer(c, 2, 1, "Petit", "Luc", "L4", "Œuvre", QVariant(QMetaType(QMetaType::QString)));
    CompetitionState::instance().load(c);   // doublettes: two players per team
    return c;
}
}

class TestTeamList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterRegistrationWindows(); }
    void init() { db_.emplace(); }
    // The printer hook is cleared because the one set in printButtonRunsTheRegisteredPrintout
    // captures a local by reference, which must not be called once that test has returned.
    void cleanup()
    {
        CloseAllWindows();
        setTeamListPrinter({});
        db_.reset();
    }

    void exportLinesOfATinyCompetition();
    void exportFieldsKeepTheirWidthInBytes_data();
    void exportFieldsKeepTheirWidthInBytes();
    void disciplineWord_data();
    void disciplineWord();
    void windowFillsTheGridAndTheFile();
    void rightClickSortsAndReverses();
    void sortOrders_data();
    void sortOrders();
    void printButtonRunsTheRegisteredPrintout();
    void unwritableFileIsReported();

private:
    // Optional so that each test can build a new database in init and drop it in cleanup.
    std::optional<TestDatabase> db_;
};

void TestTeamList::exportLinesOfATinyCompetition()
{
    const int c = tinyCompetition();
    const QStringList lines = TeamListExportLines(TeamListHeadingFor(c, CompetitionState::instance().discipline()), TeamListRows(c));
    const QString blanks50(50, ' ');
    // The third argument of leftJustified cuts as well as pads, so every field comes out exactly n
    // characters wide.
    auto pad = [](const QString& t, int n) { return t.leftJustified(n, ' ', true); };
    // Three heading lines come first, then two lines for each player: 50 blanks, name-first name
    // in 40 and licence in 15; then the team number in 20, the club in 30, and a blank followed by
    // the table letter.
    const QStringList expected{
        "Saint-Étienne",
        "Concours du " + FormatDate(QDate(2026, 3, 7)) + "  Doublettes Vétérans AB",
        pad(msg(17), 10) + pad(msg(18), 30) + pad(msg(19) + "-" + msg(20), 40) + pad(msg(21), 15),
        blanks50 + pad("Dupont-Jean", 40) + pad("L1", 15),
        pad("1", 20) + pad("Boule d'Or", 30) + " A",
        // A name and first name longer than 40 characters are cut to 40.
        blanks50 + "Bartholomé-Delacroix de la-Jean-Christop" + pad("L2", 15),
        pad("1", 20) + pad("Boule d'Or", 30) + " A",
        blanks50 + pad("Roux-Eve", 40) + pad("L3", 15),
        pad("2", 20) + pad("Œuvre", 30) + " ",   // no table letter: ends with the blank
        blanks50 + pad("Petit-Luc", 40) + pad("L4", 15),
        pad("2", 20) + pad("Œuvre", 30) + " ",
    };
    QCOMPARE(lines, expected);
    // Widths worked out: 50 + 40 + 15 = 105 for a player line, 20 + 30 + 2 = 52 for a team line,
    // and 51 when the letter is null and only the blank is left.
    QCOMPARE(lines.at(3).size(), 105);
    QCOMPARE(lines.at(4).size(), 52);
    QCOMPARE(lines.at(8).size(), 51);

    // 8-bit text, every line ended by CR LF; a character the code page lacks becomes '?'.
    const QByteArray bytes = TeamListExportBytes(lines);
    // The accented letter of the location takes a single byte in the file, not the two bytes it
    // takes in UTF-8.
    QVERIFY(bytes.startsWith("Saint-\xC9tienne\r\nConcours du "));
    QVERIFY(bytes.endsWith(QByteArray("2") + QByteArray(19, ' ') + "\x8Cuvre" + QByteArray(26, ' ') + "\r\n"));
    QCOMPARE(bytes.count("\r\n"), 11);
    // Eleven CR LF pairs and eleven '\n' in all means that no line ends with a bare LF.
    QCOMPARE(bytes.count('\n'), 11);
    // The emoji is a surrogate pair in QString, yet it becomes a single '?', so the conversion
    // goes by whole characters and not by UTF-16 units.
    QCOMPARE(TeamListExportBytes({QString::fromUtf8("a\xF0\x9F\x8E\xB3" "b")}), QByteArray("a?b\r\n"));
    // Windows-1252 holds the euro sign, the oe ligatures, the curly quotes and Latin-1;
    // the C1 controls and other scripts become '?'.
    QCOMPARE(TeamListExportBytes({QString::fromUtf8("\xC5\x92uvray \xE2\x82\xAC \xC5\x93 \xE2\x80\x99 \xC3\xBF "
                                                    "\xC5\x82 \xC2\x80")}),
             QByteArray("\x8Cuvray \x80 \x9C \x92 \xFF ? ?\r\n"));

    // A competition without a team: the three header lines.
    const int empty = InsertCompetition(1, "2 - Triplettes");
    // The heading is built with 3 players directly, without loading the state; with no team rows,
    // only the location, date and column lines are left.
    QCOMPARE(TeamListExportLines(TeamListHeadingFor(empty, 3), TeamListRows(empty)).size(), 3);
}

// Each row gives the 30 club bytes the export must write. 29 'C' plus an emoji is 30 characters,
// so it fits exactly as 29 'C' and '?'. 30 'C' plus an emoji drops the emoji. An e with a
// combining mark that would straddle the width is left out whole, and a blank fills the 30th byte.
void TestTeamList::exportFieldsKeepTheirWidthInBytes_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QString>("club");
    QTest::addColumn<QByteArray>("clubField");   // the club's 30 bytes as written
    const QString emoji = QStringLiteral("\U0001F3B3");
    QTest::newRow("an emoji") << "Boule " + emoji << "L" + emoji << "Club " + emoji + " X"
                              << QByteArray("Club ? X") + QByteArray(22, ' ');
    QTest::newRow("a club at its length") << "Nom" << "L1" << QString(29, 'C') + emoji
                                          << QByteArray(29, 'C') + "?";
    QTest::newRow("an emoji across the width") << "Nom" << "L1" << QString(30, 'C') + emoji << QByteArray(30, 'C');
    QTest::newRow("outside the code page") << QStringLiteral("Łukasz") << QStringLiteral("Ł1") << QStringLiteral("Kraków Ł")
                                           << QByteArray("Krak\xF3w ?") + QByteArray(22, ' ');
    QTest::newRow("a combining mark") << QStringLiteral("Zoe\u0308") << "L1" << QString(29, 'C') + QStringLiteral("e\u0301")
                                      << QByteArray(29, 'C') + " ";
}

void TestTeamList::exportFieldsKeepTheirWidthInBytes()
{
    QFETCH(QString, nom);
    QFETCH(QString, licence);
    QFETCH(QString, club);
    QFETCH(QByteArray, clubField);
    const int c = InsertCompetition(1, "3 - Tête à tête");
    addPlayer(c, 7, 0, nom, "Jean", licence, club, "A");
    const QStringList lines = TeamListExportLines(TeamListHeadingFor(c, 1), TeamListRows(c));
    QCOMPARE(lines.size(), 5);
    // Splitting on '\n' leaves each line with its CR, which is why the sizes below count one byte
    // more.
    const QList<QByteArray> written = TeamListExportBytes(lines).split('\n');
    // Every field at its place: the names in bytes 51 to 90, the licence to 105; the
    // club in bytes 21 to 50, the table letter in 52.
    const QByteArray first = written.at(3), second = written.at(4);
    QCOMPARE(first.size(), 105 + 1);   // and its CR
    QCOMPARE(second.size(), 52 + 1);
    QCOMPARE(first.left(50), QByteArray(50, ' '));
    QCOMPARE(second.left(20), QByteArray("7") + QByteArray(19, ' '));
    QCOMPARE(second.mid(20, 30), clubField);
    // Bytes 51 and 52 hold the blank and the table letter, and the CR follows at once.
    QCOMPARE(second.mid(50, 3), QByteArray(" A\r"));
}

void TestTeamList::disciplineWord_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<QString>("word");
    QTest::newRow("1") << 1 << " Tête à tête ";
    QTest::newRow("2") << 2 << " Doublettes ";
    QTest::newRow("3") << 3 << " Triplettes ";
    // A count of 0 gives the same word as 3.
    QTest::newRow("0") << 0 << " Triplettes ";
}

void TestTeamList::disciplineWord()
{
    QFETCH(int, players);
    QFETCH(QString, word);
    TeamListHeading h;
    h.date = "D";
    h.category = "C";
    h.players = players;
    // Only date, category and players are set: the word brings its own blanks on both sides, which
    // separate it from the date and the category.
    QCOMPARE(TeamListExportLines(h, {}).at(1), "Concours du D " + word + "C");
}

void TestTeamList::windowFillsTheGridAndTheFile()
{
    const int c = tinyCompetition();
    auto* w = qobject_cast<TeamListWindow*>(showWindow("listeq"));
    QVERIFY(w);
    // The title joins messages 30 and 1 with the competition number padded to six digits.
    QCOMPARE(w->windowTitle(), msg(30) + " - " + msg(1) + " " + ZeroPad(c, 6));
    Grid* g = w->grid();
    QCOMPARE(g->objectName(), QStringLiteral("Les_équipes"));
    QCOMPARE(g->cols(), 5);
    // Five rows: the header and the four players of tinyCompetition.
    QCOMPARE(g->rows(), 5);
    // The header cell is cut or padded to seven characters.
    QCOMPARE(g->textMatrix(0, 0), msg(17).leftJustified(7, ' ', true));
    QCOMPARE(g->textMatrix(0, 4), QStringLiteral("Tableau"));
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("Dupont Jean"));
    QCOMPARE(g->textMatrix(2, 1), QStringLiteral("Bartholomé-Delacroix de la Jean-Christophe"));   // whole on screen
    QCOMPARE(g->textMatrix(3, 0), QStringLiteral("2"));
    QCOMPARE(g->textMatrix(3, 4), QStringLiteral("A"));   // no table letter shows "A"
    // Showing the window has already written the file into the database folder, with the same
    // bytes as the export built directly.
    const QString path = db_->folder() + "/listEquipes.csv";
    const QByteArray first = readFile(path);
    QCOMPARE(first, TeamListExportBytes(TeamListExportLines(TeamListHeadingFor(c, 2), TeamListRows(c))));

    // A new team, then the window activated again: the rows follow, none twice.
    addPlayer(c, 3, 0, "Neuf", "Léa", "L5", "Club", "B");
    addPlayer(c, 3, 1, "Neuf", "Tom", "L6", "Club", "B");
    // Called directly to run the refresh that window activation triggers.
    w->FillTeamListAndExport();
    // Seven rows: the header plus six players, so the grid was filled again rather than added to.
    QCOMPARE(g->rows(), 7);
    QCOMPARE(g->textMatrix(6, 4), QStringLiteral("B"));
    // The new team line: "3" padded to 20, then "Club" with 27 blanks, which is the 30-byte club
    // field followed by the separating blank, then "B".
    QVERIFY(readFile(path).endsWith(QByteArray("3") + QByteArray(19, ' ') + "Club" + QByteArray(27, ' ') + "B\r\n"));
}

void TestTeamList::rightClickSortsAndReverses()
{
    tinyCompetition();
    auto* w = qobject_cast<TeamListWindow*>(showWindow("listeq"));
    QVERIFY(w);
    Grid* g = w->grid();
    // The click point lies in column 0 of row 2; rows 1 and 2 both hold team 1 at that moment.
    const QPoint cell = g->visualRect(g->model()->index(2, 0)).center();
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, cell);
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("2"));   // rows 1 and 2 held the same team: descending
    QCOMPARE(g->textMatrix(4, 0), QStringLiteral("1"));
    QCOMPARE(g->textMatrix(0, 0), msg(17).leftJustified(7, ' ', true));   // the header stays
    // A second right click on the same column turns the order back to ascending.
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, cell);
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("1"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("1"));   // any other button sorts nothing

    // Texts: rows 1 and 2 now read "Dupont Jean", "Bartholomé..." (falling): ascending,
    // then the next click descending.
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("Dupont Jean"));
    w->SortTeamList(1);
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("Bartholomé-Delacroix de la Jean-Christophe"));
    // Sorting the same column again reverses the order: descending puts "Roux Eve" first, the
    // greatest of the four names.
    w->SortTeamList(1);
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("Roux Eve"));
    // Right of every column: the last column.
    w->SortTeamList(-1);
    QCOMPARE(g->textMatrix(1, 4), QStringLiteral("A"));
}

void TestTeamList::sortOrders_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("team");
    QTest::addColumn<int>("player");
    using O = Grid::SortOrder;
    QTest::newRow("numbers rising") << "1" << "2" << int(O::NumericDescending) << int(O::NumericDescending);
    QTest::newRow("numbers equal") << "3" << "3" << int(O::NumericDescending) << int(O::NumericDescending);
    QTest::newRow("numbers falling") << "10" << "9" << int(O::NumericAscending) << int(O::NumericAscending);
    QTest::newRow("texts falling") << "b" << "a" << int(O::GenericAscending) << int(O::StringNoCaseAscending);
    QTest::newRow("texts rising") << "a" << "b" << int(O::GenericDescending) << int(O::StringNoCaseDescending);
    QTest::newRow("texts equal") << "a" << "a" << int(O::GenericDescending) << int(O::StringNoCaseDescending);
    QTest::newRow("character codes") << "a" << "B" << int(O::GenericAscending) << int(O::StringNoCaseAscending);
}

void TestTeamList::sortOrders()
{
    QFETCH(QString, first);
    QFETCH(QString, next);
    QFETCH(int, team);
    QFETCH(int, player);
    QCOMPARE(int(TeamListSortOrder(first, next)), team);
    QCOMPARE(int(PlayerListSortOrder(first, next)), player);
    // NextDifferentText returns the first text unlike the first entry, or the first entry itself
    // when all entries are equal.
    QCOMPARE(NextDifferentText({"1", "1", "1"}), QStringLiteral("1"));
    QCOMPARE(NextDifferentText({"1", "1", "4", "2"}), QStringLiteral("4"));
}

void TestTeamList::printButtonRunsTheRegisteredPrintout()
{
    const int c = InsertCompetition();
    CompetitionState::instance().load(c);
    addPlayer(c, 1, 0, "A", "a", "L1", "C", "A");
    auto* w = qobject_cast<TeamListWindow*>(showWindow("listeq"));
    QVERIFY(w);
    w->SortTeamList(0);   // a single row: nothing to sort, nothing breaks
    // Two rows: the header and the one player.
    QCOMPARE(w->grid()->rows(), 2);
    {
        BoxScript boxes;
        boxes.answer(Answer::Ok);
        QTest::mouseClick(w->findChild<QPushButton*>("imprimer"), Qt::LeftButton);
        QCOMPARE(boxes.texts.size(), 1);   // nothing registered yet: the operator is told
    }
    int printed = 0;
    // Once a hook is registered, a click runs it exactly once and no message box appears.
    setTeamListPrinter([&] { ++printed; });
    BoxScript boxes;
    QTest::mouseClick(w->findChild<QPushButton*>("imprimer"), Qt::LeftButton);
    QCOMPARE(printed, 1);
    QVERIFY(boxes.texts.isEmpty());
}

void TestTeamList::unwritableFileIsReported()
{
    tinyCompetition();
    const QString folder = programFolder();
    // The folder is pointed at a place that does not exist only while the window opens, so the
    // export written during the opening fails; it is put back at once for the later code.
    setProgramFolder(folder + "/no/such/folder");
    BoxScript boxes;
    // The scripted Ok closes the box that reports the failure.
    boxes.answer(Answer::Ok);
    auto* w = qobject_cast<TeamListWindow*>(showWindow("listeq"));
    setProgramFolder(folder);
    QVERIFY(w);
    QCOMPARE(w->grid()->rows(), 5);   // the list is shown all the same
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.at(0).contains("listEquipes.csv"));
}

QTEST_MAIN(TestTeamList)
#include "tst_teamlist.moc"
