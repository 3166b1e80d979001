#include "ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "data/EngineFault.h"

namespace Messages {
namespace {
Responder g_responder;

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
    const Message m{kind, title, text, icon};
    if (g_responder) return g_responder(m);
    QMessageBox box(boxIcon(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    QMessageBox::NoButton, parent);
    if (kind == Kind::Question) {
        QPushButton *yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }
    box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    box.exec();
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
bool guard(QWidget *parent, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        error(parent, EngineFault::describe(e), QApplication::applicationDisplayName());
        return false;
    }
}

void setResponder(Responder responder) { g_responder = std::move(responder); }
void clearResponder() { g_responder = nullptr; }

} // namespace Messages
