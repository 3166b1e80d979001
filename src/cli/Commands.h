#pragma once
#include <QDate>
#include <QHash>
#include <QStringList>

#include "data/SchemaUpgrade.h"

QString usage();
// kimlik-cli kur DIR [--demo] [--kullanici AD] [--sifre S]
int runKur(const QStringList &args);
// kimlik-cli dosya --kurulum DIR --firma KOD [--tarih YYYY-MM-DD] [--klasor DIR] [--denetle]
int runDosya(const QStringList &args);
// kimlik-cli arsiv --kurulum DIR --firma KOD [--dogrula]
int runArsiv(const QStringList &args);
// kimlik-cli al --kurulum DIR --firma KOD --xml FILE
int runAl(const QStringList &args);
// kimlik-cli belge [--tarih YYYY-MM-DD] [--resim PICTURE] [--kurulum DIR] < zone
int runBelge(const QStringList &args);
// kimlik-cli yazdir --kurulum DIR --firma KOD --liste gun|konaklayan|ayrilan [--sablon FILE]
//   [--tarih YYYY-MM-DD] [--ilk YYYY-MM-DD --son YYYY-MM-DD] --pdf OUT.pdf
int runYazdir(const QStringList &args);
// kimlik-cli aktar --kurulum DIR --firma KOD --liste konaklayan|ayrilan|tum [--ilk T --son T] --cikti FILE
int runAktar(const QStringList &args);
// kimlik-cli yedek --kurulum DIR [--firma KOD] [--klasor DIR]
int runYedek(const QStringList &args);
// kimlik-cli bench [options]
int runBench(const QStringList &args);

// The median start-to-main-window time of `runs` sign-ins by kimlik-acilis-olcumu, which lies
// beside `program`; -1 with *error set when a run failed.
double measureStartup(const QString &program, int runs, QString *error);

// "--name value" options of a command line; positional arguments stay in order.
struct CommandLine {
    QStringList positional;
    QHash<QString, QString> options;
    QStringList flags;
    QString error;
    static CommandLine parse(const QStringList &args, const QStringList &valueOptions, const QStringList &flagOptions);
    // Why the command line cannot be run (a parse error, a value nobody asked for, or one of the
    // `required` options missing), in Turkish; empty when it can.
    QString problem(const QStringList &required) const;
};

// A date option: YYYY-MM-DD, a day that exists, between 1900 and 2100. An invalid date, with
// the Turkish reason in *error, otherwise.
QDate commandDate(const QString &text, QString *error);
// A count option: a whole number from min to max; false, with the Turkish reason, otherwise.
bool commandCount(const QString &option, const QString &text, int min, int max, int *value, QString *error);

// Brings a company's database up to date before a command uses it, telling each step on
// the error stream. The empty text, or why the database is refused (newer than the program).
QString upgradeDatabase(fb::Attachment &att, SchemaUpgrade::Kind kind);
// What upgradeDatabase reports on standard error: each step, and how far a lengthy one is.
SchemaUpgrade::Progress upgradeProgress();
SchemaUpgrade::StepAdvance upgradeAdvance();
