#include "lists/TFrm_Uyandirma.h"

#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/UserRights.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"
#include "ui/RowEditing.h"
#include "ui_TFrm_Uyandirma.h"

namespace {
Dataset *calls() { return DataModules::guest()->Tbl_Uyandirma; }
fb::Transaction &tr2() { return DataModules::guest()->Tr2; }
} // namespace

TFrm_Uyandirma::TFrm_Uyandirma(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_Uyandirma>())
{
    ui->setupUi(this);
    setFixedSize(size());

    Dataset *d = calls();
    if (!d->isOpen()) d->open();
    m_model = new DatasetModel(d, this);
    DataGrid *g = ui->grdUyandirma;
    g->setColumns({{QStringLiteral("ODANO"), QStringLiteral("Oda No"), 100},
                   {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 120},
                   {QStringLiteral("SAAT"), QStringLiteral("Saat"), 100}});
    g->setModel(m_model);
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *c = calls();
        if (row >= 0 && c->isOpen() && row != c->position()) Messages::guard(this, [c, row] { c->setPosition(row); });
    });
    showPanel(false);

    const UserRights rights = UserRights::current();
    ui->btnEkle->setEnabled(rights.has(Right::Ekle));
    ui->btnDuzenle->setEnabled(rights.has(Right::Degistir));
    ui->btnSil->setEnabled(rights.has(Right::Sil));

    auto guarded = [this](auto command) {
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnEkle, &QPushButton::clicked, this, guarded(&TFrm_Uyandirma::ekle));
    connect(ui->btnDuzenle, &QPushButton::clicked, this, guarded(&TFrm_Uyandirma::duzenle));
    connect(ui->btnSil, &QPushButton::clicked, this, guarded(&TFrm_Uyandirma::kayitSil));
    connect(ui->btnKaydet, &QPushButton::clicked, this, guarded(&TFrm_Uyandirma::kaydet));
    connect(ui->btnIptal, &QPushButton::clicked, this, guarded(&TFrm_Uyandirma::iptal));
    connect(ui->btnKapat, &QPushButton::clicked, this, &TFrm_Uyandirma::reject);
    connect(ui->edtTarih, &QLineEdit::returnPressed, ui->edtSaat, [this] { ui->edtSaat->setFocus(); });
}

TFrm_Uyandirma::~TFrm_Uyandirma() = default;

DataGrid *TFrm_Uyandirma::grid() const { return ui->grdUyandirma; }

void TFrm_Uyandirma::setFields(const QDate &date, const QTime &time)
{
    ui->edtTarih->setDate(date);
    ui->edtSaat->setTime(time);
}

void TFrm_Uyandirma::showPanel(bool on)
{
    m_editing = on;
    ui->pnlDuzenle->setVisible(on);
    ui->grdUyandirma->setEnabled(!on);
    for (QWidget *w : {ui->btnEkle, ui->btnDuzenle, ui->btnSil}) w->setVisible(!on);
    if (on) ui->edtTarih->setFocus();
}

bool TFrm_Uyandirma::locateEdited()
{
    Dataset *d = calls();
    if (d->value(QStringLiteral("ID")) == m_id) return true;
    return d->locate(QStringLiteral("ID"), m_id);
}

void TFrm_Uyandirma::ekle()
{
    const QString room = DataModules::guest()->Tbl_Odalar->text(QStringLiteral("OP_ODANO"));
    Dataset *d = calls();
    d->last();
    d->insert();
    d->setValue(QStringLiteral("ODANO"), room);
    d->post();
    m_id = d->value(QStringLiteral("ID"));
    ui->grdUyandirma->setCurrentRow(d->position());
    ui->lblOdaNo->setText(room);
    setFields(QDate(), QTime());
    showPanel(true);
}

void TFrm_Uyandirma::duzenle()
{
    Dataset *d = calls();
    if (d->isEmpty() || d->position() < 0) return;
    m_id = d->value(QStringLiteral("ID"));
    ui->lblOdaNo->setText(d->text(QStringLiteral("ODANO")));
    setFields(d->value(QStringLiteral("TARIH")).toDate(), d->value(QStringLiteral("SAAT")).toTime());
    showPanel(true);
}

bool TFrm_Uyandirma::kaydet()
{
    if (!m_editing) return true;
    const QDate date = ui->edtTarih->date();
    const QTime time = ui->edtSaat->time();
    Dataset *d = calls();
    RowEditing::Saved saved = RowEditing::Saved::Deleted;
    if (locateEdited())
        saved = RowEditing::saveRow(
            this, *d,
            [&] {
                RowEditing::setIfChanged(*d, QStringLiteral("TARIH"), date.isValid() ? QVariant(date) : QVariant());
                RowEditing::setIfChanged(*d, QStringLiteral("SAAT"), time.isValid() ? QVariant(time) : QVariant());
            },
            [this, d] {
                setFields(d->value(QStringLiteral("TARIH")).toDate(), d->value(QStringLiteral("SAAT")).toTime());
            });
    else
        Messages::warning(this, RowEditing::kDeletedElsewhere);
    if (saved == RowEditing::Saved::Changed) return false;
    if (saved == RowEditing::Saved::Yes) tr2().commitRetaining();
    d->fullRefresh();
    showPanel(false);
    return saved == RowEditing::Saved::Yes;
}

void TFrm_Uyandirma::iptal()
{
    Dataset *d = calls();
    d->cancel();
    tr2().rollbackRetaining();
    d->fullRefresh();
    showPanel(false);
}

void TFrm_Uyandirma::kayitSil()
{
    Dataset *d = calls();
    if (d->isEmpty() || d->position() < 0) {
        Messages::information(this, QStringLiteral("Kayıt bulunumadı !"));
        return;
    }
    if (!Messages::question(this, QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"), QStringLiteral("Dikkat"),
                            Messages::Icon::Warning))
        return;
    try {
        d->remove();
    } catch (const RowConflict &conflict) {
        if (conflict.kind() != RowConflict::Kind::Deleted) throw;
    }
    tr2().commitRetaining();
    d->fullRefresh();
}

void TFrm_Uyandirma::reject()
{
    // A call left unsaved is undone here rather than by a later commit or rollback elsewhere.
    if (m_editing && !Messages::guard(this, [this] { iptal(); })) return;
    QDialog::reject();
}
