// The final of a table, wherever it falls (round 1 of 2 teams, round 2 of 3 or 4,
// later rounds of more), drawn and played through the result logic: its label, and
// the finalist and winner rows under it once it has a result, typed or not, in the
// honours window and in every printout that reads its rows.
#include "core/competitionstate.h"
#include "core/printing.h"
#include "draws/firstround.h"
#include "honours/clubsheetwindow.h"
#include "honours/honourswindow.h"
#include "honours/honourswindows.h"
#include "results/matchentry.h"

#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/page.h"
#include "tests/honours/honoursfixture.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <memory>

using namespace honoursfixture;

namespace {
enum class Final { NotPlayed, Typed, NotTyped };
}
Q_DECLARE_METATYPE(Final)

namespace {

// "  7 Nom7 P (Club 7) ": the team as a line of the list shows it, names shown.
QString label(int team)
{
    return QStringLiteral("%1 Nom%2 P (Club %2) ").arg(team, 3).arg(team);
}

QStringList column(Grid* g, int c)
{
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        out << g->textMatrix(r, c);
    return out;
}

QStringList nonEmpty(const QStringList& texts)
{
    QStringList out;
    for (const QString& t : texts)
        if (!t.isEmpty())
            out << t;
    return out;
}

// The texts of a one-page printout between its title and its footer, empty ones
// left out; with x, only those drawn at that place.
QStringList bodyTexts(const RecordingPage& page, const QString& title, int x = -1)
{
    QStringList out;
    bool in = false;
    for (const RecordedText& t : page.texts) {
        if (t.text == PrintFooterText())
            break;
        if (in && !t.text.isEmpty() && (x < 0 || t.x == x))
            out << t.text;
        in = in || t.text == title;
    }
    return out;
}

// The headings a sheet drew: bold, at the body's size.
QStringList sheetHeadings(const RecordingPage& page)
{
    QStringList out;
    for (const RecordedText& t : page.texts)
        if (t.bold && t.fontSize == 14 && !t.text.isEmpty())
            out << t.text;
    return out;
}

int countOf(const RecordingPage& page, const QString& text)
{
    int n = 0;
    for (const RecordedText& t : page.texts)
        n += t.text == text ? 1 : 0;
    return n;
}

QPoint cellCentre(Grid* g, int row, int col)
{
    const QModelIndex index = g->model()->index(row, col);
    g->scrollTo(index);
    return g->visualRect(index).center();
}
}

class TestHonoursFinals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterHonoursWindows(); }
    void everyFinalNamedWithItsWinner_data();
    void everyFinalNamedWithItsWinner();
};

void TestHonoursFinals::everyFinalNamedWithItsWinner_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<bool>("cadrage");   // round 1 drawn with the cadrage byes
    QTest::addColumn<Final>("final");
    for (int n = 2; n <= 9; ++n)
        for (bool cadrage : {false, true})
            for (Final f : {Final::Typed, Final::NotTyped})
                QTest::addRow("%d teams%s, final %s", n, cadrage ? ", cadrage" : "",
                              f == Final::Typed ? "typed" : "not typed") << n << cadrage << f;
    for (int n : {2, 3, 4, 6, 9})
        QTest::addRow("%d teams, final not played", n) << n << false << Final::NotPlayed;
}

void TestHonoursFinals::everyFinalNamedWithItsWinner()
{
    QFETCH(int, teams);
    QFETCH(bool, cadrage);
    QFETCH(Final, final);

    TestDatabase db;
    BoxScript boxes;
    const int c = InsertCompetition(1);
    for (int t = 1; t <= teams; ++t)
        insertTeam(c, t, QStringLiteral("Nom%1").arg(t), QStringLiteral("Pierre"), QStringLiteral("Club %1").arg(t));
    int number = c;
    CompetitionState::instance().load(number);
    QCOMPARE(DrawFirstRound(CompetitionState::instance(), c, Table::A, cadrage).status, FirstRoundStatus::Drawn);

    // Every match before the final won 13 to 5 by its first team, typed; the final
    // won by its second team in a table of an odd number of teams, with figures seen
    // nowhere else.
    const int finalRound = int(std::ceil(std::log2(double(teams))));
    const bool played = final != Final::NotPlayed;
    const bool secondWins = teams % 2 == 1;
    int results = 0, winner = 0, loser = 0, finalists[2] = {0, 0};
    for (;;) {
        SqlRows q = exec("SELECT rencontre, Equipe_1, Equipe_2, tour FROM scores WHERE concours = ? AND tableau = 1"
                         " AND Equipe_1 > 0 AND Equipe_2 > 0 AND score_1 IS NULL ORDER BY rencontre LIMIT 1", {c});
        if (!q.next())
            break;
        const bool isFinal = results == teams - 2;
        SaveRequest req;
        req.competition = c;
        req.table = Table::A;
        req.match = q.value(0).toInt();
        req.team1 = q.value(1).toInt();
        req.team2 = q.value(2).toInt();
        req.typed = true;
        req.score1 = QStringLiteral("13");
        req.score2 = QStringLiteral("5");
        if (isFinal) {
            QCOMPARE(q.value(3).toInt(), finalRound);
            finalists[0] = req.team1;
            finalists[1] = req.team2;
            winner = secondWins ? req.team2 : req.team1;
            loser = secondWins ? req.team1 : req.team2;
            if (!played)
                break;
            // A result without typed figures is the one a double-click records.
            req.typed = final == Final::Typed;
            const QString high = QStringLiteral("13"), low = req.typed ? QStringLiteral("11") : QStringLiteral("9");
            req.score1 = secondWins ? low : high;
            req.score2 = secondWins ? high : low;
        }
        const ResultSaveOutcome out = SaveMatchResult(CompetitionState::instance(), req);
        QVERIFY2(out.status == ResultSaveStatus::Saved, qPrintable(out.text));
        QVERIFY(++results < teams);
    }
    QVERIFY(finalists[0] > 0);
    QCOMPARE(results, played ? teams - 1 : teams - 2);
    QVERIFY(boxes.texts.isEmpty());

    const QString finalLine = played ? label(winner) + " bat " + label(loser)
                                     : label(finalists[0]) + " vs " + label(finalists[1]);
    const QString finalScore = final == Final::Typed ? QStringLiteral("13:11") : QString();
    // One heading per round, the final's its own label wherever it falls; the others
    // as they always were.
    QStringList headings;
    for (int r = 1; r <= finalRound; ++r)
        headings << (r == finalRound ? msg(64)
                     : r == 1        ? QStringLiteral("Tour 1")
                     : r == 2        ? QStringLiteral("Cadrage")
                                     : QStringLiteral("1/%1").arg(1 << (finalRound - r)));
    if (played)
        headings << msg(56) << msg(63);

    // The window.
    std::unique_ptr<HonoursWindow> w(qobject_cast<HonoursWindow*>(loadWindow(QStringLiteral("palmares"))));
    QVERIFY(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    Grid* a = w->grid(Table::A);
    QVERIFY(a->isVisible());
    QCOMPARE(nonEmpty(column(a, 0)), headings);
    const int finalRow = int(column(a, 0).indexOf(msg(64))) + 1;
    QCOMPARE(a->textMatrix(finalRow, 1), finalLine);
    QCOMPARE(a->textMatrix(finalRow, 2), finalScore);
    const int lastRow = a->rows() - 1;
    if (played) {
        // Under the final and last in the list: who lost it, who won it, no score.
        QCOMPARE(lastRow, finalRow + 2);
        QCOMPARE(a->textMatrix(finalRow + 1, 0), msg(56));
        QCOMPARE(a->textMatrix(finalRow + 1, 1), label(loser));
        QCOMPARE(a->textMatrix(finalRow + 1, 2), QString());
        QCOMPARE(a->textMatrix(finalRow + 2, 0), msg(63));
        QCOMPARE(a->textMatrix(finalRow + 2, 1), label(winner));
        QCOMPARE(a->textMatrix(finalRow + 2, 2), QString());
    } else {
        QCOMPARE(lastRow, finalRow);
    }
    // What every printout of the whole list draws, row by row.
    QStringList listed;
    for (int r = 1; r <= lastRow; ++r)
        listed << nonEmpty({a->textMatrix(r, 0), a->textMatrix(r, 1), a->textMatrix(r, 2)});
    const QString title = msg(46).toUpper();
    auto* imprimer = w->findChild<QPushButton*>(QStringLiteral("imprimer"));

    {
        // The simple printout of the whole list.
        a->setRow(1);
        a->setRowSel(lastRow);
        PrintCapture capture;
        QTest::mouseClick(imprimer, Qt::LeftButton);
        QCOMPARE(capture.documents.size(), size_t(1));
        const RecordingPage& page = capture.documents[0].page;
        QCOMPARE(page.pagesStarted, 1);
        QCOMPARE(bodyTexts(page, title), listed);
        QCOMPARE(countOf(page, QStringLiteral("13:11")), final == Final::Typed ? 1 : 0);
    }
    {
        // The detailed one, neither winners nor losers asked for: the table's winner
        // alone comes with its players, under its row.
        QTest::mouseClick(w->findChild<QRadioButton*>(QStringLiteral("detail")), Qt::LeftButton);
        w->findChild<QCheckBox*>(QStringLiteral("detail_gagnant"))->setChecked(false);
        w->findChild<QCheckBox*>(QStringLiteral("detail_perdant"))->setChecked(false);
        a->setRow(1);
        a->setRowSel(lastRow);
        PrintCapture capture;
        QTest::mouseClick(imprimer, Qt::LeftButton);
        QCOMPARE(capture.documents.size(), size_t(1));
        const RecordingPage& page = capture.documents[0].page;
        QCOMPARE(page.pagesStarted, 1);
        QStringList rowTexts;
        for (const QString& t : bodyTexts(page, title))
            if (!bodyTexts(page, title, 700).contains(t) && !bodyTexts(page, title, 4100).contains(t)
                && !bodyTexts(page, title, 5100).contains(t))
                rowTexts << t;
        QCOMPARE(rowTexts, listed);
        const QStringList body = bodyTexts(page, title);
        const QStringList players = bodyTexts(page, title, 700);
        if (played) {
            QCOMPARE(players, (QStringList{QStringLiteral("%1- Nom%1 Pierre").arg(winner),
                                           QString::fromUtf8("%1- Second%1 Zoé").arg(winner)}));
            QCOMPARE(body.indexOf(players.first()), body.indexOf(label(winner), body.indexOf(msg(63))) + 1);
        } else {
            QVERIFY(players.isEmpty());
        }
        QCOMPARE(countOf(page, QStringLiteral("13:11")), final == Final::Typed ? 1 : 0);
    }

    // The team and club sheets of the final's two sides, from a Ctrl+click on its line:
    // every heading of the list, and each line that names the team or the club.
    QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, cellCentre(a, finalRow, 1));
    QTest::mouseClick(a->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(a, finalRow, 1));
    std::unique_ptr<ClubSheetWindow> chooser(qobject_cast<ClubSheetWindow*>(findWindow(QStringLiteral("Resusoc"))));
    QVERIFY(chooser);
    QVERIFY(chooser->isVisible());
    chooser->setAttribute(Qt::WA_DeleteOnClose, false);
    const int first = played ? winner : finalists[0], second = played ? loser : finalists[1];
    struct Sheet {
        int option;
        QString named;   // the text of a line that names the subject
        QString last;    // the sheet's last line
    };
    const Sheet sheets[] = {
        {1, label(first), played ? label(winner) : finalLine},
        {2, label(second), played ? label(loser) : finalLine},
        {3, QStringLiteral("(Club %1) ").arg(first), played ? label(winner) : finalLine},
        {4, QStringLiteral("(Club %1) ").arg(second), played ? label(loser) : finalLine},
    };
    for (const Sheet& s : sheets) {
        auto* option = chooser->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(s.option));
        QVERIFY(option->isEnabled());
        option->setChecked(true);
        PrintCapture capture;
        QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("imprimer")), Qt::LeftButton);
        QCOMPARE(capture.documents.size(), size_t(1));
        const RecordingPage& page = capture.documents[0].page;
        QStringList expected;
        for (const QString& line : column(a, 1))
            if (line.contains(s.named))
                expected << line;
        QStringList lines;
        for (const RecordedText& t : page.texts)
            if (t.x == 350)
                lines << t.text;
        QCOMPARE(lines, expected);
        QCOMPARE(lines.last(), s.last);
        if (played)
            QCOMPARE(lines.at(lines.size() - 2), finalLine);
        QCOMPARE(sheetHeadings(page), headings);
        QCOMPARE(countOf(page, QStringLiteral("13:11")), final == Final::Typed ? 1 : 0);
    }
}

QTEST_MAIN(TestHonoursFinals)
#include "tst_honoursfinals.moc"
