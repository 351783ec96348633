#pragma once
// The team import as the registration window runs it: the open-file dialog, the
// operator's questions in message boxes, then the one write of the whole file.
#include "registration/teams.h"

#include <QString>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

// The open-file dialog of the import; returns the chosen path, or the empty text
// when the operator cancelled. Tests replace it; pass {} to restore the dialog.
using ImportFileChooser = std::function<QString(QWidget* parent, const QString& title)>;
void setImportFileChooser(ImportFileChooser chooser);

// The import's open-file dialog: Qt's own dialog in the program's French, listing
// files without opening them (platform/filedialogs.h), the team lists (*.dat *.txt
// *.csv) first, then every file. It starts in the folder of the file imported last
// in this run, else in the operator's home folder.
std::unique_ptr<QFileDialog> NewImportFileDialog(QWidget* parent, const QString& title);
// Tests: the next dialog starts in the home folder again.
void forgetLastImportFolder();

struct TeamImportRequest {
    int competition = 0;
    int players = 0;                 // players per team of the competition
    bool tableA = true, tableB = true;
    QString dialogTitle;             // the open-file dialog's title
    // Shows the team of the line being read in the window's boxes.
    std::function<void(const TeamForm&)> showLine;
    bool mixedTeamsAllowed = false;  // the window's answer to the mixed-teams question so far
};

struct TeamImportOutcome {
    bool fileRead = false;           // the window then shows a new entry
    bool mixedTeamsAllowed = false;  // the answer after the import's questions
};

// ImportTeamsFromFile: asks for the file and the questions, then saves the teams.
TeamImportOutcome ImportTeamsFromFile(QWidget* window, const TeamImportRequest& request);
