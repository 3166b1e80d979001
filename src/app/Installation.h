#pragma once
#include <QString>

#include "data/fb/Attachment.h"

// The installation folder: Ayarlar/ (the two settings files), Rapor/ (report templates)
// and, unless Db_Ayar.ini names another, the database folder Veri/.
class Installation {
public:
    // The folder given by --kurulum or KIMLIK_KURULUM, else the program's own folder.
    static QString locate(const QString &commandLineFolder = {});
    static void setCurrent(const QString &root);
    static Installation current();

    explicit Installation(QString root);
    const QString &root() const { return m_root; }
    QString settingsFolder() const;    // Ayarlar
    QString dbSettingsPath() const;    // Ayarlar/Db_Ayar.ini
    QString signInPath() const;        // Ayarlar/Acilis.ini
    QString reportFolder() const;      // Rapor
    QString defaultDataFolder() const; // Veri
    // The archive of a company's notification files: Arsiv/<DATA_YOL>, and the list of
    // the files ever put there, kept in Ayarlar so that a deleted archive folder is noticed.
    QString archiveFolder(const QString &dataYol) const;
    QString archiveJournal(const QString &dataYol) const;

    // Empty when Db_Ayar.ini can be used; otherwise the message, naming the file, that stops
    // the program: the file exists but [DB_YOL] "Veri Tabani Yol" cannot be read from it.
    QString dbSettingsProblem() const;
    // The database folder of Db_Ayar.ini, [DB_YOL] "Veri Tabani Yol". Veri/ when the file does
    // not exist (a first start) or the value is empty; the empty text when the file is damaged
    // (see dbSettingsProblem), so that no database of another folder is opened by mistake.
    QString databaseFolder() const;
    QString registryPath() const;                            // <folder>/FIRMA.FDB
    QString guestDatabasePath(const QString &dataYol) const; // <folder>/<DATA_YOL>.Fdb
    QString templatePath() const;                            // <folder>/Bos_Data/DATA.FDB
    bool isServerFolder() const;                             // host:/path or host/port:path
    // The engine account of Db_Ayar.ini ([DB_YOL] Kullanici, Sifre).
    fb::ConnectionParams connection(const QString &database) const;

    static QString joinDb(const QString &folder, const QString &file);

private:
    QString m_root;
};

// Embedded Firebird needs a writable lock folder: use a per-user one unless FIREBIRD_LOCK
// is set. Call before the client library starts.
void prepareEmbeddedEngine();
