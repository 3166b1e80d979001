#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/Installation.h"
#include "cli/Commands.h"
#include "core/Clock.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "notify/FacilitySettings.h"
#include "notify/NotificationJob.h"

// Writes a company's notification file of a day exactly as the wizard's last page does: the
// same selection into TEMP, the same file, the facility code and folder of the settings row.
int runDosya(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CommandLine cl = CommandLine::parse(
        args, {QStringLiteral("kurulum"), QStringLiteral("firma"), QStringLiteral("tarih"), QStringLiteral("klasor")},
        {});
    const QString root = cl.options.value(QStringLiteral("kurulum"));
    const QString firma = cl.options.value(QStringLiteral("firma"));
    if (!cl.error.isEmpty() || !cl.positional.isEmpty() || root.isEmpty() || firma.isEmpty()) {
        if (!cl.error.isEmpty())
            err << cl.error << '\n';
        else if (!cl.positional.isEmpty())
            err << "Beklenmeyen değer: " << cl.positional.first() << '\n';
        else
            err << "--kurulum ve --firma verilmelidir.\n";
        err << usage();
        return 2;
    }

    QDate day = Clock::today();
    if (cl.options.contains(QStringLiteral("tarih"))) {
        const QString text = cl.options.value(QStringLiteral("tarih"));
        day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid()) {
            err << "Geçersiz tarih: " << text << " (YYYY-AA-GG biçiminde olmalı)\n";
            return 2;
        }
    }

    const Installation inst(Installation::locate(root));
    if (!QFileInfo(inst.dbSettingsPath()).isFile()) {
        err << "Kurulum bulunamadı: " << QDir::toNativeSeparators(inst.root()) << " (Ayarlar/Db_Ayar.ini yok)\n";
        return 1;
    }
    const QString settingsProblem = inst.dbSettingsProblem();
    if (!settingsProblem.isEmpty()) {
        err << settingsProblem << '\n';
        return 1;
    }
    Installation::setCurrent(inst.root());

    try {
        QString dataYol;
        {
            fb::Attachment registry;
            registry.attach(inst.connection(inst.registryPath()));
            if (const QString tooNew = upgradeDatabase(registry, SchemaUpgrade::Kind::Registry); !tooNew.isEmpty()) {
                err << tooNew << '\n';
                return 1;
            }
            fb::Transaction tr(registry);
            const QVector<QVariant> row = fb::queryRow(
                tr, QStringLiteral("select data_yol from firma_tanim where firma_kodu=? order by id"), {firma});
            tr.rollback();
            registry.detach();
            if (row.isEmpty()) {
                err << "Firma bulunamadı: " << firma << '\n';
                return 1;
            }
            dataYol = row.first().toString();
        }
        if (dataYol.isEmpty()) {
            err << "Firmanın veritabanı tanımlanmamış: " << firma << '\n';
            return 1;
        }

        fb::Attachment guest;
        guest.attach(inst.connection(inst.guestDatabasePath(dataYol)));
        if (const QString tooNew = upgradeDatabase(guest, SchemaUpgrade::Kind::Guest); !tooNew.isEmpty()) {
            err << tooNew << '\n';
            return 1;
        }
        fb::Transaction tr(guest);
        const FacilitySettings settings = FacilitySettings::read(tr);
        if (settings.tesisAdi.isEmpty()) {
            err << "Tesis Adı (Emniyetten alınan tesis kodu) tanımlanmamış: " << firma
                << "\n\"Genel Tanımlar\" ekranından giriniz.\n";
            tr.rollback();
            return 1;
        }
        if (!facilityCodeValid(settings.tesisAdi)) {
            err << facilityCodeMessage << " (" << firma << ": \"" << settings.tesisAdi
                << "\")\n\"Genel Tanımlar\" ekranından düzeltiniz.\n";
            tr.rollback();
            return 1;
        }
        QString folder = settings.xmlDizin;
        if (cl.options.contains(QStringLiteral("klasor"))) {
            folder = cl.options.value(QStringLiteral("klasor"));
            if (!folder.trimmed().isEmpty()) folder = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
        }
        if (folder.trimmed().isEmpty()) {
            err << "EGM dosyasının oluşturulacağı klasör tanımlanmamış: " << firma
                << "\n\"Genel Tanımlar\" ekranından seçiniz veya --klasor veriniz.\n";
            tr.rollback();
            return 1;
        }

        NotificationJob job(tr);
        const NotificationJobResult r = job.run(day, settings.tesisAdi, folder);
        // TEMP is this connection's own; nothing else was changed.
        tr.rollback();
        guest.detach();
        if (!r.ok) {
            err << r.error << '\n';
            return 1;
        }
        out << r.path << '\n';
        return 0;
    } catch (const fb::Error &e) {
        err << "Veritabanı hatası:\n" << e.text() << '\n';
        return 1;
    }
}
