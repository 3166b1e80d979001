#pragma once
#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The program's colours, in one place. A screen applies the style sheet once; its widgets take
// their look from a "role" property set in the screen's .ui file:
//   QFrame "header"    the white band at the top of a dialog
//   QLabel "picture"   the picture panel beside a wizard's pages
//   QLabel "help"      a grey help text beside a field
//   QLabel "path"      a red path or failure line
//   QLabel "warning"   a red warning line
// and the roles of the desk's other screens (banner, pageTitle, heading, hint, roomNo,
// descriptionBar, notice, completeLater, the legend's key squares, a grid's filter cells).
//   QLabel "caption"   the title bar of a report page
//   QLabel "listCaption" the title of a list page
//   QLabel "noticeBar" a teal notice bar over a list
//   QLabel "cameraPreview" the black preview area of the camera before it shows a picture
namespace Style {
void apply(QWidget *screen);
// Gives the widget a role of the sheet.
void setRole(QWidget *widget, const char *role);

enum class Link { Plain, Alert };
// Makes the label a single-click link showing text in the link colour of the kind.
void makeLink(QLabel *label, const QString &text, Link kind);

// The colour of the columns a list stresses (its group and its total), drawn in bold.
QColor stressColor();
} // namespace Style
