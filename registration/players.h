#pragma once
// The register of pre-registered players: equipes rows with concours 0, one per
// player, equipe = the registration number, doublon 0. Each save or deletion is
// one transaction; nothing here asks the operator.
#include "registration/teams.h"

#include <QDate>
#include <QList>
#include <QString>

// The lengths a new player's texts are cut to.
constexpr int kPlayerNameLength = 20;
constexpr int kPlayerLicenceLength = 15;

// 0 when the register is empty.
int HighestPlayerNumber();
// The highest registration number plus 1 (1 for the first player).
int NextPlayerNumber();
// Every registration number, ascending.
QList<int> PlayerNumbers();

struct StoredPlayer {
    bool exists = false;
    QString club, licence, nom, prenom, sexe;   // Null fields read as empty texts
    QDate birth;                                 // invalid when not stored
};
StoredPlayer ReadPlayer(int number);

// The player as the window shows it.
struct PlayerForm {
    int number = 0;
    QString club, licence, nom, prenom;
    QString birthDate;       // as typed; stored only when it reads as a date
    bool male = false;       // the Masculin button; otherwise "F"
};

enum class PlayerSaveStatus {
    Saved,
    NoClub,              // the club box is empty
    NoName,              // the name box is empty (blanks only)
    InvalidNumber,       // below 1
    DuplicateLicence,    // another pre-registered player holds the licence
};

struct PlayerSaveOutcome {
    PlayerSaveStatus status = PlayerSaveStatus::Saved;
    bool isNew = false;
    DuplicateLicence duplicate;
};

// Adds a new player (names cut to 20 UTF-16 units, licence to 15, in whole
// characters) or rewrites a stored one. Every text is cleaned (CleanText); the
// licence and the club are stored without surrounding blanks, so that the
// look-ups find them.
PlayerSaveOutcome SavePlayer(const PlayerForm& form);

// Deletes the player's row in one transaction; false when there was none.
bool DeletePlayer(int number);
QString DeletePlayerQuestionText(int number);

enum class PlayerLicenceStatus {
    Ignored,     // empty licence
    OwnRow,      // the licence of this very player
    Duplicate,   // held by another pre-registered player
    Found,       // known from a competition's team: names and club to take
    NotFound,    // nobody holds it
};

struct PlayerLicenceResult {
    PlayerLicenceStatus status = PlayerLicenceStatus::Ignored;
    DuplicateLicence duplicate;      // Duplicate
    bool clearWholeRow = false;      // Duplicate: the typed row is that same player
    QString nom, prenom, club;       // Found
};

// The look-up of the licence box of the player window: reads, writes nothing.
PlayerLicenceResult LookUpPlayerLicence(int number, const QString& licence, const QString& nom,
                                        const QString& prenom, const QString& club);
