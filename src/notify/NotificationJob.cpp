/*
 * Writes one day's notification file: selection marks the day's guests in the transaction, and
 * writeSelected() reads the selected persons, builds the file, writes it into the folder and, when
 * an archive was set, stores a copy there. run() does both steps; engine errors while reading come
 * back as text in the result.
 */
#include "notify/NotificationJob.h"

#include <QFileInfo>

#include "core/Clock.h"
#include "data/EngineFault.h"
#include "data/fb/Error.h"
#include "notify/FacilitySettings.h"
#include "notify/NotificationSelection.h"

void NotificationJob::setArchive(const NotificationArchive &archive, NotificationArchive::Printout printout)
{
    m_archive = archive;
    m_printout = std::move(printout);
}

// Lists the day's problems without changing the selection.
QList<GuestProblem> NotificationJob::check(const QDate &day) { return NotificationSelection(m_tr).problems(day); }

QList<GuestProblem> NotificationJob::select(const QDate &day)
{
    NotificationSelection selection(m_tr);
    QList<GuestProblem> problems = selection.problems(day);
    selection.select(day);
    return problems;
}

NotificationJobResult NotificationJob::run(const QDate &day, const QString &facilityCode, const QString &folder)
{
    if (!day.isValid()) {
        NotificationJobResult r;
        r.error = QStringLiteral("Gönderim tarihi geçerli bir tarih değil.");
        return r;
    }
    QList<GuestProblem> problems;
    try {
        // Engine errors from the selection end the run before anything is written.
        problems = select(day);
    } catch (const fb::Error &e) {
        NotificationJobResult r;
        r.error = EngineFault::message(e);
        return r;
    }
    NotificationJobResult r = writeSelected(day, facilityCode, folder);
    // Problems ride on the result whether or not the write went through.
    r.problems = std::move(problems);
    return r;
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
        r.error = EngineFault::message(e);
        return r;
    }
    r.persons = static_cast<int>(persons.size());
    // A set m_writtenAt fixes the moment; the same value goes into the file and the archive name.
    const QDateTime writtenAt = m_writtenAt.isValid() ? m_writtenAt : Clock::now();
    r.file = NotificationWriter::build(persons, facilityCode, writtenAt);

    // The file is built before the folder is checked, so r.file and r.persons are filled even when
    // no folder is usable.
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
    // r.path is set only for a written file.
    if (!w.ok) return r;
    r.path = w.path;
    // An archive failure leaves r.ok true and is reported only in r.archived.
    if (m_archive) r.archived = m_archive->store(w.path, day, writtenAt, r.file.digest, m_printout);
    return r;
}
