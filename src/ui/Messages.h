#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Every message box of the program goes through here, so that a test can answer it.
namespace Messages {

enum class Icon { None, Information, Warning, Error, Question };
enum class Kind { Plain, Information, Warning, Error, Question };

struct Message {
    Kind kind;
    QString title;
    QString text;
    Icon icon;
    QStringList buttons; // a choice's buttons, in order
};

// Plain message with no title of its own (the application's title) and no icon.
void plain(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text, const QString &title = QStringLiteral("Bilgi"));
void warning(QWidget *parent, const QString &text, const QString &title = QStringLiteral("Uyarı"));
void error(QWidget *parent, const QString &text, const QString &title = QStringLiteral("Uyarı"));
// Yes/No question; true for Yes.
bool question(QWidget *parent, const QString &text, const QString &title, Icon icon = Icon::Question);

// A choice among buttons (e.g. "Kaydet", "Kaydetme", "İptal"); the index of the one taken,
// Escape taking the last.
int choose(QWidget *parent, const QString &text, const QString &title, const QStringList &buttons,
           Icon icon = Icon::Question);
// Runs an action; an engine error it raises is shown with the engine's text (the program's
// general error message) and false is returned, leaving the screen as it was.
bool guard(QWidget *parent, const std::function<void()> &action);

// A test installs a responder: it sees every message and, for a question, answers it
// (true = Yes). While one is installed no box is shown.
using Responder = std::function<bool(const Message &)>;
void setResponder(Responder responder);
// A test answers a choice with a button's index; without this responder a choice is answered
// by the Yes/No responder (Yes = the first button, No = the second).
using ChoiceResponder = std::function<int(const Message &)>;
void setChoiceResponder(ChoiceResponder responder);
void clearResponder();

} // namespace Messages
