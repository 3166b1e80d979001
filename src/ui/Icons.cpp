/*
 * Supplies icons from a resource compiled into this library. The resource is registered once, on
 * first use, and each name's icon is cached, including the null icon of a name that has no file.
 */
#include "ui/Icons.h"

#include <QFile>
#include <QHash>

static void registerIconResource() { Q_INIT_RESOURCE(icons); }

void initUiResources()
{
    static const bool done = [] {
        registerIconResource();
        return true;
    }();
    Q_UNUSED(done);
}

QIcon uiIcon(const QString &name)
{
    initUiResources();
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(name);
    if (it != cache.cend()) return *it;
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    const QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    cache.insert(name, icon);
    return icon;
}
