#pragma once
#include <QString>

class GuestListPage;
class RoomBoard;
class TFRMANAFORM;
class UserRights;

// The one place where the screens meet the main window: the pages go into it, and its toolbar
// and menu commands are connected to the screens they open. A command whose screen is not
// part of the program yet stays disabled.
void wireMainWindow(TFRMANAFORM *window);

// The parts of wireMainWindow, each for one subsystem.
RoomBoard *wireStays(TFRMANAFORM *window); // the room board page and the room definitions
void wireNotify(TFRMANAFORM *window);      // the notification wizard, facility settings, send reminder
void wireArchive(TFRMANAFORM *window);     // the archive of the files, the wizard's check list
void wireReports(TFRMANAFORM *window);     // the report tab and the "Raporlar" menu
void wireImports();                        // the guest pick's import windows
void wirePrinting();                       // the printed lists: their template folder and print buttons
void wireLists(TFRMANAFORM *window);       // the in-house, departure and guest list pages, "Gün Sonu"
// "Listeyi Yazdır" of a list page previews its rows with the template.
void wireListPrint(GuestListPage *page, const QString &templateName);
void wireAdmin(TFRMANAFORM *window); // the companies and the users
void wirePhotos(RoomBoard *board);   // the board's picture archive
void wireAudit(TFRMANAFORM *window); // "İşlem Geçmişi"
// "Yedekle", "Geri Yükle" and the daily backup at the first sign-in of a day.
void wireBackups(TFRMANAFORM *window);

// Disables the commands of the window and the board that the user's rights do not open.
void applyRights(TFRMANAFORM *window, RoomBoard *board, const UserRights &rights);

// The web addresses read the [WEB] section of the installation's Db_Ayar.ini.
void wireWebAddresses();
