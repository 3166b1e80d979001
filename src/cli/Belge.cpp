/*
 * Diagnostic command for a desk's document reader. It reads a machine-readable zone, either from
 * standard input as the reader types it or by OCR from a picture given with --resim, against
 * today's date or the one given with --tarih. It then prints the decoded fields under the
 * registration form's labels, in a fixed order. When --kurulum is given, nationality codes are
 * mapped through that installation's own table. Exit codes: 1 on a read failure, 2 on wrong
 * options.
 */
#include <QFile>
#include <QImageReader>
#include <QTextStream>

#include "app/Installation.h"
#include "app/NationalityMapping.h"
#include "cli/Commands.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/MachineReadableZone.h"
#include "core/NationalityCodes.h"
#include "core/ZoneOcr.h"

namespace {

// Returns an empty string for a format value not listed.
QString formatName(Mrz::Format f)
{
    switch (f) {
    case Mrz::Format::TD1:
        return QStringLiteral("TD1");
    case Mrz::Format::TD2:
        return QStringLiteral("TD2");
    case Mrz::Format::TD3:
        return QStringLiteral("TD3");
    }
    return {};
}

// The texts of the registration's drop-down lists.
QString typeText(const QString &type)
{
    // Only the codes "P", "A" and "N" get their own text; any other type, including an empty one,
    // shows as "Diğer".
    if (type == QLatin1String("P")) return QStringLiteral("Pasaport");
    if (type == QLatin1String("A")) return QStringLiteral("Avrupa Birliği Kimliği");
    if (type == QLatin1String("N")) return QStringLiteral("Nüfus Hüviyet Cüzdanı");
    return QStringLiteral("Diğer");
}

QString sexText(QChar sex)
{
    // The document's sex character is first turned into the registration code; any code other than
    // "E" or "K" prints an empty value.
    const QString code = Mrz::registrationSex(sex);
    if (code == QLatin1String("E")) return QStringLiteral("ERKEK");
    if (code == QLatin1String("K")) return QStringLiteral("BAYAN");
    return {};
}

} // namespace

// Reads an identity document's machine-readable zone from standard input, as a document reader
// types it, so that a technician can try a desk's reader.
int runBelge(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CommandLine cl =
        CommandLine::parse(args, {QStringLiteral("tarih"), QStringLiteral("resim"), QStringLiteral("kurulum")}, {});
    // Any positional argument is refused, because the zone text comes only from standard input or
    // the picture.
    if (!cl.error.isEmpty() || !cl.positional.isEmpty()) {
        if (!cl.error.isEmpty())
            err << cl.error << '\n';
        else
            err << "Beklenmeyen değer: " << cl.positional.first() << '\n';
        err << usage();
        return 2;
    }
    // This date is handed to the reader along with the zone text, so --tarih lets a technician
    // read a document against another day.
    QDate today = Clock::today();
    if (cl.options.contains(QStringLiteral("tarih"))) {
        QString problem;
        today = commandDate(cl.options.value(QStringLiteral("tarih")), &problem);
        if (!today.isValid()) {
            err << problem << '\n';
            return 2;
        }
    }

    Mrz::Reading r;
    if (cl.options.contains(QStringLiteral("resim"))) {
        // A picture of the document (a scan or a photograph), read by OCR as the desk does.
        QImageReader reader(cl.options.value(QStringLiteral("resim")));
        // Applies the picture's stored orientation before reading, so a rotated photograph is read
        // upright.
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            err << ZoneOcr::notFoundMessage() << ": " << reader.errorString() << '\n';
            return 1;
        }
        const ZoneOcr::Result ocr = ZoneOcr::read(picture, today);
        // Any OCR outcome other than Read ends the command with the OCR message and exit 1.
        if (ocr.outcome != ZoneOcr::Outcome::Read) {
            err << ocr.message << '\n';
            return 1;
        }
        r = ocr.reading;
    } else {
        QFile in;
        // Reads everything from standard input up to end of input; the text is decoded as UTF-8.
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err << "Standart girdi okunamadı.\n";
            return 1;
        }
        r = Mrz::read(QString::fromUtf8(in.readAll()), today);
    }
    if (!r.ok) {
        err << r.error << '\n';
        return 1;
    }
    const Mrz::Document &d = r.document;
    // With an installation, its own nationality mapping, as the desk reads it.
    const NationalityCodes codes =
        cl.options.contains(QStringLiteral("kurulum"))
            ? NationalityMapping::load(Installation(Installation::locate(cl.options.value(QStringLiteral("kurulum")))))
            : NationalityCodes();
    const QList<std::pair<QString, QString>> lines = {
        {QStringLiteral("Belge Biçimi"), formatName(d.format)},
        {QStringLiteral("Belge Kodu"), d.documentCode},
        {QStringLiteral("Veren Devlet"), d.issuingState},
        {QStringLiteral("Kimlik Belgesi Türü"), typeText(d.registrationType)},
        {QStringLiteral("Kimlik Seri No"), d.documentNumber},
        {QStringLiteral("TC.Kimlik No"), d.identityNumber},
        {QStringLiteral("Adı"), d.givenNames},
        {QStringLiteral("Soyadı"), d.surname},
        {QStringLiteral("Doğum Tarihi"), Formats::date(d.birthDate)},
        {QStringLiteral("Cinsiyeti"), sexText(d.sex)},
        {QStringLiteral("Uyruğu"), codes.countryCode(d.nationality)},
        {QStringLiteral("Belgedeki Uyruk"), d.nationality},
        {QStringLiteral("Son Geçerlilik Tarihi"), Formats::date(d.expiryDate)},
        {QStringLiteral("İsteğe Bağlı Veri"), d.optionalData},
        {QStringLiteral("İsteğe Bağlı Veri 2"), d.optionalData2},
    };
    for (const auto &[field, value] : lines) out << field << ": " << value << '\n';
    return 0;
}
