/*
 * Each message or input box is first built as a BoxRequest. If an answerer is installed, the
 * request goes to it and no window opens; otherwise a Qt dialog is shown over the active window,
 * with French button texts. confirmDestruction, ShowDatabaseError and the database notices all go
 * through messageBox, so an answerer sees them too. gAnswerer is the only shared state: boxes
 * opened before setBoxAnswerer reach the screen. installQtFrench replaces whatever Qt translator
 * an earlier call put in place.
 */
#include "platform/dialogs.h"
#include "platform/database.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace {
// An empty function means every box is shown on screen.
BoxAnswerer gAnswerer;
}

QString applicationTitle() { return QStringLiteral("Varlune"); }

void setBoxAnswerer(BoxAnswerer answerer) { gAnswerer = std::move(answerer); }

Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title, Answer defaultButton)
{
    BoxRequest r;
    r.text = text;
    // The request carries the resolved title, so an answerer sees the same title the window would
    // show.
    r.title = title.isEmpty() ? applicationTitle() : title;
    r.buttons = buttons;
    r.icon = icon;
    r.defaultButton = defaultButton;
    // The answerer's reply is returned unchecked, even when it names a button the box does not
    // have.
    if (gAnswerer)
        return gAnswerer(r).answer;

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(r.title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText); // names typed by the operator are never markup
    switch (icon) {
    case Icon::None: break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    // The program speaks French whatever the machine's language.
    if (auto* y = box.button(QMessageBox::Yes))
        y->setText(QStringLiteral("Oui"));
    if (auto* n = box.button(QMessageBox::No))
        n->setText(QStringLiteral("Non"));
    if (auto* c = box.button(QMessageBox::Cancel))
        c->setText(QStringLiteral("Annuler"));
    // Answer::Ok maps to NoButton, which leaves the choice to the platform. confirmDestruction
    // passes No, so Enter presses Non.
    const QMessageBox::StandardButton preferred = defaultButton == Answer::Yes ? QMessageBox::Yes
                                                : defaultButton == Answer::No  ? QMessageBox::No
                                                : defaultButton == Answer::Cancel ? QMessageBox::Cancel
                                                                                  : QMessageBox::NoButton;
    // A default that names a button the box lacks, such as Cancel on a YesNo box, is ignored.
    if (preferred != QMessageBox::NoButton && box.button(preferred))
        box.setDefaultButton(preferred);
    const int b = box.exec();
    switch (b) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // A plain Ok box's own button also lands here and gives Answer::Ok. For a YesNo box, any other
    // result counts as No.
    default: return buttons == Buttons::YesNo ? Answer::No : (buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel);
    }
}

bool confirmDestruction(const QString& text, Icon icon, const QString& title)
{
    // Any reply other than Yes counts as a refusal, including Cancel from an answerer.
    return messageBox(text, Buttons::YesNo, icon, title, Answer::No) == Answer::Yes;
}

QString inputBox(const QString& prompt, const QString& title, const QString& def)
{
    BoxRequest r;
    r.text = prompt;
    r.title = title.isEmpty() ? applicationTitle() : title;
    r.buttons = Buttons::OkCancel;
    r.isInput = true;
    r.inputDefault = def;
    if (gAnswerer) {
        const BoxReply reply = gAnswerer(r);
        // The answerer's text is dropped unless it answered Ok.
        return reply.answer == Answer::Ok ? reply.inputText : QString();
    }
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(r.title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(def);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    // A cancel and an accepted empty field both give the empty text.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

void ShowDatabaseError(const DbError& e)
{
    // The operator never sees the statement; the developer finds it here.
    qWarning("database error: %s", e.what());
    messageBox(DatabaseErrorText(e), Buttons::Ok, Icon::Critical);
}

void installDatabaseNoticeBoxes()
{
    // Each notice is an Ok box with the default title, and it goes to an answerer when one is
    // installed.
    Database::setNoticeTeller([](const QString& text) { messageBox(text, Buttons::Ok, Icon::Information); });
}

bool installQtFrench(const QString& folder)
{
    // Holds the translator from the last successful call, so a later call can remove and free it.
    static QTranslator* installed = nullptr;
    auto translator = std::make_unique<QTranslator>();
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // On failure this returns before the installed translator is touched, and the unique_ptr frees
    // the new one.
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                          from))
        return false;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Ownership passes to the static pointer, which keeps the translator alive for as long as it
    // stays installed.
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}
