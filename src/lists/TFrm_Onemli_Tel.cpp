#include "lists/TFrm_Onemli_Tel.h"

#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/UserRights.h"
#include "data/queries/DeskToolQueries.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"
#include "ui/RowEditing.h"
#include "ui_TFrm_Onemli_Tel.h"

namespace {
Dataset *phones() { return DataModules::guest()->Tbl_Onemli_Tel; }
fb::Transaction &tr2() { return DataModules::guest()->Tr2; }
const QString kNo = QStringLiteral("TELEFON_NO");
const QString kText = QStringLiteral("ACIKLAMA");
} // namespace

TFrm_Onemli_Tel::TFrm_Onemli_Tel(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_Onemli_Tel>())
{
    ui->setupUi(this);
    setFixedSize(size());

    Dataset *d = phones();
    d->setSelectSql(DeskToolQueries::kPhonesSql);
    d->open();
    m_model = new DatasetModel(d, this);
    DataGrid *g = ui->grdTelefonlar;
    g->setColumns({{kNo, QStringLiteral("Telefon No"), 160}, {kText, QStringLiteral("Açıklama"), 340}});
    g->setSummary(kNo, DataGrid::Summary::Count);
    g->setFilterRowVisible(true);
    g->setFilterHint(QStringLiteral("Kayıt arama için tıklayınız."));
    g->setModel(m_model);
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *p = phones();
        if (row >= 0 && p->isOpen() && row != p->position()) Messages::guard(this, [p, row] { p->setPosition(row); });
    });
    showPanel(false);

    const UserRights rights = UserRights::current();
    ui->btnEkle->setEnabled(rights.has(Right::Ekle));
    ui->btnDuzenle->setEnabled(rights.has(Right::Degistir));
    ui->btnSil->setEnabled(rights.has(Right::Sil));

    auto guarded = [this](auto command) {
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnEkle, &QPushButton::clicked, this, guarded(&TFrm_Onemli_Tel::kayitEkle));
    connect(ui->btnDuzenle, &QPushButton::clicked, this, guarded(&TFrm_Onemli_Tel::duzenle));
    connect(ui->btnSil, &QPushButton::clicked, this, guarded(&TFrm_Onemli_Tel::kayitSil));
    connect(ui->btnKaydet, &QPushButton::clicked, this, guarded(&TFrm_Onemli_Tel::kaydet));
    connect(ui->btnIptal, &QPushButton::clicked, this, guarded(&TFrm_Onemli_Tel::iptal));
    connect(ui->btnKapat, &QPushButton::clicked, this, &TFrm_Onemli_Tel::reject);
    // Enter moves to the next field, as Tab does.
    connect(ui->edtTelefon, &QLineEdit::returnPressed, ui->edtAciklama, [this] { ui->edtAciklama->setFocus(); });
}

TFrm_Onemli_Tel::~TFrm_Onemli_Tel() { ui->grdTelefonlar->clearFilter(); }

DataGrid *TFrm_Onemli_Tel::grid() const { return ui->grdTelefonlar; }

void TFrm_Onemli_Tel::setFields(const QString &number, const QString &text)
{
    ui->edtTelefon->setText(number);
    ui->edtAciklama->setText(text);
}

void TFrm_Onemli_Tel::showPanel(bool on)
{
    m_editing = on;
    ui->pnlDuzenle->setVisible(on);
    ui->grdTelefonlar->setEnabled(!on);
    for (QWidget *w : {ui->btnEkle, ui->btnDuzenle, ui->btnSil}) w->setVisible(!on);
    if (on) ui->edtTelefon->setFocus();
}

bool TFrm_Onemli_Tel::locateEdited()
{
    Dataset *d = phones();
    if (d->value(QStringLiteral("ID")) == m_id) return true;
    return d->locate(QStringLiteral("ID"), m_id);
}

void TFrm_Onemli_Tel::kayitEkle()
{
    Dataset *d = phones();
    ui->grdTelefonlar->clearFilter();
    d->last();
    d->insert();
    d->post();
    m_id = d->value(QStringLiteral("ID"));
    ui->grdTelefonlar->setCurrentRow(d->position());
    setFields(QString(), QString());
    showPanel(true);
}

void TFrm_Onemli_Tel::duzenle()
{
    Dataset *d = phones();
    if (d->isEmpty() || d->position() < 0) return;
    m_id = d->value(QStringLiteral("ID"));
    setFields(d->text(kNo), d->text(kText));
    showPanel(true);
}

bool TFrm_Onemli_Tel::kaydet()
{
    if (!m_editing) return true;
    const QString number = ui->edtTelefon->text();
    const QString text = ui->edtAciklama->text();
    if (!RowEditing::storable(this, {number, text})) return false;
    Dataset *d = phones();
    RowEditing::Saved saved = RowEditing::Saved::Deleted;
    if (locateEdited())
        saved = RowEditing::saveRow(
            this, *d,
            [&] {
                RowEditing::setIfChanged(*d, kNo, number);
                RowEditing::setIfChanged(*d, kText, text);
            },
            [this, d] { setFields(d->text(kNo), d->text(kText)); });
    else
        Messages::warning(this, RowEditing::kDeletedElsewhere);
    if (saved == RowEditing::Saved::Changed) return false;
    if (saved == RowEditing::Saved::Yes) tr2().commitRetaining();
    d->fullRefresh();
    showPanel(false);
    ui->grdTelefonlar->setFocus();
    return saved == RowEditing::Saved::Yes;
}

void TFrm_Onemli_Tel::iptal()
{
    Dataset *d = phones();
    d->cancel();
    tr2().rollbackRetaining();
    d->fullRefresh();
    showPanel(false);
    ui->grdTelefonlar->setFocus();
}

void TFrm_Onemli_Tel::kayitSil()
{
    Dataset *d = phones();
    if (d->isEmpty() || d->position() < 0) {
        Messages::warning(this, QStringLiteral("Silinecek kayıt bulunamadı !"));
        return;
    }
    if (!Messages::question(this, QStringLiteral("Seçili kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat"),
                            Messages::Icon::Warning))
        return;
    try {
        d->remove();
    } catch (const RowConflict &conflict) {
        if (conflict.kind() != RowConflict::Kind::Deleted) throw;
    }
    tr2().commitRetaining();
    d->fullRefresh();
    ui->grdTelefonlar->setFocus();
}

void TFrm_Onemli_Tel::reject()
{
    // An entry left unsaved is undone here rather than by a later commit or rollback elsewhere.
    if (m_editing && !Messages::guard(this, [this] { iptal(); })) return;
    QDialog::reject();
}
