#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

class QMenu;
class QToolButton;
class QStackedWidget;
class QTimer;

namespace Ui {
class TFRMANAFORM;
}

// The desk's main window: the toolbar with its menus and the four pages.
class TFRMANAFORM : public QMainWindow {
    Q_OBJECT
public:
    enum Page { PageOdalar = 0, PageGiris = 1, PageCikis = 2, PageRapor = 3 };

    explicit TFRMANAFORM(QWidget *parent = nullptr);
    ~TFRMANAFORM() override;

    // The window while it exists.
    static TFRMANAFORM *instance();

    QStackedWidget *pages() const;
    QWidget *page(Page p) const;
    int currentPage() const;
    void showPage(Page p);
    // The drop-down menus of the toolbar.
    QMenu *raporlarMenu() const { return m_raporlar; }
    QMenu *tanimlarMenu() const { return m_tanimlar; }
    QMenu *yardimMenu() const { return m_yardim; }
    // The window's commands: the toolbar's buttons and the items of its drop-down menus.
    enum class Command {
        OdaDurum,
        Konaklayanlar,
        Ayrilanlar,
        GunSonu,
        KonaklayanListesi,
        OdaDurumListesi,
        AylikOdaDurumListesi,
        AylikKonaklayanListesi,
        YillaraGoreKonaklayanSayisi,
        YillaraGoreKonaklayanTipiSayisi,
        KonaklayanTipiBazindaAylikListe,
        UlkeBazindaKonaklayanListesi,
        SehirBazindaKonaklayanListesi,
        CinsiyetBazindaKonaklayanListesi,
        GonderimArsivi,
        EmniyetDosyasi,
        GenelTanimlar,
        KaraListe,
        VipListe,
        OdaTanimlari,
        KonaklayanTipi,
        IlTanimlari,
        IlceTanimlari,
        UlkeTanimlari,
        CiktiTasarla,
        KullaniciTanimlari,
        TesisTanimlari,
        IslemGecmisi,
        Yedekle,
        GeriYukle,
        Hakkinda,
        WebSayfasi,
        UrunWebSayfasi,
        EMailGonder,
        ProgramKlasoru,
        ProgramdanCikis,
    };
    Q_ENUM(Command)
    static QList<Command> commands();
    static QString commandName(Command c); // "GenelTanimlar"

    // The command's action (its object name is "cmd" + the command's name). A command without
    // one is a programming error and stops the program.
    QAction *command(Command c) const;
    // Connects what a command does; the command is enabled from then on. A command that
    // nothing is connected to stays disabled.
    void connectCommand(Command c, const QObject *context, std::function<void()> run);
    bool isConnected(Command c) const { return m_connected.contains(c); }

    // "Oda Durum": page 0 with the room board read again.
    void odaDurum();
    // "Programdan Çıkış": asks, then disconnects the guest database and closes.
    void programdanCikis();
    void showAbout();
    void showProgramFolder();

    // Hooks the pages set: what "Oda Durum" reloads, and what runs once when first shown.
    void setBoardReloader(std::function<void()> reload) { m_reloadBoard = std::move(reload); }
    void addFirstShowHook(std::function<void()> hook) { m_firstShow.push_back(std::move(hook)); }

signals:
    // Every second, from creation: the clock labels of the room board follow it.
    void tick();

protected:
    void showEvent(QShowEvent *e) override;
    void moveEvent(QMoveEvent *e) override;

private:
    void buildToolbar();
    void fitToWorkArea();
    QToolButton *dropDown(const QString &caption, const QString &icon, QMenu *menu);
    QAction *addCommand(Command c, const QString &caption, QWidget *to, const QString &icon = {});
    std::unique_ptr<Ui::TFRMANAFORM> ui;
    QMenu *m_raporlar = nullptr;
    QMenu *m_tanimlar = nullptr;
    QMenu *m_yardim = nullptr;
    QHash<Command, QAction *> m_commands;
    QSet<Command> m_connected;
    std::function<void()> m_reloadBoard;
    std::vector<std::function<void()>> m_firstShow;
    bool m_shown = false;
    bool m_fitting = false;
    QTimer *m_clock = nullptr;
};

// "Hakkında"
#include <QDialog>
class TFRMHAKKINDA : public QDialog {
    Q_OBJECT
public:
    explicit TFRMHAKKINDA(QWidget *parent = nullptr);
};

// The program-wide formats: "." decimals, "," thousands, DD.MM.YYYY, HH:MM:SS.
void applyProgramFormats();
