#pragma once
// Message boxes and the input box. Tests install an answerer that reads each box
// and chooses its button, so windows run unattended.
#include <QString>
#include <functional>

class DbError;
class QWidget;

enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
enum class Icon { None, Information, Question, Exclamation, Critical };
enum class Answer { Ok, Yes, No, Cancel };

struct BoxRequest {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    bool isInput = false;   // input box: the answerer fills inputText
    QString inputDefault;
    Answer defaultButton = Answer::Ok;   // the button Enter presses (Ok: the platform's own)
};

struct BoxReply {
    Answer answer = Answer::Ok;
    QString inputText;      // input box only; Cancel gives the empty text
};

// The application's title, shown on boxes that give no title of their own.
QString applicationTitle(); // "Varlune"

Answer messageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                  const QString& title = QString(), Answer defaultButton = Answer::Ok);
// The question asked before an action that destroys what the operator entered (a
// delete, a redraw, a cancelled draw, the database reset): Oui and Non, Non the
// button that Enter presses. True only when the operator chose Oui.
bool confirmDestruction(const QString& text, Icon icon = Icon::None, const QString& title = QString());
// Returns the typed text; the empty text when cancelled.
QString inputBox(const QString& prompt, const QString& title = QString(), const QString& def = QString());

// The one way a database failure reaches the operator: a critical box with
// DatabaseErrorText(e), never the statement. Windows get it through the guard:
// runGuarded(), the slots they connect with on(), WorkWindow::guard().
void ShowDatabaseError(const DbError& e);

// What the database layer tells the operator on its own (a journal removed by
// another program, platform/database.h) is shown in an information box from then on.
void installDatabaseNoticeBoxes();

// Installs Qt's own French texts (qtbase_fr from the folder, the system's Qt
// translations by default): the buttons and labels that Qt draws itself, in the
// file and print dialogs among others. Returns false, and changes nothing, when the
// folder holds no such file; the program then runs with Qt's English texts.
bool installQtFrench(const QString& folder = QString());

// Tests: every box goes to the answerer instead of the screen. Pass {} to restore.
using BoxAnswerer = std::function<BoxReply(const BoxRequest&)>;
void setBoxAnswerer(BoxAnswerer answerer);
