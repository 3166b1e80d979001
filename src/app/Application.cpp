#include "app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/Mnemonics.h"

void setUpApplication(QApplication &app)
{
    // Only the name: a display name would be appended by the window system to every title.
    QApplication::setApplicationName(QStringLiteral("Zerav Kimlik Bildirim 4.0.4"));
    auto *qtTurkish = new QTranslator(&app);
    if (qtTurkish->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTurkish);
    Mnemonics::installTurkishI(&app);
}
