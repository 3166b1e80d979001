#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "stays/Districts.h"
#include "stays/WatchList.h"

class Dataset;
class PropertyGrid;
class QCheckBox;
class QPushButton;
class QTabWidget;
class TFrm_DataModule;

// Guest registration window: one stay of Tbl_Kimlik, edited in a record editor and saved into
// the main transaction as the clerk works; "Tamam" commits, "İptal" rolls back.
class TFrm_Kimlik : public QDialog {
    Q_OBJECT
public:
    enum class Mode { New, Edit };
    // New: starts a new row in Tbl_Kimlik (ODA_ID = roomId when roomId > 0, the room list preset).
    // Edit: works on the current row of Tbl_Kimlik (the caller has pointed Tbl_Kimlik at it).
    TFrm_Kimlik(Mode mode, int roomId, QWidget *parent = nullptr);
    ~TFrm_Kimlik() override;

    Mode mode() const { return m_mode; }
    // The KIMLIK.ID of the stay shown; 0 when no guest is shown (e.g. after "Kayıt Sil").
    qint64 stayId() const { return m_stayId; }

    // The buttons' actions.
    void yeniKayit();
    void kayitSil();
    void tamam();
    void iptal();
    // "Belge Oku": opens the document reader; a confirmed read fills the fields as if typed.
    void belgeOku();

    PropertyGrid *genelGrid() const { return m_genel; }
    PropertyGrid *detayGrid() const { return m_detay; }
    QCheckBox *bilgiKontrolBox() const { return m_bilgiKontrol; }
    QTabWidget *tabs() const { return m_tabs; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildLegend();
    void buildGenel();
    void buildDetay();
    void openLists();
    void loadRooms(bool freeBedsOnly);
    void narrowDistricts();
    void start();

    bool hasRow() const { return m_stayId > 0; }
    Dataset &row() const;
    void ensureOnRow();
    void showRow();
    void showNoGuest();
    void writeField(PropertyGrid *grid, const QString &key);
    void writeAll();
    void saveRow();
    void genelChanged(const QString &key);
    void detayChanged(const QString &key);
    void checkIdentityNumber();
    bool mandatoryFieldsMissing() const;
    bool bedsStillFree();
    void focusField(const QString &key);
    void finish(int result);
    // Runs a step that saves the row; a row deleted or changed on another desk meanwhile is
    // told to the clerk here. False when the step did not complete.
    bool guardSave(const std::function<void()> &step);
    void fillFromDocument(const QList<std::pair<QString, QVariant>> &values);

    Mode m_mode;
    int m_roomId;
    qint64 m_stayId = 0;
    QList<qint64> m_stays; // every stay shown in this window, committed together by "Tamam"
    bool m_finishing = false;
    bool m_rowLost = false; // the row shown was deleted on another desk
    bool m_shown = false;
    TFrm_DataModule *m_dm;
    Dataset *m_rooms;
    Districts m_districts;
    QString m_districtsOffered = QStringLiteral("-"); // the key of the district list shown
    QTabWidget *m_tabs = nullptr;
    PropertyGrid *m_genel = nullptr;
    PropertyGrid *m_detay = nullptr;
    QCheckBox *m_bilgiKontrol = nullptr;
    QPushButton *m_yeni = nullptr, *m_sil = nullptr, *m_belge = nullptr, *m_tamam = nullptr, *m_iptal = nullptr;
};
