#include "core/schema.h"
#include "core/messages.h"
#include "platform/rowchanges.h"

namespace {
const char* const kSchema[] = {
    "CREATE TABLE concours ("
    " concours INTEGER PRIMARY KEY AUTOINCREMENT,"
    " date TEXT, lieu TEXT, organisateur TEXT, type TEXT, categorie TEXT,"
    " abc INTEGER NOT NULL DEFAULT 1,"
    " tourpri INTEGER NOT NULL DEFAULT 0, tourcom INTEGER NOT NULL DEFAULT 0,"
    " nbtours_a INTEGER NOT NULL DEFAULT 0, nbtours_b INTEGER NOT NULL DEFAULT 0,"
    " zub INTEGER NOT NULL DEFAULT 0,"
    " Tour_verser INTEGER NOT NULL DEFAULT 0)",

    "CREATE TABLE equipes ("
    " concours INTEGER NOT NULL, equipe INTEGER NOT NULL, doublon INTEGER NOT NULL DEFAULT 0,"
    // A text left out or bound as Null (an empty box) is stored as the empty text.
    " nom TEXT NOT NULL ON CONFLICT REPLACE DEFAULT '', prenom TEXT NOT NULL ON CONFLICT REPLACE DEFAULT '',"
    " licence TEXT NOT NULL ON CONFLICT REPLACE DEFAULT '',"
    " societe TEXT NOT NULL ON CONFLICT REPLACE DEFAULT '' COLLATE FOLD,"
    " tableau TEXT, engage INTEGER NOT NULL DEFAULT 0, ne TEXT, sexe TEXT)",
    "CREATE UNIQUE INDEX equipes_PrimaryKey ON equipes (concours, equipe, doublon)",
    // Licences are compared without their letters' case: the indexes sort them so.
    "CREATE INDEX " INDEX_EQUIPES_ENGAGE " ON equipes (licence COLLATE NOCASE, concours)",
    "CREATE INDEX equipes_licence ON equipes (licence COLLATE NOCASE)",

    "CREATE TABLE evolution ("
    " concours INTEGER NOT NULL, equipe INTEGER NOT NULL,"
    " principal INTEGER NOT NULL DEFAULT 0, complement INTEGER NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX evolution_PrimaryKey ON evolution (concours, equipe)",

    "CREATE TABLE scores ("
    " concours INTEGER NOT NULL, tableau INTEGER NOT NULL, tour INTEGER NOT NULL,"
    " rencontre INTEGER NOT NULL, Equipe_1 INTEGER NOT NULL, Equipe_2 INTEGER NOT NULL,"
    " score_1 INTEGER, score_2 INTEGER,"
    " score_reel INTEGER NOT NULL DEFAULT 0, lancee INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX " INDEX_SCORES_EQUIPES " ON scores (concours, tableau, Equipe_1, Equipe_2)",
    "CREATE INDEX " INDEX_SCORES_EQUIPEKEY1 " ON scores (concours, tableau, tour, Equipe_1)",
    "CREATE INDEX " INDEX_SCORES_EQUIPEKEY2 " ON scores (concours, tableau, tour, Equipe_2)",
    "CREATE INDEX scores_rencontre ON scores (concours, tableau, rencontre)",
    // Result entry: a team's matches by its second place, and cheap counts of the
    // matches still to play and of a table's results.
    "CREATE INDEX " INDEX_SCORES_EQUIPE2 " ON scores (concours, tableau, Equipe_2)",
    "CREATE INDEX " INDEX_SCORES_PENDING " ON scores (concours, tableau, tour) WHERE score_1 IS NULL AND Equipe_2 > 0",
    "CREATE INDEX scores_played ON scores (concours, tableau) WHERE score_1 IS NOT NULL AND score_2 IS NOT NULL",

    "CREATE TABLE tnequipes ("
    " concours INTEGER NOT NULL, tableau INTEGER NOT NULL, tour INTEGER NOT NULL,"
    " bascule INTEGER NOT NULL DEFAULT 1, nbequipes INTEGER NOT NULL DEFAULT 0,"
    " jouent INTEGER NOT NULL DEFAULT 0, exempts INTEGER NOT NULL DEFAULT 0,"
    " cadrage INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX tnequipes_tour ON tnequipes (concours, tableau, tour)",

    "CREATE TABLE tirages_zub ("
    " concours INTEGER NOT NULL, tableau INTEGER NOT NULL, tour INTEGER NOT NULL,"
    " rencontre INTEGER NOT NULL, Equipe_1 INTEGER NOT NULL DEFAULT 0, Equipe_2 INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX tirages_zub_tour ON tirages_zub (concours, tableau, tour)",
    "CREATE INDEX tirages_zub_source1 ON tirages_zub (concours, tableau, Equipe_1)",
    "CREATE INDEX tirages_zub_source2 ON tirages_zub (concours, tableau, Equipe_2)",

    "CREATE TABLE societes (societe TEXT NOT NULL COLLATE FOLD, codesoc INTEGER NOT NULL)",
    "CREATE INDEX societes_nomsoc ON societes (societe COLLATE FOLD)",

    "CREATE TABLE typconcours (type TEXT NOT NULL, Libelle TEXT NOT NULL DEFAULT '',"
    " lang INTEGER NOT NULL DEFAULT 1, Nbjoueurs INTEGER NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX typconcours_PrimaryKey ON typconcours (type)",

    "CREATE TABLE \"catégories\" (Libelle TEXT NOT NULL DEFAULT '', lang INTEGER NOT NULL DEFAULT 1)",

    "CREATE TABLE traduc (numero INTEGER NOT NULL, traducteur TEXT, icone TEXT,"
    " actif INTEGER NOT NULL DEFAULT 0, designation TEXT)",

    "CREATE TABLE langues (lang INTEGER NOT NULL, num INTEGER NOT NULL, mes TEXT NOT NULL DEFAULT '')",
    "CREATE UNIQUE INDEX langues_PrimaryKey ON langues (lang, num)",
};

const char* const kCategories[] = {
    "Benjamins", "Cadets", "Féminines", "Honneur", "Jeunes", "Juniors", "Minimes",
    "Mixtes", "Open", "Promotion", "Seniors", "Vétérans",
};
}

void CreateDatabaseContents()
{
    for (const char* statement : kSchema)
        exec(QString::fromUtf8(statement));
    exec("INSERT INTO typconcours (type, Libelle, lang, Nbjoueurs) VALUES (?, ?, 1, ?)", {"1", "Doublettes", 2});
    exec("INSERT INTO typconcours (type, Libelle, lang, Nbjoueurs) VALUES (?, ?, 1, ?)", {"2", "Triplettes", 3});
    exec("INSERT INTO typconcours (type, Libelle, lang, Nbjoueurs) VALUES (?, ?, 1, ?)",
         {"3", QString::fromUtf8("Tête à tête"), 1});
    for (const char* c : kCategories)
        exec("INSERT INTO \"catégories\" (Libelle, lang) VALUES (?, 1)", {QString::fromUtf8(c)});
    exec("INSERT INTO traduc (numero, traducteur, icone, actif, designation) VALUES (1, '', '1.ico', 1, ?)",
         {QString::fromUtf8("Français")});
    for (int n = 0; n < kMessageCount; ++n)
        exec("INSERT INTO langues (lang, num, mes) VALUES (1, ?, ?)", {n, QString::fromUtf8(kDefaultTexts[n])});
}

QList<Database::TableColumns> ProgramTables()
{
    static const QList<Database::TableColumns> tables = [] {
        QStringList statements;
        for (const char* statement : kSchema)
            statements << QString::fromUtf8(statement);
        return Database::tablesDefinedBy(statements);
    }();
    return tables;
}

void UpgradeDatabase()
{
    // The index on (concours, tableau, tour) is a prefix of scores_EquipeKey1,
    // which serves every look-up it served: files of earlier versions lose it.
    exec("DROP INDEX IF EXISTS scores_tirage");
    // No statement reads the index of a round's counted results any more, and every
    // result wrote into it: files of earlier versions lose it.
    exec("DROP INDEX IF EXISTS scores_counted");
    // Files of earlier versions sorted the licences with their case: their
    // indexes are made again as the licence look-ups now read them.
    const struct {
        const char* name;
        const char* drop;
    } licenceIndexes[] = {{INDEX_EQUIPES_ENGAGE, "DROP INDEX IF EXISTS " INDEX_EQUIPES_ENGAGE},
                          {"equipes_licence", "DROP INDEX IF EXISTS equipes_licence"}};
    for (const auto& index : licenceIndexes) {
        const QString prefix = QStringLiteral("CREATE INDEX %1 ON").arg(QLatin1String(index.name));
        for (const char* statement : kSchema) {
            const QString sql = QString::fromUtf8(statement);
            if (!sql.startsWith(prefix)
                || scalar("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?",
                          {QString::fromLatin1(index.name)}).toString() == sql)
                continue;
            exec(QString::fromLatin1(index.drop));
            exec(sql);
        }
    }
    // Indexes hold nothing of their own: one missing from the file (dropped by
    // another tool, say) is built again from its definition here, since some
    // statements name the index they use.
    for (const char* statement : kSchema) {
        QString sql = QString::fromUtf8(statement);
        for (const QLatin1String kind : {QLatin1String("CREATE INDEX "), QLatin1String("CREATE UNIQUE INDEX ")})
            if (sql.startsWith(kind)) {
                sql.insert(kind.size(), QLatin1String("IF NOT EXISTS "));
                exec(sql);
            }
    }
}

Database::OpenResult OpenProgramDatabase(QString* error)
{
    return Database::open(databasePath(), error, {ProgramTables(), CreateDatabaseContents, UpgradeDatabase});
}

RowChanges& ScoresChanges() { return RowChanges::of(QStringLiteral("scores")); }
