#include "ui/Mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

// The letter after the single '&' of a caption ("&&" is a literal '&'), or a null QChar.
QChar mnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) continue;
        if (text.at(i + 1) != QLatin1Char('&')) return text.at(i + 1);
        ++i;
    }
    return {};
}

bool isDottedI(QChar c) { return c == QChar(0x0130) || c == QLatin1Char('i'); }

bool isIKey(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::AltModifier) return false;
    return e->key() == Qt::Key_I || e->key() == 0x0130 || e->key() == 0x0131;
}

// Activates the first İ mnemonic of the window as Qt does its own: a button is clicked,
// a label gives the focus to its buddy.
bool activate(QWidget *window)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != window) continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!isDottedI(mnemonicOf(button->text()))) continue;
            if (button->focusPolicy() & Qt::TabFocus) button->setFocus(Qt::ShortcutFocusReason);
            button->click();
            return true;
        }
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->buddy() || !isDottedI(mnemonicOf(label->text()))) continue;
            label->buddy()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

class TurkishIFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A key press reaches here only when no shortcut took it, so an "&I" mnemonic of the
        // same window keeps its key.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isIKey(key)) return false;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        return window && activate(window);
    }
};

} // namespace

namespace Mnemonics {
void installTurkishI(QCoreApplication *app) { app->installEventFilter(new TurkishIFilter(app)); }
} // namespace Mnemonics
