/*
 * Runs the check-out dialog, which closes the stay of the guest at Tbl_Kimlik's current row or the
 * stays of every in-house guest of a typed room number. tamam() picks the path from the radio
 * buttons. Both paths check the departure date with dateFits and write each row through leave()
 * inside allOrNothing's savepoint. They then commitRetaining the shared transaction and fully
 * refresh Tbl_Kimlik. The date and time start from Clock.
 */
#include "stays/TFrm_Ayrilma.h"

#include "core/Clock.h"
#include "core/Formats.h"
#include "data/DataModules.h"
#include "data/fb/Statement.h"
#include "data/queries/GuestQueries.h"
#include "ui/Messages.h"
#include "ui/Style.h"
#include "ui_TFrm_Ayrilma.h"

#include <functional>

TFrm_Ayrilma::TFrm_Ayrilma(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_Ayrilma>())
{
    ui->setupUi(this);
    Style::apply(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->edtTarih->setDate(Clock::today());
    const QTime now = Clock::time();
    // Seconds are dropped, so the time field starts on the current minute.
    ui->edtSaat->setTime(QTime(now.hour(), now.minute()));
    connect(ui->rbOdaTumu, &QRadioButton::toggled, this, [this](bool on) {
        ui->edtOdaNo->setEnabled(on);
        if (on) ui->edtOdaNo->setFocus();
    });
    // The OK button's work runs inside Messages::guard, since tamam() can throw out of
    // allOrNothing.
    connect(ui->btnTamam, &QPushButton::clicked, this, [this] { Messages::guard(this, [this] { tamam(); }); });
    connect(ui->btnIptal, &QPushButton::clicked, this, &TFrm_Ayrilma::iptal);
    adjustSize();
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

TFrm_Ayrilma::~TFrm_Ayrilma() = default;

void TFrm_Ayrilma::setWholeRoom(bool wholeRoom) { (wholeRoom ? ui->rbOdaTumu : ui->rbSeciliKayit)->setChecked(true); }

bool TFrm_Ayrilma::wholeRoom() const { return ui->rbOdaTumu->isChecked(); }
void TFrm_Ayrilma::setRoomNo(const QString &roomNo) { ui->edtOdaNo->setText(roomNo); }
void TFrm_Ayrilma::setDate(const QDate &date) { ui->edtTarih->setDate(date); }
void TFrm_Ayrilma::setTime(const QTime &time) { ui->edtSaat->setTime(time); }
QDate TFrm_Ayrilma::date() const { return ui->edtTarih->date(); }
QTime TFrm_Ayrilma::time() const { return ui->edtSaat->time(); }

void TFrm_Ayrilma::iptal() { reject(); }

void TFrm_Ayrilma::tamam()
{
    if (wholeRoom())
        checkOutRoom();
    else
        checkOutSelected();
}

namespace {

// Marks one row as left: DURUMU becomes 1, and the departure date and time are written, or set to
// null when the editor holds an invalid value.
void leave(Dataset &d, const QDate &date, const QTime &time)
{
    d.edit();
    d.setValue(QStringLiteral("DURUMU"), 1);
    d.setValue(QStringLiteral("AYRILISTARIHI"), date.isValid() ? QVariant(date) : QVariant());
    d.setValue(QStringLiteral("AYRILISSAATI"), time.isValid() ? QVariant(time) : QVariant());
    d.post();
}

// Writes one check-out as a unit: on any failure every row it wrote is put back before the
// error is shown, so that no later commit (of any other command) takes part of it.
void allOrNothing(TFrm_DataModule *dm, Dataset &d, const std::function<void()> &write)
{
    // The savepoint lets a failure undo only this check-out's rows, while earlier uncommitted work
    // in the shared transaction stays.
    fb::exec(dm->Transaction, QStringLiteral("SAVEPOINT AYRILMA"));
    try {
        write();
    } catch (...) {
        // The dataset's unposted edit is dropped first, so it does not keep holding the failed
        // row.
        d.cancel();
        try {
            fb::exec(dm->Transaction, QStringLiteral("ROLLBACK TO SAVEPOINT AYRILMA"));
        } catch (const std::exception &) {
            // If the savepoint cannot be rolled back to, all uncommitted work of the transaction
            // is rolled back instead.
            dm->Transaction.rollbackRetaining();
        }
        throw;
    }
    // On success the savepoint is released, and committing is left to the caller.
    fb::exec(dm->Transaction, QStringLiteral("RELEASE SAVEPOINT AYRILMA"));
}

} // namespace

// The departure date must be given and may not come before the guest's own arrival; a
// message about one of a room's guests names the guest.
bool TFrm_Ayrilma::dateFits(const Dataset &guest, bool nameGuest)
{
    if (!date().isValid()) {
        Messages::information(this, QStringLiteral("Ayrılış Tarihini giriniz."));
        ui->edtTarih->setFocus();
        return false;
    }
    const QDate arrival = guest.value(QStringLiteral("GELISTARIHI")).toDate();
    // A guest with no arrival date always fits. A departure on the arrival day itself passes, and
    // one a day earlier is refused.
    if (!arrival.isValid() || date() >= arrival) return true;
    QString text = QStringLiteral("Ayrılış Tarihi Geliş Tarihinden Küçük Olamaz !");
    // Only the room path names the guest, since there the message may be about any of several
    // rows.
    if (nameGuest)
        text += QLatin1Char('\n') + QStringLiteral("%1 %2 (%3)")
                                        .arg(guest.text(QStringLiteral("ADI")), guest.text(QStringLiteral("SOYADI")),
                                             Formats::date(arrival));
    Messages::information(this, text);
    ui->edtTarih->setFocus();
    return false;
}

void TFrm_Ayrilma::checkOutSelected()
{
    TFrm_DataModule *dm = DataModules::guest();
    Dataset *k = dm->Tbl_Kimlik;
    // Nothing is written, and the dialog still closes, when Tbl_Kimlik has no current row or the
    // question is answered no.
    if (k->isOpen() && k->position() >= 0 &&
        Messages::question(this, QStringLiteral("Seçili kişinin tesisten ayrılmasını onaylıyor musunuz?"),
                           QStringLiteral("Dikkat"), Messages::Icon::Warning)) {
        // A refused date returns without accept(), so the dialog stays open for the date to be
        // corrected.
        if (!dateFits(*k, false)) return;
        allOrNothing(dm, *k, [&] { leave(*k, date(), time()); });
        dm->Transaction.commitRetaining();
        k->fullRefresh();
    }
    accept();
}

void TFrm_Ayrilma::checkOutRoom()
{
    TFrm_DataModule *dm = DataModules::guest();
    Dataset *k = dm->Tbl_Kimlik;
    // Without a current guest the method returns and the dialog stays open.
    if (!k->isOpen() || k->position() < 0) return;
    if (!Messages::question(this, QStringLiteral("Odadaki kişilerin tesisten ayrılmasını onaylıyor musunuz?"),
                            QStringLiteral("Dikkat"), Messages::Icon::Warning)) {
        accept();
        return;
    }
    const QString roomNo = ui->edtOdaNo->text();
    Dataset *room = dm->Tbl_Oda_Cikis;
    // Tbl_Oda_Cikis is reopened on the in-house guests of the room number typed in the dialog.
    room->setSelectSql(Queries::inHouseByRoomNumber());
    room->setParam(QStringLiteral("oda"), roomNo);
    room->open();
    // An empty room number or a room with no guests in house closes the dialog after the message,
    // with nothing written.
    if (room->isEmpty() || roomNo.isEmpty()) {
        Messages::information(this, QStringLiteral("Konaklama listeside oda no bulunamadı !"));
        accept();
        return;
    }
    // Every guest is judged before anyone leaves.
    for (room->first(); !room->eof(); room->next())
        if (!dateFits(*room, true)) return;
    try {
        allOrNothing(dm, *room, [&] {
            for (room->first(); !room->eof(); room->next()) leave(*room, date(), time());
        });
    } catch (...) {
        room->close(); // its rows read as written before they were put back
        throw;
    }
    dm->Transaction.commitRetaining();
    // Tbl_Kimlik, not the room dataset, is refreshed, so the loaded guest shows the new state.
    k->fullRefresh();
    accept();
}
