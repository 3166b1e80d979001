/*
 * Checks the main window built without a database: the program's number and date formats, the
 * order of toolbar buttons and menu captions, the exit question, that every command is either
 * wired or disabled, and that the shown window fills the screen's work area. The captions helper
 * turns a menu into one list of texts, so a whole menu can be compared in a single QCOMPARE. Only
 * the command test sets up a temporary installation and the demo desk. It destroys the data
 * modules only after its window's scope has closed, so no window outlives them.
 */
#include <QtTest>

#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "TestSupport.h"
#include "app/Screens.h"
#include "app/TFRMANAFORM.h"
#include "core/Formats.h"
#include "data/DataModules.h"

class TestMainWindow : public QObject {
    Q_OBJECT
    static QStringList captions(const QMenu *menu)
    {
        QStringList out;
        // Separators have no text, so each is written as an em dash; a menu with A, a separator
        // and B becomes {A, —, B}, which lets the grouping be compared too.
        for (QAction *a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("—") : a->text());
        return out;
    }

private slots:
    void formats()
    {
        // The default QLocale check shows that applying the program formats changes the
        // process-wide locale: 1200.5 comes out with a comma for thousands and a point for
        // decimals, and dates as day.month.year with dots.
        applyProgramFormats();
        QCOMPARE(QLocale().toString(1200.5, 'f', 2), QStringLiteral("1,200.50"));
        QCOMPARE(Formats::amount(1200.5), QStringLiteral("1,200.50"));
        QCOMPARE(Formats::date(QDate(2026, 12, 13)), QStringLiteral("13.12.2026"));
    }

    void toolbarAndMenus()
    {
        TFRMANAFORM w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Zerav Yazılım - Kimlik Bildirim Programı 4.0.4"));
        QStringList buttons;
        QToolBar *tb = w.findChild<QToolBar *>();
        // Only separators and actions shown as tool buttons are collected, and each separator
        // becomes "|", so the expected list also pins where one group of buttons ends.
        for (QAction *a : tb->actions()) {
            if (a->isSeparator())
                buttons << QStringLiteral("|");
            else if (auto *b = qobject_cast<QToolButton *>(tb->widgetForAction(a)))
                buttons << b->text();
        }
        QCOMPARE(buttons, (QStringList{"Oda Durum", "Konaklayanlar", "Ayrılanlar", "|", "Gün Sonu", "Raporlar", "|",
                                       "Emniyet Dosyası Oluştur (XML)", "|", "Tanımlar", "|", "Yardım", "|",
                                       "Programdan Çıkış"}));
        QCOMPARE(captions(w.raporlarMenu()),
                 (QStringList{"Konaklayan Listesi", "Oda Durum Listesi", "—", "Aylık Oda Durum Listesi",
                              "Aylık Konaklayan Listesi", "Yıllara Göre Konaklayan Sayısı",
                              "Yıllara Göre Konaklayan Tipi Sayısı", "—", "Konaklayan Tipi Bazında Aylık Liste",
                              "Ülke Bazında Konaklayan Listesi", "Şehir Bazında Konaklayan Listesi",
                              "Cinsiyet Bazında Konaklayan Listesi", "—", "Gönderim Arşivi"}));
        QCOMPARE(captions(w.tanimlarMenu()), (QStringList{"Genel Tanımlar",
                                                          "Kara Liste",
                                                          "Vip Liste",
                                                          "—",
                                                          "Oda Tanımları",
                                                          "Konaklayan Tipi",
                                                          "—",
                                                          "İl Tanımları",
                                                          "İlçe Tanımları",
                                                          "Ülke Tanımları",
                                                          "—",
                                                          "Çıktı Tasarla",
                                                          "—",
                                                          "Kullanıcı Tanımları",
                                                          "Tesis Tanımları",
                                                          "—",
                                                          "İşlem Geçmişi",
                                                          "—",
                                                          "Yedekle",
                                                          "Geri Yükle"}));
        // The help menu is checked by its size and four positions only; the captions at indexes 1,
        // 3, 4 and 6 are left free.
        const QStringList help = captions(w.yardimMenu());
        QCOMPARE(help.size(), 8);
        QCOMPARE(help[0], QStringLiteral("Zerav Yazılım  Hakkında"));
        QCOMPARE(help[2], QStringLiteral("Zerav Yazılım Web Sayfası"));
        QCOMPARE(help[5], QStringLiteral("Zerav Yazılım'a E-Mail Gönder"));
        QCOMPARE(help[7], QStringLiteral("Programın Çalıştığı Klasör"));
        // Four pages are stacked, and the one at index 0 must carry the object name tb_odalar.
        QCOMPARE(w.pages()->count(), 4);
        QCOMPARE(w.pages()->widget(0)->objectName(), QStringLiteral("tb_odalar"));
    }

    void exitQuestionNoKeepsWindow()
    {
        // The window is created on the heap and watched through a QPointer because a confirmed
        // exit is expected to delete it; the guard then reads null instead of dangling.
        auto *w = new TFRMANAFORM;
        QPointer<TFRMANAFORM> guard(w);
        w->show();
        w->showPage(TFRMANAFORM::PageCikis);
        // The log records each question asked and takes its answers from answers in order; false
        // is the No answer, so the window must stay visible and stay on the exit page.
        MessageLog log;
        log.answers = {false};
        w->programdanCikis();
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages[0].text, QStringLiteral("Programdan çıkmak istiyor musunuz?"));
        QCOMPARE(log.messages[0].title, QStringLiteral("Uyarı"));
        QVERIFY(guard && w->isVisible());
        QCOMPARE(w->currentPage(), int(TFRMANAFORM::PageCikis));
        log.answers = {true};
        w->programdanCikis();
        // QTRY_VERIFY lets the event loop run until the guard is null, so the window may be
        // deleted after programdanCikis returns rather than inside it.
        QTRY_VERIFY(!guard);
    }

    // Each command of the toolbar and its menus does something or is disabled; the disabled
    // ones are exactly those whose screens are not part of the program yet.
    void everyCommandConnectedOrDisabled()
    {
        TempInstallation inst;
        QVERIFY2(inst.ok(), qPrintable(inst.error()));
        // wireMainWindow runs against the demo desk connected here; the data modules it uses are
        // destroyed at the end, after the inner block has closed the window.
        connectDemoDesk(inst);
        {
            TFRMANAFORM w;
            wireMainWindow(&w);
            using C = TFRMANAFORM::Command;
            // Because the set is empty, the check below counts a command as wrong unless it is
            // both connected and enabled; a command added here would instead have to be
            // disconnected and disabled.
            const QSet<C> notYet = {};
            QStringList wrong;
            for (C c : TFRMANAFORM::commands()) {
                QAction *a = w.command(c);
                const QString name = TFRMANAFORM::commandName(c);
                QCOMPARE(a->objectName(), QStringLiteral("cmd") + name);
                QVERIFY2(!a->associatedObjects().isEmpty(), qPrintable(name)); // on the toolbar or a menu
                // A command is wrong if its enabled state differs from its connection, or if being
                // connected disagrees with not being in notYet. Example: connected and enabled
                // with an empty notYet gives false != true on the first test and true == false on
                // the second, so nothing is recorded.
                if (a->isEnabled() != w.isConnected(c) || w.isConnected(c) == notYet.contains(c)) wrong << name;
            }
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
            // Pinning the total at 36 makes this test fail when a command is added or removed.
            QCOMPARE(TFRMANAFORM::commands().size(), 36);
        }
        DataModules::destroy();
    }

    // The window and its frame fill the work area. Run under a window manager as well
    // (test_mainwindow_wm), where the frame would otherwise push the bottom off the screen.
    void fillsWorkArea()
    {
        TFRMANAFORM w;
        w.show();
        // Geometry is only meaningful once the window has been mapped, so the test waits for
        // exposure first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect area = w.screen()->availableGeometry();
        // On the xcb platform the test first waits for a nonzero top frame margin, so the frame
        // geometry compared next includes the decorations.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QTRY_VERIFY(w.windowHandle()->frameMargins().top() > 0);
        QTRY_COMPARE(w.frameGeometry(), area);
        // The client area must also end inside the work area; this is the edge the frame would
        // otherwise push below the screen.
        QVERIFY(w.geometry().bottom() <= area.bottom());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
