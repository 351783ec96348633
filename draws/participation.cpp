/*
 * Builds the list of teams concerned by table B and switches one team between taking part and
 * being left out. ListTableBParticipation reads each evolution row whose complement is not
 * NotInTable, joined to the team's player row with the lowest doublon, and labels it with
 * ParticipationText. ToggleTableBParticipation does its read, its check and its write inside one
 * Transaction. It refuses once table B has any score row, and otherwise flips complement and
 * announces a TableBSwitch change before the commit.
 */
#include "draws/participation.h"
#include "core/changeevents.h"
#include "core/codes.h"
#include "platform/database.h"

QString ParticipationText(int team, const QString& name, const QString& firstName, const QString& club)
{
    // rightJustified does not cut a longer number: team 7 gives "  7 " and team 1234 gives "1234
    // ". With "Dupont", "Jean" and "Club" the label is "  7  Dupont J. (Club)"; with no first name
    // it is "  7  Dupont(Club)".
    QString text = QString::number(team).rightJustified(3, ' ') + ' ';
    if (!name.isEmpty())
        text += ' ' + name;
    if (!firstName.isEmpty())
        text += ' ' + firstName.left(1) + QStringLiteral(". ");
    return text + '(' + club + ')';
}

std::vector<ParticipationLine> ListTableBParticipation(int competition)
{
    std::vector<ParticipationLine> lines;
    SqlRows q = exec(
        "SELECT v.equipe, v.complement, e.nom, e.prenom, e.societe FROM evolution v"
        " LEFT JOIN equipes e ON e.concours = v.concours AND e.equipe = v.equipe AND e.doublon ="
        " (SELECT min(x.doublon) FROM equipes x WHERE x.concours = v.concours AND x.equipe = v.equipe)"
        " WHERE v.concours = ? AND v.complement <> ? ORDER BY v.equipe", {competition, NotInTable});
    // Rows are ordered by team, so repeats of one team from the join are adjacent and only the
    // first is kept; first stops a team numbered 0 on the first row from being taken for a repeat
    // of previous.
    int previous = 0;
    bool first = true;
    while (q.next()) {
        const int team = q.value(0).toInt();
        if (!first && team == previous)
            continue;
        first = false;
        previous = team;
        // Only a positive complement is shown as taking part; a negative one is left out.
        lines.push_back({team, q.value(1).toInt() > 0,
                         ParticipationText(team, q.value(2).toString(), q.value(3).toString(),
                                           q.value(4).toString())});
    }
    return lines;
}

QString SwitchRefusedText()
{
    return QStringLiteral("Le tableau B est déjà tiré : la participation des équipes ne peut plus être changée.");
}

SwitchStep ToggleTableBParticipation(int competition, int team)
{
    // Read under the write lock: another connection may have switched the team, or
    // drawn table B, since the list was shown.
    Transaction t;
    const QVariant current = scalar("SELECT complement FROM evolution WHERE concours = ? AND equipe = ?",
                                    {competition, team});
    // No evolution row gives an invalid value, and the team counts as not concerned, as does one
    // whose complement is NotInTable.
    const bool concerned = current.isValid() && current.toInt() != NotInTable;
    // Any score row of table B counts as drawn, whether or not it holds a result.
    if (!concerned || scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? LIMIT 1",
                             {competition, TableCode(Table::B)}).isValid()) {
        t.commit();   // nothing written: an action around it goes on
        return concerned ? SwitchStep::TableBDrawn : SwitchStep::NotConcerned;
    }
    // A positive complement (1 or a round reached) becomes LeftOutOfTableB; any other becomes
    // EnteredTable.
    const int value = current.toInt() > 0 ? LeftOutOfTableB : EnteredTable;
    exec("UPDATE evolution SET complement = ? WHERE concours = ? AND equipe = ?", {value, competition, team});
    // The announcement is made before the commit, inside the transaction whose write it reports.
    ChangeEvents::announce({Change::Kind::TableBSwitch, competition, Table::B});
    t.commit();
    return value > 0 ? SwitchStep::NowTakesPart : SwitchStep::NowLeftOut;
}
