#include "registration/teamimport.h"
#include "registration/clubs.h"
#include "registration/lateentry.h"
#include "registration/licences.h"
#include "registration/registrationstate.h"
#include "core/messages.h"
#include "platform/database.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace {
// Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
    0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0,      0x017E, 0x0178};

QString decodeCp1252(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t u = kCp1252High[b - 0x80];
            s.append(u ? QChar(u) : QChar(0xFFFD));
        } else {
            s.append(QChar(b));
        }
    }
    return s;
}

// The free places of round 1 of a table: the rows a late entry can take, as the
// late entry itself looks for them (a real first team, a bye or a waiting place).
int freePlaces(int competition, int table)
{
    return scalar("SELECT COUNT(*) FROM scores WHERE concours = ? AND tableau = ? AND tour = 1"
                  " AND Equipe_1 > 0 AND (Equipe_2 = 0 OR Equipe_2 = -9)", {competition, table}).toInt();
}

// What the import knows of one table while it plans: whether the late entry applies,
// refuses, and how many free places the teams planned so far have left.
struct TableState {
    bool drawn = false;
    bool hasResult = false;
    int free = 0;
};

TableState tableState(int competition, int table)
{
    TableState s;
    s.drawn = TableDrawn(competition, table);
    if (s.drawn) {
        s.hasResult = TableHasResult(competition, table);
        s.free = freePlaces(competition, table);
    }
    return s;
}

struct PlannedLicence {
    QString nom, prenom, societe;
    int team = 0;
};
}

QString DecodeImportText(const QByteArray& bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return decodeCp1252(data);
}

ImportFileStatus ReadImportFile(const QString& path, QStringList& lines)
{
    lines.clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return ImportFileStatus::Missing;
    if (info.size() > kMaxImportFileSize)
        return ImportFileStatus::TooLarge;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ImportFileStatus::Unreadable;
    const QByteArray bytes = f.read(kMaxImportFileSize + 1);
    if (f.error() != QFileDevice::NoError)
        return ImportFileStatus::Unreadable;
    if (bytes.size() > kMaxImportFileSize)
        return ImportFileStatus::TooLarge;
    const QString text = DecodeImportText(bytes);
    lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The line end of the last line leaves an empty piece behind it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return ImportFileStatus::Read;
}

ImportLine ParseImportLine(const QString& line, int players)
{
    ImportLine r;
    if (line.trimmed().isEmpty()) {
        r.status = ImportLineStatus::Blank;
        return r;
    }
    if (line.size() > kMaxImportLineLength) {
        r.status = ImportLineStatus::TooLong;
        return r;
    }
    const int p = std::clamp(players, 0, kMaxImportPlayers);
    QString text = line;
    if (!text.endsWith(QLatin1Char('|')))
        text.append(QLatin1Char('|'));
    QStringList fields = text.split(QLatin1Char('|'));
    fields.removeLast();   // the piece after the final bar
    if (fields.size() < 1 + 3 * p) {
        r.status = ImportLineStatus::TooFewFields;
        return r;
    }
    r.club = fields.at(0).trimmed();
    for (int k = 0; k < p; ++k) {
        const QString& nom = fields.at(1 + 3 * k);
        const QString& prenom = fields.at(2 + 3 * k);
        const QString& licence = fields.at(3 + 3 * k);
        if (prenom.isEmpty() || licence.isEmpty()) {
            r.status = ImportLineStatus::EmptyField;
            r.players.clear();
            return r;
        }
        r.players.push_back({licence.trimmed(), nom.trimmed(), prenom});
    }
    return r;
}

ImportPlan PlanTeamImport(const QStringList& lines, const ImportSettings& settings, ImportAsker& asker)
{
    ImportPlan plan;
    const int c = settings.competition;
    const int n = std::max(0, settings.players);
    const int readPlayers = std::min(n, kMaxImportPlayers);
    int nextTeam = NextTeamNumber(c);
    bool tableA = settings.tableA, tableB = settings.tableB;
    TableState tables[2] = {tableState(c, 1), tableState(c, 2)};
    QHash<QString, PlannedLicence> plannedLicences;   // licences of the teams planned so far
    QSet<QString> plannedClubs;                        // folded names of the clubs to create

    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        const ImportLine parsed = ParseImportLine(lines.at(i), n);
        if (parsed.status == ImportLineStatus::Blank)
            continue;
        if (parsed.status != ImportLineStatus::Ok) {
            plan.unreadable.push_back({lineNumber, parsed.status});
            continue;
        }

        // Each line starts from an empty team: nothing of a line left unsaved spills
        // into the next one.
        TeamForm form;
        form.competition = c;
        form.team = nextTeam;
        form.tableA = tableA;
        form.tableB = tableB;
        form.players.resize(n);
        form.club = parsed.club;

        int refusedLicences = 0;
        for (int k = 0; k < readPlayers; ++k) {
            form.players[k] = parsed.players.at(k);
            asker.showLine(form);
            const QString l = form.players.at(k).licence.trimmed();
            if (l.isEmpty())
                continue;

            LicenceLookUp in;
            in.competition = c;
            in.team = form.team;
            in.slot = k;
            in.players = form.players;
            in.club = form.club;
            in.mixedTeamsAllowed = gMixedTeamsAllowed;
            LicenceLookUpResult r = LookUpTeamLicences(in);
            // A licence taken by a team of this same file counts as stored.
            if (r.status != LicenceLookUpStatus::Duplicate && plannedLicences.contains(l)) {
                const PlannedLicence& held = plannedLicences.value(l);
                r.status = LicenceLookUpStatus::Duplicate;
                r.duplicate = {k, l, held.nom, held.prenom, held.societe, held.team};
                r.clearWholeRow = held.nom == form.players.at(k).nom && held.prenom == form.players.at(k).prenom
                               && held.societe == form.club;
            }
            switch (r.status) {
            case LicenceLookUpStatus::Ignored:
            case LicenceLookUpStatus::OwnRow:
                break;
            case LicenceLookUpStatus::Duplicate:
                asker.tell(DuplicateLicenceText(r.duplicate));
                ++refusedLicences;
                form.players[k].licence.clear();
                if (r.clearWholeRow) {
                    form.players[k].nom.clear();
                    form.players[k].prenom.clear();
                }
                break;
            case LicenceLookUpStatus::Filled:
                for (int j = 0; j < n && j < r.players.size(); ++j) {
                    form.players[j].nom = r.players.at(j).nom;
                    form.players[j].prenom = r.players.at(j).prenom;
                }
                form.club = r.club;
                if (r.askMixed) {
                    asker.showLine(form);
                    if (asker.askMixedTeams()) {
                        gMixedTeamsAllowed = true;
                    } else {
                        // As in the window: the licence and the mixed club go.
                        form.players[k].licence.clear();
                        form.club.clear();
                    }
                }
                break;
            }
        }
        asker.showLine(form);
        // Every player of the line is registered already (the same file read twice):
        // there is no team left to save.
        if (readPlayers > 0 && refusedLicences == readPlayers)
            continue;

        // The club check of the club box.
        const QString club = NormaliseClubName(form.club);
        if (!ClubNeedsNoRow(club) && !plannedClubs.contains(foldText(club)) && !ClubExists(club)) {
            if (asker.askCreateClub(club)) {
                plan.newClubs << club;
                plannedClubs.insert(foldText(club));
            } else {
                form.club.clear();
                asker.showLine(form);
            }
        }

        if (!settings.saveWithoutAsking && !asker.askSaveLine(form))
            continue;

        // The checks of the save, in its order, before anything is planned.
        if (NormaliseClubName(form.club).isEmpty()) {
            asker.tell(QStringLiteral("Le nom du club est obligatoire"));
            continue;
        }
        SaveAnswers answers;
        bool refused = false;
        for (int t = 1; t <= 2 && !refused; ++t) {
            const bool enters = t == 1 ? form.tableA : form.tableB;
            const TableState& s = tables[t - 1];
            if (!enters || !s.drawn)
                continue;
            if (s.hasResult) {
                asker.tell(msg(83));
                refused = true;
            } else if (s.free == 0) {
                if (asker.askNewMatch(t))
                    (t == 1 ? answers.newMatchA : answers.newMatchB) = true;
                else
                    refused = true;
            }
        }
        if (refused)
            continue;
        for (int t = 1; t <= 2; ++t) {
            const bool enters = t == 1 ? form.tableA : form.tableB;
            TableState& s = tables[t - 1];
            if (!enters || !s.drawn)
                continue;
            // A match of its own has a bye side: the next late team takes it.
            s.free = s.free > 0 ? s.free - 1 : 1;
        }

        plan.teams.push_back({lineNumber, form, answers});
        for (int k = 0; k < n; ++k) {
            const QString l = form.players.at(k).licence.trimmed();
            if (!l.isEmpty() && !plannedLicences.contains(l))
                plannedLicences.insert(l, {form.players.at(k).nom, form.players.at(k).prenom,
                                           NormaliseClubName(form.club), form.team});
        }
        ++nextTeam;
        // Every save ticks both table boxes again for the next team.
        tableA = tableB = true;
    }
    return plan;
}

ImportResult CommitTeamImport(const ImportPlan& plan)
{
    ImportResult result;
    if (plan.newClubs.isEmpty() && plan.teams.isEmpty()) {
        result.committed = true;
        return result;
    }
    try {
        Transaction t;
        for (const QString& club : plan.newClubs)
            CreateClub(club);
        for (const PlannedTeam& p : plan.teams) {
            const SaveOutcome out = SaveTeam(p.form, p.answers);
            if (out.status != SaveStatus::Saved || !out.isNew) {
                // The database changed under the plan: write nothing rather than part of it.
                result.error = QStringLiteral("L'équipe de la ligne %1 ne peut plus être enregistrée "
                                              "telle qu'elle a été lue : aucune équipe n'a été importée.")
                                   .arg(p.lineNumber);
                return result;
            }
            for (const LateEntryOutcome* placed : {&out.placedA, &out.placedB})
                if (placed->kind == LateEntryKind::PlacedInFreePlace)
                    result.placed.push_back({p.form.team, placed == &out.placedA ? 1 : 2, *placed});
            ++result.saved;
        }
        t.commit();
        result.committed = true;
    } catch (const DbError& e) {
        result = ImportResult();
        result.error = QStringLiteral("Erreur de la base de données : ") + e.text()
                     + QStringLiteral("\r\nAucune équipe n'a été importée.");
    }
    return result;
}

QString UnreadableLinesText(const QVector<SkippedLine>& lines)
{
    if (lines.isEmpty())
        return QString();
    QString text = QStringLiteral("Lignes du fichier qui n'ont pas pu être lues (ignorées) :");
    for (const SkippedLine& s : lines) {
        QString why;
        switch (s.status) {
        case ImportLineStatus::TooLong: why = QStringLiteral("ligne trop longue"); break;
        case ImportLineStatus::TooFewFields: why = QStringLiteral("champs manquants"); break;
        case ImportLineStatus::EmptyField: why = QStringLiteral("prénom ou licence vide"); break;
        case ImportLineStatus::Ok:
        case ImportLineStatus::Blank: break;
        }
        text += QStringLiteral("\r\nligne %1 : %2").arg(s.lineNumber).arg(why);
    }
    return text;
}
