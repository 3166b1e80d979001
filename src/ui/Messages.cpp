/*
 * Routes the program's message boxes through show() and choose(). Both first hand a Message to an
 * installed test responder and build a QMessageBox only when none is set. The two responders are
 * file-level globals: setResponder and setChoiceResponder set them, and clearResponder resets
 * both. A box with an empty title takes the application's display name. guard runs an action and
 * turns a std::exception into an error box.
 */
#include "ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "data/EngineFault.h"

namespace Messages {
namespace {
Responder g_responder;
ChoiceResponder g_choiceResponder;

// Icon::None, and any value not listed, maps to NoIcon.
QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

bool show(QWidget *parent, Kind kind, const QString &title, const QString &text, Icon icon)
{
    // buttons stays empty here; only choose fills it.
    const Message m{kind, title, text, icon, {}};
    // An installed responder answers every kind, plain and information included, so a test sees
    // each message; for kinds other than Question its answer is passed back and discarded by the
    // callers below.
    if (g_responder) return g_responder(m);
    QMessageBox box(boxIcon(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    QMessageBox::NoButton, parent);
    if (kind == Kind::Question) {
        QPushButton *yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
        // Enter picks Evet, while Escape or closing the window picks Hayır, so dismissing the box
        // counts as No.
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }
    box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    box.exec();
    // A box that is not a question always reports true.
    return true;
}
} // namespace

void plain(QWidget *parent, const QString &text) { show(parent, Kind::Plain, QString(), text, Icon::None); }
void information(QWidget *parent, const QString &text, const QString &title)
{
    show(parent, Kind::Information, title, text, Icon::Information);
}
void warning(QWidget *parent, const QString &text, const QString &title)
{
    show(parent, Kind::Warning, title, text, Icon::Warning);
}
void error(QWidget *parent, const QString &text, const QString &title)
{
    show(parent, Kind::Error, title, text, Icon::Error);
}
bool question(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    return show(parent, Kind::Question, title, text, icon);
}
int choose(QWidget *parent, const QString &text, const QString &title, const QStringList &buttons, Icon icon)
{
    const Message m{Kind::Question, title, text, icon, buttons};
    if (g_choiceResponder) return g_choiceResponder(m);
    // Without a choice responder, the Yes/No responder answers: true gives button 0 and false
    // gives button 1, even when there are three buttons.
    if (g_responder) return g_responder(m) ? 0 : 1;
    QMessageBox box(boxIcon(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    QMessageBox::NoButton, parent);
    QList<QPushButton *> pushed;
    for (const QString &b : buttons) pushed << box.addButton(b, QMessageBox::ActionRole);
    // An empty button list returns -1 without showing a box, but only after any responder has been
    // asked.
    if (pushed.isEmpty()) return -1;
    box.setDefaultButton(pushed.first());
    box.setEscapeButton(pushed.last());
    box.exec();
    const qsizetype i = pushed.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    // A dismissal that is none of the added buttons, such as closing the window, counts as the
    // last one: with three buttons it returns 2.
    return i < 0 ? int(pushed.size()) - 1 : int(i);
}
bool guard(QWidget *parent, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        // Only std::exception and types derived from it are caught; EngineFault::describe gives
        // the text, and the title is the application's display name instead of the default Uyarı.
        error(parent, EngineFault::describe(e), QApplication::applicationDisplayName());
        return false;
    }
}

void setResponder(Responder responder) { g_responder = std::move(responder); }
void setChoiceResponder(ChoiceResponder responder) { g_choiceResponder = std::move(responder); }
void clearResponder()
{
    // Both responders are cleared together, so real boxes return for questions and choices alike.
    g_responder = nullptr;
    g_choiceResponder = nullptr;
}

} // namespace Messages
