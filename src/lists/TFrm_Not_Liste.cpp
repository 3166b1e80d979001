/*
 * Shows the notes, either all of them or those of one room, in a filterable grid, with the
 * selected note's text beside it. The list dataset belongs to this dialog and runs on the guest
 * module's Tr2. Adding and editing happen in TFrm_Notlar and are followed by a full refresh.
 * Deleting happens here and is committed on Tr2 straight away. The buttons follow the current
 * user's add, change and delete rights.
 */
#include "lists/TFrm_Not_Liste.h"

#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/UserRights.h"
#include "data/queries/DeskToolQueries.h"
#include "lists/TFrm_Notlar.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"
#include "ui_TFrm_Not_Liste.h"

TFrm_Not_Liste::TFrm_Not_Liste(const QString &room, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFrm_Not_Liste>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFixedSize(size());
    // An empty room lists every note and keeps the form's own title.
    if (!room.isEmpty()) setWindowTitle(room + QStringLiteral(" nolu odaya ait notlar."));

    // The dialog is the dataset's parent.
    m_list = new Dataset(QStringLiteral("Tbl_Liste"), DataModules::guest()->Tr2, this);
    m_list->setTable(QStringLiteral("NOTLAR"), QStringLiteral("ID"));
    if (room.isEmpty()) {
        m_list->setSelectSql(DeskToolQueries::kNoteListSql);
    } else {
        m_list->setSelectSql(DeskToolQueries::kRoomNoteListSql);
        // p1 is bound only for the room query.
        m_list->setParam(QStringLiteral("p1"), room);
    }
    m_list->open();
    m_model = new DatasetModel(m_list, this);
    DataGrid *g = ui->grdNotlar;
    g->setColumns({{QStringLiteral("ODA_NO"), QStringLiteral("Oda No"), 70},
                   {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90},
                   {QStringLiteral("SAAT"), QStringLiteral("Saat"), 70},
                   {QStringLiteral("KIME"), QStringLiteral("Kime"), 100},
                   {QStringLiteral("KIMDEN"), QStringLiteral("Kimden"), 100},
                   {QStringLiteral("OKUNDU"), QStringLiteral("Okundu"), 60}});
    g->setFilterRowVisible(true);
    g->setFilterHint(QStringLiteral("Arama ve filtre tanımlamak için buraya tıklayın."));
    g->setSummary(QStringLiteral("ODA_NO"), DataGrid::Summary::Count);
    g->setModel(m_model);
    // The text view is refreshed on every row change, even when the dataset is already on that
    // row.
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0 && m_list->isOpen() && row != m_list->position())
            Messages::guard(this, [this, row] { m_list->setPosition(row); });
        showText();
    });
    // Fills the text view for the starting row before any row change arrives.
    showText();

    const UserRights rights = UserRights::current();
    ui->btnYeni->setEnabled(rights.has(Right::Ekle));
    ui->btnDuzenle->setEnabled(rights.has(Right::Degistir));
    ui->btnSil->setEnabled(rights.has(Right::Sil));
    auto guarded = [this](void (TFrm_Not_Liste::*command)()) {
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnYeni, &QPushButton::clicked, this, guarded(&TFrm_Not_Liste::yeniNot));
    connect(ui->btnDuzenle, &QPushButton::clicked, this, guarded(&TFrm_Not_Liste::duzenle));
    connect(ui->btnSil, &QPushButton::clicked, this, guarded(&TFrm_Not_Liste::sil));
    connect(ui->btnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

TFrm_Not_Liste::~TFrm_Not_Liste() { ui->grdNotlar->clearFilter(); }

DataGrid *TFrm_Not_Liste::grid() const { return ui->grdNotlar; }

void TFrm_Not_Liste::showText()
{
    // With no current row, the view is emptied rather than left showing old text.
    ui->memNot->setPlainText(m_list->position() >= 0 ? m_list->value(QStringLiteral("NOTLAR")).toString() : QString());
}

void TFrm_Not_Liste::reload()
{
    // The full refresh picks up notes saved in TFrm_Notlar; clearing the filter keeps them from
    // being hidden.
    m_list->fullRefresh();
    ui->grdNotlar->clearFilter();
    showText();
}

void TFrm_Not_Liste::yeniNot()
{
    // No room is passed, even when the list shows one room's notes.
    TFrm_Notlar::addNote(this, QString());
    reload();
}

void TFrm_Not_Liste::duzenle()
{
    // Stops before the ID is read when the list is empty or has no current row.
    if (m_list->isEmpty() || m_list->position() < 0) {
        Messages::information(this, QStringLiteral("Kayıt bulunumadı !"));
        return;
    }
    TFrm_Notlar::editNote(this, m_list->value(QStringLiteral("ID")));
    reload();
}

void TFrm_Not_Liste::sil()
{
    if (m_list->isEmpty() || m_list->position() < 0) {
        Messages::information(this, QStringLiteral("Kayıt bulunumadı !"));
        return;
    }
    if (!Messages::question(this, QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"), QStringLiteral("Dikkat"),
                            Messages::Icon::Warning))
        return;
    // A row already deleted elsewhere counts as removed; any other conflict is rethrown to the
    // button's Messages::guard.
    try {
        m_list->remove();
    } catch (const RowConflict &conflict) {
        if (conflict.kind() != RowConflict::Kind::Deleted) throw;
    }
    // The deletion is committed at once; because the commit is retaining, Tr2 stays usable for the
    // reload.
    DataModules::guest()->Tr2.commitRetaining();
    reload();
}
