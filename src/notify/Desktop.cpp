/*
 * Puts desktop actions behind one set of hooks: folder and file pickers, opening a URL and
 * starting a program. Each action calls its hook when one is set and otherwise the Qt call.
 * setHooks replaces the whole set and clearHooks empties it. startPoliceProgram checks a
 * configured program path, then starts it through startProgram, so a startProgram hook also covers
 * it.
 */
#include "notify/Desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>

#include "ui/Messages.h"

namespace Desktop {
namespace {
Hooks g_hooks;
}

QString pickFolder(QWidget *parent, const QString &prompt, const QString &start)
{
    if (g_hooks.pickFolder) return g_hooks.pickFolder(parent, prompt, start);
    // Paths are returned with native separators; a cancelled dialog gives an empty string.
    return QDir::toNativeSeparators(QFileDialog::getExistingDirectory(parent, prompt, start));
}

QString pickFile(QWidget *parent, const QString &title, const QString &filter, const QString &start)
{
    if (g_hooks.pickFile) return g_hooks.pickFile(parent, title, filter, start);
    return QDir::toNativeSeparators(QFileDialog::getOpenFileName(parent, title, start, filter));
}

void openUrl(const QUrl &url)
{
    if (g_hooks.openUrl) {
        g_hooks.openUrl(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

bool startProgram(const QString &path)
{
    if (g_hooks.startProgram) return g_hooks.startProgram(path);
    // The program starts detached with no arguments and with its own folder as the working
    // directory.
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

void startPoliceProgram(QWidget *parent, const QString &path)
{
    // A blank or whitespace-only path means no program is configured; the other checks are
    // skipped.
    if (path.trimmed().isEmpty()) {
        Messages::warning(parent, QStringLiteral("XML gönderim programı seçilmemiş.\n"
                                                 "Programı \"Genel Tanımlar\" ekranından seçiniz."));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        Messages::warning(parent, QStringLiteral("XML gönderim programı bulunamadı :\n%1").arg(path));
        return;
    }
    // Going through startProgram lets a hook replace the real launch.
    if (!startProgram(path))
        Messages::warning(parent, QStringLiteral("XML gönderim programı çalıştırılamadı :\n%1").arg(path));
}

void setHooks(Hooks hooks) { g_hooks = std::move(hooks); }
// Resetting to an empty Hooks brings every action back to its Qt call.
void clearHooks() { g_hooks = Hooks{}; }

} // namespace Desktop
