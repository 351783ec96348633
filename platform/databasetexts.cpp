// The operator's French texts of the database layer: a file refused at open, journal
// files set aside, a journal removed under the program, writing stopped on a replaced
// file, a shared-memory fault, and any other failure (DatabaseErrorText). Texts name
// the file; none holds SQLite's own text or a statement.
#include "platform/databaseinternal.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

namespace Database::internal {

// Builds the operator's text for a refused open. The path is the file its name reaches, as open
// resolved it. otherProcess is read only for InUse, and journals only for Damaged. open passes as
// journals the -wal and -shm files that were beside the file before the attempt. Opened, Created
// and CannotOpen get the generic text at the end.
QString refusalText(OpenResult r, const QString& path, qint64 otherProcess, const QStringList& journals)
{
    const QString file = QDir::toNativeSeparators(path);
    // Where no file was there to begin with, nothing was made in its place.
    const bool fileThere = QFileInfo::exists(path);
    const QString untouched = fileThere ? QStringLiteral("Le fichier n'a pas été modifié.")
                                        : QStringLiteral("Aucun fichier n'a été créé.");
    // Each case except FileIsAFolder, Damaged and NotADatabase ends with the untouched sentence.
    // Those three cases can only arise with something under the file's name, so they carry their
    // own closing sentence.
    switch (r) {
    case OpenResult::InUse:
        return (otherProcess > 0
                    ? QStringLiteral("La base de données est déjà ouverte par un autre programme Varlune "
                                     "(processus %2) : %1.").arg(file, QString::number(otherProcess))
                    : QStringLiteral("La base de données est déjà ouverte par un autre programme Varlune : %1.")
                          .arg(file))
             + QStringLiteral("\nFermez l'autre programme, puis relancez Varlune. ")
             + (fileThere ? QStringLiteral("Le fichier n'a pas été touché.") : untouched);
    case OpenResult::LockNotAFile:
        // %2 is built the same way open builds the lock's name (path + ".lock"), so the text names
        // the very item in the way.
        return QStringLiteral("La base de données %1 ne peut pas être ouverte : %2 porte le nom de son fichier "
                              "de verrou mais n'est pas un fichier (c'est un dossier ou un lien), et Varlune ne "
                              "le supprime pas.\nSupprimez ou déplacez %2, puis relancez Varlune. ")
                   .arg(file, QDir::toNativeSeparators(path + QStringLiteral(".lock")))
             + untouched;
    case OpenResult::FileIsAFolder:
        // The folder is there by definition, so the untouched sentence is not used; %1 appears
        // twice and both take the file.
        return QStringLiteral("La base de données %1 ne peut pas être ouverte : un dossier porte le nom de son "
                              "fichier, et Varlune n'y touche pas.\nDéplacez ou renommez le dossier %1, puis "
                              "relancez Varlune. Le dossier n'a pas été modifié.").arg(file);
    // open also lands here when an existing file cannot be read by the probe, cannot be opened
    // read-write, or gives SQLITE_CANTOPEN at the final open.
    case OpenResult::NotWritable:
        return QStringLiteral("La base de données %1 ne peut pas être modifiée : le fichier ou son dossier "
                              "n'accepte pas l'écriture.\nVérifiez les droits du dossier et du fichier "
                              "(et que le disque n'est pas protégé en écriture), puis relancez Varlune. ")
                   .arg(file)
             + untouched;
    case OpenResult::DiskFull:
        // Reached from the lock step, the free-space test, a failed rename, or SQLITE_FULL.
        return QStringLiteral("Le disque qui contient la base de données %1 est plein.\nLibérez de la place, "
                              "puis relancez Varlune. ").arg(file)
             + untouched;
    case OpenResult::Damaged:
        // The journals are side files that were there before this attempt, not ones it made, so
        // the text asks the operator to keep them with the file.
        if (!journals.isEmpty()) {
            QStringList names;
            // Only the bare file names are listed; they sit in the same folder as %1, which is
            // already named in full.
            for (const QString& j : journals)
                names << QFileInfo(j).fileName();
            // A file that reads as damaged beside its journal is most often read through another
            // program's index that does not match the journal: the journal holds the latest
            // results, and setting it aside would lose them.
            return QStringLiteral("La base de données %1 est endommagée, ou se lit ainsi à cause d'un autre "
                                  "programme qui l'a ouverte.\nDes fichiers de journal sont à côté d'elle : %2. Ils "
                                  "peuvent contenir les derniers enregistrements : ne les supprimez pas et ne les "
                                  "déplacez pas. Fermez les autres programmes qui ont ce fichier ouvert (sauvegarde, "
                                  "visionneuse, synchronisation), puis relancez Varlune. Si la base se lit encore "
                                  "comme endommagée alors qu'aucun autre programme n'est ouvert, gardez les fichiers "
                                  "de journal avec elle : copiez la base et tous ses fichiers de journal ensemble, "
                                  "dans un même dossier, avant toute autre démarche. Le fichier n'a pas été modifié.")
                .arg(file, names.join(QStringLiteral(", ")));
        }
        // With no side file beside it, the only advice is to restore a copy.
        return QStringLiteral("La base de données %1 est endommagée.\nFermez Varlune et restaurez une copie "
                              "de ce fichier, puis relancez Varlune. Le fichier n'a pas été modifié.").arg(file);
    case OpenResult::NotADatabase:
        // Reached when the file lacks the SQLite header or holds none of the program's tables. The
        // file is present, so no untouched sentence is needed.
        return QStringLiteral("Le fichier %1 n'est pas une base de données de Varlune. Il n'a pas été modifié.\n"
                              "Déplacez-le ou renommez-le : Varlune créera alors une base neuve.").arg(file);
    // These leave the switch and fall to the generic text below. Open never refuses with Opened or
    // Created.
    case OpenResult::Opened:
    case OpenResult::Created:
    case OpenResult::CannotOpen:
        break;
    }
    // Generic text for CannotOpen, which is any SQLite code that resultOf does not map to a named
    // refusal.
    return QStringLiteral("La base de données %1 ne peut pas être ouverte.\nFermez les autres programmes, "
                          "vérifiez le disque, puis relancez Varlune. ").arg(file)
         + untouched;
}

// moved holds the names the journals now have, joined with ", ". The text says the file is opened
// as it stands, without them.
QString foreignJournalSetAsideText(const QString& path, const QStringList& moved)
{
    return QStringLiteral("Les fichiers de journal laissés à côté de la base de données %1 appartiennent "
                          "à un autre état de ce fichier (il a été remplacé depuis, par exemple par une "
                          "copie remise en place) : ils ont été mis de côté sous les noms %2. La base "
                          "est ouverte telle qu'elle est dans le fichier, sans eux.")
        .arg(QDir::toNativeSeparators(path), moved.join(QStringLiteral(", ")));
}

// Names the folder rather than a file, because the database beside these journals is the one just
// created.
QString orphanJournalsSetAsideText(const QString& folder, const QStringList& moved)
{
    return QStringLiteral("Des fichiers de journal laissés par une ancienne base ont été mis de côté "
                          "dans %1 : %2. La nouvelle base de données ne les reprend pas.")
        .arg(QDir::toNativeSeparators(folder), moved.join(QStringLiteral(", ")));
}

// gone means the file was moved or deleted; otherwise it was replaced. An empty keptCopy means no
// copy could be kept beside the file. An empty setAsideFiles drops that sentence.
QString writesStoppedText(const QString& path, bool gone, const QString& keptCopy, const QStringList& setAsideFiles)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString what = gone
        ? QStringLiteral("Un autre programme a déplacé ou supprimé la base de données %1 pendant que Varlune "
                         "l'utilisait.\n").arg(file)
        : QStringLiteral("Un autre programme a remplacé la base de données %1 par un autre fichier pendant que "
                         "Varlune l'utilisait (une restauration ou une synchronisation, par exemple).\n").arg(file);
    // There is no new file when the old one is gone, so nothing is said about one.
    const QString left = gone ? QString()
                              : QStringLiteral("Le nouveau fichier a été laissé tel qu'il a été mis : Varlune "
                                               "n'y a rien écrit.\n");
    const QString setAside = setAsideFiles.isEmpty()
        ? QString()
        : QStringLiteral("Le journal de l'ancien fichier a été mis de côté (%1) pour qu'aucun programme ne "
                         "l'applique à un autre fichier mis à sa place.\n").arg(setAsideFiles.join(QStringLiteral(", ")));
    // Without a kept copy, the saved data exists only in the running program, hence the request
    // not to close it. trimmed() removes the trailing newline of the last optional part. When both
    // optional parts are empty, trimmed() gives an empty string and the text ends after the
    // request line.
    if (keptCopy.isEmpty())
        return what
             + QStringLiteral("L'opération en cours n'a pas été enregistrée, et Varlune n'enregistre plus rien. Il "
                              "n'a pas pu garder à côté du fichier une copie de ce qu'il avait enregistré (disque "
                              "plein ou dossier protégé en écriture) : ne fermez pas Varlune, sinon cela sera "
                              "perdu. Libérez de la place sur le disque ou rendez le dossier accessible en "
                              "écriture, puis recommencez l'opération : Varlune essaiera de nouveau de garder "
                              "la copie.\n")
             + (left + setAside).trimmed();
    const QString kept = QDir::toNativeSeparators(keptCopy);
    // With a kept copy, the closing advice depends on gone. A gone file is recovered by renaming
    // the copy to the file's name. A replaced file is reopened as it now is, unless the copy is
    // put in its place first.
    return what
         + QStringLiteral("L'opération en cours n'a pas été enregistrée, et Varlune n'enregistre plus rien. Tout ce "
                          "qui avait été enregistré jusque-là est gardé dans le fichier %1.\n").arg(kept)
         + left + setAside
         + (gone ? QStringLiteral("Fermez Varlune. Pour reprendre ce qui a été gardé, renommez %1 en %2, "
                                  "puis relancez Varlune.").arg(kept, file)
                 : QStringLiteral("Fermez Varlune, puis relancez-le : il ouvrira le nouveau fichier. Pour "
                                  "reprendre plutôt ce qui a été gardé, mettez %1 à la place de %2 avant de "
                                  "relancer Varlune.").arg(kept, file));
}

QString journalRemovedText(const QString& path, SideFileLoss lost, JournalRecovery how)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString what = lost == SideFileLoss::Journal
        ? QStringLiteral("Un autre programme a supprimé le journal de la base de données %1 pendant que "
                         "Varlune l'utilisait").arg(file)
        : QStringLiteral("Un autre programme a supprimé ou remplacé le fichier %1-shm, l'index du journal de la "
                         "base de données %1, pendant que Varlune l'utilisait").arg(file);
    // Every value but NotWritten returns here. NotWritten leaves the switch and gets the text
    // below, which asks the operator to keep Varlune open and save again.
    switch (how) {
    case JournalRecovery::Mended:
        return what + QStringLiteral(".\nVarlune a reporté le journal dans le fichier et l'a rouvert : rien de ce "
                                     "qui a été enregistré n'est perdu.\nFermez le programme qui lit ce fichier "
                                     "(sauvegarde, visionneuse) tant que Varlune est ouvert.");
    case JournalRecovery::NotMended:
        return what + QStringLiteral(".\nVarlune a reporté le journal dans le fichier et l'a rouvert : rien de ce "
                                     "qui a été enregistré n'est perdu. Mais un autre programme garde encore le "
                                     "fichier ouvert : Varlune reportera chaque enregistrement dans le fichier "
                                     "tant que cela dure.\nFermez le programme qui lit ce fichier (sauvegarde, "
                                     "visionneuse), puis fermez Varlune et relancez-le.");
    case JournalRecovery::WrittenNotReopened:
        return what + QStringLiteral(".\nVarlune a reporté le journal dans le fichier : rien de ce qui a été "
                                     "enregistré n'est perdu. Le fichier n'a pas pu être rouvert : fermez Varlune, "
                                     "puis relancez-le.");
    case JournalRecovery::NotWritten:
        break;
    }
    return what + QStringLiteral(", et Varlune n'a pas pu reporter le journal dans le fichier.\nNe fermez pas "
                                 "Varlune : fermez d'abord les programmes qui lisent ce fichier (sauvegarde, "
                                 "visionneuse), puis enregistrez encore une fois.");
}

QString sharedMemoryFaultText(const QString& path)
{
    return QStringLiteral("Varlune s'est arrêté : le fichier %1-shm, que la base de données partage avec les "
                          "autres programmes qui l'ouvrent, a refusé une écriture (fichier tronqué ou protégé "
                          "par un autre programme, disque en défaut).\nCe qui a été montré comme enregistré "
                          "est dans la base de données %1 et sera repris au lancement.\nFermez les autres "
                          "programmes qui ouvrent ce fichier, vérifiez le disque, puis relancez Varlune.\n")
        .arg(QDir::toNativeSeparators(path));
}

}

namespace {
// What a table of the program's file holds, as the operator knows it (a plural,
// for "... n'ont pas pu être lus").
QString whatTableHolds(const QString& table)
{
    // Built once on first call. Keys are lowercase, and the lookup lowercases the table name. A
    // table named "Scores" therefore finds "les rencontres et leurs résultats".
    static const QHash<QString, QString> names = {
        {QStringLiteral("concours"), QStringLiteral("les concours")},
        {QStringLiteral("equipes"), QStringLiteral("les équipes et leurs joueurs")},
        {QStringLiteral("evolution"), QStringLiteral("les tableaux des équipes")},
        {QStringLiteral("scores"), QStringLiteral("les rencontres et leurs résultats")},
        {QStringLiteral("tnequipes"), QStringLiteral("les tours des tableaux")},
        {QStringLiteral("tirages_zub"), QStringLiteral("les tirages des tours suivants")},
        {QStringLiteral("societes"), QStringLiteral("les clubs")},
        {QStringLiteral("typconcours"), QStringLiteral("les types de concours")},
        {QStringLiteral("catégories"), QStringLiteral("les libellés des catégories")},
        {QStringLiteral("traduc"), QStringLiteral("les textes du programme")},
        {QStringLiteral("langues"), QStringLiteral("les textes du programme")},
    };
    // An unknown table name, or an empty one, gets the neutral phrase.
    return names.value(table.toLower(), QStringLiteral("les éléments demandés"));
}
}

// Turns any DbError into the operator's text. Once writes have stopped, that text replaces every
// other one, whatever the error's code.
QString DatabaseErrorText(const DbError& e)
{
    // Once the file was replaced, every failure comes of it, and the operator must know where the kept copy is.
    if (const QString stopped = Database::writesStoppedText(); !stopped.isEmpty())
        return stopped;
    QString reason;
    // Only these codes add a reason after the heading. Any other code, SQLITE_CANTOPEN included,
    // leaves the bare "Erreur de la base de données".
    switch (e.code()) {
    case SQLITE_FULL:
        reason = QStringLiteral("Le disque est plein.");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        reason = QStringLiteral("Le fichier n'accepte pas l'écriture.");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        reason = QStringLiteral("Le fichier est endommagé.");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        reason = QStringLiteral("Un autre programme utilise le fichier.");
        break;
    default:
        break;
    }
    // When no path is known, the literal name "ConcoursZub.db" is used, so the last sentence still
    // names a file.
    const QString file = Database::path().isEmpty() ? QStringLiteral("ConcoursZub.db")
                                                     : QDir::toNativeSeparators(Database::path());
    QString text = QStringLiteral("Erreur de la base de données");
    if (!reason.isEmpty())
        text += QStringLiteral(" : ") + reason;
    // A failed read changed nothing, so the text names what could not be read. Any other access is
    // treated as a write whose result was not saved.
    if (e.access() == DbError::Access::Read)
        text += QStringLiteral("\n\nL'opération n'a pas abouti : %1 n'ont pas pu être lus dans le fichier. "
                               "Rien n'a été modifié.\n").arg(whatTableHolds(e.table()));
    else
        text += QStringLiteral("\n\nL'opération n'a pas abouti ; ce qu'elle devait enregistrer ne l'a pas été.\n");
    // Appended in every case, after the read or write sentence.
    text += QStringLiteral("Fermez les autres programmes, vérifiez le disque (place libre, droits d'écriture), "
                           "puis recommencez.\n"
                           "Si l'erreur revient, fermez Varlune et restaurez une copie de %1.").arg(file);
    return text;
}
