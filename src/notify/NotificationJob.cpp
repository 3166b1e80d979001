#include "notify/NotificationJob.h"

#include <QFileInfo>

#include "core/Clock.h"
#include "data/EngineFault.h"
#include "data/fb/Error.h"
#include "notify/FacilitySettings.h"
#include "notify/NotificationSelection.h"

namespace {
QString databaseError(const fb::Error &e) { return EngineFault::message(e); }
} // namespace

NotificationJobResult NotificationJob::run(const QDate &day, const QString &facilityCode, const QString &folder)
{
    if (!day.isValid()) {
        NotificationJobResult r;
        r.error = QStringLiteral("Gönderim tarihi geçerli bir tarih değil.");
        return r;
    }
    try {
        NotificationSelection(m_tr).select(day);
    } catch (const fb::Error &e) {
        NotificationJobResult r;
        r.error = databaseError(e);
        return r;
    }
    return writeSelected(day, facilityCode, folder);
}

NotificationJobResult NotificationJob::writeSelected(const QDate &day, const QString &facilityCode,
                                                     const QString &folder)
{
    NotificationJobResult r;
    if (!day.isValid()) {
        r.error = QStringLiteral("Gönderim tarihi geçerli bir tarih değil.");
        return r;
    }
    if (facilityCode.isEmpty()) {
        r.error = QStringLiteral("Emniyetten Alınan Tesis Adını Giriniz.");
        return r;
    }
    if (!facilityCodeValid(facilityCode)) {
        r.error = facilityCodeMessage;
        return r;
    }
    QList<NotificationPerson> persons;
    try {
        persons = NotificationSelection(m_tr).persons();
    } catch (const fb::Error &e) {
        r.error = databaseError(e);
        return r;
    }
    r.persons = static_cast<int>(persons.size());
    r.file = NotificationWriter::build(persons, facilityCode, m_writtenAt.isValid() ? m_writtenAt : Clock::now());

    if (folder.trimmed().isEmpty()) {
        r.error = QStringLiteral("EGM dosyasının oluşturulacağı klasör seçilmemiş.");
        return r;
    }
    const QFileInfo dir(folder);
    if (!dir.isDir()) {
        r.error = QStringLiteral("%1 dosyası oluşturulamadı.\nKlasör bulunamadı: %2")
                      .arg(NotificationWriter::filePath(folder, day), folder);
        return r;
    }
    const NotificationWriteResult w = NotificationWriter::write(folder, day, r.file);
    r.ok = w.ok;
    r.error = w.error;
    if (w.ok) r.path = w.path;
    return r;
}
