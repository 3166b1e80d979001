#include "ui/Style.h"

#include <QLabel>

namespace {
const QString kSheet = QStringLiteral(R"(
QFrame[role="header"] { background: white; border: none; border-bottom: 1px solid #c0c8d4; }
QLabel[role="picture"] { background: #e8eef6; border: 1px solid #b8c6d8; }
QLabel[role="help"] { color: #505a68; }
QLabel[role="path"], QLabel[role="warning"] { color: red; }
QLabel[role="caption"] { font-size: 12pt; font-weight: bold; color: #1f4e79; }
QLabel[role="notice"] { background: #138d90; color: white; font-weight: bold; padding: 6px; }
)");
} // namespace

namespace Style {

void apply(QWidget *screen) { screen->setStyleSheet(kSheet); }

void makeLink(QLabel *label, const QString &text, Link kind)
{
    const QString color = kind == Link::Alert ? QStringLiteral("red") : QStringLiteral("#0645ad");
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"#\" style=\"color:%1; text-decoration:none\">%2</a>")
                       .arg(color, text.toHtmlEscaped()));
    label->setCursor(Qt::PointingHandCursor);
}

} // namespace Style
