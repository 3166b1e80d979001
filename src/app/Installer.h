#pragma once
#include <QString>

// Creates a new installation folder: the settings, the registry with its first user, the
// empty guest-database template and, for a demonstration, a company with sample data.
struct InstallOptions {
    bool demo = false;
    QString user = QStringLiteral("admin");
    QString password; // generated when empty
};

struct InstallResult {
    bool ok = false;
    QString error;             // Turkish, when !ok
    QString generatedPassword; // set when the password was generated
};

InstallResult createInstallation(const QString &root, const InstallOptions &options);

// A new company's guest database: a byte copy of the template, never replacing a file.
// Returns the empty text on success, else the reason.
QString copyTemplate(const QString &templatePath, const QString &target);
// The base name of a new company's guest database: YYYY_HH_MM_SS.
QString newDataName();
