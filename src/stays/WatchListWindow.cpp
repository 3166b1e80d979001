/*
 * One dialog class serves both watch lists, with the list chosen by WatchList and the entries kept
 * in a dataset on the guest data module. That dataset is opened once with the list's SQL and then
 * reused. Edits are posted into the main transaction as they are made. "Tamam" posts any open
 * edit, commits retaining and rereads the rows. "İptal" and Esc cancel, roll back retaining and
 * reread. addGuestToWatchList first checks the list through watchListLookup and says so if the
 * guest is already on it. Otherwise it appends and posts a row built from the guest, then opens
 * the window marked justAdded, so that "İptal" drops the new row again.
 */
#include "stays/WatchListWindow.h"

#include <QTableView>

#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/queries/WatchListQueries.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"
#include "ui/RowEditing.h"
#include "ui/Style.h"
#include "ui_WatchListWindow.h"

namespace {
Dataset *listDataset(WatchList list)
{
    return list == WatchList::Kara ? DataModules::guest()->Tbl_Kara_Liste : DataModules::guest()->Tbl_Vip_Liste;
}
// Opened only when closed, so rows already posted and the dataset's position survive, such as the
// row addGuestToWatchList has just added.
void openList(WatchList list)
{
    Dataset *d = listDataset(list);
    if (d->isOpen()) return;
    d->setSelectSql(list == WatchList::Kara ? WatchListQueries::kKaraListeSql : WatchListQueries::kVipListeSql);
    d->open();
}
} // namespace

WatchListWindow::WatchListWindow(WatchList list, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::WatchListWindow>()), m_list(list), m_rights(listDataset(list))
{
    ui->setupUi(this);
    setWindowTitle(list == WatchList::Kara ? QStringLiteral("Kara Liste") : QStringLiteral("Vip Liste"));
    setObjectName(list == WatchList::Kara ? QStringLiteral("TFrm_Kara_Liste") : QStringLiteral("TFrm_Vip_Liste"));
    // Title bar only, with no close or system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    Style::apply(this);

    openList(list);
    Dataset *d = entries();
    m_model = new DatasetModel(d, this);
    m_rights.apply(m_model);
    connect(m_model, &DatasetModel::failed, this, [this](const QString &text) { saveFailed(text); });
    DataGrid *g = ui->grdListe;
    g->setColumns({{QStringLiteral("TCNO"), QStringLiteral("TC Kimlik No"), 120},
                   {QStringLiteral("ADI"), QStringLiteral("Adı"), 140},
                   {QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 140},
                   {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 260}});
    g->setSummary(QStringLiteral("TCNO"), DataGrid::Summary::Count, QStringLiteral("Kayıt Sayısı : "));
    g->setModel(m_model);
    g->setReadOnly(!m_rights.canType());
    // The dataset is moved only when its position differs from the grid row, and through
    // Messages::guard like the buttons.
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *e = entries();
        if (row >= 0 && e->isOpen() && row != e->position()) Messages::guard(this, [e, row] { e->setPosition(row); });
    });
    ui->btnEkle->setEnabled(m_rights.canAdd());
    ui->btnSil->setEnabled(m_rights.canDelete());

    // Wraps a member command in a slot that runs it inside Messages::guard.
    auto guarded = [this](void (WatchListWindow::*command)()) {
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnEkle, &QPushButton::clicked, this, guarded(&WatchListWindow::kayitEkle));
    connect(ui->btnSil, &QPushButton::clicked, this, guarded(&WatchListWindow::kayitSil));
    connect(ui->btnTamam, &QPushButton::clicked, this, guarded(&WatchListWindow::tamam));
    connect(ui->btnIptal, &QPushButton::clicked, this, guarded(&WatchListWindow::iptal));
    // An entry just added from a guest is the current one.
    if (d->position() >= 0) g->setCurrentRow(d->position());
}

WatchListWindow::~WatchListWindow() { ui->grdListe->clearFilter(); }

DataGrid *WatchListWindow::grid() const { return ui->grdListe; }
Dataset *WatchListWindow::entries() const { return listDataset(m_list); }

void WatchListWindow::saveFailed(const QString &)
{
    // The grid has shown the reason; the row is made to show what is stored now.
    Messages::guard(this, [this] {
        Dataset *d = entries();
        if (d->state() == Dataset::State::Edit) return; // read again with the change on top: kept for "Tamam"
        // In any other state the pending change is dropped and the rows are read again, so the
        // grid shows what is stored.
        d->cancel();
        d->fullRefresh();
    });
}

void WatchListWindow::kayitEkle()
{
    if (!m_rights.canAdd()) return;
    Dataset *d = entries();
    DataGrid *g = ui->grdListe;
    g->clearFilter();
    // An empty row is appended and posted at once, so it is in the transaction before anything is
    // typed; its values come through editing in the grid.
    d->last();
    d->insert();
    d->post();
    m_rights.noteAdded();
    g->setCurrentRow(d->position());
    g->setCurrentColumn(QStringLiteral("TCNO"));
    g->setFocus();
    // Opens the editor on the TCNO cell when the view has a valid current index.
    if (QTableView *v = g->view(); v && v->currentIndex().isValid()) v->edit(v->currentIndex());
}

void WatchListWindow::kayitSil()
{
    if (!m_rights.canDelete()) return;
    Dataset *d = entries();
    // removeCurrent reports a missing row or asks for confirmation and returns false when nothing
    // was removed; focus returns to the grid only after a removal.
    if (!RowEditing::removeCurrent(this, *d, QStringLiteral("Silinecek kayıt bulunamadı !"), true,
                                   QStringLiteral("Seçili kaydı silmek istiyor musunuz?")))
        return;
    ui->grdListe->setFocus();
}

void WatchListWindow::tamam()
{
    Dataset *d = entries();
    // An editor still open in the grid hands its text over when it loses the focus.
    ui->grdListe->setFocus();
    // An open edit or insert is posted first, otherwise the commit would not include it.
    if (d->state() == Dataset::State::Edit || d->state() == Dataset::State::Insert) d->post();
    // Commits everything uncommitted in the shared transaction and keeps it open; the reread then
    // shows the stored rows.
    DataModules::guest()->Transaction.commitRetaining();
    d->fullRefresh();
    QDialog::accept();
}

void WatchListWindow::iptal()
{
    Dataset *d = entries();
    d->cancel();
    // Undoes everything since the last commit in the shared transaction, including an entry added
    // by addGuestToWatchList.
    DataModules::guest()->Transaction.rollbackRetaining();
    d->fullRefresh();
    QDialog::reject();
}

void WatchListWindow::reject()
{
    Messages::guard(this, [this] { iptal(); });
}

void openWatchList(WatchList list, QWidget *parent, bool justAdded)
{
    // The subclass is chosen so that the window carries the list's own class; it runs modally.
    auto run = [justAdded](WatchListWindow &w) {
        if (justAdded) w.takeCurrentAsAdded();
        w.exec();
    };
    if (list == WatchList::Kara) {
        TFrm_Kara_Liste w(parent);
        run(w);
    } else {
        TFrm_Vip_Liste w(parent);
        run(w);
    }
}

void addGuestToWatchList(WatchList list, Dataset &source, QWidget *parent)
{
    // Needs an open source with a current row, whose values the lookup and the copy read.
    if (!source.isOpen() || source.position() < 0) return;
    // The lookup leaves Tbl_Kontrol open, so it is closed on both paths.
    if (const std::optional<QString> found = watchListLookup(list, source)) {
        DataModules::guest()->Tbl_Kontrol->close();
        const QString head = list == WatchList::Kara ? QStringLiteral("Kişinin Kara Listede Kaydı Mevcut !\nKara Liste "
                                                                      "Açıklama :\n")
                                                     : QStringLiteral("Kişinin Vip Listede Kaydı Mevcut !\nVip Liste "
                                                                      "Açıklama :\n");
        Messages::warning(parent, head + *found, QStringLiteral("Dikkat !"));
        return;
    }
    DataModules::guest()->Tbl_Kontrol->close();
    openList(list);
    Dataset *d = listDataset(list);
    // TCKIMLIKNO goes to TCNO, and ADI and SOYADI are copied; ACIKLAMA is left for the clerk to
    // type in the window.
    d->last();
    d->insert();
    d->setValue(QStringLiteral("TCNO"), source.value(QStringLiteral("TCKIMLIKNO")));
    d->setValue(QStringLiteral("ADI"), source.value(QStringLiteral("ADI")));
    d->setValue(QStringLiteral("SOYADI"), source.value(QStringLiteral("SOYADI")));
    d->post();
    openWatchList(list, parent, true);
}
