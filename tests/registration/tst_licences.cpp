#include "registration/licences.h"
#include "registration/registrationstate.h"
#include "core/messages.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QTest>

namespace {
void player(int competition, int team, int slot, const QString& licence, const QString& nom, const QString& prenom,
            const QString& club)
{
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, engage)"
         " VALUES (?, ?, ?, ?, ?, ?, ?, 1)", {competition, team, slot, nom, prenom, licence, club});
}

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
    void emptyOrBlankLicenceChangesNothing();
    void licenceOfAnotherPlayerIsRefused();
    void duplicateOfTheSamePlayerClearsTheWholeRow();
    void ownStoredRowIsAccepted();
    void sameLicenceTwiceInOneUnsavedTeamIsRefused();
    void clubFromKnownPlayers_data();
    void clubFromKnownPlayers();
    void scanStopsAtTheFirstEmptyLicence();
    void registerPlayerIsKnown();
};

void TestLicences::emptyOrBlankLicenceChangesNothing()
{
    TestDatabase db;
    const int c = InsertCompetition();
    // Teams saved with empty licences must not make an empty licence "known".
    player(c, 1, 0, "", "Anon", "A", "Club 1");
    for (const QString& l : {QString(), QStringLiteral("   ")}) {
        const LicenceLookUpResult r = LookUpTeamLicences(lookUp(c, 2, 0, {l, ""}, "Typed"));
        QCOMPARE(r.status, LicenceLookUpStatus::Ignored);
    }
    // A blank licence in an earlier row ends the scan: it is not looked up either.
    const LicenceLookUpResult r = LookUpTeamLicences(lookUp(c, 2, 1, {"  ", "999"}, "Typed"));
    QCOMPARE(r.status, LicenceLookUpStatus::Filled);
    QCOMPARE(r.players.at(0).nom, QString());
    QCOMPARE(r.club, QStringLiteral("Typed"));
}

void TestLicences::licenceOfAnotherPlayerIsRefused()
{
    TestDatabase db;
    const int c = InsertCompetition();
    player(c, 7, 1, "4711", "Martin", "Jean", "Boule d'Or");
    LicenceLookUp in = lookUp(c, 8, 0, {" 4711 ", ""}, "Autre");
    in.players[0].nom = "Martin";
    in.players[0].prenom = "Jean";
    const LicenceLookUpResult r = LookUpTeamLicences(in);
    QCOMPARE(r.status, LicenceLookUpStatus::Duplicate);
    QVERIFY(!r.clearWholeRow);   // the club box differs
    QCOMPARE(DuplicateLicenceText(r.duplicate),
             msg(103) + " : 4711\r\n" + msg(19) + " : Martin Jean(Boule d'Or)\r\n" + msg(104) + " " + msg(17)
                 + " 7\r\n\r\n" + msg(105));
    // Its letters in another case are the same licence.
    player(c, 7, 0, "AB12", "Roux", "Eve", "Boule d'Or");
    QCOMPARE(LookUpTeamLicences(lookUp(c, 8, 1, {"", " ab12"})).status, LicenceLookUpStatus::Duplicate);
    QCOMPARE(LookUpTeamLicences(lookUp(c, 8, 1, {"xy9", "XY9"})).status, LicenceLookUpStatus::Duplicate);
    // The same licence in another competition is no duplicate.
    const int other = InsertCompetition();
    QCOMPARE(LookUpTeamLicences(lookUp(other, 1, 0, {"4711", ""})).status, LicenceLookUpStatus::Filled);
}

void TestLicences::duplicateOfTheSamePlayerClearsTheWholeRow()
{
    TestDatabase db;
    const int c = InsertCompetition();
    player(c, 7, 0, "4711", "Martin", "Jean", "Club 1");
    LicenceLookUp in = lookUp(c, 8, 1, {"", "4711"}, "Club 1");
    in.players[1].nom = "Martin";
    in.players[1].prenom = "Jean";
    const LicenceLookUpResult r = LookUpTeamLicences(in);
    QCOMPARE(r.status, LicenceLookUpStatus::Duplicate);
    QVERIFY(r.clearWholeRow);
}

void TestLicences::ownStoredRowIsAccepted()
{
    TestDatabase db;
    const int c = InsertCompetition();
    player(c, 3, 0, "100", "A", "a", "Club 1");
    player(c, 3, 1, "200", "B", "b", "Club 1");
    QCOMPARE(LookUpTeamLicences(lookUp(c, 3, 1, {"100", "200"}, "Club 1")).status, LicenceLookUpStatus::OwnRow);
    // Slot 0's licence typed into slot 1: the message names the team's own number.
    const LicenceLookUpResult r = LookUpTeamLicences(lookUp(c, 3, 1, {"", "100"}, "Club 1"));
    QCOMPARE(r.status, LicenceLookUpStatus::Duplicate);
    QCOMPARE(r.duplicate.team, 3);
}

void TestLicences::sameLicenceTwiceInOneUnsavedTeamIsRefused()
{
    TestDatabase db;
    const int c = InsertCompetition(2, "2 - Triplettes");
    LicenceLookUp in = lookUp(c, 1, 2, {"55", "66", " 55"}, "Club");
    in.players[0].nom = "Durand";
    const LicenceLookUpResult r = LookUpTeamLicences(in);
    QCOMPARE(r.status, LicenceLookUpStatus::Duplicate);
    QCOMPARE(r.duplicate.slot, 2);
    QCOMPARE(r.duplicate.nom, QStringLiteral("Durand"));
    QCOMPARE(r.duplicate.team, 1);
}

void TestLicences::clubFromKnownPlayers_data()
{
    QTest::addColumn<QStringList>("licences");
    QTest::addColumn<QString>("typedClub");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("club");
    QTest::addColumn<bool>("ask");
    QTest::newRow("two of one club") << QStringList{"1", "2", ""} << "" << false << "Lyon" << false;
    QTest::newRow("same club other case and accents") << QStringList{"1", "5", ""} << "" << false << "Lyon" << false;
    QTest::newRow("third of another club") << QStringList{"1", "2", "3"} << "" << false << "*Panachée" << true;
    QTest::newRow("mixed, already allowed") << QStringList{"1", "3", ""} << "" << true << "*Panachée" << false;
    QTest::newRow("unknown keeps typed club") << QStringList{"1", "X", ""} << "Lyon" << false << "Lyon" << false;
    QTest::newRow("unknown only keeps typed club") << QStringList{"X", "Y", ""} << "Nice" << false << "Nice" << false;
    QTest::newRow("known replaces typed club") << QStringList{"3", "", ""} << "Nice" << false << "Paris" << false;
    QTest::newRow("player of a mixed team brings no club") << QStringList{"1", "4", ""} << "" << false << "Lyon"
                                                           << false;
}

void TestLicences::clubFromKnownPlayers()
{
    QFETCH(QStringList, licences);
    QFETCH(QString, typedClub);
    QFETCH(bool, allowed);
    QFETCH(QString, club);
    QFETCH(bool, ask);
    TestDatabase db;
    const int old = InsertCompetition();
    player(old, 1, 0, "1", "Un", "u", "Lyon");
    player(old, 1, 1, "2", "Deux", "d", "Lyon");
    player(old, 2, 0, "3", "Trois", "t", "Paris");
    player(old, 3, 0, "4", "Quatre", "q", "*Panachée");
    player(old, 4, 0, "5", "Cinq", "c", "LYÔN");
    const int c = InsertCompetition(2, "2 - Triplettes");
    LicenceLookUp in = lookUp(c, 1, 0, licences, typedClub);
    in.mixedTeamsAllowed = allowed;
    const LicenceLookUpResult r = LookUpTeamLicences(in);
    QCOMPARE(r.status, LicenceLookUpStatus::Filled);
    QCOMPARE(r.club, club);
    QCOMPARE(r.askMixed, ask);
    QCOMPARE(r.players.at(0).nom, licences.at(0) == "1" ? QStringLiteral("Un")
                                  : licences.at(0) == "3" ? QStringLiteral("Trois") : QString());
}

void TestLicences::scanStopsAtTheFirstEmptyLicence()
{
    TestDatabase db;
    const int old = InsertCompetition();
    player(old, 1, 0, "1", "Un", "u", "Lyon");
    player(old, 1, 1, "3", "Trois", "t", "Paris");
    const int c = InsertCompetition(2, "2 - Triplettes");
    const LicenceLookUpResult r = LookUpTeamLicences(lookUp(c, 1, 0, {"1", "", "3"}));
    QCOMPARE(r.players.at(2).nom, QString());
    QCOMPARE(r.club, QStringLiteral("Lyon"));
}

void TestLicences::registerPlayerIsKnown()
{
    TestDatabase db;
    const int old = InsertCompetition();
    player(old, 1, 0, "77", "Ancien", "a", "Ancien club");
    player(0, 5, 0, "77", "Inscrit", "i", "Club du registre");
    const int c = InsertCompetition();
    const LicenceLookUpResult r = LookUpTeamLicences(lookUp(c, 1, 0, {"77", ""}));
    QCOMPARE(r.players.at(0).nom, QStringLiteral("Inscrit"));
    QCOMPARE(r.players.at(0).prenom, QStringLiteral("i"));
    QCOMPARE(r.club, QStringLiteral("Club du registre"));
}

QTEST_MAIN(TestLicences)
#include "tst_licences.moc"
