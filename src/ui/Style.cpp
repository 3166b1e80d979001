/*
 * Holds one Qt style sheet that picks each widget's look from its "role" dynamic property, plus
 * helpers that set that property, make a label a one-anchor rich-text link, and give the stress
 * colour. A screen calls apply on its top widget; a sheet set on a widget also reaches its
 * children, so every child whose role matches a selector takes that rule.
 */
#include "ui/Style.h"

#include <QLabel>

namespace {
// Selectors match the role as text; a widget whose role is not listed keeps the default look. Qt
// evaluates property selectors when it polishes a widget, so a role set after the sheet is applied
// shows only once the widget is polished again.
const QString kSheet = QStringLiteral(R"(
QFrame[role="header"] { background: white; border: none; border-bottom: 1px solid #c0c8d4; }
QLabel[role="picture"] { background: #e8eef6; border: 1px solid #b8c6d8; }
QLabel[role="help"] { color: #505a68; }
QLabel[role="path"], QLabel[role="warning"] { color: red; }
QFrame[role="banner"] { background: #1f4e79; border-radius: 4px; }
QFrame[role="banner"] QLabel { color: white; }
QLabel[role="maker"] { font-size: 16pt; font-weight: bold; }
QLabel[role="pageTitle"] { font-size: 14pt; font-weight: bold; color: #1f4e79; }
QDialog[role="aboutBox"] { background: white; border: 1px solid #8a9bb0; }
QLabel[role="heading"] { color: #1f3b5a; font-weight: bold; }
QLabel[role="hint"] { color: #1f4fbf; }
QLabel[role="roomNo"] { color: #1565c0; }
QLabel[role="descriptionBar"] { background: #26384d; color: #f4f7fb; font-weight: bold; padding: 4px 8px; }
QLabel[role="notice"] { color: #8a1c1c; }
QCheckBox[role="completeLater"] { font-weight: bold; color: #1b7a1b; }
QLabel[role="keyOptional"] { border: 1px solid #8a9099; background: white; }
QLabel[role="keyMandatory"] { border: 1px solid #8a9099; background: #c62828; }
QLabel[role="keyMandatoryTurkish"] { border: 1px solid #8a9099; background: #1f4fbf; }
QLineEdit[role="filter"] { border: 1px solid palette(midlight); }
QLabel[role="caption"] { background: #4a6f9c; color: white; font-weight: bold; padding: 4px 8px; }
QLabel[role="listCaption"] { font-size: 12pt; font-weight: bold; color: #1f4e79; }
QLabel[role="noticeBar"] { background: #138d90; color: white; font-weight: bold; padding: 6px; }
QLabel[role="cameraPreview"] { background: black; color: #e0e0e0; }
)");
} // namespace

namespace Style {

// Replaces any sheet the screen had before.
void apply(QWidget *screen) { screen->setStyleSheet(kSheet); }

// Stored as a QString so the [role="..."] selectors compare it as text.
void setRole(QWidget *widget, const char *role) { widget->setProperty("role", QString::fromLatin1(role)); }

void makeLink(QLabel *label, const QString &text, Link kind)
{
    // Alert links are red; every other kind gets the fixed link blue.
    const QString color = kind == Link::Alert ? QStringLiteral("red") : QStringLiteral("#0645ad");
    label->setTextFormat(Qt::RichText);
    // The text is HTML-escaped so characters such as < or & show literally; the "#" anchor opens
    // nothing, so a click reaches the label's linkActivated signal.
    label->setText(QStringLiteral("<a href=\"#\" style=\"color:%1; text-decoration:none\">%2</a>")
                       .arg(color, text.toHtmlEscaped()));
    label->setCursor(Qt::PointingHandCursor);
}

// A new pure-blue colour on each call.
QColor stressColor() { return QColor(0, 0, 255); }

} // namespace Style
