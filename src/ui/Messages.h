#pragma once
#include <QString>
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
};

// Plain message with no title of its own (the application's title) and no icon.
void plain(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text, const QString &title = QStringLiteral("Bilgi"));
void warning(QWidget *parent, const QString &text, const QString &title = QStringLiteral("Uyarı"));
void error(QWidget *parent, const QString &text, const QString &title = QStringLiteral("Uyarı"));
// Yes/No question; true for Yes.
bool question(QWidget *parent, const QString &text, const QString &title, Icon icon = Icon::Question);

// Runs an action; an engine error it raises is shown with the engine's text (the program's
// general error message) and false is returned, leaving the screen as it was.
bool guard(QWidget *parent, const std::function<void()> &action);

// A test installs a responder: it sees every message and, for a question, answers it
// (true = Yes). While one is installed no box is shown.
using Responder = std::function<bool(const Message &)>;
void setResponder(Responder responder);
void clearResponder();

} // namespace Messages
