/*
 * Builds the identity-query drop-down: three items, each opening a registry page in the browser,
 * with the host read at the moment the item is chosen.
 */
#include "notify/KimlikSorgula.h"

#include <QAction>
#include <QMenu>

#include "notify/Desktop.h"
#include "notify/WebAddresses.h"

QMenu *createKimlikSorgulaMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("KimlikSorgulaMenu"));
    const auto item = [menu](const QString &caption, const QString &path) {
        QAction *a = menu->addAction(caption);
        // The object name is the caption, and the action's data holds the page path.
        a->setObjectName(caption);
        a->setData(path);
        // The host is read when the item is chosen, so a changed setting applies at once.
        QObject::connect(a, &QAction::triggered, menu,
                         [path] { Desktop::openUrl(WebAddresses::page(WebAddresses::registryHost(), path)); });
    };
    item(QStringLiteral("T.C. Kimlik No Sorgulama"), QStringLiteral("/Web/QueryIdentityNumber.aspx"));
    item(QStringLiteral("T.C. Kimlik No Doğrulama"), QStringLiteral("/Web/VerifyIdentityNumber.aspx"));
    // The separator sets the foreign-identity page apart from the two citizen pages.
    menu->addSeparator();
    item(QStringLiteral("Yabancı Kimlik No Sorgulama"), QStringLiteral("/web/ForeignQueryIdentityNumber.aspx"));
    return menu;
}
