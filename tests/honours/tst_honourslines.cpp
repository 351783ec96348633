// The rows of an honours list built from a bracket state: line texts, score texts,
// round labels, finals, and the match data kept beside each row.
#include "honours/honourslines.h"

#include "core/messages.h"
#include "tests/honours/honoursfixture.h"
#include "tests/support/testsupport.h"

#include <QTest>

using namespace honoursfixture;

// Registers the row kind with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// it in the data-driven rows of lineCases.
Q_DECLARE_METATYPE(HonoursRowKind)

namespace {
// The teams of the line cases.
void insertCaseTeams(int c)
{
    // Team 3 has both names: with names shown, kT3n expects the surname followed by the first
    // name's initial only ("Martin P").
    insertTeam(c, 3, QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("Boule d'Or"));
    // Team 7 has no first name: kT7n keeps the space where the initial would stand. Its club holds
    // brackets, and lineCases checks that the side's club keeps them whole.
    insertTeam(c, 7, QStringLiteral("Durand"), QString(), QStringLiteral("Club (Sud)"));
    // Team 12 has no surname: even with names asked for, kT12 expects only the number and the
    // club.
    insertTeam(c, 12, QString(), QStringLiteral("Jean"), QStringLiteral("*Panachée"));
    // Four digits overflow the 3-character number width and are expected in full, with no padding
    // (kT1234n).
    insertTeam(c, 1234, QStringLiteral("Léger"), QStringLiteral("Anne"), QStringLiteral("Les Amis"));
    // A name holding the very words that join the teams.
    insertTeam(c, 40, QStringLiteral("Le Bat (vs)"), QStringLiteral("Ugo"), QStringLiteral("Pétanque bat vs"));
}
const QString kT3 = QStringLiteral("  3 (Boule d'Or) ");
// The same label with names: designation "  3 Martin P", then the bracketed club.
const QString kT3n = QStringLiteral("  3 Martin P (Boule d'Or) ");
const QString kT7 = QStringLiteral("  7 (Club (Sud)) ");
// An empty first name leaves "Durand " in the designation, so two spaces come before the bracket.
const QString kT7n = QStringLiteral("  7 Durand  (Club (Sud)) ");
// Used with names on, yet no name part appears because the surname is empty.
const QString kT12 = QStringLiteral(" 12 (*Panachée) ");
const QString kT1234n = QStringLiteral("1234 Léger A (Les Amis) ");
// The designation part " 40 Le Bat (vs) U" is also checked on its own in lineCases, separately
// from the club.
const QString kT40n = QStringLiteral(" 40 Le Bat (vs) U (Pétanque bat vs) ");
}

// Each private slot is one test. A slot ending in _data supplies the rows that QTest runs through
// the slot of the same name.
class TestHonoursLines : public QObject {
    Q_OBJECT
private slots:
    void textHelpers();
    void lineCases_data();
    void lineCases();
    void roundsAndLabels();
    void everyRoundIsRead();
    void finals_data();
    void finals();
    void otherTablesAndCompetitions();
};

void TestHonoursLines::textHelpers()
{
    // Each test opens its own TestDatabase before it sets any message text or inserts any row.
    TestDatabase db;
    SetMessageText(43, QStringLiteral("F"));
    SetMessageText(44, QStringLiteral("A"));
    SetMessageText(45, QStringLiteral("D"));
    // Codes -1, -2 and -3 map to messages 43, 44 and 45. Any other value, including 0 and -4, is
    // printed as a plain number.
    QCOMPARE(ScoreCodeToText(-1), QStringLiteral("F"));
    QCOMPARE(ScoreCodeToText(-2), QStringLiteral("A"));
    QCOMPARE(ScoreCodeToText(-3), QStringLiteral("D"));
    QCOMPARE(ScoreCodeToText(0), QStringLiteral("0"));
    QCOMPARE(ScoreCodeToText(13), QStringLiteral("13"));
    QCOMPARE(ScoreCodeToText(-4), QStringLiteral("-4"));

    // Only the first character is upper-cased, accented letters included. The rest is left as it
    // is, and an empty string stays empty.
    QCOMPARE(CapitaliseFirstLetter(QStringLiteral("tour de table")), QStringLiteral("Tour de table"));
    QCOMPARE(CapitaliseFirstLetter(QStringLiteral("éTÉ")), QStringLiteral("ÉTÉ"));
    QCOMPARE(CapitaliseFirstLetter(QString()), QString());

    // Whole numbers, at least 3 characters wide.
    QCOMPARE(TeamDesignation(7, QString(), QString(), false), QStringLiteral("  7"));
    QCOMPARE(TeamDesignation(12, QStringLiteral("X"), QStringLiteral("Yves"), false), QStringLiteral(" 12"));
    // Names appear only when the flag is true: the surname, then the first name's initial ("Yves"
    // gives "Y").
    QCOMPARE(TeamDesignation(123, QStringLiteral("X"), QStringLiteral("Yves"), true), QStringLiteral("123 X Y"));
    // Numbers wider than 3 characters are kept whole rather than cut, for example 1234 and 40960.
    QCOMPARE(TeamDesignation(1234, QString(), QString(), false), QStringLiteral("1234"));
    QCOMPARE(TeamDesignation(40960, QString(), QString(), false), QStringLiteral("40960"));

    // The grid's header: round word capitalised, each text fitted to its width.
    SetMessageText(98, QStringLiteral("tour"));
    SetMessageText(2, QStringLiteral("Rencontre"));
    SetMessageText(4, QStringLiteral("Score des deux équipes"));
    // Three header columns: the round word is capitalised and padded to 15, the match word padded
    // to 20, and the score title cut to its first 10 characters ("Score des ").
    const QStringList h = HonoursHeaderTexts();
    QCOMPARE(h.at(0), QStringLiteral("Tour").leftJustified(15));
    QCOMPARE(h.at(1), QStringLiteral("Rencontre").leftJustified(20));
    QCOMPARE(h.at(2), QStringLiteral("Score des "));
}

void TestHonoursLines::lineCases_data()
{
    QTest::addColumn<int>("team1");
    QTest::addColumn<int>("team2");
    QTest::addColumn<QVariant>("score1");
    QTest::addColumn<QVariant>("score2");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("names");
    // lineCases swaps each placeholder for the text it gives that message, so these rows stay
    // independent of the message texts.
    QTest::addColumn<QString>("line");      // "%42" .. "%45" stand for those messages
    QTest::addColumn<QString>("score");
    QTest::addColumn<HonoursRowKind>("kind");
    // For a played match this is the winner, whatever order the teams were entered in. Otherwise
    // it is team1.
    QTest::addColumn<int>("first");          // team standing first (the winner when played)
    QTest::addColumn<int>("second");

    // A null QVariant stands for a score that is absent.
    const QVariant n;
    using K = HonoursRowKind;
    // A second team of 0 makes a bye: the label is followed by " " and message 42, with no score
    // and no second side.
    QTest::newRow("bye") << 3 << 0 << n << n << false << false << kT3 + " %42" << "" << K::Bye << 3 << 0;
    QTest::newRow("bye, names") << 3 << 0 << n << n << false << true << kT3n + " %42" << "" << K::Bye << 3 << 0;
    // A 0 score on the first team does not turn a bye into a played match.
    QTest::newRow("cadrage bye") << 7 << 0 << QVariant(0) << n << false << false << kT7 + " %42" << "" << K::Bye
                                 << 7 << 0;
    QTest::newRow("vs") << 3 << 7 << n << n << false << false << kT3 + " vs " + kT7 << "" << K::Pending << 3 << 7;
    QTest::newRow("vs, names") << 3 << 7 << n << n << false << true << kT3n + " vs " + kT7n << "" << K::Pending
                               << 3 << 7;
    // Played row: the winner's label, " bat ", the loser's label, and the score written winner
    // first ("13:5").
    QTest::newRow("bat, figures") << 3 << 7 << QVariant(13) << QVariant(5) << true << false
                                  << kT3 + " bat " + kT7 << "13:5" << K::Played << 3 << 7;
    // Team 7 scored 13 against 4, so the line, the score and the first/second sides are all
    // swapped relative to the entry order.
    QTest::newRow("bat, second team won") << 3 << 7 << QVariant(4) << QVariant(13) << true << true
                                          << kT7n + " bat " + kT3n << "13:4" << K::Played << 7 << 3;
    // Untyped figures still decide the winner and the order of the line, but the score text is
    // left empty.
    QTest::newRow("bat, figures not typed") << 3 << 7 << QVariant(2) << QVariant(13) << false << false
                                            << kT7 + " bat " + kT3 << "" << K::Played << 7 << 3;
    // A special code on the loser's side loses to 13 and shows as its message text in the score
    // ("13:" + message 43).
    QTest::newRow("special result 1") << 3 << 7 << QVariant(13) << QVariant(-1) << true << false
                                      << kT3 + " bat " + kT7 << "13:%43" << K::Played << 3 << 7;
    // Code -2 sits on team1 this time, so team 7 wins and comes first.
    QTest::newRow("special result 2, winner second") << 3 << 7 << QVariant(-2) << QVariant(13) << true << false
                                                     << kT7 + " bat " + kT3 << "13:%44" << K::Played << 7 << 3;
    QTest::newRow("special result 3") << 3 << 7 << QVariant(13) << QVariant(-3) << true << false
                                      << kT3 + " bat " + kT7 << "13:%45" << K::Played << 3 << 7;
    // Equal scores decide nothing: the row stays Pending, with " vs " and no score.
    QTest::newRow("equal scores: no winner") << 3 << 7 << QVariant(13) << QVariant(13) << true << false
                                             << kT3 + " vs " + kT7 << "" << K::Pending << 3 << 7;
    QTest::newRow("one score missing: no winner") << 3 << 7 << QVariant(13) << n << true << false
                                                  << kT3 + " vs " + kT7 << "" << K::Pending << 3 << 7;
    QTest::newRow("empty name shows number and club") << 12 << 3 << QVariant(13) << QVariant(0) << true << true
                                                      << kT12 + " bat " + kT3n << "13:0" << K::Played << 12 << 3;
    QTest::newRow("four-digit team shown whole") << 1234 << 3 << QVariant(13) << QVariant(11) << true << true
                                                 << kT1234n + " bat " + kT3n << "13:11" << K::Played << 1234 << 3;
    // Team 99 has no row in the teams table: its label keeps the number, with empty brackets for
    // the club.
    QTest::newRow("team without rows") << 3 << 99 << n << n << false << false << kT3 + " vs " + " 99 () "
                                       << "" << K::Pending << 3 << 99;
    // Team 40 won 13:6, so it leads the line. The words "bat", "vs" and the brackets inside its
    // names do not disturb the sides, which come from the match data.
    QTest::newRow("names holding bat, vs and brackets") << 3 << 40 << QVariant(6) << QVariant(13) << true << true
                                                        << kT40n + " bat " + kT3n << "13:6" << K::Played << 40 << 3;
}

void TestHonoursLines::lineCases()
{
    QFETCH(int, team1);
    QFETCH(int, team2);
    QFETCH(QVariant, score1);
    QFETCH(QVariant, score2);
    QFETCH(bool, typed);
    QFETCH(bool, names);
    QFETCH(QString, line);
    QFETCH(QString, score);
    QFETCH(HonoursRowKind, kind);
    QFETCH(int, first);
    QFETCH(int, second);

    TestDatabase db;
    // Gives messages 42 to 45 the texts "Texte42" to "Texte45". "%%1".arg(m) yields "%42" and so
    // on, since only "%1" is a placeholder, and each placeholder in the expected texts is then
    // replaced by msg(m).
    for (int m = 42; m <= 45; ++m) {
        SetMessageText(m, QStringLiteral("Texte%1").arg(m));
        line.replace(QStringLiteral("%%1").arg(m), msg(m));
        score.replace(QStringLiteral("%%1").arg(m), msg(m));
    }
    const int c = InsertCompetition();
    insertCaseTeams(c);
    // The single match of the case: round 1, match 1, table A.
    AddMatch(c, Table::A, 1, 1, team1, team2, score1, score2, typed);
    // With 8 teams entering round 1, the round is labelled "Tour 1", and no finalist or winner
    // rows are added.
    addStructure(c, Table::A, {8, 4, 2, 1});   // round 1 is not the final

    const std::vector<HonoursRow> rows = FillHonoursRows(c, Table::A, names);
    // Exactly one row: the match itself. No final rows follow, because round 1 is not the final
    // here.
    QCOMPARE(rows.size(), size_t(1));
    const HonoursRow& r = rows.front();
    QCOMPARE(r.line, line);
    QCOMPARE(r.score, score);
    QCOMPARE(r.kind, kind);
    QCOMPARE(r.heading, QStringLiteral("Tour 1"));
    // The match data beside the text: never read back from it.
    QCOMPARE(r.first.team, first);
    QCOMPARE(r.second.team, second);
    QCOMPARE(r.round, 1);
    QCOMPARE(r.match, 1);
    // texts() gives heading, line and score in that order.
    QCOMPARE(r.texts(), (QStringList{r.heading, line, score}));
    // Club and designation are kept apart on the side data, so brackets and joining words inside a
    // name can never shift them.
    if (first == 40 || second == 40) {
        const HonoursSide& s40 = first == 40 ? r.first : r.second;
        QCOMPARE(s40.club, QStringLiteral("Pétanque bat vs"));
        QCOMPARE(s40.designation, QStringLiteral(" 40 Le Bat (vs) U"));
    }
    if (first == 7 || second == 7)
        QCOMPARE((first == 7 ? r.first : r.second).club, QStringLiteral("Club (Sud)"));
}

void TestHonoursLines::roundsAndLabels()
{
    TestDatabase db;
    SetMessageText(64, QStringLiteral("La finale"));
    const int c = InsertCompetition();
    InsertTeams(c, 20);
    // Round 1 with a waiting place mixed in, a cadrage round, 1/8, a round of 1/4
    // holding only waiting places (no row, no label), then a round the structure does not
    // describe.
    AddMatch(c, Table::A, 1, 2, 3, 4, 13, 2, true);
    AddMatch(c, Table::A, 1, 1, 1, 2);
    AddMatch(c, Table::A, 1, 3, 5, 0);
    // A second team of -9, with -9 scores, marks a waiting place. It gives no row (match 4 is
    // absent below).
    AddMatch(c, Table::A, 1, 4, 6, -9, -9, -9, true);
    AddMatch(c, Table::A, 2, 5, 3, 5);
    AddMatch(c, Table::A, 3, 6, 7, 8);
    AddMatch(c, Table::A, 3, 7, 9, 10, 13, 7, true);
    // Round 4's only entry is a waiting place, so the round yields no row and therefore no "1/4"
    // heading.
    AddMatch(c, Table::A, 4, 8, 9, -9, -9, -9, true);
    AddMatch(c, Table::A, 5, 9, 11, 12);
    // Teams entering rounds 1 to 4. Round 2 with 10 gives "Cadrage", and round 3 with 16 gives
    // "1/8". Round 5 has no entry, so it falls back to "Tour 5".
    addStructure(c, Table::A, {20, 10, 16, 8});

    const std::vector<HonoursRow> rows = FillHonoursRows(c, Table::A, false);
    QStringList headings, matches;
    for (const HonoursRow& r : rows) {
        headings << r.heading;
        matches << QString::number(r.match);
    }
    // Round by round, then by match number within a round.
    QCOMPARE(matches, (QStringList{"1", "2", "3", "5", "6", "7", "9"}));
    // Only the first row of each round carries the heading. The later rows of the same round have
    // an empty heading.
    QCOMPARE(headings, (QStringList{"Tour 1", "", "", "Cadrage", "1/8", "", "Tour 5"}));
    // HonoursRoundLabel takes the round and the teams entering it. Two entering teams give message
    // 64 in any round. Round 1 with 3 gives "Tour 1", but round 2 with 3 or 4 gives "Cadrage". A
    // count of 0 gives "Tour N".
    QCOMPARE(HonoursRoundLabel(3, 2), QStringLiteral("La finale"));
    QCOMPARE(HonoursRoundLabel(4, 8), QStringLiteral("1/4"));
    // The final, in whichever round: round 1 of 2 teams, round 2 of 3 or 4.
    QCOMPARE(HonoursRoundLabel(1, 2), QStringLiteral("La finale"));
    QCOMPARE(HonoursRoundLabel(2, 2), QStringLiteral("La finale"));
    QCOMPARE(HonoursRoundLabel(1, 3), QStringLiteral("Tour 1"));
    QCOMPARE(HonoursRoundLabel(2, 3), QStringLiteral("Cadrage"));
    QCOMPARE(HonoursRoundLabel(2, 4), QStringLiteral("Cadrage"));
    QCOMPARE(HonoursRoundLabel(6, 0), QStringLiteral("Tour 6"));

    // A table whose round 1 has no match gives no row, whatever later rounds hold;
    // the rounds stop at the first round without a match.
    AddMatch(c, Table::B, 2, 1, 1, 2);
    // Table B's only match is in round 2, so reading stops before it and no row is produced.
    QVERIFY(FillHonoursRows(c, Table::B, true).empty());
    // Removes table A's round 2. Reading then stops after round 1, so rounds 3 and 5 drop out as
    // well, leaving matches 1, 2 and 3.
    exec("DELETE FROM scores WHERE concours = ? AND tableau = 1 AND tour = 2", {c});
    QCOMPARE(FillHonoursRows(c, Table::A, false).size(), size_t(3));
}

void TestHonoursLines::everyRoundIsRead()
{
    // A table of 2^16 places has 17 rounds: all of them are listed, with the final's
    // finalist and winner.
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 2);
    for (int round = 1; round <= 17; ++round) {
        const bool last = round == 17;
        // Rounds 1 to 16 are byes of team 1. Round 17 is played 13:8 between teams 1 and 2.
        AddMatch(c, Table::A, round, round, 1, last ? 2 : 0, last ? QVariant(13) : QVariant(), last ? QVariant(8) : QVariant(),
                 true);
        // Entering counts are 1 << (18 - round): round 1 gets 131072, round 15 gets 8 ("1/4"), and
        // round 17 gets 2 (the final).
        addRound(c, Table::A, round, 1 << (18 - round));   // ... 8, 4, 2
    }
    addRound(c, Table::A, 18, 1);
    const std::vector<HonoursRow> rows = FillHonoursRows(c, Table::A, false);
    // 17 match rows plus the finalist and winner rows make 19.
    QCOMPARE(rows.size(), size_t(19));
    QCOMPARE(rows[16].round, 17);
    QCOMPARE(rows[16].kind, HonoursRowKind::Played);
    QCOMPARE(rows[16].heading, msg(64));
    QCOMPARE(rows[14].heading, QStringLiteral("1/4"));
    QCOMPARE(rows[17].kind, HonoursRowKind::Finalist);
    QCOMPARE(rows[18].kind, HonoursRowKind::Winner);
}

void TestHonoursLines::finals_data()
{
    QTest::addColumn<int>("teams");
    // When this is false, the final must be found from the matches alone, in the last round
    // holding one match.
    QTest::addColumn<bool>("structure");      // the round structure was built
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("played");
    QTest::addColumn<bool>("expectRows");

    QTest::newRow("2 teams, final in round 1") << 2 << true << true << true << true;
    QTest::newRow("2 teams, no structure") << 2 << false << true << true << true;
    QTest::newRow("2 teams, figures not typed") << 2 << true << false << true << true;
    QTest::newRow("3 teams, final in the cadrage round") << 3 << true << true << true << true;
    QTest::newRow("4 teams, final in the cadrage round") << 4 << true << false << true << true;
    QTest::newRow("8 teams, final in round 3") << 8 << true << true << true << true;
    QTest::newRow("8 teams, final not typed") << 8 << true << false << true << true;
    // The final is added without scores, so no finalist or winner rows are expected.
    QTest::newRow("8 teams, final not played") << 8 << true << true << false << false;
    QTest::newRow("8 teams, no structure: last round of one match") << 8 << false << true << true << true;
    QTest::newRow("13 teams, final in round 4") << 13 << true << true << true << true;
}

// Builds the whole bracket of a table, every match won by the first team, the
// final decided or not.
void TestHonoursLines::finals()
{
    QFETCH(int, teams);
    QFETCH(bool, structure);
    QFETCH(bool, typed);
    QFETCH(bool, played);
    QFETCH(bool, expectRows);

    TestDatabase db;
    SetMessageText(56, QStringLiteral("Finaliste !"));
    SetMessageText(63, QStringLiteral("Vainqueur !"));
    const int c = InsertCompetition();
    InsertTeams(c, teams);
    std::vector<int> entering;
    std::vector<int> alive;
    for (int t = 1; t <= teams; ++t)
        alive.push_back(t);
    int match = 0, round = 1;
    int finalRound = 0;
    // Pairs teams from the front of the list. The first team of each pair wins and advances. An
    // unpaired team gets a bye (second team 0) and also advances.
    while (alive.size() > 1) {
        entering.push_back(int(alive.size()));
        std::vector<int> next;
        // Round 2 brings the count down to a power of two; the others halve it.
        int p = 1;
        while (p * 2 < int(alive.size()))
            p *= 2;
        const int playing = round == 2 ? 2 * (int(alive.size()) - p) : int(alive.size()) / 2 * 2;
        const bool isFinal = alive.size() == 2;
        for (int i = 0; i < int(alive.size()); ++i) {
            if (i < playing) {
                const int a = alive[size_t(i)], b = alive[size_t(i + 1)];
                // An unplayed final gets no scores. Every other match is 13:7 and typed, while the
                // final is typed only as the row asks.
                if (isFinal && !played)
                    AddMatch(c, Table::A, round, ++match, a, b);
                else
                    AddMatch(c, Table::A, round, ++match, a, b, 13, 7, !isFinal || typed);
                next.push_back(a);
                // Skips the partner just paired with alive[i].
                ++i;
            } else {
                AddMatch(c, Table::A, round, ++match, alive[size_t(i)], 0);
                next.push_back(alive[size_t(i)]);
            }
        }
        if (isFinal)
            finalRound = round;
        alive = next;
        ++round;
    }
    // One team remains after the final. For 8 teams, entering becomes {8, 4, 2, 1}.
    entering.push_back(1);
    if (structure) {
        int r = 1;
        for (int n : entering)
            addRound(c, Table::A, r++, n);
    }

    const std::vector<HonoursRow> rows = FillHonoursRows(c, Table::A, false);
    QVERIFY(!rows.empty());
    const HonoursRow& last = rows.back();
    // An unplayed final ends the list as a Pending row that still carries the final's label.
    if (!expectRows) {
        QCOMPARE(last.kind, HonoursRowKind::Pending);
        QCOMPARE(last.round, finalRound);
        QCOMPARE(last.heading, msg(64));
        return;
    }
    QVERIFY(rows.size() >= 3);
    // When decided, the final is followed by exactly two rows: the finalist, then the winner.
    const HonoursRow& decided = rows[rows.size() - 3];
    const HonoursRow& finalist = rows[rows.size() - 2];
    QCOMPARE(decided.round, finalRound);
    QCOMPARE(decided.kind, HonoursRowKind::Played);
    QCOMPARE(finalist.kind, HonoursRowKind::Finalist);
    QCOMPARE(finalist.heading, QStringLiteral("Finaliste !"));
    // The finalist row reuses the loser's label from the final. The winner row uses the winner's
    // label.
    QCOMPARE(finalist.line, decided.second.label);
    QCOMPARE(finalist.first.team, decided.second.team);
    QCOMPARE(finalist.score, QString());
    QCOMPARE(last.kind, HonoursRowKind::Winner);
    QCOMPARE(last.heading, QStringLiteral("Vainqueur !"));
    QCOMPARE(last.line, decided.first.label);
    // Team 1 always starts at the front and always wins its matches, so it is the winner in every
    // case.
    QCOMPARE(last.first.team, 1);
    QCOMPARE(last.first.club, QStringLiteral("Club 1"));
    // The final's label wherever it falls, also without a round structure.
    QCOMPARE(decided.heading, msg(64));
}

void TestHonoursLines::otherTablesAndCompetitions()
{
    TestDatabase db;
    const int c1 = InsertCompetition();
    const int c2 = InsertCompetition();
    insertTeam(c1, 1, QStringLiteral("Un"), QStringLiteral("A"), QStringLiteral("Club A"));
    insertTeam(c1, 2, QStringLiteral("Deux"), QStringLiteral("B"), QStringLiteral("Club B"));
    insertTeam(c2, 1, QStringLiteral("Autre"), QStringLiteral("C"), QStringLiteral("Club C"));
    // A pre-registered player with the same number must not be taken for a team.
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, societe) VALUES (0, 2, 0, 'Pre', 'P', 'Club P')");
    AddMatch(c1, Table::A, 1, 1, 1, 2);
    AddMatch(c1, Table::B, 1, 1, 2, 0);
    AddMatch(c2, Table::A, 1, 1, 1, 0);

    const auto a = FillHonoursRows(c1, Table::A, true);
    QCOMPARE(a.size(), size_t(1));
    // The two labels are joined by " vs ", giving two spaces on each side.
    QCOMPARE(a[0].line, QStringLiteral("  1 Un A (Club A)  vs   2 Deux B (Club B) "));
    const auto b = FillHonoursRows(c1, Table::B, true);
    QCOMPARE(b.size(), size_t(1));
    QCOMPARE(b[0].kind, HonoursRowKind::Bye);
    QCOMPARE(b[0].first.club, QStringLiteral("Club B"));
    QCOMPARE(FillHonoursRows(c2, Table::A, true)[0].first.club, QStringLiteral("Club C"));
    // Competition 0 gives no rows, even though an entry exists under it.
    QVERIFY(FillHonoursRows(0, Table::A, true).empty());
}

QTEST_MAIN(TestHonoursLines)
#include "tst_honourslines.moc"
