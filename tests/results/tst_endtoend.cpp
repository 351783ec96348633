// One whole competition through the program's real windows only, as the organiser
// plays it at the desk: keys and clicks on the controls found by name, message
// boxes answered by their text through the box answerer. The database is only read,
// at the end, to check what the windows wrote.
#include "app/programwindows.h"
#include "core/mainwindow.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/windows.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowdriver.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

// Answers every box by the first rule whose text it contains; one-shot rules first,
// in order, then the standing ones. A box no rule knows is answered the harmless
// way and noted.
class BoxRules {
public:
    BoxRules()
    {
        // The answerer is installed for the whole process and captures this object, so a BoxRules
        // must outlive every box shown while it is in place. Each box text is logged in texts
        // before matching, so failure messages can show every box seen so far.
        setBoxAnswerer([this](const BoxRequest& r) {
            texts << r.text;
            BoxReply reply;
            // One-shot rules are tried in the order they were added, and the first whose text is
            // contained in the box wins. Two rules with the same text are therefore used up one
            // box at a time.
            for (auto it = once_.begin(); it != once_.end(); ++it)
                if (r.text.contains(it->first)) {
                    reply.answer = it->second;
                    met << it->first;
                    // The matched rule is erased, and the function returns at once so the
                    // invalidated iterator is never advanced.
                    once_.erase(it);
                    return reply;
                }
            // Standing rules are never used up and are consulted only after no one-shot rule
            // matched, so an expected box wins over a standing rule with overlapping text.
            for (const auto& [part, answer] : standing_)
                if (r.text.contains(part)) {
                    reply.answer = answer;
                    return reply;
                }
            // Boxes matched by no rule are logged here, so the test's unexpected checks can report
            // them.
            unexpected << r.text;
            // The harmless reply is Ok for an Ok-only box, No for a Yes/No box and Cancel for any
            // other set of buttons.
            reply.answer = r.buttons == Buttons::Ok ? Answer::Ok
                         : r.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
            return reply;
        });
    }
    // Clearing the answerer with an empty function means a box shown after destruction cannot call
    // into this object.
    ~BoxRules() { setBoxAnswerer({}); }
    // A one-shot rule is used by exactly one box. Added before the action that raises its box, it
    // is checked afterwards through waiting().
    void expect(const QString& part, Answer a) { once_.push_back({part, a}); }
    void standing(const QString& part, Answer a) { standing_.push_back({part, a}); }
    // The one-shot rules no box has met yet.
    QStringList waiting() const
    {
        // An empty result after a step means every box expected for that step appeared.
        QStringList l;
        for (const auto& r : once_)
            l << r.first;
        return l;
    }
    // texts holds every box text in order, unexpected the boxes no rule knew, and met the one-shot
    // texts that were used.
    QStringList texts, unexpected, met;

private:
    // Each pair is a substring to look for in the box text and the answer to give when it is
    // found.
    QList<std::pair<QString, Answer>> once_, standing_;
};

// The steps of the shared driver, with the test failing on a control it did not find.
void type(QWidget* w, const QString& text, Qt::Key key = Qt::Key_Return)
{
    // QVERIFY returns from this helper only, so the calling test keeps running after a failure
    // here.
    QVERIFY(w);
    TypeInto(w, text, key);
}

void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
{
    QVERIFY(w);
    ClickOn(w, b, m);
}

void clickCell(Grid* g, int row, int col, Qt::KeyboardModifiers m = {})
{
    QVERIFY(g);
    ClickCell(g, row, col, m);
}

// Counts a table's matches whose two teams are both above zero and whose first score is still
// null. A row without a second team above zero never counts.
int pendingInDatabase(Table table)
{
    return scalar("SELECT count(*) FROM scores WHERE tableau = ? AND Equipe_1 > 0 AND Equipe_2 > 0"
                  " AND score_1 IS NULL", {TableCode(table)}).toInt();
}

// The scores are kept as QVariant so that a null (no result yet) can be told apart from a score of
// 0. e1 and e2 give the stored team order, and found stays false when no row exists.
struct Stored {
    QVariant s1, s2;
    int e1 = 0, e2 = 0;
    bool found = false;
};

// The stored row of the match between two teams in a table.
Stored stored(Table table, int a, int b)
{
    Stored s;
    // Both team orders are matched because callers do not know which team was stored as Equipe_1.
    // Only the first matching row is read.
    SqlRows q = exec("SELECT Equipe_1, Equipe_2, score_1, score_2 FROM scores WHERE tableau = ?"
                     " AND ((Equipe_1 = ? AND Equipe_2 = ?) OR (Equipe_1 = ? AND Equipe_2 = ?))",
                     {TableCode(table), a, b, b, a});
    if (q.next()) {
        s.e1 = q.value(0).toInt();
        s.e2 = q.value(1).toInt();
        s.s1 = q.value(2);
        s.s2 = q.value(3);
        s.found = true;
    }
    return s;
}

// The raw UTF-8 literals are turned into QString with fromUtf8 when they are typed, which keeps
// their accents intact.
struct Player {
    const char* licence;
    const char* name;
    const char* firstName;
};

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wholeCompetitionAtTheDesk();

private:
    // Set each time the result entry window is opened. box, lookUp and typeLoser all read it, so
    // they need it set first.
    QWidget* entry_ = nullptr;
    QWidget* openMissing();
    int box(const char* name)
    {
        // QString::toInt gives 0 for an empty or non-numeric box, so a blank team box reads as
        // team 0.
        return FindControl<QLineEdit>(entry_, QString::fromLatin1(name))->text().trimmed().toInt();
    }
    // Types the team number into Equipe1 with Enter. The window then fills Equipe2 with the
    // opponent, which callers compare against the expected team.
    void lookUp(int team) { type(FindControl<QLineEdit>(entry_, QStringLiteral("Equipe1")), QString::number(team)); }
    void typeLoser(int loser, const QString& points);
};

void TestEndToEnd::initTestCase()
{
    // The offscreen platform's notes about raise() and size hints are no news.
    static QtMessageHandler previous = nullptr;
    // The lambda must capture nothing to convert to a QtMessageHandler, hence the static previous
    // handler. Messages with that text are dropped and all others are forwarded.
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.contains(QStringLiteral("This plugin does not support")) && previous)
            previous(type, context, text);
    });
    // Registration comes before any window is opened by name.
    RegisterProgramWindows();
}

QWidget* TestEndToEnd::openMissing()
{
    click(FindControl<QWidget>(entry_, QStringLiteral("manquants")));
    return WaitForWindow(QStringLiteral("manqres"));
}

// The loser's points (or a word) typed into the loser's score box, then Enter.
void TestEndToEnd::typeLoser(int loser, const QString& points)
{
    // Picks Score1 when the loser sits in Equipe1, otherwise Score2. For example, Equipe1 holding
    // 3 and loser 3 gives Score1.
    const bool first = box("Equipe1") == loser;
    QLineEdit* b = FindControl<QLineEdit>(entry_, first ? QStringLiteral("Score1") : QStringLiteral("Score2"));
    // Typed with Key_unknown rather than the default Return. Return is sent separately below, once
    // this box has the focus.
    type(b, points, Qt::Key_unknown);
    FocusControl(b);
    QTest::keyClick(b, Qt::Key_Return);
    // Gives the window time to save and to raise any box before callers read the database.
    Settle(30);
}

void TestEndToEnd::wholeCompetitionAtTheDesk()
{
    // The database object lives for the whole test function, and every scalar and exec below reads
    // it.
    TestDatabase db(20261216);
    // Declared before main, so the main window is destroyed first while the answerer is still
    // installed.
    BoxRules boxes;
    // Standing rules answer Yes to the question about a club that does not exist yet, since every
    // club typed is new, and Ok to printer boxes.
    boxes.standing(QStringLiteral("Cette société n'existe pas"), Answer::Yes);
    boxes.standing(QStringLiteral("imprimante"), Answer::Ok);
    std::unique_ptr<MainWindow> main(MainWindow::start());
    QVERIFY(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));

    // The competition record: an A+B doublettes competition.
    click(FindControl<QWidget>(main.get(), QStringLiteral("f_concours")));
    QWidget* record = WaitForWindow(QStringLiteral("Econcours"));
    QVERIFY(record);
    // Today's date is typed in dd/MM/yyyy form.
    type(FindControl<QLineEdit>(record, QStringLiteral("Text2")), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    type(FindControl<QLineEdit>(record, QStringLiteral("Text3")), QStringLiteral("Boulodrome de Varennes"));
    type(FindControl<QLineEdit>(record, QStringLiteral("Text4")), QStringLiteral("Boule d'Or"));
    type(FindControl<QComboBox>(record, QStringLiteral("Combo1")), QStringLiteral("1"));
    type(FindControl<QComboBox>(record, QStringLiteral("text1")), QStringLiteral("Open"), Qt::Key_unknown);
    click(FindControl<QCheckBox>(record, QStringLiteral("Check2")));
    // Added before the click because the box appears during the click.
    boxes.expect(QStringLiteral("Concours créé"), Answer::Ok);
    click(FindControl<QWidget>(record, QStringLiteral("ok")));
    Settle(50);
    // An empty waiting list proves the creation box appeared. On failure, every box text is
    // printed.
    QVERIFY2(boxes.waiting().isEmpty(), qPrintable(boxes.texts.join(" | ")));
    QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 1);
    // Reading the single value is enough because the count just above proved there is exactly one
    // competition.
    const int c = scalar("SELECT concours FROM concours").toInt();
    QCOMPARE(scalar("SELECT abc FROM concours WHERE concours = ?", {c}).toInt(), 2);
    closeWindow(QStringLiteral("Econcours"));
    Settle();

    // Ten teams of two, typed into the registration window, table A only.
    click(FindControl<QWidget>(main.get(), QStringLiteral("f_equipes")));
    QWidget* reg = WaitForWindow(QStringLiteral("Eequipes"));
    QVERIFY(reg);
    // Ten teams of two players: three, three, two and two teams from four clubs.
    const QList<std::pair<QList<Player>, QString>> teams = {
        {{{"0412345", "Martin", "Éléonore"}, {"0412346", "Martin", "Paul"}}, QStringLiteral("Boule d'Or")},
        {{{"0412347", "Lefèvre", "Françoise"}, {"0412348", "Roux", "Louis"}}, QStringLiteral("Boule d'Or")},
        {{{"0412349", "Blanc", "Chloé"}, {"0412350", "Girard", "Léo"}}, QStringLiteral("Boule d'Or")},
        {{{"0412400", "Garcia", "Lucas"}, {"0412401", "Fabre", "Hugo"}}, QStringLiteral("La Pétanque Joyeuse")},
        {{{"0412402", "Faure", "Manon"}, {"0412403", "André", "Noah"}}, QStringLiteral("La Pétanque Joyeuse")},
        {{{"0412404", "Mercier", "Inès"}, {"0412405", "Dupont", "Jules"}}, QStringLiteral("La Pétanque Joyeuse")},
        {{{"0412500", "Lambert", "Léa"}, {"0412501", "Bonnet", "Gabriel"}}, QStringLiteral("Les Amis du Cochonnet")},
        {{{"0412502", "François", "Zoé"}, {"0412503", "Rousseau", "Arthur"}}, QStringLiteral("Les Amis du Cochonnet")},
        {{{"0412600", "Lefèvre", "Camille"}, {"0412601", "Morel", "Nathan"}}, QStringLiteral("Saint-Jean")},
        {{{"0412602", "Noël", "Jérôme"}, {"0412603", "Bérénice", "Gaëlle"}}, QStringLiteral("Saint-Jean")},
    };
    for (const auto& [players, club] : teams) {
        // The two checkboxes are checked on every pass because their state after Okc is not
        // assumed. A click happens only when the state differs, so each ends as wanted: niveau(1)
        // off, niveau(0) on.
        auto* b = FindControl<QCheckBox>(reg, QStringLiteral("niveau(1)"));
        QVERIFY(b);
        if (b->isChecked())
            click(b);
        auto* a = FindControl<QCheckBox>(reg, QStringLiteral("niveau(0)"));
        QVERIFY(a);
        if (!a->isChecked())
            click(a);
        // The index picks the player's row of boxes, for example LicenceJ(0) and then LicenceJ(1).
        for (int i = 0; i < players.size(); ++i) {
            type(FindControl<QLineEdit>(reg, QStringLiteral("LicenceJ(%1)").arg(i)),
                 QString::fromUtf8(players[i].licence));
            type(FindControl<QLineEdit>(reg, QStringLiteral("NomJ(%1)").arg(i)), QString::fromUtf8(players[i].name));
            type(FindControl<QLineEdit>(reg, QStringLiteral("PrénomJ(%1)").arg(i)),
                 QString::fromUtf8(players[i].firstName));
        }
        type(FindControl<QLineEdit>(reg, QStringLiteral("Société")), club);
        click(FindControl<QWidget>(reg, QStringLiteral("Okc")));
        Settle(30);
    }
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(" | ")));
    // The equipes table holds one row per player, so three teams of one club give 6 rows. The
    // accented first names are checked to prove they were stored intact.
    QCOMPARE(scalar("SELECT count(DISTINCT equipe) FROM equipes WHERE concours = ?", {c}).toInt(), 10);
    QCOMPARE(scalar("SELECT count(*) FROM equipes WHERE concours = ? AND societe = ?", {c, QStringLiteral("Boule d'Or")})
                 .toInt(), 6);
    QCOMPARE(scalar("SELECT count(*) FROM equipes WHERE concours = ? AND prenom = ?", {c, QStringLiteral("Éléonore")})
                 .toInt(), 1);
    QCOMPARE(scalar("SELECT count(*) FROM equipes WHERE concours = ? AND prenom = ?", {c, QStringLiteral("Françoise")})
                 .toInt(), 1);
    // Every team must be in the principal table with complement 0.
    QCOMPARE(scalar("SELECT count(*) FROM evolution WHERE concours = ? AND principal = 1 AND complement = 0", {c})
                 .toInt(), 10);
    closeWindow(QStringLiteral("Eequipes"));
    Settle();

    // Table A drawn: five matches.
    click(FindControl<QWidget>(main.get(), QStringLiteral("f_tirages")));
    QWidget* draws = WaitForWindow(QStringLiteral("Tirages"));
    QVERIFY(draws);
    click(FindControl<QWidget>(draws, QStringLiteral("Command1")));
    Settle(50);
    // tableau = 1 holds table A here. Ten teams give five first-round pairings, each with a real
    // second team.
    QCOMPARE(scalar("SELECT count(*) FROM scores WHERE tableau = 1 AND tour = 1 AND Equipe_2 > 0").toInt(), 5);
    QCOMPARE(pendingInDatabase(Table::A), 5);

    // The result entry window and its missing results.
    click(FindControl<QWidget>(main.get(), QStringLiteral("f_resultats")));
    entry_ = WaitForWindow(QStringLiteral("EResultats"));
    QVERIFY(entry_);
    QWidget* missing = openMissing();
    QVERIFY(missing);
    // These PendingMatch values carry team numbers and a table, and they drive the lookups that
    // follow.
    QList<PendingMatch> todo = PendingMatches(missing);
    QCOMPARE(todo.size(), 5);
    const QList<PendingMatch> pendingRoundOne = todo;

    // 1. A typed result: the loser's points only, the winner's 13 comes by itself.
    lookUp(todo[0].team1);
    QCOMPARE(box("Equipe2"), todo[0].team2);
    typeLoser(todo[0].team2, QStringLiteral("7"));
    Stored s = stored(Table::A, todo[0].team1, todo[0].team2);
    QVERIFY(s.found);
    // Each comparison allows for either stored order: when e1 is team1, s1 is team1's score,
    // otherwise s2 is.
    QCOMPARE(s.e1 == todo[0].team1 ? s.s1.toInt() : s.s2.toInt(), 13);
    QCOMPARE(s.e1 == todo[0].team1 ? s.s2.toInt() : s.s1.toInt(), 7);

    // 2. A double-click on the first team: it wins.
    lookUp(todo[1].team1);
    QCOMPARE(box("Equipe2"), todo[1].team2);
    // The window is activated before the double-click.
    ActivateWindowOf(entry_);
    QTest::mouseDClick(FindControl<QLineEdit>(entry_, QStringLiteral("Equipe1")), Qt::LeftButton);
    Settle(40);
    s = stored(Table::A, todo[1].team1, todo[1].team2);
    QVERIFY(s.found && !s.s1.isNull());
    QCOMPARE((s.e1 == todo[1].team1 ? s.s1 : s.s2).toInt(), 13);
    // The query uses the stored order s.e1 and s.e2 so it finds the row.
    QCOMPARE(scalar("SELECT score_reel FROM scores WHERE tableau = 1 AND Equipe_1 = ? AND Equipe_2 = ?", {s.e1, s.e2})
                 .toInt(), 0);   // a double-click is no typed result

    // 3. A special result typed as its word: the first team is declared forfeit.
    lookUp(todo[2].team1);
    // Team1 is the loser here. Team2 must then hold 13, and team1's stored figure must be
    // negative.
    typeLoser(todo[2].team1, QStringLiteral("Forfait"));
    s = stored(Table::A, todo[2].team1, todo[2].team2);
    QVERIFY(s.found && !s.s1.isNull());
    QCOMPARE((s.e1 == todo[2].team2 ? s.s1 : s.s2).toInt(), 13);
    const int forfeitFigure = (s.e1 == todo[2].team1 ? s.s1 : s.s2).toInt();
    QVERIFY2(forfeitFigure < 0, qPrintable(QString::number(forfeitFigure)));

    // 4. A refused figure: 7.5 is no score; the window says so, nothing is written, then 11 goes in.
    lookUp(todo[3].team1);
    // Expected before typing, because the refusal box appears as Enter is handled.
    boxes.expect(QStringLiteral("Le score du perdant doit être un nombre entier de 0 à 12"), Answer::Ok);
    typeLoser(todo[3].team2, QStringLiteral("7.5"));
    QVERIFY2(boxes.waiting().isEmpty(), qPrintable(boxes.texts.join(" | ")));
    s = stored(Table::A, todo[3].team1, todo[3].team2);
    QVERIFY(s.found);
    QVERIFY(s.s1.isNull() && s.s2.isNull());
    typeLoser(todo[3].team2, QStringLiteral("11"));
    s = stored(Table::A, todo[3].team1, todo[3].team2);
    // The loser's score is the one on team2's side of the stored row.
    QCOMPARE((s.e1 == todo[3].team1 ? s.s2 : s.s1).toInt(), 11);

    // 5. The picker (Shift+click on the team box) finds the last match of round 1.
    QLineEdit* team1 = FindControl<QLineEdit>(entry_, QStringLiteral("Equipe1"));
    team1->clear();
    click(team1, Qt::LeftButton, Qt::ShiftModifier);
    QWidget* picker = WaitForWindow(QStringLiteral("listequipe"));
    QVERIFY(picker);
    Grid* pickGrid = FindControl<Grid>(picker, QStringLiteral("Les_équipes"));
    QVERIFY(pickGrid);
    int pickRow = -1;
    // Header rows are skipped. Column 0 holds the team number, and the last matching row is kept,
    // leaving -1 when none matches.
    for (int r = pickGrid->fixedRows(); r < pickGrid->rows(); ++r)
        if (pickGrid->textMatrix(r, 0).trimmed().toInt() == todo[4].team1)
            pickRow = r;
    QVERIFY(pickRow >= 0);
    clickCell(pickGrid, pickRow, 1);
    Settle(50);
    // The picked match can load in either order, so whichever box does not hold team1 must hold
    // team2.
    QCOMPARE(box("Equipe1") == todo[4].team1 ? box("Equipe2") : box("Equipe1"), todo[4].team2);
    typeLoser(todo[4].team2, QStringLiteral("4"));
    // Five winners make two round-2 matches, and the fifth has no opponent yet.
    QCOMPARE(pendingInDatabase(Table::A), 2);   // round 2: two matches, the fifth winner waits

    // The five losers switched into table B in its participation window, then drawn.
    click(FindControl<QWidget>(entry_, QStringLiteral("voirb")));
    QWidget* part = WaitForWindow(QStringLiteral("TableauB"));
    QVERIFY(part);
    Grid* losers = FindControl<Grid>(part, QStringLiteral("les_equipes"));
    QVERIFY(losers);
    QCOMPARE(losers->rows() - losers->fixedRows(), 5);
    // A click on column 1 of each loser row moves that team into table B. The evolution count of
    // complement = 1 then shows all five moved.
    for (int r = losers->fixedRows(); r < losers->rows(); ++r)
        clickCell(losers, r, 1);
    QCOMPARE(scalar("SELECT count(*) FROM evolution WHERE concours = ? AND complement = 1", {c}).toInt(), 5);
    closeWindow(QStringLiteral("TableauB"));
    Settle();
    click(FindControl<QWidget>(main.get(), QStringLiteral("f_tirages")));
    draws = WaitForWindow(QStringLiteral("Tirages"));
    QVERIFY(draws);
    // Added before drawing table B, this rule answers Yes to every later box containing that text.
    boxes.standing(QStringLiteral("en rouge"), Answer::Yes);
    click(FindControl<QWidget>(draws, QStringLiteral("Command2")));
    Settle(50);
    // Five table-B teams give three first-round rows, but only two of them are pending between two
    // real teams.
    QCOMPARE(scalar("SELECT count(*) FROM scores WHERE tableau = 2 AND tour = 1").toInt(), 3);
    QCOMPARE(pendingInDatabase(Table::B), 2);

    // A table-A loser of round 2 joins the drawn table B: the question answered Yes.
    click(FindControl<QWidget>(main.get(), QStringLiteral("f_resultats")));
    entry_ = WaitForWindow(QStringLiteral("EResultats"));
    QVERIFY(entry_);
    missing = openMissing();
    QVERIFY(missing);
    todo = PendingMatches(missing);
    // Four pending matches: two in table A round 2 and two in table B.
    QCOMPARE(todo.size(), 4);
    PendingMatch late;
    // The first table-A match is taken, and the check right after confirms that one was found.
    for (const PendingMatch& m : todo)
        if (m.table == Table::A) {
            late = m;
            break;
        }
    QCOMPARE(late.table, Table::A);
    boxes.expect(QStringLiteral("tableau B a déjà été effectué"), Answer::Yes);
    lookUp(late.team1);
    typeLoser(late.team2, QStringLiteral("9"));
    QVERIFY2(boxes.waiting().isEmpty(), qPrintable(boxes.texts.join(" | ")));
    QVERIFY(!stored(Table::A, late.team1, late.team2).s1.isNull());
    // The late loser must appear in exactly one table-B row, and pending table-B matches rise from
    // two to three.
    QCOMPARE(scalar("SELECT count(*) FROM scores WHERE tableau = 2 AND (Equipe_1 = ? OR Equipe_2 = ?)",
                    {late.team2, late.team2}).toInt(), 1);
    QCOMPARE(pendingInDatabase(Table::B), 3);

    // A correction from the recorded results: the first result, 13:7, becomes 13:10.
    click(FindControl<QWidget>(entry_, QStringLiteral("VALIDATION")));
    QWidget* recorded = WaitForWindow(QStringLiteral("valresu"));
    QVERIFY(recorded);
    Grid* first = nullptr;
    // The leftmost grid by x position is taken as the first results list.
    for (Grid* g : recorded->findChildren<Grid*>())
        if (!first || g->x() < first->x())
            first = g;
    QVERIFY(first);
    const PendingMatch corrected = pendingRoundOne[0];
    // Reads the digits at the start of the trimmed text, so "12 (club)" gives 12. Text without a
    // leading digit gives 0.
    const auto leadingNumber = [](const QString& text) {
        const QString t = text.trimmed();
        int n = 0;
        while (n < t.size() && t.at(n).isDigit())
            ++n;
        return t.left(n).toInt();
    };
    int lineRow = -1;
    // Columns 1 and 2 are compared in either order, and the last matching row wins.
    for (int r = first->fixedRows(); r < first->rows(); ++r) {
        const int a = leadingNumber(first->textMatrix(r, 1)), b = leadingNumber(first->textMatrix(r, 2));
        if ((a == corrected.team1 && b == corrected.team2) || (a == corrected.team2 && b == corrected.team1))
            lineRow = r;
    }
    // On failure, the message shows the first data row's two team cells.
    QVERIFY2(lineRow >= 0, qPrintable(first->textMatrix(first->fixedRows(), 1) + " / "
                                      + first->textMatrix(first->fixedRows(), 2)));
    clickCell(first, lineRow, 1);
    Settle(40);
    QCOMPARE(box("Equipe1") == corrected.team1 ? box("Equipe2") : box("Equipe1"), corrected.team2);
    // The expected question quotes the stored 13:7 result, and Yes replaces it.
    boxes.expect(QStringLiteral("Ce match a déjà un résultat (13:7)"), Answer::Yes);
    typeLoser(corrected.team2, QStringLiteral("10"));
    QVERIFY2(boxes.waiting().isEmpty(), qPrintable(boxes.texts.join(" | ")));
    s = stored(Table::A, corrected.team1, corrected.team2);
    QCOMPARE((s.e1 == corrected.team1 ? s.s1 : s.s2).toInt(), 13);
    QCOMPARE((s.e1 == corrected.team1 ? s.s2 : s.s1).toInt(), 10);

    // Everything else played to both finals, table B first, as the missing results list them.
    for (int guard = 0;; ++guard) {
        QVERIFY2(guard < 30, "the competition does not end");
        missing = openMissing();
        QVERIFY(missing);
        const QList<PendingMatch> left = PendingMatches(missing);
        QCOMPARE(left.size(), pendingInDatabase(Table::A) + pendingInDatabase(Table::B));
        if (left.isEmpty())
            break;
        PendingMatch next = left.front();
        for (const PendingMatch& m : left)
            if (m.table == Table::B) {
                next = m;
                break;
            }
        lookUp(next.team1);
        QCOMPARE(box("Equipe2"), next.team2);
        // The loser alternates: on even passes it is team2, on odd ones team1. Its points are
        // guard % 13, always from 0 to 12; pass 14, for example, gives team2 1 point.
        typeLoser(guard % 2 ? next.team1 : next.team2, QString::number(guard % 13));
        // A null first score after the match was played means the entry window did not save it.
        QVERIFY2(!stored(next.table, next.team1, next.team2).s1.isNull(),
                 qPrintable(QStringLiteral("table %1: %2 - %3 not saved").arg(TableCode(next.table)).arg(next.team1).arg(next.team2)));
    }

    // The database: both finals played, nothing left, every team's evolution the
    // furthest round it reached in each table.
    for (Table table : {Table::A, Table::B}) {
        // The final is taken as round count minus one. Requiring at least two rounds keeps it at
        // round 1 or later.
        const int rounds = scalar(table == Table::A ? "SELECT nbtours_a FROM concours WHERE concours = ?"
                                             : "SELECT nbtours_b FROM concours WHERE concours = ?", {c}).toInt();
        QVERIFY(rounds >= 2);
        const int finalRound = rounds - 1;
        QCOMPARE(scalar("SELECT count(*) FROM scores WHERE tableau = ? AND tour = ? AND Equipe_1 > 0 AND Equipe_2 > 0"
                        " AND score_1 IS NOT NULL AND score_2 IS NOT NULL", {TableCode(table), finalRound}).toInt(), 1);
        // No row may exist after the final, and the stored current round must equal the final.
        QCOMPARE(scalar("SELECT count(*) FROM scores WHERE tableau = ? AND tour > ?", {TableCode(table), finalRound}).toInt(), 0);
        QCOMPARE(pendingInDatabase(table), 0);
        QCOMPARE(scalar(table == Table::A ? "SELECT tourpri FROM concours WHERE concours = ?"
                                   : "SELECT tourcom FROM concours WHERE concours = ?", {c}).toInt(), finalRound);
    }
    // For each team, principal must equal the highest table-A round it played. complement must
    // equal its highest table-B round, or be zero or below when it never played in table B.
    SqlRows ev = exec("SELECT equipe, principal, complement FROM evolution WHERE concours = ?", {c});
    int inB = 0;
    while (ev.next()) {
        const int team = ev.value(0).toInt();
        // max(tour) is null when a team has no rows, and toInt turns that into 0.
        const int a = scalar("SELECT max(tour) FROM scores WHERE tableau = 1 AND (Equipe_1 = ? OR Equipe_2 = ?)",
                             {team, team}).toInt();
        const QVariant b = scalar("SELECT max(tour) FROM scores WHERE tableau = 2 AND (Equipe_1 = ? OR Equipe_2 = ?)",
                                  {team, team});
        QCOMPARE(ev.value(1).toInt(), a);
        if (!b.isNull()) {
            QCOMPARE(ev.value(2).toInt(), b.toInt());
            ++inB;
        } else {
            QVERIFY2(ev.value(2).toInt() <= 0, qPrintable(QStringLiteral("team %1").arg(team)));
        }
    }
    // Six teams played in table B: the five round-1 losers and the late one.
    QCOMPARE(inB, 6);   // five round-1 losers and the late one

    // Both honours lists, from the entry window.
    click(FindControl<QWidget>(entry_, QStringLiteral("hit")));
    QWidget* honours = WaitForWindow(QStringLiteral("palmares"));
    QVERIFY(honours);
    for (Table table : {Table::A, Table::B}) {
        // Each table's list sits in a grid named Thonneur plus the table code. Its rows are joined
        // into one text, with cells separated by '|'.
        Grid* g = FindControl<Grid>(honours, QStringLiteral("Thonneur%1").arg(TableCode(table)));
        QVERIFY(g);
        QStringList lines;
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            QStringList cells;
            for (int col = 0; col < g->cols(); ++col)
                cells << g->textMatrix(r, col);
            lines << cells.join(QLatin1Char('|'));
        }
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 2, qPrintable(all));
        // One line per played match between two real teams.
        const int played = scalar("SELECT count(*) FROM scores WHERE tableau = ? AND Equipe_1 > 0 AND Equipe_2 > 0"
                                  " AND score_1 IS NOT NULL", {TableCode(table)}).toInt();
        // Each played match between two real teams must give exactly one line containing " bat ".
        QVERIFY2(all.count(QStringLiteral(" bat ")) == played, qPrintable(all));
        if (table == Table::A) {
            QVERIFY2(all.contains(QStringLiteral("13:10")), qPrintable(all));
            QVERIFY2(all.contains(QStringLiteral("Forfait")), qPrintable(all));
            QVERIFY2(all.contains(QStringLiteral("Martin É (Boule d'Or)")), qPrintable(all));
        }
        // The winner of the final heads the "Vainqueur" line.
        const int finalRound = scalar(table == Table::A ? "SELECT nbtours_a FROM concours WHERE concours = ?"
                                                 : "SELECT nbtours_b FROM concours WHERE concours = ?", {c}).toInt() - 1;
        SqlRows fq = exec("SELECT Equipe_1, Equipe_2, score_1, score_2 FROM scores WHERE tableau = ? AND tour = ?",
                          {TableCode(table), finalRound});
        QVERIFY(fq.next());
        // The winner is the first team when score_1 is 13, otherwise the second.
        const int winner = fq.value(2).toInt() == 13 ? fq.value(0).toInt() : fq.value(1).toInt();
        // Takes the first line containing Vainqueur. Its second cell must start with the winner's
        // number. A missing line gives an empty string, so leadingNumber returns 0.
        const QString winnerLine = lines.filter(QStringLiteral("Vainqueur")).value(0);
        QVERIFY2(leadingNumber(winnerLine.section(QLatin1Char('|'), 1)) == winner, qPrintable(winnerLine));
    }
    // This last check covers every box raised since the test began.
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(" | ")));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
