#include "registration/teamimport.h"
#include "core/codes.h"
#include "registration/clubs.h"
#include "draws/lateentry.h"
#include "registration/licences.h"
#include "core/messages.h"
#include "platform/codepage.h"
#include "platform/database.h"
#include "platform/textclean.h"
#include "platform/textfile.h"
#include "platform/textfold.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <optional>
#include <sys/stat.h>

namespace {
// The free places of round 1 of a table: the rows a late entry can take, as the
// late entry itself looks for them (a real first team, a bye or a waiting place).
int freePlaces(int competition, Table table)
{
    return scalar("SELECT COUNT(*) FROM scores WHERE concours = ? AND tableau = ? AND tour = 1"
                  " AND Equipe_1 > 0 AND (Equipe_2 = ? OR Equipe_2 = ?)",
                  {competition, TableCode(table), ByeTeam, WaitingTeam}).toInt();
}

// What the import knows of one table while it plans: whether the late entry applies,
// refuses, and how many free places the teams planned so far have left.
struct TableState {
    bool drawn = false;
    bool hasResult = false;
    int free = 0;
};

TableState tableState(int competition, Table table)
{
    TableState s;
    s.drawn = TableDrawn(competition, table);
    if (s.drawn) {
        s.hasResult = TableHasResult(competition, table);
        s.free = freePlaces(competition, table);
    }
    return s;
}

QString TableLetter(Table table) { return table == Table::A ? QStringLiteral("A") : QStringLiteral("B"); }

struct PlannedLicence {
    int lineNumber = 0;
};

char16_t unitOf(QChar c) { return c.unicode(); }
char16_t unitOf(char c) { return uchar(c); }

// The lines of a text (bytes or characters): CR LF and LF CR end one line, as do LF
// and CR alone; nothing follows the last line end.
template <class Text> QList<Text> splitLines(const Text& text)
{
    QList<Text> lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = unitOf(text.at(i));
        if (u != u'\r' && u != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (i + 1 < n) {
            const char16_t next = unitOf(text.at(i + 1));
            if ((next == u'\r' || next == u'\n') && next != u)
                ++i;
        }
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QString licencesOf(const TeamForm& form)
{
    QStringList licences;
    for (const TeamPlayer& p : form.players)
        if (!p.licence.trimmed().isEmpty())
            licences << p.licence.trimmed();
    return (licences.size() == 1 ? QStringLiteral("licence ") : QStringLiteral("licences "))
         + licences.join(QStringLiteral(", "));
}

QString teamOf(const TeamForm& form)
{
    return QStringLiteral("société ") + form.club.trimmed() + QStringLiteral(", ") + licencesOf(form);
}

QString lineQuestion(int lineNumber, const QString& about, const QString& question)
{
    return QStringLiteral("Ligne ") + QString::number(lineNumber) + QStringLiteral(" du fichier : ") + about
         + QStringLiteral("\r\n\r\n") + question;
}
}

QString ImportMixedTeamsQuestion(int lineNumber, const TeamForm& form)
{
    return lineQuestion(lineNumber, licencesOf(form), QStringLiteral("Les équipes panachées sont-elles autorisées"));
}

QString ImportCreateClubQuestion(int lineNumber, const QString& club)
{
    return lineQuestion(lineNumber, QStringLiteral("société ") + club, msg(92));
}

QString ImportSaveLineQuestion(int lineNumber, const TeamForm& form)
{
    return lineQuestion(lineNumber, teamOf(form), msg(101));
}

QString ImportNewMatchQuestion(int lineNumber, const TeamForm& form, Table table)
{
    return lineQuestion(lineNumber, teamOf(form), NewMatchQuestionText(table));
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
    return DecodeWindows1252(data);
}

bool IsDatabaseFile(const QString& path)
{
    struct stat chosen;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &chosen) != 0)
        return false;
    const QString database = Database::path().isEmpty() ? databasePath() : Database::path();
    for (const char* suffix : {"", "-wal", "-shm", ".lock", ".journal-id"}) {
        struct stat own;
        if (::stat(QFile::encodeName(database + QLatin1String(suffix)).constData(), &own) == 0
            && own.st_dev == chosen.st_dev && own.st_ino == chosen.st_ino)
            return true;
    }
    return false;
}

ImportFileStatus ReadImportFile(const QString& path, QStringList& lines)
{
    lines.clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return ImportFileStatus::Missing;
    // Checked before the file is opened: SQLite's files are not read, nor closed.
    if (IsDatabaseFile(path))
        return ImportFileStatus::DatabaseFile;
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
    const TextFileContent content = DecodeTextFile(bytes);
    switch (content.kind) {
    case TextFileKind::NotText:
        return ImportFileStatus::NotText;
    case TextFileKind::Wide:
        // As a text editor saves "Unicode": read whole.
        lines = splitLines(content.text);
        return ImportFileStatus::Read;
    case TextFileKind::EightBit:
        break;
    }
    const QList<QByteArray> raw = splitLines(bytes);
    lines.reserve(raw.size());
    for (const QByteArray& l : raw)
        lines << DecodeImportText(l);
    return ImportFileStatus::Read;
}

ImportLine ParseImportLine(const QString& line, int players)
{
    ImportLine r;
    if (CleanText(line).trimmed().isEmpty()) {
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
    r.club = CleanText(fields.at(0)).trimmed();
    for (int k = 0; k < p; ++k) {
        const QString nom = CleanText(fields.at(1 + 3 * k));
        const QString prenom = CleanText(fields.at(2 + 3 * k));
        const QString licence = CleanText(fields.at(3 + 3 * k));
        if (prenom.trimmed().isEmpty() || licence.trimmed().isEmpty()) {
            r.status = ImportLineStatus::EmptyField;
            r.players.clear();
            return r;
        }
        r.players.push_back({licence.trimmed(), nom.trimmed(), prenom});
    }
    return r;
}

namespace {
// One line of the file while it is planned: the players as read, and the team as the
// registration window's boxes would show it, with the answers of its save.
struct LinePlan {
    int lineNumber = 0;
    QString fileClub;
    QVector<TeamPlayer> typed;
    TeamForm form;
    SaveAnswers answers;
};

// What the licence look-ups of one line found.
struct LicenceFindings {
    QStringList duplicates;   // the licences held already
    QStringList held;         // where each one is held
    bool mixedRefused = false;
};

// What the plan knows while it reads the file, and the steps a line goes through. A
// step that refuses the line notes why in the plan and returns false: the line asks
// nothing more.
class ImportPlanner {
public:
    ImportPlanner(const ImportSettings& settings, ImportAsker& asker);

    // The line as read, an empty team of the next number; nothing for a blank line,
    // nor for an unreadable one, which goes to the summary.
    std::optional<LinePlan> readLine(int lineNumber, const QString& text);
    // Every licence looked up as the licence box does it; a licence held already (in
    // the competition, by an earlier line or twice on this one), or No to the
    // mixed-team question, refuses the line.
    bool lookUpLicences(LinePlan& line);
    // The club check of the club box: a club not stored yet, nor planned, is created
    // once the operator agrees.
    bool checkClub(const LinePlan& line);
    // The refusals of the save come before its question: a line that cannot be saved
    // (no club, a table it enters has a result) is not offered for saving.
    bool checkSaveRefusals(const LinePlan& line);
    // Message 101, unless every line is saved without asking.
    bool askToSave(const LinePlan& line);
    // The questions of the save, in its order, before anything is planned: a drawn
    // table with no free place gives the team a match of its own once the operator agrees.
    bool askNewMatches(LinePlan& line);
    // The team is planned: it takes a free place of each drawn table it enters, its
    // licences are held for the lines after it, and the next line gets the next number.
    void keep(const LinePlan& line);

    ImportPlan takePlan() { return std::move(plan_); }

private:
    void lookUpLicence(LinePlan& line, int slot, LicenceFindings& found);
    LicenceLookUp licenceLookUp(const TeamForm& form, int slot) const;
    void askMixedTeams(const LinePlan& line, LicenceFindings& found);
    bool entersDrawnTable(Table t) const { return entersTable_[TableIndex(t)] && tables_[TableIndex(t)].drawn; }
    bool refuse(const LinePlan& line, ImportRefusal why, const QString& detail = QString(), const QStringList& held = {});

    const ImportSettings& settings_;
    ImportAsker& asker_;
    const int players_;   // players per team
    int nextTeam_;
    const bool entersTable_[2];
    TableState tables_[2];
    ImportPlan plan_;
    QHash<QString, PlannedLicence> plannedLicences_;   // licences (LicenceKey) of the teams planned so far
    QSet<QString> plannedClubs_;                        // folded names of the clubs to create
};

ImportPlanner::ImportPlanner(const ImportSettings& settings, ImportAsker& asker)
    : settings_(settings),
      asker_(asker),
      players_(std::max(0, settings.players)),
      nextTeam_(NextTeamNumber(settings.competition)),
      // A team entered for both tables enters table A only: it reaches table B by losing there.
      entersTable_{settings.tableA, settings.tableB && !settings.tableA},
      tables_{tableState(settings.competition, Table::A), tableState(settings.competition, Table::B)}
{
    plan_.mixedTeamsAllowed = settings.mixedTeamsAllowed;
}

std::optional<LinePlan> ImportPlanner::readLine(int lineNumber, const QString& text)
{
    ImportLine parsed = ParseImportLine(text, players_);
    if (parsed.status == ImportLineStatus::Blank)
        return std::nullopt;
    if (parsed.status != ImportLineStatus::Ok) {
        plan_.skipped.push_back({lineNumber, ImportRefusal::Unreadable, parsed.status, QString(), {}});
        return std::nullopt;
    }
    // Each line starts from an empty team: nothing of a line left unsaved spills
    // into the next one.
    LinePlan line;
    line.lineNumber = lineNumber;
    line.typed = std::move(parsed.players);
    line.form.competition = settings_.competition;
    line.form.team = nextTeam_;
    line.form.tableA = settings_.tableA;
    line.form.tableB = settings_.tableB;
    line.form.players.resize(players_);
    line.form.club = parsed.club;
    line.fileClub = parsed.club;
    return line;
}

bool ImportPlanner::lookUpLicences(LinePlan& line)
{
    // Every licence is looked up, so each duplicate is reported.
    LicenceFindings found;
    for (int k = 0; k < line.typed.size(); ++k)
        lookUpLicence(line, k, found);
    asker_.showLine(line.form);
    if (!found.duplicates.isEmpty())
        return refuse(line, ImportRefusal::DuplicateLicence, found.duplicates.join(QStringLiteral(", ")), found.held);
    if (found.mixedRefused)
        return refuse(line, ImportRefusal::MixedTeamRefused);
    return true;
}

// The player of slot `slot` typed into its boxes, and its licence looked up.
void ImportPlanner::lookUpLicence(LinePlan& line, int slot, LicenceFindings& found)
{
    TeamForm& form = line.form;
    form.players[slot] = line.typed.at(slot);
    asker_.showLine(form);
    const QString l = form.players.at(slot).licence;
    if (l.isEmpty())
        return;
    const LicenceLookUpResult r = LookUpTeamLicences(licenceLookUp(form, slot));
    if (r.status == LicenceLookUpStatus::Duplicate) {
        // The team being read has no row yet: a holder of its number is an
        // earlier player of this same line.
        if (r.duplicate.team == form.team)
            found.held << QStringLiteral("licence ") + l + QStringLiteral(" deux fois sur la ligne");
        else
            found.held << QStringLiteral("licence ") + l + QStringLiteral(" déjà inscrite : ") + r.duplicate.nom
                              + QLatin1Char(' ') + r.duplicate.prenom + QStringLiteral(" (") + r.duplicate.societe
                              + QStringLiteral("), équipe ") + QString::number(r.duplicate.team);
        found.duplicates << l;
        return;
    }
    // A licence taken by a team of this same file counts as stored.
    if (const auto it = plannedLicences_.constFind(LicenceKey(l)); it != plannedLicences_.constEnd()) {
        found.held << QStringLiteral("licence ") + l + QStringLiteral(" déjà prise par la ligne ")
                          + QString::number(it->lineNumber);
        found.duplicates << l;
        return;
    }
    switch (r.status) {
    case LicenceLookUpStatus::Ignored:
    case LicenceLookUpStatus::OwnRow:
    case LicenceLookUpStatus::Duplicate:
        break;
    case LicenceLookUpStatus::Filled:
        for (int j = 0; j < players_ && j < r.players.size(); ++j) {
            form.players[j].nom = r.players.at(j).nom;
            form.players[j].prenom = r.players.at(j).prenom;
        }
        form.club = r.club;
        // The first refusal ends the questions of the line.
        if (r.askMixed && found.duplicates.isEmpty() && !found.mixedRefused)
            askMixedTeams(line, found);
        break;
    }
}

LicenceLookUp ImportPlanner::licenceLookUp(const TeamForm& form, int slot) const
{
    LicenceLookUp in;
    in.competition = settings_.competition;
    in.team = form.team;
    in.slot = slot;
    in.players = form.players;
    in.club = form.club;
    in.mixedTeamsAllowed = plan_.mixedTeamsAllowed;
    return in;
}

void ImportPlanner::askMixedTeams(const LinePlan& line, LicenceFindings& found)
{
    asker_.showLine(line.form);
    if (asker_.askMixedTeams(line.lineNumber, line.form))
        plan_.mixedTeamsAllowed = true;
    else
        found.mixedRefused = true;
}

bool ImportPlanner::checkClub(const LinePlan& line)
{
    const QString club = NormaliseClubName(line.form.club);
    if (ClubNeedsNoRow(club) || plannedClubs_.contains(foldText(club)) || ClubExists(club))
        return true;
    if (!asker_.askCreateClub(line.lineNumber, club))
        return refuse(line, ImportRefusal::ClubNotCreated, club);
    plan_.newClubs << club;
    plannedClubs_.insert(foldText(club));
    return true;
}

bool ImportPlanner::checkSaveRefusals(const LinePlan& line)
{
    if (NormaliseClubName(line.form.club).isEmpty())
        return refuse(line, ImportRefusal::NoClub);
    for (Table t : {Table::A, Table::B})
        if (entersDrawnTable(t) && tables_[TableIndex(t)].hasResult)
            return refuse(line, ImportRefusal::TableHasResult, TableLetter(t));
    return true;
}

bool ImportPlanner::askToSave(const LinePlan& line)
{
    if (settings_.saveWithoutAsking || asker_.askSaveLine(line.lineNumber, line.form))
        return true;
    return refuse(line, ImportRefusal::NotSaved);
}

bool ImportPlanner::askNewMatches(LinePlan& line)
{
    for (Table t : {Table::A, Table::B}) {
        if (!entersDrawnTable(t) || tables_[TableIndex(t)].free != 0)
            continue;
        if (!asker_.askNewMatch(line.lineNumber, line.form, t))
            return refuse(line, ImportRefusal::NewMatchRefused, TableLetter(t));
        (t == Table::A ? line.answers.newMatchA : line.answers.newMatchB) = true;
    }
    return true;
}

void ImportPlanner::keep(const LinePlan& line)
{
    for (Table t : {Table::A, Table::B}) {
        if (!entersDrawnTable(t))
            continue;
        // A match of its own has a bye side: the next late team takes it.
        TableState& s = tables_[TableIndex(t)];
        s.free = s.free > 0 ? s.free - 1 : 1;
    }
    plan_.teams.push_back({line.lineNumber, line.form, line.answers, line.fileClub, line.typed});
    for (const TeamPlayer& p : line.form.players)
        if (!p.licence.trimmed().isEmpty() && !plannedLicences_.contains(LicenceKey(p.licence)))
            plannedLicences_.insert(LicenceKey(p.licence), {line.lineNumber});
    ++nextTeam_;
}

bool ImportPlanner::refuse(const LinePlan& line, ImportRefusal why, const QString& detail, const QStringList& held)
{
    plan_.skipped.push_back({line.lineNumber, why, ImportLineStatus::Ok, detail, held});
    return false;
}
} // namespace

ImportPlan PlanTeamImport(const QStringList& lines, const ImportSettings& settings, ImportAsker& asker)
{
    ImportPlanner planner(settings, asker);
    for (int i = 0; i < lines.size(); ++i) {
        // Each line goes through the steps of the registration window in their order;
        // the first step that refuses it ends its questions.
        std::optional<LinePlan> line = planner.readLine(i + 1, lines.at(i));
        const bool planned = line
                          && planner.lookUpLicences(*line)
                          && planner.checkClub(*line)
                          && planner.checkSaveRefusals(*line)
                          && planner.askToSave(*line)
                          && planner.askNewMatches(*line);
        if (planned)
            planner.keep(*line);
    }
    return planner.takePlan();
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
                    result.placed.push_back({p.lineNumber, p.form.team, placed == &out.placedA ? Table::A : Table::B, *placed});
            ++result.saved;
        }
        t.commit();
        result.committed = true;
    } catch (const DbError& e) {
        result = ImportResult();
        result.error = DatabaseErrorText(e) + QStringLiteral("\r\nAucune équipe n'a été importée.");
    }
    return result;
}

QString SkippedLineReason(const SkippedLine& line)
{
    switch (line.refusal) {
    case ImportRefusal::Unreadable:
        switch (line.status) {
        case ImportLineStatus::TooLong: return QStringLiteral("ligne trop longue");
        case ImportLineStatus::TooFewFields: return QStringLiteral("champs manquants");
        case ImportLineStatus::EmptyField: return QStringLiteral("prénom ou licence vide");
        case ImportLineStatus::Ok:
        case ImportLineStatus::Blank: break;
        }
        return QStringLiteral("illisible");
    case ImportRefusal::DuplicateLicence:
        if (!line.held.isEmpty())
            return line.held.join(QStringLiteral(" ; "));
        return QStringLiteral("licence déjà inscrite (") + line.detail + QStringLiteral(")");
    case ImportRefusal::MixedTeamRefused: return QStringLiteral("équipe panachée refusée");
    case ImportRefusal::ClubNotCreated:
        return QStringLiteral("club non créé (") + line.detail + QStringLiteral(")");
    case ImportRefusal::NoClub: return QStringLiteral("le nom du club est obligatoire");
    case ImportRefusal::NotSaved: return QStringLiteral("non enregistrée à votre demande");
    case ImportRefusal::TableHasResult:
        return QStringLiteral("le tableau ") + line.detail + QStringLiteral(" a déjà un résultat");
    case ImportRefusal::NewMatchRefused:
        return QStringLiteral("le tableau ") + line.detail + QStringLiteral(" est lancé, rencontre nouvelle refusée");
    }
    return QString();
}

QString StoredInsteadText(const PlannedTeam& team)
{
    const TeamForm stored = StoredTeamForm(team.form);
    const TeamForm file = StoredTeamForm({team.form.competition, team.form.team, team.fileClub, team.filePlayers,
                                          team.form.tableA, team.form.tableB});
    auto names = [](const TeamPlayer& p) {
        const QString n = (p.nom + QLatin1Char(' ') + p.prenom).trimmed();
        return n.isEmpty() ? QStringLiteral("(sans nom)") : n;
    };
    QStringList changes;
    for (int k = 0; k < stored.players.size() && k < file.players.size(); ++k) {
        const TeamPlayer& s = stored.players.at(k);
        const TeamPlayer& f = file.players.at(k);
        if (s.nom != f.nom || s.prenom != f.prenom)
            changes << QStringLiteral("licence ") + s.licence + QStringLiteral(" enregistrée au nom de ") + names(s)
                           + QStringLiteral(" au lieu de ") + names(f);
    }
    if (stored.club != file.club)
        changes << QStringLiteral("société ") + stored.club + QStringLiteral(" au lieu de ")
                       + (file.club.isEmpty() ? QStringLiteral("(aucune)") : file.club);
    return changes.join(QStringLiteral(" ; "));
}

QString ImportSummaryText(const ImportPlan& plan, const ImportResult& result)
{
    // A box the operator can read: a long list is cut with its count.
    constexpr int kMaxListed = 40;
    QString text = result.saved == 1 ? QStringLiteral("1 équipe enregistrée.")
                                     : QStringLiteral("%1 équipes enregistrées.").arg(result.saved);
    auto listed = [&](int count, int shown) {
        if (count > shown)
            text += QStringLiteral("\r\n... et %1 autres").arg(count - shown);
    };
    if (result.committed) {
        // The licence look-ups take the names and club of the players already known.
        QStringList changed;
        for (const PlannedTeam& t : plan.teams)
            if (const QString c = StoredInsteadText(t); !c.isEmpty())
                changed << QStringLiteral("\r\nligne %1 : ").arg(t.lineNumber) + c;
        if (!changed.isEmpty()) {
            text += changed.size() == 1
                        ? QStringLiteral("\r\n\r\n1 ligne enregistrée avec les noms ou la société déjà connus "
                                         "sous ses licences :")
                        : QStringLiteral("\r\n\r\n%1 lignes enregistrées avec les noms ou la société déjà connus "
                                         "sous leurs licences :").arg(changed.size());
            const int shown = std::min(int(changed.size()), kMaxListed);
            for (int i = 0; i < shown; ++i)
                text += changed.at(i);
            listed(int(changed.size()), shown);
        }
    }
    if (!plan.skipped.isEmpty()) {
        text += QStringLiteral("\r\n\r\n%1 non enregistrée%2 :")
                    .arg(plan.skipped.size() == 1 ? QStringLiteral("1 ligne")
                                                   : QStringLiteral("%1 lignes").arg(plan.skipped.size()),
                         plan.skipped.size() == 1 ? QString() : QStringLiteral("s"));
        const int shown = std::min(int(plan.skipped.size()), kMaxListed);
        for (int i = 0; i < shown; ++i)
            text += QStringLiteral("\r\nligne %1 : %2")
                        .arg(QString::number(plan.skipped.at(i).lineNumber), SkippedLineReason(plan.skipped.at(i)));
        listed(int(plan.skipped.size()), shown);
    }
    if (!result.placed.isEmpty()) {
        text += QStringLiteral("\r\n\r\nPlaces libres du premier tour prises :");
        const int shown = std::min(int(result.placed.size()), kMaxListed);
        for (int i = 0; i < shown; ++i) {
            const PlacedTeam& p = result.placed.at(i);
            text += QStringLiteral("\r\nligne %1, tableau %2 : ").arg(p.lineNumber).arg(TableLetter(p.table))
                  + MatchCanStartText(p.team, p.placement.opponent);
        }
        listed(int(result.placed.size()), shown);
    }
    return text;
}
