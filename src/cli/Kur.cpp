/*
 * Holds the command-line plumbing that the commands share, together with the kur command. It
 * covers the usage text, CommandLine's parsing and its check of required options, and the date and
 * count validators. It also holds the progress callbacks that upgradeDatabase hands to
 * SchemaUpgrade, so that each step, and each tenth of a long step, appears on standard error.
 * runKur is the only command here that takes a positional argument, the folder, which it passes to
 * createInstallation. It then prints the user, any generated password and the demo company code.
 */
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

#include "app/Installer.h"
#include "cli/Commands.h"

QString usage()
{
    return QStringLiteral(
        "Kullanım:\n"
        "  kimlik-cli kur KLASOR [--demo] [--kullanici AD] [--sifre SIFRE]\n"
        "  kimlik-cli dosya --kurulum KLASOR --firma KOD [--tarih YYYY-AA-GG] [--klasor KLASOR] [--denetle]\n"
        "  kimlik-cli arsiv --kurulum KLASOR --firma KOD [--dogrula]\n"
        "  kimlik-cli al --kurulum KLASOR --firma KOD --xml DOSYA\n"
        "  kimlik-cli aktar --kurulum KLASOR --firma KOD --liste konaklayan|ayrilan|tum\n"
        "             [--ilk YYYY-AA-GG --son YYYY-AA-GG] --cikti DOSYA.xls|DOSYA.xlsx\n"
        "  kimlik-cli bench [--veri DOSYA] [--oda N] [--konaklayan N] [--gecmis N] [--tekrar N] [--yalniz METIN]\n"
        "  kimlik-cli belge [--tarih YYYY-AA-GG] [--resim RESIM] [--kurulum KLASÖR] < BELGE_ALANI\n"
        "  kimlik-cli yazdir --kurulum KLASOR --firma KOD --liste gun|konaklayan|ayrilan [--sablon DOSYA]\n"
        "             [--tarih YYYY-AA-GG] [--ilk YYYY-AA-GG --son YYYY-AA-GG] --pdf CIKTI.pdf\n"
        "  kimlik-cli yedek --kurulum KLASOR [--firma KOD] [--klasor KLASOR]\n");
}

CommandLine CommandLine::parse(const QStringList &args, const QStringList &valueOptions, const QStringList &flagOptions)
{
    CommandLine cl;
    // Options may come in any order and between positionals. A repeated value option keeps its
    // last value, because insert replaces it. For example ["--firma","A","x","--denetle"], with
    // firma a value option and denetle a flag, gives options {firma: A}, positional [x] and flags
    // [denetle].
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(QLatin1String("--"))) {
            const QString name = a.mid(2);
            if (flagOptions.contains(name)) {
                cl.flags << name;
            } else if (valueOptions.contains(name)) {
                // A value option at the very end stops parsing with an error. Otherwise the next
                // argument is taken as the value even if it starts with "--".
                if (i + 1 >= args.size()) {
                    cl.error = QStringLiteral("%1 bir değer ister.").arg(a);
                    return cl;
                }
                cl.options.insert(name, args[++i]);
            } else {
                cl.error = QStringLiteral("Bilinmeyen seçenek: %1").arg(a);
                return cl;
            }
        } else {
            cl.positional << a;
        }
    }
    return cl;
}

QString CommandLine::problem(const QStringList &required) const
{
    // Reasons are checked in this order: a parse error, then a stray positional, then a missing
    // required option.
    if (!error.isEmpty()) return error;
    if (!positional.isEmpty()) return QStringLiteral("Beklenmeyen değer: %1").arg(positional.first());
    // An option given with an empty value counts as missing, because only the emptiness of value()
    // is tested.
    const bool missing =
        std::any_of(required.begin(), required.end(), [this](const QString &o) { return options.value(o).isEmpty(); });
    if (!missing) return {};
    // The message names every required option, not just the missing ones. For {kurulum, firma} it
    // reads "--kurulum ve --firma verilmelidir.", and for {kurulum} alone it reads "--kurulum
    // verilmelidir.".
    QStringList names;
    for (const QString &o : required) names << QStringLiteral("--") + o;
    const QString last = names.takeLast();
    return (names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" ve ") + last) +
           QStringLiteral(" verilmelidir.");
}

SchemaUpgrade::Progress upgradeProgress()
{
    return [](const SchemaUpgrade::Step &step, int index, int count) {
        // The step index is zero-based, hence the +1: the first of three steps prints "(1 / 3)".
        QTextStream(stderr) << "Veri tabanı güncelleniyor (" << index + 1 << " / " << count << "): " << step.title
                            << '\n';
    };
}

// A step that fills a table reports every tenth of its work.
SchemaUpgrade::StepAdvance upgradeAdvance()
{
    // Each call makes a fresh counter that starts at -1, so the first report (0%) is printed.
    // After that each tenth is printed once: done=37 of total=100 gives tenth 3, which prints
    // "%30". A total of 0 reports 100%.
    return [last = -1](const SchemaUpgrade::Step &, int done, int total) mutable {
        const int tenth = total > 0 ? done * 10 / total : 10;
        if (tenth == last) return;
        last = tenth;
        QTextStream(stderr) << "  %" << tenth * 10 << '\n';
    };
}

QDate commandDate(const QString &text, QString *error)
{
    // The pattern is checked before parsing, so "2024-2-5" is refused. A well-formed but
    // nonexistent day such as the 30th of February passes the pattern and fails isValid.
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QDate d = form.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
    if (d.isValid() && d.year() >= 1900 && d.year() <= 2100) return d;
    *error =
        QStringLiteral("Geçersiz tarih: %1 (YYYY-AA-GG biçiminde, 1900 ile 2100 arasında bir gün olmalı)").arg(text);
    return {};
}

bool commandCount(const QString &option, const QString &text, int min, int max, int *value, QString *error)
{
    bool ok = false;
    // The text is parsed as a 64-bit number, so int(n) only narrows a value already known to lie
    // within min..max.
    const qlonglong n = text.toLongLong(&ok);
    if (ok && n >= min && n <= max) {
        *value = int(n);
        return true;
    }
    *error = QStringLiteral("--%1 %2 ile %3 arasında bir tam sayı olmalı: %4").arg(option).arg(min).arg(max).arg(text);
    return false;
}

QString upgradeDatabase(fb::Attachment &att, SchemaUpgrade::Kind kind)
{
    return SchemaUpgrade::bringUpToDate(att, SchemaUpgrade::steps(kind), upgradeProgress(), upgradeAdvance());
}

int runKur(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CommandLine cl =
        CommandLine::parse(args, {QStringLiteral("kullanici"), QStringLiteral("sifre")}, {QStringLiteral("demo")});
    // kur takes exactly one positional folder. With no parse error but zero or several
    // positionals, only the usage text is printed.
    if (!cl.error.isEmpty() || cl.positional.size() != 1) {
        err << (cl.error.isEmpty() ? QString() : cl.error + QLatin1Char('\n')) << usage();
        return 2;
    }
    InstallOptions options;
    options.demo = cl.flags.contains(QStringLiteral("demo"));
    // The user defaults to admin. A password is printed only when createInstallation returns a
    // generated one.
    options.user = cl.options.value(QStringLiteral("kullanici"), QStringLiteral("admin"));
    options.password = cl.options.value(QStringLiteral("sifre"));
    const InstallResult r = createInstallation(cl.positional.first(), options);
    if (!r.ok) {
        err << r.error << '\n';
        return 1;
    }
    out << "Kurulum oluşturuldu: " << cl.positional.first() << '\n';
    out << "Kullanıcı: " << options.user << '\n';
    if (!r.generatedPassword.isEmpty())
        out << "Şifre: " << r.generatedPassword << "  (bir kez gösterilir; not alınız)\n";
    if (options.demo) out << "Firma Kodu: DEMO\n";
    return 0;
}
