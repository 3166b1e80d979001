/*
 * Keeps the phone book in Tbl_Onemli_Tel on the Tr2 transaction. The grid is read-only; adding and
 * changing go through m_panel, which calls showPanel to swap between the grid and the edit fields.
 * kaydet hands the typed values to m_panel.save with Tr2, and iptal hands Tr2 to m_panel.cancel. A
 * deletion commits Tr2 at once. reject cancels an open edit before the window closes, and the add,
 * change and delete buttons follow the current user's rights.
 */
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

TFrm_Onemli_Tel::TFrm_Onemli_Tel(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFrm_Onemli_Tel>()),
      m_panel(phones(), {[this](bool on) { showPanel(on); }, {}})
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
    // The grid's filter row lets the clerk search the list; the destructor clears that filter
    // again.
    g->setFilterRowVisible(true);
    g->setFilterHint(QStringLiteral("Kayıt arama için tıklayınız."));
    g->setModel(m_model);
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *p = phones();
        // Only real, different rows move the dataset's cursor, and the move runs inside
        // Messages::guard.
        if (row >= 0 && p->isOpen() && row != p->position()) Messages::guard(this, [p, row] { p->setPosition(row); });
    });
    showPanel(false);

    const UserRights rights = UserRights::current();
    // A missing right only disables its button; the button stays visible.
    ui->btnEkle->setEnabled(rights.has(Right::Ekle));
    ui->btnDuzenle->setEnabled(rights.has(Right::Degistir));
    ui->btnSil->setEnabled(rights.has(Right::Sil));

    // The generic lambda accepts any member pointer with no arguments, whether it returns void or
    // bool, and discards the result.
    auto guarded = [this](auto command) {
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnEkle, &QPushButton::clicked, this, guarded(&TFrm_Onemli_Tel::kayitEkle));
    connect(ui->btnDuzenle, &QPushButton::clicked, this, guarded(&TFrm_Onemli_Tel::duzenle));
    connect(ui->btnSil, &QPushButton::clicked, this, guarded(&TFrm_Onemli_Tel::kayitSil));
    connect(ui->btnKaydet, &QPushButton::clicked, this, guarded(&TFrm_Onemli_Tel::kaydet));
    connect(ui->btnIptal, &QPushButton::clicked, this, guarded(&TFrm_Onemli_Tel::iptal));
    // "Kapat" is wired to reject, so it also cancels an open edit first.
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
    ui->pnlDuzenle->setVisible(on);
    // The grid is disabled while the panel is open, so the cursor cannot leave the row being
    // edited.
    ui->grdTelefonlar->setEnabled(!on);
    for (QWidget *w : {ui->btnEkle, ui->btnDuzenle, ui->btnSil}) w->setVisible(!on);
    // Opening the panel clears both fields; duzenle fills them again after calling change.
    if (on) setFields(QString(), QString());
    (on ? static_cast<QWidget *>(ui->edtTelefon) : ui->grdTelefonlar)->setFocus();
}

void TFrm_Onemli_Tel::kayitEkle() { m_panel.add(ui->grdTelefonlar); }

void TFrm_Onemli_Tel::duzenle()
{
    Dataset *d = phones();
    // With no rows or no current row, there is nothing to change and the panel stays closed.
    if (d->isEmpty() || d->position() < 0) return;
    m_panel.change();
    setFields(d->text(kNo), d->text(kText));
}

bool TFrm_Onemli_Tel::kaydet()
{
    // When the panel is not editing, there is nothing pending, so the call reports success.
    if (!m_panel.isEditing()) return true;
    const QString number = ui->edtTelefon->text();
    const QString text = ui->edtAciklama->text();
    if (!RowEditing::storable(this, {number, text})) return false;
    Dataset *d = phones();
    return m_panel.save(
               this, tr2(),
               [&] {
                   RowEditing::setIfChanged(*d, kNo, number);
                   RowEditing::setIfChanged(*d, kText, text);
               },
               [this, d] { setFields(d->text(kNo), d->text(kText)); }) == RowEditing::Saved::Yes;
}

void TFrm_Onemli_Tel::iptal() { m_panel.cancel(tr2()); }

void TFrm_Onemli_Tel::kayitSil()
{
    Dataset *d = phones();
    // A deletion commits Tr2 through the callback; when removeCurrent returns false, focus stays
    // where it was.
    if (!RowEditing::removeCurrent(this, *d, QStringLiteral("Silinecek kayıt bulunamadı !"), true,
                                   QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                   [this] { tr2().commitRetaining(); }))
        return;
    ui->grdTelefonlar->setFocus();
}

void TFrm_Onemli_Tel::reject()
{
    // An entry left unsaved is undone here rather than by a later commit or rollback elsewhere.
    if (m_panel.isEditing() && !Messages::guard(this, [this] { iptal(); })) return;
    QDialog::reject();
}
