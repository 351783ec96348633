#pragma once
// Bracket states written straight into the tables, for the honours tests.
#include "core/codes.h"
#include "platform/database.h"

#include <QString>
#include <QVariant>

namespace honoursfixture {

// A team of the competition with its first player (and a second one, as in doublettes).
inline void insertTeam(int competition, int team, const QString& name, const QString& firstName,
                       const QString& club, int players = 2)
{
    for (int p = 0; p < players; ++p)
        exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, tableau, engage)"
             " VALUES (?, ?, ?, ?, ?, ?, ?, 'A', 1)",
             {competition, team, p, p == 0 ? name : QStringLiteral("Second%1").arg(team),
              p == 0 ? firstName : QStringLiteral("Zoé"), QStringLiteral("L%1-%2").arg(team).arg(p), club});
    exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (?, ?, 1, 0)", {competition, team});
}

inline const QVariant kNull = QVariant();

inline void addRound(int competition, Table table, int round, int teamsEntering)
{
    exec("INSERT INTO tnequipes (concours, tableau, tour, nbequipes) VALUES (?, ?, ?, ?)",
         {competition, TableCode(table), round, double(teamsEntering)});
}

// The round structure of a table of n teams, as the draws build it.
inline void addStructure(int competition, Table table, std::initializer_list<int> entering)
{
    int round = 1;
    for (int n : entering)
        addRound(competition, table, round++, n);
}

} // namespace honoursfixture
