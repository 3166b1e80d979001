#pragma once
#include <QString>

// The maker's and the product's details shown in the sign-in header, the about dialog and
// the help menu.
namespace Maker {
inline const QString name = QStringLiteral("Zerav Yazılım");
inline const QString product = QStringLiteral("Zerav Kimlik Bildirim Programı");
inline const QString version = QStringLiteral("4.0.4");
inline const QString phone = QStringLiteral("0 (212) 555 01 00");
inline const QString mobile = QStringLiteral("0 (532) 555 01 01");
inline const QString webSite = QStringLiteral("https://www.zerav.example.com");
inline const QString productSite = QStringLiteral("https://kimlik.zerav.example.com");
inline const QString productSiteCaption = QStringLiteral("Kimlik Bildirim Programı Web Sayfası");
inline const QString supportMail = QStringLiteral("destek@zerav.example.com");
inline const QString signInMailSubject = QStringLiteral("Zerav Kimlik Bildirim -Sürüm 4.0.4");
inline const QString helpMailSubject = QStringLiteral("Zerav Kimlik Bildirim Programı 4.0.4 Hakkında");
} // namespace Maker
