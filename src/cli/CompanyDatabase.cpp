#include "cli/CompanyDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/Installation.h"
#include "cli/Commands.h"
#include "data/AuditLog.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

std::unique_ptr<fb::Attachment> openCompanyDatabase(const QString &root, const QString &firma, QTextStream &err)
{
    const Installation inst(Installation::locate(root));
    if (!QFileInfo(inst.dbSettingsPath()).isFile()) {
        err << "Kurulum bulunamadı: " << QDir::toNativeSeparators(inst.root()) << " (Ayarlar/Db_Ayar.ini yok)\n";
        return nullptr;
    }
    const QString settingsProblem = inst.dbSettingsProblem();
    if (!settingsProblem.isEmpty()) {
        err << settingsProblem << '\n';
        return nullptr;
    }
    Installation::setCurrent(inst.root());

    QString dataYol;
    {
        fb::Attachment registry;
        registry.attach(inst.connection(inst.registryPath()));
        if (const QString tooNew = upgradeDatabase(registry, SchemaUpgrade::Kind::Registry); !tooNew.isEmpty()) {
            err << tooNew << '\n';
            return nullptr;
        }
        fb::Transaction tr(registry);
        const QVector<QVariant> row = fb::queryRow(
            tr, QStringLiteral("select data_yol from firma_tanim where firma_kodu=? order by id"), {firma});
        tr.rollback();
        registry.detach();
        if (row.isEmpty()) {
            err << "Firma bulunamadı: " << firma << '\n';
            return nullptr;
        }
        dataYol = row.first().toString();
    }
    if (dataYol.isEmpty()) {
        err << "Firmanın veritabanı tanımlanmamış: " << firma << '\n';
        return nullptr;
    }

    auto guest = std::make_unique<fb::Attachment>();
    guest->attach(inst.connection(inst.guestDatabasePath(dataYol)));
    AuditLog::applyIdentity(*guest);
    if (const QString tooNew = upgradeDatabase(*guest, SchemaUpgrade::Kind::Guest); !tooNew.isEmpty()) {
        err << tooNew << '\n';
        return nullptr;
    }
    return guest;
}
