/*
 * Turns a failed file write into a Turkish message that names the cause and what to do, with the
 * system's text appended as detail. causeOf() first takes the cause from the errno it is given.
 * Failing that, it matches the device's error text against the C library's messages. Only then
 * does it ask the device's error kind, the disk and the folder. fileWrite() and reason() share
 * that decision and differ only in whether the message names the file.
 */
#include "core/FaultText.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>

namespace FaultText {
namespace {

// Below this much free space a failed write is taken as a full disk.
constexpr qint64 nearlyFull = 1024 * 1024;

// Shows the path with the platform's own separators.
QString shown(const QString &file) { return QDir::toNativeSeparators(file); }

// The system error whose text the device reports, when it is one of those with a message.
int systemError(const QString &text)
{
    // Matched by exact text against strerror() in the local encoding; any other text gives 0 and
    // leaves the decision to the disk checks.
    for (int code : {ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EPERM})
        if (text == QString::fromLocal8Bit(std::strerror(code))) return code;
    return 0;
}

} // namespace

QString diskFull(const QString &file)
{
    return QStringLiteral("Disk dolu: %1 yazılamadı. Diskte yer açıp yeniden deneyin; önceki dosya olduğu gibi "
                          "duruyor.")
        .arg(shown(file));
}

QString readOnly(const QString &file)
{
    return QStringLiteral("Disk salt okunur: %1 yazılamadı. Yazılabilir bir klasör seçin ya da diskin yazmaya "
                          "açılmasını sağlayın.")
        .arg(shown(file));
}

QString notWritable(const QString &file)
{
    return QStringLiteral("Klasöre yazma izni yok: %1 yazılamadı. Başka bir klasör seçin ya da klasöre yazma izni "
                          "verin.")
        .arg(shown(file));
}

QString withDetail(const QString &message, const QString &detail)
{
    // A detail that is blank after trimming adds nothing, so the message comes back unchanged.
    const QString d = detail.trimmed();
    if (d.isEmpty()) return message;
    return message + QStringLiteral("\n\nAyrıntı: ") + d;
}

namespace {
enum class Cause { DiskFull, ReadOnly, NotWritable, Unknown };

Cause causeOf(const QFileDevice &device, const QString &folder, int osError)
{
    // A nonzero osError wins over the device's text, which may be only a generic one after a write
    // that failed part-way.
    switch (osError ? osError : systemError(device.errorString())) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Cause::DiskFull;
    case EROFS:
        return Cause::ReadOnly;
    case EACCES:
    case EPERM:
        return Cause::NotWritable;
    default:
        break;
    }
    // The fallbacks are tried in this order: a device resource error, a read-only volume, a folder
    // that is not writable, then less than 1 MiB free. A volume QStorageInfo cannot read skips
    // both disk checks.
    const QStorageInfo disk(folder);
    if (device.error() == QFileDevice::ResourceError) return Cause::DiskFull;
    if (disk.isValid() && disk.isReadOnly()) return Cause::ReadOnly;
    if (!QFileInfo(folder).isWritable()) return Cause::NotWritable;
    if (disk.isValid() && disk.bytesAvailable() < nearlyFull) return Cause::DiskFull;
    return Cause::Unknown;
}
} // namespace

QString fileWrite(const QFileDevice &device, const QString &file, int osError)
{
    QString message;
    // The folder checked is the file's absolute folder, so a relative name is resolved against the
    // working directory first.
    switch (causeOf(device, QFileInfo(file).absolutePath(), osError)) {
    case Cause::DiskFull:
        message = diskFull(file);
        break;
    case Cause::ReadOnly:
        message = readOnly(file);
        break;
    case Cause::NotWritable:
        message = notWritable(file);
        break;
    case Cause::Unknown:
        message = QStringLiteral("%1 yazılamadı.").arg(shown(file));
        break;
    }
    return withDetail(message, device.errorString());
}

QString reason(const QFileDevice &device, const QString &folder, int osError)
{
    QString message;
    switch (causeOf(device, folder, osError)) {
    case Cause::DiskFull:
        message = QStringLiteral("Disk dolu. Diskte yer açıp yeniden deneyin.");
        break;
    case Cause::ReadOnly:
        message = QStringLiteral("Disk salt okunur. Yazılabilir bir klasör seçin.");
        break;
    case Cause::NotWritable:
        message = QStringLiteral("Klasöre yazma izni yok. Başka bir klasör seçin ya da klasöre yazma izni verin.");
        break;
    case Cause::Unknown:
        message = QStringLiteral("Dosyaya yazılamadı.");
        break;
    }
    return withDetail(message, device.errorString());
}

} // namespace FaultText
