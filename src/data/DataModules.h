#pragma once
#include <QObject>
#include <QVariantList>
#include <memory>

#include "data/Dataset.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"

// The guest database module: one attachment to the signed-in company's guest database,
// its three transactions and the shared datasets every screen works through.
class TFrm_DataModule : public QObject {
    Q_OBJECT
public:
    explicit TFrm_DataModule(QObject *parent = nullptr);
    ~TFrm_DataModule() override;

    void connectTo(const fb::ConnectionParams &params);
    // Closes every dataset, rolls back what is pending and detaches.
    void disconnectDatabase();
    bool isConnected() const { return Database.isAttached(); }

    // Runs a statement given as text in the main transaction.
    void sql(const QString &text, const QVariantList &params = {});
    Dataset *dataset(const QString &name) const;
    QList<Dataset *> datasets() const { return m_all; }

    fb::Attachment Database;
    fb::Transaction Transaction{Database};
    fb::Transaction Tr1{Database};
    fb::Transaction Tr2{Database};

    Dataset *Tbl_Kimlik, *Tbl_Konaklayan, *Tbl_Ayrilan, *Tbl_Oda_Kisiler, *Tbl_Bugun_Giris, *Tbl_Bugun_Cikis,
        *Tbl_Oda_Cikis, *TblKisiAktar, *Tbl_Temp, *Tbl_Raporlar, *Tbl_KRaporlar, *Tbl_Durum, *Tbl_Odalar,
        *Tbl_Oda_Tanim, *Tbl_Ulkeler, *Tbl_Il_Tanim, *Tbl_Ilce_Tanim, *Tbl_Misafir_Tipi, *Tbl_Tanimlar, *Tbl_Kara_Liste,
        *Tbl_Vip_Liste, *Tbl_Kontrol, *Tbl_Onemli_Tel, *Tbl_Notlar, *Tbl_Uyandirma, *Tbl_Resim;

private:
    Dataset *make(const QString &name, fb::Transaction &tr, const QString &select, const QString &table = {},
                  const QString &key = {}, const QString &generator = {});
    QList<Dataset *> m_all;
};

// The company registry module: FIRMA.FDB with its one transaction.
class TFrm_DataModule_Firma : public QObject {
    Q_OBJECT
public:
    explicit TFrm_DataModule_Firma(QObject *parent = nullptr);
    ~TFrm_DataModule_Firma() override;

    void connectTo(const fb::ConnectionParams &params);
    void disconnectDatabase();

    fb::Attachment IBDatabase;
    fb::Transaction IBTransaction{IBDatabase};
    Dataset *Tbl_Firma_Tanim, *Tbl_Kullanici, *Tbl_Firmalar, *Tbl_Kullanicilar;
    QList<Dataset *> datasets() const { return m_all; }

private:
    QList<Dataset *> m_all;
};

// The report module: the names of the report data links the printed lists bind.
class TFrm_DataModule_Rapor : public QObject {
    Q_OBJECT
public:
    explicit TFrm_DataModule_Rapor(QObject *parent = nullptr);
    static QStringList linkNames()
    {
        return {QStringLiteral("Fr_Rapor"), QStringLiteral("Fr_Rapor_Ust"), QStringLiteral("Fr_Rapor_Alt"),
                QStringLiteral("Fr_Firma")};
    }
};

// The modules of this run, created by the sign-in screen before it is shown.
struct DataModules {
    static TFrm_DataModule *guest();
    // Puts another guest module in place of this run's and gives back the one it replaces:
    // screens made afterwards work through it (a second desk in one test process).
    static TFrm_DataModule *replaceGuest(TFrm_DataModule *module);
    static TFrm_DataModule_Firma *registry();
    static TFrm_DataModule_Rapor *reports();
    static void create(QObject *owner);
    static void destroy();
    // Rolls back whatever is not committed and leaves both databases, telling no screen: the
    // program ends right after.
    static void abandonWork();
};
