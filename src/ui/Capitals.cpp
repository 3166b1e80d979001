#include "ui/Capitals.h"

#include <QLineEdit>

#include "core/TurkishText.h"

void typeInCapitals(QLineEdit *edit)
{
    // textEdited comes from the clerk's own changes only, never from setText().
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString capitals = TurkishText::upper(text);
        if (capitals == text) return;
        const int cursor = edit->cursorPosition();
        edit->setText(capitals);
        edit->setCursorPosition(cursor);
    });
}
