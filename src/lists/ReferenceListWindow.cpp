#include "lists/ReferenceListWindow.h"

#include <QTableView>

#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/UserRights.h"
#include "data/queries/DeskToolQueries.h"
#include "ui/Messages.h"
#include "ui_ReferenceListWindow.h"

ReferenceListWindow::ReferenceListWindow(const Spec &spec, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ReferenceListWindow>()), m_spec(spec)
{
    ui->setupUi(this);
    setObjectName(spec.objectName);
    setWindowTitle(spec.title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    ui->btnEkle->setText(spec.addCaption);
    ui->btnSil->setText(spec.deleteCaption);

    Dataset *d = spec.dataset;
    d->setSelectSql(spec.selectSql);
    d->open();
    m_model = new DatasetModel(d, this);
    const UserRights rights = UserRights::current();
    // Typing into a new entry is part of adding it.
    const bool editable = rights.has(Right::Degistir) || rights.has(Right::Ekle);
    m_model->setEditable(editable);
    connect(m_model, &DatasetModel::failed, this, [this](const QString &text) { saveFailed(text); });
    DataGrid *g = ui->grdListe;
    g->setColumns(spec.columns);
    g->setSummary(spec.countColumn, DataGrid::Summary::Count, QStringLiteral("Kayıt Sayısı : "));
    g->setModel(m_model);
    g->setReadOnly(!editable);
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *e = m_spec.dataset;
        if (row >= 0 && e->isOpen() && row != e->position()) Messages::guard(this, [e, row] { e->setPosition(row); });
    });
    ui->btnEkle->setEnabled(rights.has(Right::Ekle));
    ui->btnSil->setEnabled(rights.has(Right::Sil));

    auto guarded = [this](void (ReferenceListWindow::*command)()) {
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnEkle, &QPushButton::clicked, this, guarded(&ReferenceListWindow::kayitEkle));
    connect(ui->btnSil, &QPushButton::clicked, this, guarded(&ReferenceListWindow::kayitSil));
    connect(ui->btnTamam, &QPushButton::clicked, this, guarded(&ReferenceListWindow::tamam));
    connect(ui->btnIptal, &QPushButton::clicked, this, guarded(&ReferenceListWindow::iptal));
}

ReferenceListWindow::~ReferenceListWindow() = default;

DataGrid *ReferenceListWindow::grid() const { return ui->grdListe; }

void ReferenceListWindow::saveFailed(const QString &)
{
    // The grid has shown the reason; the row is made to show what is stored now.
    Messages::guard(this, [this] {
        Dataset *d = m_spec.dataset;
        if (d->state() == Dataset::State::Edit) return; // read again with the change on top: kept for "Tamam"
        d->cancel();
        d->fullRefresh();
    });
}

void ReferenceListWindow::kayitEkle()
{
    Dataset *d = m_spec.dataset;
    DataGrid *g = ui->grdListe;
    g->clearFilter();
    d->last();
    d->insert();
    d->post();
    g->setCurrentRow(d->position());
    g->setCurrentColumn(m_spec.columns.first().name);
    g->setFocus();
    if (QTableView *v = g->view(); v && v->currentIndex().isValid()) v->edit(v->currentIndex());
}

void ReferenceListWindow::kayitSil()
{
    Dataset *d = m_spec.dataset;
    if (d->isEmpty() || d->position() < 0) {
        Messages::warning(this, QStringLiteral("Silinecek kayıt bulunamadı !"));
        return;
    }
    if (!Messages::question(this, m_spec.deleteQuestion, QStringLiteral("Dikkat"), Messages::Icon::Warning)) return;
    try {
        d->remove();
    } catch (const RowConflict &conflict) {
        if (conflict.kind() != RowConflict::Kind::Deleted) throw;
    }
    d->fullRefresh();
    ui->grdListe->setFocus();
}

void ReferenceListWindow::tamam()
{
    Dataset *d = m_spec.dataset;
    ui->grdListe->setFocus(); // an editor still open hands its text over
    if (d->state() == Dataset::State::Edit || d->state() == Dataset::State::Insert) d->post();
    m_spec.transaction->commitRetaining();
    d->fullRefresh();
    QDialog::accept();
}

void ReferenceListWindow::iptal()
{
    Dataset *d = m_spec.dataset;
    d->cancel();
    m_spec.transaction->rollbackRetaining();
    d->fullRefresh();
    QDialog::reject();
}

void ReferenceListWindow::reject()
{
    Messages::guard(this, [this] { iptal(); });
}

namespace {
ReferenceListWindow::Spec provinces()
{
    TFrm_DataModule *dm = DataModules::guest();
    ReferenceListWindow::Spec s;
    s.objectName = QStringLiteral("TFrm_Il_Tanim");
    s.title = QStringLiteral("İl Bilgileri");
    s.dataset = dm->Tbl_Il_Tanim;
    s.transaction = &dm->Transaction;
    s.selectSql = ReferenceQueries::kProvincesSql;
    s.columns = {{QStringLiteral("KODU"), QStringLiteral("Il Kodu"), 100},
                 {QStringLiteral("IL"), QStringLiteral("İl Adı"), 300}};
    s.countColumn = QStringLiteral("IL");
    s.addCaption = QStringLiteral("İl &Ekle");
    s.deleteCaption = QStringLiteral("İl &Sil");
    s.deleteQuestion = QStringLiteral("Seçili İl tanımını silmek istiyor musunuz?");
    return s;
}

ReferenceListWindow::Spec guestTypes()
{
    TFrm_DataModule *dm = DataModules::guest();
    ReferenceListWindow::Spec s;
    s.objectName = QStringLiteral("TFrm_Misafir_Tipi");
    s.title = QStringLiteral("Konaklayan Tipi");
    s.dataset = dm->Tbl_Misafir_Tipi;
    s.transaction = &dm->Tr1;
    s.selectSql = ReferenceQueries::kGuestTypesSql;
    s.columns = {{QStringLiteral("MISAFIR_TIPI"), QStringLiteral("Konaklayan Tipi"), 400}};
    s.countColumn = QStringLiteral("MISAFIR_TIPI");
    s.addCaption = QStringLiteral("Kayıt &Ekle");
    s.deleteCaption = QStringLiteral("Kayıt &Sil");
    s.deleteQuestion = QStringLiteral("Seçili kaydı silmek istiyor musunuz?");
    return s;
}
} // namespace

TFrm_Il_Tanim::TFrm_Il_Tanim(QWidget *parent) : ReferenceListWindow(provinces(), parent) {}
TFrm_Misafir_Tipi::TFrm_Misafir_Tipi(QWidget *parent) : ReferenceListWindow(guestTypes(), parent) {}
