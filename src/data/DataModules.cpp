/*
 * Builds three modules held in file-level guarded pointers: the guest module, with many datasets
 * over one attachment and three transactions; the registry module, with datasets over its own
 * attachment and IBTransaction; and an empty reports module. connectTo detaches any earlier
 * database, attaches, arms a one-time exit handler and, for the guest module, puts the audit
 * identity into the session. The same teardown (signals blocked, datasets closed, transactions
 * rolled back, detach) runs from the destructors, from abandonWork and from the exit handler.
 */
#include "data/DataModules.h"

#include <utility>

#include <QPointer>
#include <cstdlib>

#include "data/AuditLog.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/queries/GuestQueries.h"

namespace {
// A QPointer turns null when its module is deleted, so guest(), detachAtExit and destroy meet null
// instead of a freed object.
QPointer<TFrm_DataModule> g_guest;
QPointer<TFrm_DataModule_Firma> g_registry;
QPointer<TFrm_DataModule_Rapor> g_reports;

void closeAll(const QList<Dataset *> &all)
{
    for (Dataset *d : all) d->setSelectSql(d->selectSql()); // closes and drops the prepared statement
}

// Quietly: nothing that shows these datasets may be told any more.
void silence(const QList<Dataset *> &all)
{
    for (Dataset *d : all) d->blockSignals(true);
}

// A program that ends without returning from its event loop (the display went away) still
// leaves the databases properly, so the engine's own shutdown finds nothing open.
void detachAtExit()
{
    // Everything thrown is swallowed, since an exception escaping an exit handler ends the
    // process.
    try {
        // Only the guest and registry modules hold attachments; the guest one is left first.
        if (g_guest) {
            silence(g_guest->datasets());
            g_guest->disconnectDatabase();
        }
        if (g_registry) {
            silence(g_registry->datasets());
            g_registry->disconnectDatabase();
        }
    } catch (...) {
    }
}

// Exit handlers run in the reverse order of their registration, and the engine's client
// registers its own shutdown when the first attachment loads it. Registering ours after an
// attachment makes it run first, so the engine never shuts down under open attachments.
void armDetachAtExit()
{
    // Armed once per process, however many times the modules connect or reconnect.
    static bool armed = false;
    if (armed) return;
    armed = true;
    std::atexit(&detachAtExit);
}
} // namespace

TFrm_DataModule::TFrm_DataModule(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("TFrm_DataModule"));
    // K and ID are the guest table and key shared by most datasets below; the make arguments are
    // name, transaction, select, table, key and generator.
    const QString K = QStringLiteral("KIMLIK"), ID = QStringLiteral("ID");
    const QString all = QStringLiteral("select * from kimlik");
    // Among the datasets on kimlik, only Tbl_Kimlik is given the GEN_KIMLIK_ID generator.
    Tbl_Kimlik = make(QStringLiteral("Tbl_Kimlik"), Transaction, all, K, ID, QStringLiteral("GEN_KIMLIK_ID"));
    // New guest rows start with DURUMU 0, the value that the "staying" selects below filter on;
    // today's departures select durumu=1.
    Tbl_Kimlik->setNewRecordHook([](Dataset &d) { d.setValue(QStringLiteral("DURUMU"), 0); });
    Tbl_Konaklayan = make(QStringLiteral("Tbl_Konaklayan"), Transaction, all, K, ID);
    Tbl_Ayrilan = make(QStringLiteral("Tbl_Ayrilan"), Transaction, all, K, ID);
    // A dataset given no table name gets no setTable call; this one only reads the room-state text
    // on Tr2.
    Tbl_Odalar = make(QStringLiteral("Tbl_Odalar"), Tr2, Queries::roomStates());
    // Filtered by :op_id and tied to Tbl_Odalar as its master; Tbl_Uyandirma below follows the
    // same master through :op_odano.
    Tbl_Oda_Kisiler = make(QStringLiteral("Tbl_Oda_Kisiler"), Transaction,
                           QStringLiteral("select * from kimlik\nwhere oda_id = :op_id and durumu=0"), K, ID);
    Tbl_Oda_Kisiler->setMaster(Tbl_Odalar);
    Tbl_Bugun_Giris = make(QStringLiteral("Tbl_Bugun_Giris"), Transaction,
                           QStringLiteral("select * from kimlik\nwhere durumu=0 and GELISTARIHI= current_date"), K, ID);
    Tbl_Bugun_Cikis =
        make(QStringLiteral("Tbl_Bugun_Cikis"), Transaction,
             QStringLiteral("select * from kimlik\nwhere durumu=1 and AYRILISTARIHI= current_date"), K, ID);
    Tbl_Oda_Cikis = make(QStringLiteral("Tbl_Oda_Cikis"), Transaction, all, K, ID);
    TblKisiAktar =
        make(QStringLiteral("TblKisiAktar"), Transaction,
             QStringLiteral("select * from kimlik where \ndurumu='0' or (ayrilistarihi=current_date)"), K, ID);
    Tbl_Temp = make(QStringLiteral("Tbl_Temp"), Transaction, QStringLiteral("select * from temp"),
                    QStringLiteral("TEMP"), ID, QStringLiteral("GEN_TEMP_ID"));
    Tbl_Raporlar = make(QStringLiteral("Tbl_Raporlar"), Transaction, all, K, ID);
    Tbl_KRaporlar = make(QStringLiteral("Tbl_KRaporlar"), Transaction, all, K, ID);
    Tbl_Durum = make(QStringLiteral("Tbl_Durum"), Tr2, QStringLiteral("select * from sp_rapor"));
    Tbl_Oda_Tanim = make(QStringLiteral("Tbl_Oda_Tanim"), Transaction, QStringLiteral("select * from oda"),
                         QStringLiteral("ODA"), ID, QStringLiteral("GEN_ODA_ID"));
    Tbl_Ulkeler = make(QStringLiteral("Tbl_Ulkeler"), Transaction, QStringLiteral("select KODU, ULKE from ulke"),
                       QStringLiteral("ULKE"), QStringLiteral("KODU"));
    Tbl_Il_Tanim = make(QStringLiteral("Tbl_Il_Tanim"), Transaction, QStringLiteral("select * from il_tanim"),
                        QStringLiteral("IL_TANIM"), ID, QStringLiteral("GEN_IL_TANIM_ID"));
    Tbl_Ilce_Tanim = make(QStringLiteral("Tbl_Ilce_Tanim"), Transaction, QStringLiteral("select * from ilce_tanim"),
                          QStringLiteral("ILCE_TANIM"), ID, QStringLiteral("GEN_ILCE_TANIM_ID"));
    Tbl_Misafir_Tipi = make(QStringLiteral("Tbl_Misafir_Tipi"), Tr1, QStringLiteral("select * from misafir_tipi"),
                            QStringLiteral("MISAFIR_TIPI"), ID, QStringLiteral("GEN_MISAFIR_TIPI_ID"));
    Tbl_Tanimlar = make(QStringLiteral("Tbl_Tanimlar"), Tr2, QStringLiteral("select * from tanimlar"),
                        QStringLiteral("TANIMLAR"), ID, QStringLiteral("GEN_TANIMLAR_ID"));
    Tbl_Kara_Liste = make(QStringLiteral("Tbl_Kara_Liste"), Transaction, QStringLiteral("select * from kara_liste"),
                          QStringLiteral("KARA_LISTE"), ID, QStringLiteral("GEN_KARA_LISTE_ID"));
    Tbl_Vip_Liste = make(QStringLiteral("Tbl_Vip_Liste"), Transaction, QStringLiteral("select * from vip_liste"),
                         QStringLiteral("VIP_LISTE"), ID, QStringLiteral("GEN_VIP_LISTE_ID"));
    // Tbl_Kontrol starts with an empty select and no table.
    Tbl_Kontrol = make(QStringLiteral("Tbl_Kontrol"), Tr2, QString());
    Tbl_Onemli_Tel = make(QStringLiteral("Tbl_Onemli_Tel"), Tr2, QStringLiteral("select * from ONEMLI_TELEFONLAR"),
                          QStringLiteral("ONEMLI_TELEFONLAR"), ID, QStringLiteral("GEN_ONEMLI_TELEFONLAR_ID"));
    Tbl_Notlar = make(QStringLiteral("Tbl_Notlar"), Tr2, QStringLiteral("select * from notlar"),
                      QStringLiteral("NOTLAR"), ID, QStringLiteral("GEN_NOTLAR_ID"));
    Tbl_Uyandirma =
        make(QStringLiteral("Tbl_Uyandirma"), Tr2, QStringLiteral("select * from uyandirma\nwhere odano=:op_odano"),
             QStringLiteral("UYANDIRMA"), ID, QStringLiteral("GEN_UYANDIRMA_ID"));
    Tbl_Uyandirma->setMaster(Tbl_Odalar);
    Tbl_Resim = make(QStringLiteral("Tbl_Resim"), Tr2, QStringLiteral("select * from resim_dosya\norder by tarih,saat"),
                     QStringLiteral("RESIM_DOSYA"), ID, QStringLiteral("GEN_UYANDIRMA_ID"));
}

// Signals are blocked first so that nothing showing these datasets hears the closing; engine
// errors are swallowed because a destructor must not throw.
TFrm_DataModule::~TFrm_DataModule()
{
    silence(m_all);
    try {
        disconnectDatabase();
    } catch (const fb::Error &) {
    }
}

Dataset *TFrm_DataModule::make(const QString &name, fb::Transaction &tr, const QString &select, const QString &table,
                               const QString &key, const QString &generator)
{
    // Each dataset is parented to the module and recorded in m_all, which dataset, closeAll and
    // silence walk.
    auto *d = new Dataset(name, tr, this);
    d->setSelectSql(select);
    if (!table.isEmpty()) d->setTable(table, key, generator);
    m_all << d;
    return d;
}

Dataset *TFrm_DataModule::dataset(const QString &name) const
{
    // Names match ignoring case; the first match wins, and null comes back when there is none.
    for (Dataset *d : m_all)
        if (d->name().compare(name, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

void TFrm_DataModule::connectTo(const fb::ConnectionParams &params)
{
    // Reconnecting first closes the datasets and leaves the previous database, so a module never
    // holds two attachments.
    disconnectDatabase();
    Database.attach(params);
    // Armed after attach, so that our handler is registered after the client's own shutdown and
    // runs before it.
    armDetachAtExit();
    AuditLog::applyIdentity(Database);
}

void TFrm_DataModule::disconnectDatabase()
{
    // Datasets are closed even when nothing is attached, before the early return.
    closeAll(m_all);
    if (!Database.isAttached()) return;
    // Each rollback is tried on its own, so an error in one keeps neither the others nor the
    // detach from running; open work in all three transactions is discarded.
    for (fb::Transaction *t : {&Transaction, &Tr1, &Tr2}) {
        try {
            t->rollback();
        } catch (const fb::Error &) {
        }
    }
    // Detach errors reach the caller; the destructors and detachAtExit catch them.
    Database.detach();
}

// Runs the statement with its parameters on the main Transaction.
void TFrm_DataModule::sql(const QString &text, const QVariantList &params) { fb::exec(Transaction, text, params); }

TFrm_DataModule_Firma::TFrm_DataModule_Firma(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("TFrm_DataModule_Firma"));
    // Same as TFrm_DataModule::make, but every dataset shares IBTransaction.
    auto make = [this](const QString &name, const QString &select, const QString &table, const QString &key,
                       const QString &generator) {
        auto *d = new Dataset(name, IBTransaction, this);
        d->setSelectSql(select);
        if (!table.isEmpty()) d->setTable(table, key, generator);
        m_all << d;
        return d;
    };
    const QString gen = QStringLiteral("GEN_FIRMA_TANIM_ID");
    Tbl_Firma_Tanim = make(QStringLiteral("Tbl_Firma_Tanim"), QStringLiteral("SELECT * FROM FIRMA_TANIM"),
                           QStringLiteral("FIRMA_TANIM"), QStringLiteral("ID"), gen);
    Tbl_Kullanici = make(QStringLiteral("Tbl_Kullanici"), QStringLiteral("select * from kullanici"),
                         QStringLiteral("KULLANICI"), QStringLiteral("ID"), gen);
    // Tbl_Firmalar reads the same table as Tbl_Firma_Tanim without a generator, and
    // Tbl_Kullanicilar gets no table at all.
    Tbl_Firmalar = make(QStringLiteral("Tbl_Firmalar"), QStringLiteral("SELECT * FROM FIRMA_TANIM"),
                        QStringLiteral("FIRMA_TANIM"), QStringLiteral("ID"), QString());
    Tbl_Kullanicilar = make(QStringLiteral("Tbl_Kullanicilar"), QStringLiteral("select * from kullanici"), {}, {}, {});
}

TFrm_DataModule_Firma::~TFrm_DataModule_Firma()
{
    silence(m_all);
    try {
        disconnectDatabase();
    } catch (const fb::Error &) {
    }
}

void TFrm_DataModule_Firma::connectTo(const fb::ConnectionParams &params)
{
    disconnectDatabase();
    IBDatabase.attach(params);
    // Unlike the guest module, no audit identity is put into this session.
    armDetachAtExit();
}

void TFrm_DataModule_Firma::disconnectDatabase()
{
    closeAll(m_all);
    if (!IBDatabase.isAttached()) return;
    try {
        IBTransaction.rollback();
    } catch (const fb::Error &) {
    }
    IBDatabase.detach();
}

TFrm_DataModule_Rapor::TFrm_DataModule_Rapor(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("TFrm_DataModule_Rapor"));
}

TFrm_DataModule *DataModules::guest() { return g_guest; }
// Installs another guest module and returns the previous one, which is not deleted here.
TFrm_DataModule *DataModules::replaceGuest(TFrm_DataModule *module) { return std::exchange(g_guest, module); }
TFrm_DataModule_Firma *DataModules::registry() { return g_registry; }
TFrm_DataModule_Rapor *DataModules::reports() { return g_reports; }

void DataModules::create(QObject *owner)
{
    // Any earlier set is deleted first; the registry is then made before the guest module.
    destroy();
    g_registry = new TFrm_DataModule_Firma(owner);
    g_guest = new TFrm_DataModule(owner);
    g_reports = new TFrm_DataModule_Rapor(owner);
}

// Leaves both databases quietly, as at exit, while the module objects stay in place.
void DataModules::abandonWork() { detachAtExit(); }

void DataModules::destroy()
{
    // Reports, then guest, then registry; each destructor leaves its own database, and deleting a
    // pointer already null does nothing.
    delete g_reports;
    delete g_guest;
    delete g_registry;
}
