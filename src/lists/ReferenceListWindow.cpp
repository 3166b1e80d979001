/*
 * Runs the province, district, country and guest-type lists as one dialog configured by a Spec.
 * The Spec names the dataset, the transaction, the select text, the columns, the captions and the
 * optional hooks; each subclass only passes in its Spec. Rows are posted through the grid's model
 * inside the list's transaction, until tamam() commits or iptal() rolls back; both keep the
 * transaction open and refresh the dataset. For a typed-key list, TypedKeyModel holds a new row
 * back until its key is filled, and dropUnkeyedRow() cancels such a row before any other action.
 */
#include "lists/ReferenceListWindow.h"

#include <QTableView>
#include <algorithm>

#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/queries/DeskToolQueries.h"
#include "ui/Messages.h"
#include "ui/RowEditing.h"
#include "ui_ReferenceListWindow.h"

namespace {
// The grid's model of a list whose key the clerk types: a new row waits for its key before it
// is written, and a stored row keeps its key (the guests carry it), which the clerk is told.
class TypedKeyModel : public DatasetModel {
public:
    // added is called after a pending row is posted; the window uses it to note the addition in
    // its entry rights.
    TypedKeyModel(Dataset *d, QWidget *screen, std::function<void()> added)
        : DatasetModel(d, screen), m_d(d), m_screen(screen), m_added(std::move(added))
    {}
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Other roles and invalid indexes go to the base model untouched.
        if (role != Qt::EditRole || !index.isValid()) return DatasetModel::setData(index, value, role);
        const QString column = m_d->columns().value(index.column());
        // The pending row is the dataset's current row while the dataset is in Insert state.
        const bool pendingNew = m_d->state() == Dataset::State::Insert && m_d->position() == index.row();
        if (!pendingNew) {
            // A new row still without its key is dropped rather than written when another row is edited.
            if (m_d->state() == Dataset::State::Insert && m_d->isNull(m_d->keyColumn())) m_d->cancel();
            // Only a real change of a stored key is refused; retyping the same key goes on to the
            // base model.
            if (column == m_d->keyColumn() &&
                value.toString() != m_d->valueAt(index.row(), index.column()).toString()) {
                Messages::information(m_screen, QStringLiteral("Kayıtlı bir ülkenin kodu değiştirilmez: konaklayanlar "
                                                               "bu kodu taşır. Yeni bir kod için Ülke Ekle ile yeni "
                                                               "bir satır açınız."));
                return false;
            }
            return DatasetModel::setData(index, value, role);
        }
        // On the pending row, values are set without posting until the key column holds a value.
        // Empty text is stored as null, so an erased key keeps the row pending. For example,
        // typing the name first leaves the row unsaved; typing the code afterwards posts the row
        // and reports the addition.
        return Messages::guard(m_screen, [&] {
            m_d->setValue(column, value.toString().isEmpty() ? QVariant() : value);
            if (!m_d->isNull(m_d->keyColumn())) {
                m_d->post();
                m_added();
            }
        });
    }

private:
    Dataset *m_d;
    QWidget *m_screen;
    std::function<void()> m_added;
};
} // namespace

ReferenceListWindow::ReferenceListWindow(const Spec &spec, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ReferenceListWindow>()), m_spec(spec), m_rights(spec.dataset)
{
    ui->setupUi(this);
    setObjectName(spec.objectName);
    setWindowTitle(spec.title);
    // The title bar has no close button, so the window is left through Tamam, İptal or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    ui->btnEkle->setText(spec.addCaption);
    ui->btnSil->setText(spec.deleteCaption);

    Dataset *d = spec.dataset;
    // The dataset is reopened with the Spec's select each time a window is built.
    d->setSelectSql(spec.selectSql);
    d->open();
    // Only typed-key lists get the holding model; other lists post a new row as soon as it is
    // added, in kayitEkle().
    m_model = spec.typedKey ? new TypedKeyModel(d, this, [this] { m_rights.noteAdded(); }) : new DatasetModel(d, this);
    m_rights.apply(m_model);
    // canType decides whether the grid accepts typing at all.
    const bool editable = m_rights.canType();
    connect(m_model, &DatasetModel::failed, this, [this](const QString &text) { saveFailed(text); });
    DataGrid *g = ui->grdListe;
    g->setColumns(spec.columns);
    // setUpGrid runs after the columns exist and before the model is set, so it can attach
    // drop-down choices.
    if (spec.setUpGrid) spec.setUpGrid(g);
    g->setSummary(spec.countColumn, DataGrid::Summary::Count, QStringLiteral("Kayıt Sayısı : "));
    g->setModel(m_model);
    g->setReadOnly(!editable);
    // Moving the grid's current row moves the dataset. A pending row without its key is dropped
    // first, which can shorten the list by one, so the target row is clamped to the last fetched
    // row.
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *e = m_spec.dataset;
        if (row >= 0 && e->isOpen() && row != e->position()) {
            dropUnkeyedRow();
            Messages::guard(this, [e, row] { e->setPosition(std::min(row, e->fetchedCount() - 1)); });
        }
    });
    ui->btnEkle->setEnabled(m_rights.canAdd());
    ui->btnSil->setEnabled(m_rights.canDelete());

    // Each button command runs inside Messages::guard, with this window passed to it.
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
        // Cancelling before the refresh discards a failed insert, so the grid is read back from
        // the database.
        d->cancel();
        d->fullRefresh();
    });
}

void ReferenceListWindow::dropUnkeyedRow()
{
    Dataset *d = m_spec.dataset;
    // Only typed-key lists have rows waiting for a key; other lists post new rows at once.
    if (m_spec.typedKey && d->state() == Dataset::State::Insert && d->isNull(d->keyColumn())) d->cancel();
}

void ReferenceListWindow::kayitEkle()
{
    if (!m_rights.canAdd()) return;
    Dataset *d = m_spec.dataset;
    DataGrid *g = ui->grdListe;
    // The filter is cleared and any pending row dropped before the new row is made.
    g->clearFilter();
    dropUnkeyedRow();
    d->last();
    d->insert();
    // Without a typed key, the empty row is posted at once and then edited as a stored row. With a
    // typed key, it stays pending for TypedKeyModel.
    if (!m_spec.typedKey) {
        d->post();
        m_rights.noteAdded();
    }
    g->setCurrentRow(d->position());
    // Focus goes to the first column, which is KODU for countries, and its editor opens straight
    // away.
    g->setCurrentColumn(m_spec.columns.first().name);
    g->setFocus();
    if (QTableView *v = g->view(); v && v->currentIndex().isValid()) v->edit(v->currentIndex());
}

void ReferenceListWindow::kayitSil()
{
    if (!m_rights.canDelete()) return;
    dropUnkeyedRow();
    // Focus returns to the grid only when RowEditing::removeCurrent reports that a row was
    // removed.
    if (!RowEditing::removeCurrent(this, *m_spec.dataset, QStringLiteral("Silinecek kayıt bulunamadı !"), true,
                                   m_spec.deleteQuestion))
        return;
    ui->grdListe->setFocus();
}

void ReferenceListWindow::tamam()
{
    Dataset *d = m_spec.dataset;
    ui->grdListe->setFocus(); // an editor still open hands its text over
    // A pending row without its key is dropped rather than posted, so Tamam never writes a row
    // without its key.
    dropUnkeyedRow();
    // A row still being edited or inserted is posted before the commit, so the last typed change
    // is included.
    if (d->state() == Dataset::State::Edit || d->state() == Dataset::State::Insert) d->post();
    // A retaining commit keeps the transaction usable for the dataset; the refresh then reads back
    // the committed rows.
    m_spec.transaction->commitRetaining();
    d->fullRefresh();
    QDialog::accept();
}

void ReferenceListWindow::iptal()
{
    Dataset *d = m_spec.dataset;
    // The pending change is cancelled first; the rollback then undoes what was posted since the
    // last commit.
    d->cancel();
    m_spec.transaction->rollbackRetaining();
    d->fullRefresh();
    QDialog::reject();
}

void ReferenceListWindow::reject()
{
    // Esc goes through iptal(), inside the guard, so it undoes the changes just as the İptal
    // button does.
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

// The province of a district is kept by its plate code and picked by its name.
ReferenceListWindow::Spec districts()
{
    TFrm_DataModule *dm = DataModules::guest();
    ReferenceListWindow::Spec s;
    s.objectName = QStringLiteral("TFrm_Ilce_Tanim");
    s.title = QStringLiteral("İlçe Bilgileri");
    s.dataset = dm->Tbl_Ilce_Tanim;
    s.transaction = &dm->Transaction;
    s.selectSql = ReferenceQueries::kDistrictsSql;
    s.columns = {{QStringLiteral("IL_ID"), QStringLiteral("İl Adı"), 200},
                 {QStringLiteral("ILCE"), QStringLiteral("İlçe Adı"), 200}};
    s.countColumn = QStringLiteral("ILCE");
    s.addCaption = QStringLiteral("İlçe &Ekle");
    s.deleteCaption = QStringLiteral("İlçe &Sil");
    s.deleteQuestion = QStringLiteral("Seçili İlçe tanımını silmek istiyor musunuz?");
    s.setUpGrid = [dm](DataGrid *grid) {
        Dataset *provinces = dm->Tbl_Il_Tanim;
        // The provinces dataset is reopened here to fill the IL_ID drop-down. Each row with a KODU
        // gives the stored value KODU and the shown text IL.
        provinces->setSelectSql(ReferenceQueries::kProvincesSql);
        provinces->open();
        QList<DataGrid::Choice> choices;
        // The loop ends when setPosition returns false.
        for (int r = 0; provinces->setPosition(r); ++r)
            if (!provinces->isNull(QStringLiteral("KODU")))
                choices.append({provinces->value(QStringLiteral("KODU")), provinces->text(QStringLiteral("IL"))});
        grid->setColumnChoices(QStringLiteral("IL_ID"), choices);
    };
    return s;
}

ReferenceListWindow::Spec countries()
{
    TFrm_DataModule *dm = DataModules::guest();
    ReferenceListWindow::Spec s;
    s.objectName = QStringLiteral("TFrm_Ulke_Tanimlari");
    s.title = QStringLiteral("Ülke Tanımları");
    s.dataset = dm->Tbl_Ulkeler;
    s.transaction = &dm->Transaction;
    s.selectSql = ReferenceQueries::kCountriesSql;
    s.columns = {{QStringLiteral("KODU"), QStringLiteral("Kodu"), 100},
                 {QStringLiteral("ULKE"), QStringLiteral("Ülke Adı"), 300}};
    s.countColumn = QStringLiteral("KODU");
    s.addCaption = QStringLiteral("Ülke &Ekle");
    s.deleteCaption = QStringLiteral("Ülke &Sil");
    s.deleteQuestion = QStringLiteral("Seçili ülke tanımını silmek istiyor musunuz?");
    // Countries are the typed-key list: a stored code cannot be changed, because guests carry it.
    s.typedKey = true;
    return s;
}

ReferenceListWindow::Spec guestTypes()
{
    TFrm_DataModule *dm = DataModules::guest();
    ReferenceListWindow::Spec s;
    s.objectName = QStringLiteral("TFrm_Misafir_Tipi");
    s.title = QStringLiteral("Konaklayan Tipi");
    s.dataset = dm->Tbl_Misafir_Tipi;
    // Guest types commit and roll back Tr1; the other three lists use Transaction.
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

// Each window class only supplies its Spec.
TFrm_Il_Tanim::TFrm_Il_Tanim(QWidget *parent) : ReferenceListWindow(provinces(), parent) {}
TFrm_Ilce_Tanim::TFrm_Ilce_Tanim(QWidget *parent) : ReferenceListWindow(districts(), parent) {}
TFrm_Ulke_Tanimlari::TFrm_Ulke_Tanimlari(QWidget *parent) : ReferenceListWindow(countries(), parent) {}
TFrm_Misafir_Tipi::TFrm_Misafir_Tipi(QWidget *parent) : ReferenceListWindow(guestTypes(), parent) {}
