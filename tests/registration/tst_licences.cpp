/*
 * Tests LookUpTeamLicences, which checks the licences typed for one team against the players
 * stored in this competition, in earlier ones and in the register. It reports whether the look-up
 * is ignored, finds the team's own row, finds a duplicate, or fills names and a club. One
 * data-driven test seeds equipes rows through player(), builds the input with lookUp() and the
 * typed names, runs the look-up once, and compares only the result fields a row asks for; -1,
 * empty or null means not checked. For duplicates it also checks DuplicateLicenceText, replacing
 * each {n} with message n.
 */
#include "registration/licences.h"
#include "registration/clubs.h"
#include "core/messages.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QTest>

namespace {
// Every stored player is marked engaged; the rows for the register are stored under competition 0.
void player(int competition, int team, int slot, const QString& licence, const QString& nom, const QString& prenom,
            const QString& club)
{
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, engage)"
         " VALUES (?, ?, ?, ?, ?, ?, ?, 1)", {competition, team, slot, nom, prenom, licence, club});
}

// One player per typed licence, with empty names; the test fills names from typedNames afterwards,
// indexed by slot.
LicenceLookUp lookUp(int c, int team, int slot, const QStringList& licences, const QString& club = {})
{
    LicenceLookUp in;
    in.competition = c;
    in.team = team;
    in.slot = slot;
    in.club = club;
    for (const QString& l : licences)
        in.players.push_back({l, QString(), QString()});
    return in;
}
}

class TestLicences : public QObject {
    Q_OBJECT
private slots:
    void looksUpTheTypedLicences_data();
    void looksUpTheTypedLicences();
};

// One look-up of the typed licences of a team: refused, ignored, its own row, or the
// rows and the club filled from the players known. Players are stored as
// "where|team|slot|licence|nom|prenom|club", where being this competition (here), one
// created before it (old) or the register (register); typed names as "slot|nom[|prenom]".
void TestLicences::looksUpTheTypedLicences_data()
{
    QTest::addColumn<QString>("discipline");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("inAnother");       // looked up in a competition created after
    QTest::addColumn<int>("team");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QStringList>("licences");
    QTest::addColumn<QString>("typedClub");
    QTest::addColumn<QStringList>("typedNames");
    QTest::addColumn<bool>("mixedAllowed");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("clearWholeRow");    // -1: not looked at
    QTest::addColumn<int>("holderTeam");       // the duplicate's team; -1: not looked at
    QTest::addColumn<int>("holderSlot");       // the duplicate's slot; -1: not looked at
    QTest::addColumn<QString>("holderNom");    // the duplicate's name; empty: not looked at
    QTest::addColumn<QString>("message");      // the refusal's text, {n} for message n; empty: not looked at
    QTest::addColumn<QString>("club");         // null: not looked at
    QTest::addColumn<int>("askMixed");         // -1: not looked at
    QTest::addColumn<QStringList>("names");    // the rows afterwards, as "slot|nom[|prenom]"

    // The discipline text is stored with competition c, and each row passes one licence per
    // player: two for pairs, three for triples.
    const QString pairs = QStringLiteral("1 - Doublettes");
    const QString triples = QStringLiteral("2 - Triplettes");
    // Statuses go through the data table as ints, since the columns are declared int.
    const int ignored = int(LicenceLookUpStatus::Ignored);
    const int own = int(LicenceLookUpStatus::OwnRow);
    const int duplicate = int(LicenceLookUpStatus::Duplicate);
    const int filled = int(LicenceLookUpStatus::Filled);
    const QStringList none;

    // Teams saved with empty licences must not make an empty licence "known"; a blank
    // licence in an earlier row ends the scan: it is not looked up either.
    const QStringList anon{"here|1|0||Anon|A|Club 1"};
    // Anon's stored licence is empty, yet an empty typed licence does not match it: the look-up is
    // Ignored.
    QTest::newRow("empty licence")
        << pairs << anon << false << 2 << 0 << QStringList{"", ""} << "Typed" << none << false
        << ignored << -1 << -1 << -1 << QString() << QString() << QString() << -1 << none;
    QTest::newRow("blank licence")
        << pairs << anon << false << 2 << 0 << QStringList{"   ", ""} << "Typed" << none << false
        << ignored << -1 << -1 << -1 << QString() << QString() << QString() << -1 << none;
    // The blank licence in slot 0 is skipped over as empty. 999 is unknown, so the result is
    // Filled with the typed club kept, no mixed question, and slot 0's name left empty.
    QTest::newRow("blank licence in an earlier row")
        << pairs << anon << false << 2 << 1 << QStringList{"  ", "999"} << "Typed" << none << false
        << filled << -1 << -1 << -1 << QString() << QString() << "Typed" << 0 << QStringList{"0|"};

    // Another player's licence is refused; its letters in another case are the same
    // licence; the same licence in another competition is no duplicate.
    const QStringList martin{"here|7|1|4711|Martin|Jean|Boule d'Or"};
    const QStringList martinRoux = martin + QStringList{"here|7|0|AB12|Roux|Eve|Boule d'Or"};
    // " 4711 " is trimmed and matches Martin, team 7. The text is built from messages 103, 19,
    // 104, 17 and 105 around the licence, "Martin Jean(Boule d'Or)" and the team number, with
    // lines joined by CRLF and a blank line before the last.
    QTest::newRow("licence of another player")
        << pairs << martin << false << 8 << 0 << QStringList{" 4711 ", ""} << "Autre"
        << QStringList{"0|Martin|Jean"} << false
        << duplicate << 0 << 7 << -1 << "Martin"   // the club box differs: the row is kept
        << "{103} : 4711\r\n{19} : Martin Jean(Boule d'Or)\r\n{104} {17} 7\r\n\r\n{105}" << QString() << -1 << none;
    // " ab12" matches the stored AB12, so licences compare trimmed and without regard to case.
    QTest::newRow("licence of another player in another case")
        << pairs << martinRoux << false << 8 << 1 << QStringList{"", " ab12"} << QString() << none << false
        << duplicate << -1 << -1 << -1 << QString() << QString() << QString() << -1 << none;
    // Two typed licences of one team that differ only in case count as a duplicate, even when
    // nothing is stored.
    QTest::newRow("same licence twice in other cases")
        << pairs << martinRoux << false << 8 << 1 << QStringList{"xy9", "XY9"} << QString() << none << false
        << duplicate << -1 << -1 << -1 << QString() << QString() << QString() << -1 << none;
    // inAnother runs the look-up in a third competition created after c, where 4711 is not taken,
    // so the result is Filled.
    QTest::newRow("same licence in another competition")
        << pairs << martinRoux << true << 1 << 0 << QStringList{"4711", ""} << QString() << none << false
        << filled << -1 << -1 << -1 << QString() << QString() << QString() << -1 << none;
    // Here the typed names and club match the stored holder of 4711, so clearWholeRow is true
    // instead of clearing the licence alone.
    QTest::newRow("duplicate of the same player clears the whole row")
        << pairs << QStringList{"here|7|0|4711|Martin|Jean|Club 1"} << false << 8 << 1 << QStringList{"", "4711"}
        << "Club 1" << QStringList{"1|Martin|Jean"} << false
        << duplicate << 1 << -1 << -1 << QString() << QString() << QString() << -1 << none;

    // Slot 0's licence typed into slot 1: the message names the team's own number.
    const QStringList team3{"here|3|0|100|A|a|Club 1", "here|3|1|200|B|b|Club 1"};
    // Both licences are team 3's own, in the slots where they are stored: OwnRow.
    QTest::newRow("own stored row")
        << pairs << team3 << false << 3 << 1 << QStringList{"100", "200"} << "Club 1" << none << false
        << own << -1 << -1 << -1 << QString() << QString() << QString() << -1 << none;
    // 100 is stored for slot 0 of team 3 but typed into slot 1, so the team's own licence counts
    // as a duplicate whose holder is team 3.
    QTest::newRow("own licence in another slot")
        << pairs << team3 << false << 3 << 1 << QStringList{"", "100"} << "Club 1" << none << false
        << duplicate << -1 << 3 << -1 << QString() << QString() << QString() << -1 << none;
    // Nothing is stored: 55 typed in slot 0 and " 55" in slot 2 of team 1 give a duplicate whose
    // holder is the typed Durand of the same team.
    QTest::newRow("same licence twice in one unsaved team")
        << triples << none << false << 1 << 2 << QStringList{"55", "66", " 55"} << "Club"
        << QStringList{"0|Durand"} << false
        << duplicate << -1 << 1 << 2 << "Durand" << QString() << QString() << -1 << none;

    // Licence 1 is Un of Lyon, and the empty slot 1 ends the scan. Licence 3, Trois of Paris, is
    // therefore not used: player 2 stays unnamed and the club is Lyon, with no mixed question.
    QTest::newRow("scan stops at the first empty licence")
        << triples << QStringList{"old|1|0|1|Un|u|Lyon", "old|1|1|3|Trois|t|Paris"} << false << 1 << 0
        << QStringList{"1", "", "3"} << QString() << none << false
        << filled << -1 << -1 << -1 << QString() << QString() << "Lyon" << 0 << QStringList{"0|Un|u", "2|"};
    // 77 is stored both in an old competition and in the register; the register's name and club
    // are the ones used.
    QTest::newRow("the register's player is known")
        << pairs << QStringList{"old|1|0|77|Ancien|a|Ancien club", "register|5|0|77|Inscrit|i|Club du registre"}
        << false << 1 << 0 << QStringList{"77", ""} << QString() << none << false
        << filled << -1 << -1 << -1 << QString() << QString() << "Club du registre" << 0
        << QStringList{"0|Inscrit|i"};

    // The club from the known players.
    const QStringList known{"old|1|0|1|Un|u|Lyon", "old|1|1|2|Deux|d|Lyon", "old|2|0|3|Trois|t|Paris",
                            "old|3|0|4|Quatre|q|*Panachée", "old|4|0|5|Cinq|c|LYÔN"};
    // Each club case uses triples and the known players for team 1, slot 0. Player 0 is expected
    // to be named Un or Trois when the first licence is 1 or 3, and left empty otherwise.
    const auto club = [&](const char* name, const QStringList& licences, const QString& typed, bool allowed,
                          const QString& expected, bool ask) {
        const QString first = licences.at(0) == "1" ? QStringLiteral("Un")
                            : licences.at(0) == "3" ? QStringLiteral("Trois") : QString();
        QTest::newRow(name) << triples << known << false << 1 << 0 << licences << typed << QStringList() << allowed
                            << filled << -1 << -1 << -1 << QString() << QString() << expected << int(ask)
                            << QStringList{"0|" + first};
    };
    club("two of one club", {"1", "2", ""}, "", false, "Lyon", false);
    // Lyon and LYÔN count as one club, and the result is spelled "Lyon".
    club("same club other case and accents", {"1", "5", ""}, "", false, "Lyon", false);
    // A third player from Paris makes the team mixed: the club becomes "*Panachée" and askMixed is
    // set, unless mixed teams are already allowed as in the next case.
    club("third of another club", {"1", "2", "3"}, "", false, "*Panachée", true);
    club("mixed, already allowed", {"1", "3", ""}, "", true, "*Panachée", false);
    club("unknown keeps typed club", {"1", "X", ""}, "Lyon", false, "Lyon", false);
    club("unknown only keeps typed club", {"X", "Y", ""}, "Nice", false, "Nice", false);
    club("known replaces typed club", {"3", "", ""}, "Nice", false, "Paris", false);
    // Quatre is stored under a "*" club, which adds no club, so the team stays Lyon.
    club("player of a mixed team brings no club", {"1", "4", ""}, "", false, "Lyon", false);
}

void TestLicences::looksUpTheTypedLicences()
{
    QFETCH(QString, discipline);
    QFETCH(QStringList, stored);
    QFETCH(bool, inAnother);
    QFETCH(int, team);
    QFETCH(int, slot);
    QFETCH(QStringList, licences);
    QFETCH(QString, typedClub);
    QFETCH(QStringList, typedNames);
    QFETCH(bool, mixedAllowed);
    QFETCH(int, status);
    QFETCH(int, clearWholeRow);
    QFETCH(int, holderTeam);
    QFETCH(int, holderSlot);
    QFETCH(QString, holderNom);
    QFETCH(QString, message);
    QFETCH(QString, club);
    QFETCH(int, askMixed);
    QFETCH(QStringList, names);
    TestDatabase db;
    // old is created before c so that "old" rows sit in an earlier competition; inAnother creates
    // a third one after both.
    const int old = InsertCompetition();
    const int c = InsertCompetition(2, discipline);
    for (const QString& s : stored) {
        const QStringList f = s.split('|');
        // "here" maps to c, "old" to old, and anything else to competition 0, the register.
        const int where = f[0] == "here" ? c : f[0] == "old" ? old : 0;
        player(where, f[1].toInt(), f[2].toInt(), f[3], f[4], f[5], f[6]);
    }
    LicenceLookUp in = lookUp(inAnother ? InsertCompetition() : c, team, slot, licences, typedClub);
    for (const QString& n : typedNames) {
        const QStringList f = n.split('|');
        in.players[f[0].toInt()].nom = f[1];
        if (f.size() > 2)
            in.players[f[0].toInt()].prenom = f[2];
    }
    in.mixedTeamsAllowed = mixedAllowed;

    const LicenceLookUpResult r = LookUpTeamLicences(in);
    QCOMPARE(int(r.status), status);
    if (clearWholeRow >= 0)
        QCOMPARE(r.clearWholeRow, clearWholeRow == 1);
    if (holderTeam >= 0)
        QCOMPARE(r.duplicate.team, holderTeam);
    if (holderSlot >= 0)
        QCOMPARE(r.duplicate.slot, holderSlot);
    if (!holderNom.isEmpty())
        QCOMPARE(r.duplicate.nom, holderNom);
    if (!message.isEmpty()) {
        QString expected = message;
        // Turns the placeholders into message texts so the expected text can be written without
        // them.
        for (int n : {17, 19, 103, 104, 105})
            expected.replace(QStringLiteral("{%1}").arg(n), msg(n));
        QCOMPARE(DuplicateLicenceText(r.duplicate), expected);
    }
    if (!club.isNull())
        QCOMPARE(r.club, club);
    if (askMixed >= 0)
        QCOMPARE(r.askMixed, askMixed == 1);
    // Each expected name is read from the result's players by slot; a prenom is compared only when
    // one is given.
    for (const QString& n : names) {
        const QStringList f = n.split('|');
        QCOMPARE(r.players.at(f[0].toInt()).nom, f[1]);
        if (f.size() > 2)
            QCOMPARE(r.players.at(f[0].toInt()).prenom, f[2]);
    }
}

QTEST_MAIN(TestLicences)
#include "tst_licences.moc"
