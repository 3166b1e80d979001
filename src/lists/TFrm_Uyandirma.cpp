/*
 * Lists the wake-up calls in Tbl_Uyandirma and edits them on Tr2. m_panel switches between the
 * grid and the date and time fields through showPanel. A new call takes its room number from the
 * current row of Tbl_Odalar. kaydet passes the typed date and time to m_panel.save, iptal passes
 * Tr2 to m_panel.cancel, and a deletion commits Tr2 at once. reject cancels an open edit before
 * closing, and the buttons follow the user's rights.
 */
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

TFrm_Uyandirma::TFrm_Uyandirma(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFrm_Uyandirma>()),
      m_panel(calls(), {[this](bool on) { showPanel(on); }, {}})
{
    ui->setupUi(this);
    setFixedSize(size());

    Dataset *d = calls();
    // The dataset is opened only when it is closed, so one already open keeps its rows and cursor.
    if (!d->isOpen()) d->open();
    m_model = new DatasetModel(d, this);
    DataGrid *g = ui->grdUyandirma;
    g->setColumns({{QStringLiteral("ODANO"), QStringLiteral("Oda No"), 100},
                   {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 120},
                   {QStringLiteral("SAAT"), QStringLiteral("Saat"), 100}});
    g->setModel(m_model);
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *c = calls();
        // Only a real row different from the cursor moves the dataset, and the move runs inside
        // Messages::guard.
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
    // Enter in the date field moves focus to the time field.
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
    ui->pnlDuzenle->setVisible(on);
    // The grid is disabled while editing so the cursor stays on the call being added or changed.
    ui->grdUyandirma->setEnabled(!on);
    for (QWidget *w : {ui->btnEkle, ui->btnDuzenle, ui->btnSil}) w->setVisible(!on);
    if (on) ui->edtTarih->setFocus();
}

void TFrm_Uyandirma::ekle()
{
    // The room comes from OP_ODANO of the current Tbl_Odalar row and is read before the new row
    // exists.
    const QString room = DataModules::guest()->Tbl_Odalar->text(QStringLiteral("OP_ODANO"));
    // The callback writes ODANO into the row that m_panel.add creates, so the call belongs to that
    // room.
    m_panel.add(ui->grdUyandirma, [room] { calls()->setValue(QStringLiteral("ODANO"), room); });
    ui->lblOdaNo->setText(room);
    // A new call starts with an empty date and time.
    setFields(QDate(), QTime());
}

void TFrm_Uyandirma::duzenle()
{
    Dataset *d = calls();
    if (d->isEmpty() || d->position() < 0) return;
    m_panel.change();
    ui->lblOdaNo->setText(d->text(QStringLiteral("ODANO")));
    setFields(d->value(QStringLiteral("TARIH")).toDate(), d->value(QStringLiteral("SAAT")).toTime());
}

bool TFrm_Uyandirma::kaydet()
{
    if (!m_panel.isEditing()) return true;
    const QDate date = ui->edtTarih->date();
    const QTime time = ui->edtSaat->time();
    Dataset *d = calls();
    return m_panel.save(
               this, tr2(),
               [&] {
                   // Invalid dates and times are stored as null rather than as invalid values.
                   RowEditing::setIfChanged(*d, QStringLiteral("TARIH"), date.isValid() ? QVariant(date) : QVariant());
                   RowEditing::setIfChanged(*d, QStringLiteral("SAAT"), time.isValid() ? QVariant(time) : QVariant());
               },
               [this, d] {
                   // After a save, the fields are refilled from the stored row.
                   setFields(d->value(QStringLiteral("TARIH")).toDate(), d->value(QStringLiteral("SAAT")).toTime());
               }) == RowEditing::Saved::Yes;
}

void TFrm_Uyandirma::iptal() { m_panel.cancel(tr2()); }

void TFrm_Uyandirma::kayitSil()
{
    Dataset *d = calls();
    // A confirmed deletion commits Tr2 through the callback; the result is not used, and focus is
    // not moved afterwards.
    RowEditing::removeCurrent(this, *d, QStringLiteral("Kayıt bulunumadı !"), false,
                              QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                              [this] { tr2().commitRetaining(); });
}

void TFrm_Uyandirma::reject()
{
    // A call left unsaved is undone here rather than by a later commit or rollback elsewhere.
    if (m_panel.isEditing() && !Messages::guard(this, [this] { iptal(); })) return;
    QDialog::reject();
}
