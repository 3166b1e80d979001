#include "stays/TFrm_Ayrilma.h"

#include "core/Clock.h"
#include "data/DataModules.h"
#include "ui/Messages.h"
#include "ui_TFrm_Ayrilma.h"

TFrm_Ayrilma::TFrm_Ayrilma(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_Ayrilma>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->edtTarih->setDate(Clock::today());
    const QTime now = Clock::time();
    ui->edtSaat->setTime(QTime(now.hour(), now.minute()));
    connect(ui->rbOdaTumu, &QRadioButton::toggled, this, [this](bool on) {
        ui->edtOdaNo->setEnabled(on);
        if (on) ui->edtOdaNo->setFocus();
    });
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
void leave(Dataset &d, const QDate &date, const QTime &time)
{
    d.edit();
    d.setValue(QStringLiteral("DURUMU"), 1);
    d.setValue(QStringLiteral("AYRILISTARIHI"), date.isValid() ? QVariant(date) : QVariant());
    d.setValue(QStringLiteral("AYRILISSAATI"), time.isValid() ? QVariant(time) : QVariant());
    d.post();
}
} // namespace

void TFrm_Ayrilma::checkOutSelected()
{
    TFrm_DataModule *dm = DataModules::guest();
    Dataset *k = dm->Tbl_Kimlik;
    if (k->isOpen() && k->position() >= 0 &&
        Messages::question(this, QStringLiteral("Seçili kişinin tesisten ayrılmasını onaylıyor musunuz?"),
                           QStringLiteral("Dikkat"), Messages::Icon::Warning)) {
        leave(*k, date(), time());
        dm->Transaction.commitRetaining();
        k->fullRefresh();
    }
    accept();
}

void TFrm_Ayrilma::checkOutRoom()
{
    TFrm_DataModule *dm = DataModules::guest();
    Dataset *k = dm->Tbl_Kimlik;
    if (!k->isOpen() || k->position() < 0) return;
    if (!Messages::question(this, QStringLiteral("Odadaki kişilerin tesisten ayrılmasını onaylıyor musunuz?"),
                            QStringLiteral("Dikkat"), Messages::Icon::Warning)) {
        accept();
        return;
    }
    const QString roomNo = ui->edtOdaNo->text();
    Dataset *room = dm->Tbl_Oda_Cikis;
    room->setSelectSql(QStringLiteral("Select * from Kimlik where durumu='0' and odano=:oda"));
    room->setParam(QStringLiteral("oda"), roomNo);
    room->open();
    if (room->isEmpty() || roomNo.isEmpty()) {
        Messages::information(this, QStringLiteral("Konaklama listeside oda no bulunamadı !"));
        accept();
        return;
    }
    // Each row leaves as it is read; one commit at the end lets the room leave together.
    for (room->first(); !room->eof(); room->next()) leave(*room, date(), time());
    dm->Transaction.commitRetaining();
    k->fullRefresh();
    accept();
}
