#pragma once
#include <QDate>
#include <QWidget>
#include <functional>

#include "data/queries/ListQueries.h"
#include "stays/GuestLists.h"
#include "stays/TFrm_Kimlik.h"

class DataGrid;
class Dataset;
class DatasetModel;
class DateField;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTimer;

// A full-width list of guest records: the in-house list, the departure list, or the guest list
// of the report tab with its presets and its end-of-day mode. The filter row's values become
// conditions of the statement, so a long archive is never read into the program; the footer
// count under "Oda No" comes from the database a moment after the first rows.
class BackgroundCount;

class GuestListPage : public QWidget {
    Q_OBJECT
public:
    enum class Mode { InHouse, Departures, Guests };

    // The windows the page opens; a test replaces them.
    struct Dialogs {
        std::function<void(QWidget *parent, TFrm_Kimlik::Mode mode)> registration; // TFrm_Kimlik
        std::function<void(QWidget *parent)> checkOut;                             // TFrm_Ayrilma
        std::function<QString(QWidget *parent)> saveFileName;                      // empty: cancelled
        // "Emniyet Dosyası Oluştur (XML)"; while unset the command is disabled.
        std::function<void(QWidget *parent)> notificationFile;
        // "Listeyi Yazdır" with the page's dataset; while unset the button is disabled.
        std::function<void(QWidget *parent, Dataset *rows)> print;
        // What "Konaklayan Giriş" on the guest list refreshes afterwards (the in-house list).
        std::function<void()> afterRegistration;
    };

    // The dates and the preset shared by the list pages while the program runs.
    struct Sorgu {
        QDate ftarih, etarih, tarih;
        int filtre = 0;
    };
    static Sorgu &sorgu();

    GuestListPage(Mode mode, Dataset *dataset, QWidget *parent = nullptr);
    ~GuestListPage() override;

    Mode mode() const { return m_mode; }
    Dialogs &dialogs() { return m_dialogs; }
    void setKimlikSorgulaMenu(QMenu *menu);
    void setNotificationFile(std::function<void(QWidget *parent)> open);
    void setPrint(std::function<void(QWidget *parent, Dataset *rows)> print);

    DataGrid *grid() const { return m_grid; }
    Dataset *dataset() const { return m_ds; }
    DateField *firstDate() const { return m_first; }
    DateField *lastDate() const { return m_last; }
    QComboBox *presetBox() const { return m_preset; }
    DateField *presetDate() const { return m_date; }
    QLabel *caption() const { return m_caption; }
    QLabel *notice() const { return m_notice; }
    QWidget *filterPanel() const { return m_filterPanel; }
    // A button or drop-down by its caption on one line ("Listeyi Yazdır").
    QWidget *control(const QString &caption) const;
    // The statement the list shows (the last one installed, with the filter row's conditions).
    ListQueries::Query query() const;

    // Shown from the toolbar or the menu: the in-house list lists every guest in house; the
    // departure list this month's departures; the guest list every record.
    void enter();
    // The guest list as "Gün Sonu" shows it: guests in house whose departure date has come.
    void enterEndOfDay();
    bool isEndOfDay() const { return m_endOfDay; }

    void listele();
    void bugunAyrilanlar();
    void tumAyrilanlar();
    void konaklayanGiris();
    void guncelle();
    void kayitSil();
    void konaklayanCikis();
    void kayitAra();
    void excelAktar();
    // Re-reads the list, keeping the focus on the same record where it is still listed.
    void reload();
    // Asks the engine for the footer count; it shows when counted, and the list never waits for it.
    void updateCount();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    QPushButton *addButton(const QString &caption, const QString &icon, void (GuestListPage::*run)());
    void install(const ListQueries::Query &base);
    void run();
    void scheduleCount();
    bool hasRow();
    void loadFocusedGuest();
    void storeDates();
    void loadDates();
    void setEndOfDay(bool on);
    void focusGrid();

    Mode m_mode;
    Dataset *m_ds;
    DatasetModel *m_model;
    Dialogs m_dialogs;
    ListQueries::Query m_base;
    bool m_endOfDay = false;
    BackgroundCount *m_counter = nullptr;
    DataGrid *m_grid = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_notice = nullptr;
    QWidget *m_filterPanel = nullptr;
    DateField *m_first = nullptr;
    DateField *m_last = nullptr;
    QComboBox *m_preset = nullptr;
    DateField *m_date = nullptr;
    QToolButton *m_sorgula = nullptr;
    QPushButton *m_xml = nullptr;
    QMenu *m_contextMenu = nullptr;
    QAction *m_contextXml = nullptr;
    QTimer *m_countTimer = nullptr;
    QHash<QString, QWidget *> m_controls;
};
