#pragma once
#include <QString>
#include <QUrl>
#include <functional>

// The addresses of the web pages the program opens. Their hosts are settings of
// Ayarlar/Db_Ayar.ini, section [WEB]: "Nufus Sorgu Adresi" (the population registry's
// identity-number pages) and "Emniyet Adresi" (the police's download page of the terminal
// program). The defaults are placeholders that an installation replaces with the real hosts.
namespace WebAddresses {
inline const QString defaultRegistryHost = QStringLiteral("https://tckimlik.nvi.example");
inline const QString defaultPoliceHost = QStringLiteral("https://kbs.egm.example");

// Where the settings are read: the value of a key of [WEB], read again at each call so that a
// changed file applies at once. The program sets it at start; without it the defaults hold.
void setSettingsReader(std::function<QString(const QString &key)> reader);

QString registryHost();
QString policeHost();
// host + path, the host's trailing slashes dropped
QUrl page(const QString &host, const QString &path);
// The download page of the police's terminal program.
QUrl policeDownloadPage();
} // namespace WebAddresses
