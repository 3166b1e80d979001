#pragma once
#include <QString>

class QFileDevice;

// The Turkish texts of the faults a clerk can meet outside the program's own logic: a full
// disk, a read-only disk, a folder without the right to write. Each says what happened and
// what to do; the system's own text follows as detail.
namespace FaultText {

QString diskFull(const QString &file);
QString readOnly(const QString &file);
QString notWritable(const QString &file);
// "message" followed by the system's or the engine's text, when there is one.
QString withDetail(const QString &message, const QString &detail);

// Why `file` could not be written through `device` (a QFile or QSaveFile that failed).
// `osError` is errno as it was right after the failing call: the device's own text is often
// "Unknown error" for a disk that filled part-way. The disk that holds the file is asked too.
QString fileWrite(const QFileDevice &device, const QString &file, int osError = 0);
// The same reason without the file's name, for a message that names the file itself.
QString reason(const QFileDevice &device, const QString &folder, int osError = 0);

} // namespace FaultText
