/*
 * Builds the about box: a gradient picture, a teal band and a disabled read-only text with
 * AboutText() centred in white, all placed in twips and titled by TranslateAboutBox. A
 * double-click on the window, or on any child it has once built, ends the program through
 * QuitFromAboutBox. That call emits quitRequested, then runs the hook if one is set and otherwise
 * leaves the event loop.
 */
#include "core/aboutwindow.h"
#include "core/windowids.h"

#include "core/messages.h"
#include "core/resizeform.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QTextEdit>

namespace {
std::function<void()>& quitHook()
{
    // The hook is a function-local static shared by every AboutWindow; while it is empty, the
    // default exit runs.
    static std::function<void()> hook;
    return hook;
}
}

void AboutWindow::setQuitHook(std::function<void()> hook) { quitHook() = std::move(hook); }

AboutWindow::AboutWindow() : WorkWindow(WindowId::About)
{
    // Without a maximise hint, the title bar offers only minimise and close.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setAutoFillBackground(true);
    image->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e6e, stop:1 #0b2233);"));
    setTwipsGeometry(image, 0, 0, 12000, 12030);

    auto* band = new QLabel(this);
    band->setObjectName(QStringLiteral("Shape1"));
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("background: #008080; border: 1px solid #008080;"));
    setTwipsGeometry(band, 0, 0, 7575, 495);

    auto* text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("Apropos"));
    text->setReadOnly(true);
    // Disabled, the text takes no focus, selection or typing, and the forbidden cursor is set on
    // its viewport as well as on the widget.
    text->setEnabled(false);
    text->viewport()->setCursor(Qt::ForbiddenCursor);
    text->setCursor(Qt::ForbiddenCursor);
    text->setAlignment(Qt::AlignCenter);
    // White text on the dark blue of the picture behind it.
    QPalette p = text->palette();
    // The Disabled group is needed because the editor is disabled, so Qt draws it with that
    // group's colours.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, QColor(0x1f, 0x4e, 0x6e));
        p.setColor(g, QPalette::Text, Qt::white);
    }
    text->setPalette(p);
    text->setStyleSheet(QStringLiteral("QTextEdit { background: #1f4e6e; color: #ffffff; }"));
    text->setPlainText(AboutText());
    QTextCursor c(text->document());
    // setAlignment touches only the current paragraph and setPlainText replaces the text, so each
    // of the three lines is centred by merging the format into the whole document.
    c.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    c.mergeBlockFormat(centred);
    setTwipsGeometry(text, 120, 240, 3540, 1095);

    // A double-click anywhere on the box counts, its pictures and text included.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    setTwipsGeometry(this, 3060, 1845, 3690, 1470);
    TranslateAboutBox(this);
}

QString AboutText()
{
    return QStringLiteral("Varlune Zub V1.1.0\nConcours de pétanque par élimination\n"
                          "Double-cliquez pour quitter");
}

void TranslateAboutBox(QWidget* w)
{
    w->setWindowTitle(msg(5));
    w->setWindowIcon(QIcon(Texts::instance().iconPath()));
}

void AboutWindow::QuitFromAboutBox()
{
    emit quitRequested();
    if (quitHook())
        quitHook()();
    else
        QCoreApplication::exit(0);
}

void AboutWindow::mouseDoubleClickEvent(QMouseEvent* e)
{
    WorkWindow::mouseDoubleClickEvent(e);
    QuitFromAboutBox();
}

bool AboutWindow::filterEvent(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        QuitFromAboutBox();
        // Returning true consumes the double-click, so the child does not also handle it.
        return true;
    }
    return WorkWindow::filterEvent(watched, e);
}

void AboutWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}
