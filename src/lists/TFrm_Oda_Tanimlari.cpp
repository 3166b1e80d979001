/*
 * Edits the room list in place through an editable DatasetModel over Tbl_Oda_Tanim. Selecting a
 * grid row moves the dataset's cursor. Adding or deleting a room posts into the main Transaction
 * without committing. tamam commits all of it at once, and iptal, Esc included, rolls all of it
 * back.
 */
#include "lists/TFrm_Oda_Tanimlari.h"

#include <QTableView>

#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/queries/GuestQueries.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"
#include "ui_TFrm_Oda_Tanimlari.h"

namespace {
// Rooms in the order they were created.
Dataset *rooms() { return DataModules::guest()->Tbl_Oda_Tanim; }
} // namespace

TFrm_Oda_Tanimlari::TFrm_Oda_Tanimlari(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFrm_Oda_Tanimlari>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());

    Dataset *oda = rooms();
    // The room-definitions query replaces whatever select the shared dataset had before it is
    // opened.
    oda->setSelectSql(Queries::roomDefinitions());
    oda->open();
    m_model = new DatasetModel(oda, this);
    m_model->setEditable(true);
    DataGrid *g = ui->grdOdalar;
    g->setColumns({{QStringLiteral("ODANO"), QStringLiteral("Oda No"), 110},
                   {QStringLiteral("YATAK"), QStringLiteral("Yatak Sayısı"), 100},
                   {QStringLiteral("OZELLIK"), QStringLiteral("Özellik"), 290}});
    g->setSummary(QStringLiteral("ODANO"), DataGrid::Summary::Count, QStringLiteral("Kayıt Sayısı : "));
    g->setModel(m_model);
    g->setReadOnly(false);
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *d = rooms();
        // Negative rows mean no selection and are ignored; a row equal to the cursor is skipped so
        // the dataset is not moved needlessly.
        if (row >= 0 && d->isOpen() && row != d->position()) Messages::guard(this, [d, row] { d->setPosition(row); });
    });

    // Each button's member function is wrapped so it runs inside Messages::guard, which handles
    // what the command raises.
    auto guarded = [this](void (TFrm_Oda_Tanimlari::*command)()) {
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnEkle, &QPushButton::clicked, this, guarded(&TFrm_Oda_Tanimlari::odaEkle));
    connect(ui->btnSil, &QPushButton::clicked, this, guarded(&TFrm_Oda_Tanimlari::odaSil));
    connect(ui->btnTamam, &QPushButton::clicked, this, guarded(&TFrm_Oda_Tanimlari::tamam));
    connect(ui->btnIptal, &QPushButton::clicked, this, guarded(&TFrm_Oda_Tanimlari::iptal));
}

TFrm_Oda_Tanimlari::~TFrm_Oda_Tanimlari() = default;

DataGrid *TFrm_Oda_Tanimlari::grid() const { return ui->grdOdalar; }

void TFrm_Oda_Tanimlari::odaEkle()
{
    Dataset *oda = rooms();
    // The blank row is appended at the end and posted at once, then the grid opens the editor on
    // its ODANO cell.
    oda->last();
    oda->insert();
    oda->post();
    DataGrid *g = ui->grdOdalar;
    g->setCurrentRow(oda->position());
    g->setCurrentColumn(QStringLiteral("ODANO"));
    g->setFocus();
    // The editor opens only when the grid has a view and a valid current cell; otherwise focus
    // alone is given.
    if (QTableView *v = g->view(); v && v->currentIndex().isValid()) v->edit(v->currentIndex());
}

void TFrm_Oda_Tanimlari::odaSil()
{
    Dataset *oda = rooms();
    // The warning covers a closed dataset, an empty one and one with no current row.
    if (!oda->isOpen() || oda->isEmpty() || oda->position() < 0) {
        Messages::warning(this, QStringLiteral("Silinecek kayıt bulunamadı !"));
        return;
    }
    if (!Messages::question(this, QStringLiteral("Seçili oda tanımını silmek istiyor musunuz?"),
                            QStringLiteral("Dikkat"), Messages::Icon::Warning))
        return;
    // The deletion is not committed here: tamam commits it and iptal brings the room back.
    oda->remove();
    oda->fullRefresh();
    ui->grdOdalar->setFocus();
}

void TFrm_Oda_Tanimlari::tamam()
{
    Dataset *oda = rooms();
    // Posting first stores a cell edit still pending in the grid, so it is included in the commit.
    oda->post();
    DataModules::guest()->Transaction.commitRetaining();
    oda->fullRefresh();
    QDialog::accept();
}

void TFrm_Oda_Tanimlari::iptal()
{
    Dataset *oda = rooms();
    oda->cancel();
    DataModules::guest()->Transaction.rollbackRetaining();
    oda->fullRefresh();
    QDialog::reject();
}

void TFrm_Oda_Tanimlari::reject()
{
    Messages::guard(this, [this] { iptal(); });
}
