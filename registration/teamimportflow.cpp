/*
 * Runs the team import for the registration window. A file is chosen, either through a replaceable
 * chooser or through a Qt open-file dialog that starts in the folder of the last import. The file
 * is then read and checked, and the answer to message 100 goes with the request's settings to
 * PlanTeamImport, whose questions BoxAsker turns into message boxes. The plan is written by
 * CommitTeamImport and reported in one summary box. Two function-local statics last for the whole
 * run: the chooser set by tests, and the last folder, which is set only once a path that exists
 * was chosen.
 */
#include "registration/teamimportflow.h"
#include "registration/clublistwindow.h"
#include "registration/teamimport.h"
#include "core/messages.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"
#include "platform/windows.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
// Built on first use, so setImportFileChooser works before any import; an empty chooser means the
// real dialog is used.
ImportFileChooser& chooser()
{
    static ImportFileChooser c;
    return c;
}

// The folder of the file imported last in this run; empty before the first.
QString& lastImportFolder()
{
    static QString folder;
    return folder;
}

// Returns the first selected file, or the empty text when the dialog was closed without accepting
// or with nothing selected; the unique_ptr destroys the dialog on return.
QString runOpenFileDialog(QWidget* parent, const QString& title)
{
    const std::unique_ptr<QFileDialog> dialog = NewImportFileDialog(parent, title);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

// The database or one of its files chosen as a team list.
QString databaseFileRefusal(const QString& path)
{
    // The path is shown with the platform's own separators.
    return QStringLiteral("Le fichier %1 est le fichier des concours de Varlune (sa base de données ou l'un de ses "
                          "fichiers de journal et de verrou), pas une liste d'équipes : rien n'a été importé.")
        .arg(QDir::toNativeSeparators(path));
}

// Why the file cannot be imported; empty when it was read.
QString fileRefusal(ImportFileStatus status, const QString& path)
{
    // Read gives the empty text, which readFile takes as success; every other status gives a
    // complete sentence that already ends with nothing having been imported.
    switch (status) {
    case ImportFileStatus::Read:
        break;
    case ImportFileStatus::Missing:
        // Renamed, moved or deleted since it was chosen.
        return QStringLiteral("Le fichier ") + path + QStringLiteral(" est introuvable : il a été renommé, déplacé ou "
                                                                     "supprimé depuis qu'il a été choisi. Rien n'a été "
                                                                     "importé.");
    case ImportFileStatus::TooLarge:
        return QStringLiteral("Le fichier ") + path + QStringLiteral(" est trop volumineux pour une liste d'équipes : "
                                                                     "rien n'a été importé.");
    case ImportFileStatus::DatabaseFile:
        return databaseFileRefusal(path);
    case ImportFileStatus::Unreadable:
        return QStringLiteral("Le fichier ") + path + QStringLiteral(" ne peut pas être lu : rien n'a été importé.");
    case ImportFileStatus::NotText:
        return QStringLiteral("Le fichier %1 n'est pas un fichier texte : rien n'a été importé.")
            .arg(QDir::toNativeSeparators(path));
    }
    // Reached after the Read case's break, and for a value outside the enumeration.
    return QString();
}

// Reads the lines of the file, or says why it cannot be imported.
bool readFile(const QString& path, QStringList& lines)
{
    // The refusal box is shown here, so each caller only has to return when this gives false.
    const QString refusal = fileRefusal(ReadImportFile(path, lines), path);
    if (refusal.isEmpty())
        return true;
    messageBox(refusal, Buttons::Ok, Icon::Exclamation);
    return false;
}

// Turns PlanTeamImport's questions into message boxes; each ask method returns true only for Yes.
// It holds a reference to the request, so it must not outlive the ImportTeamsFromFile call that
// builds it.
class BoxAsker : public ImportAsker {
public:
    BoxAsker(QWidget* window, const TeamImportRequest& request) : window_(window), request_(request) {}
    void showLine(const TeamForm& form) override
    {
        // The window's callback is optional: without one, the line is not shown.
        if (request_.showLine)
            request_.showLine(form);
    }
    bool askMixedTeams(int lineNumber, const TeamForm& form) override
    {
        return messageBox(ImportMixedTeamsQuestion(lineNumber, form), Buttons::YesNo, Icon::None,
                          QStringLiteral("Enregistrement des équipes")) == Answer::Yes;
    }
    bool askCreateClub(int lineNumber, const QString& club) override
    {
        // The club list is placed beside the window and pending events are processed, so the list
        // is drawn before the modal box asks about the club.
        ShowClubListBeside(window_);
        processPendingEvents();
        return messageBox(ImportCreateClubQuestion(lineNumber, club), Buttons::YesNo) == Answer::Yes;
    }
    bool askSaveLine(int lineNumber, const TeamForm& form) override
    {
        return messageBox(ImportSaveLineQuestion(lineNumber, form), Buttons::YesNo) == Answer::Yes;
    }
    bool askNewMatch(int lineNumber, const TeamForm& form, Table table) override
    {
        return messageBox(ImportNewMatchQuestion(lineNumber, form, table), Buttons::YesNo, Icon::None,
                          applicationTitle()) == Answer::Yes;
    }

private:
    QWidget* window_;
    const TeamImportRequest& request_;
};
}

// Passing {} restores the dialog, because chooser() is tested for emptiness before it is called.
void setImportFileChooser(ImportFileChooser c) { chooser() = std::move(c); }

std::unique_ptr<QFileDialog> NewImportFileDialog(QWidget* parent, const QString& title)
{
    // Falls back to the home folder when no import has run yet, or when the last folder is no
    // longer a directory.
    const QString folder = !lastImportFolder().isEmpty() && QFileInfo(lastImportFolder()).isDir()
                               ? lastImportFolder()
                               : QDir::homePath();
    auto dialog = std::make_unique<QFileDialog>(parent, title, folder);
    keepListedFilesClosed(*dialog);
    dialog->setNameFilters({QStringLiteral("Listes d'équipes (*.dat *.txt *.csv)"),
                            QStringLiteral("Tous les fichiers (*)")});
    // The dialog accepts only one file, and only one that exists.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    return dialog;
}

void forgetLastImportFolder() { lastImportFolder().clear(); }

// Every early return keeps fileRead false and mixedTeamsAllowed as the request gave it, so the
// window neither starts a new entry nor changes its answer.
TeamImportOutcome ImportTeamsFromFile(QWidget* window, const TeamImportRequest& request)
{
    TeamImportOutcome outcome;
    outcome.mixedTeamsAllowed = request.mixedTeamsAllowed;
    // A discipline with no players per team is refused before the dialog opens.
    if (request.players < 1) {
        messageBox(QStringLiteral("La discipline de ce concours ne donne aucun joueur par équipe : "
                                  "aucune équipe ne peut être importée."));
        return outcome;
    }
    const QString path = chooser() ? chooser()(window, request.dialogTitle)
                                   : runOpenFileDialog(window, request.dialogTitle);
    // A cancelled dialog, no name or a file that does not exist: nothing happens.
    if (path.isEmpty() || path == QStringLiteral("*.dat") || !QFileInfo::exists(path))
        return outcome;
    // Remembered before the file is read, so a refused file still sets the folder of the next
    // dialog.
    lastImportFolder() = QFileInfo(path).absolutePath();
    // A file that cannot be imported (a program or a picture renamed .txt, say) is
    // refused before the first question; it is read again once the question is answered.
    QStringList lines;
    if (!readFile(path, lines))
        return outcome;

    // Yes sets saveWithoutAsking below; Cancel stops before anything is planned or written.
    const Answer all = messageBox(msg(100), Buttons::YesNoCancel);
    if (all == Answer::Cancel)
        return outcome;
    // A file changed or removed while the box was open is checked again here, and a refusal still
    // ends the import with nothing written.
    if (!readFile(path, lines))
        return outcome;

    ImportSettings settings;
    settings.competition = request.competition;
    settings.players = request.players;
    settings.tableA = request.tableA;
    settings.tableB = request.tableB;
    settings.saveWithoutAsking = all == Answer::Yes;
    settings.mixedTeamsAllowed = request.mixedTeamsAllowed;
    BoxAsker asker(window, request);
    // Every question is asked here, before anything is written.
    const ImportPlan plan = PlanTeamImport(lines, settings, asker);
    outcome.fileRead = true;
    // Copied out before the commit, so the window keeps the operator's answer even when the write
    // then fails.
    outcome.mixedTeamsAllowed = plan.mixedTeamsAllowed;

    // All or nothing: on failure no club or team is written, and the error box is the only report.
    const ImportResult result = CommitTeamImport(plan);
    if (!result.committed) {
        messageBox(result.error, Buttons::Ok, Icon::Critical);
        return outcome;
    }
    // One report replaces the boxes of each late placement.
    messageBox(ImportSummaryText(plan, result), Buttons::Ok,
               plan.skipped.isEmpty() ? Icon::None : Icon::Exclamation);
    return outcome;
}
