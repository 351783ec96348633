#pragma once
// Real message boxes for the tests where focus and activation matter: each box the
// program opens is shown, then closed by a click on the button scripted for it, so
// the window loses and regains the focus as it does at the desk. No BoxScript may be
// alive at the same time (it would answer the boxes without opening them).
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <deque>

class RealBoxes {
public:
    // A window manager gives the activation back a little after the box is gone,
    // once the program's own queued work has run.
    static constexpr int kReactivationDelay = 50;
    RealBoxes()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { closeShownBox(); });
        timer_.start();
    }
    RealBoxes& click(QMessageBox::StandardButton button)
    {
        answers_.push_back({button, Qt::Key_unknown});
        return *this;
    }
    // Closes the box with a key, as the operator would: Enter presses its default button.
    RealBoxes& press(Qt::Key key)
    {
        answers_.push_back({QMessageBox::NoButton, key});
        return *this;
    }
    QStringList texts;        // every box's text, in the order shown
    QStringList unexpected;   // boxes that found no scripted button (closed by Escape)
    int pending() const { return int(answers_.size()); }

private:
    void closeShownBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                    box = b;
        }
        if (!box || !box->isVisible() || box == handled_)
            return;
        handled_ = box;
        texts << box->text();
        // As a window manager does, the window under the box becomes active again
        // once the box is gone.
        QPointer<QWidget> under = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        QObject::connect(box, &QObject::destroyed, [under] {
            QTimer::singleShot(kReactivationDelay, [under] {
                if (under && under->isVisible() && !QApplication::activeModalWidget())
                    under->activateWindow();
            });
        });
        if (answers_.empty()) {
            unexpected << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        const Step step = answers_.front();
        answers_.pop_front();
        if (step.key != Qt::Key_unknown) {
            QTest::keyClick(box, step.key);
            return;
        }
        QAbstractButton* button = box->button(step.button);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    }

    struct Step {
        QMessageBox::StandardButton button;
        Qt::Key key;   // Qt::Key_unknown: click the button
    };
    QTimer timer_;
    std::deque<Step> answers_;
    QPointer<QMessageBox> handled_;   // cleared when that box is gone
};
