/*
 * Shows the installation's companies in a grid on the first tab, with a property editor on the
 * second tab for adding or changing one. The companies are a dataset held by the data modules. The
 * dialog sets its query and opens it, and the destructor closes it again. The EditPanel runs the
 * add, change and cancel steps, and it calls back into this dialog to switch the editor tab and to
 * reload the list. Saving a new company first creates its database file, then writes the row and
 * commits. The file is removed again if the row is not stored. Closing with an edit open asks
 * whether to save it first.
 */
#include "app/TFrm_Firma_Tanimlari.h"

#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

#include "app/CompanyDatabase.h"
#include "app/Installation.h"
#include "core/Clock.h"
#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/queries/AdminQueries.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"
#include "ui/PropertyGrid.h"
#include "ui/RowEditing.h"
#include "ui_TFrm_Firma_Tanimlari.h"

namespace {
// Read from the registry on each call, so the pointer is never kept in the dialog.
Dataset *companies() { return DataModules::registry()->Tbl_Firma_Tanim; }
const QString kKod = QStringLiteral("FIRMA_KODU");
const QString kUnvan = QStringLiteral("UNVANI");
const QString kDataYol = QStringLiteral("DATA_YOL");
} // namespace

TFrm_Firma_Tanimlari::TFrm_Firma_Tanimlari(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFrm_Firma_Tanimlari>()),
      m_panel(companies(), {[this](bool on) { showEditing(on); }, [this] { reload(); }})
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Fixes the dialog at the size the designer file gave it.
    setFixedSize(size());

    Dataset *d = companies();
    // The query must be set before open(), or the dataset has nothing to read.
    d->setSelectSql(AdminQueries::kCompaniesSql);
    d->open();
    m_model = new DatasetModel(d, this);
    DataGrid *g = ui->grdFirmalar;
    g->setColumns({{kKod, QStringLiteral("Firma Kodu"), 130},
                   {kUnvan, QStringLiteral("Firma Adı"), 270},
                   {kDataYol, QStringLiteral("Veri Tabanı Adı"), 140}});
    g->setModel(m_model);
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *c = companies();
        // Row -1 means no selection and is ignored. A row equal to the dataset's position is
        // skipped, so a grid echo does not move the cursor again.
        if (row >= 0 && c->isOpen() && row != c->position()) Messages::guard(this, [c, row] { c->setPosition(row); });
    });

    PropertyGrid *v = ui->vgFirma;
    v->addCategory(QStringLiteral("TESİS BİLGİLERİ "));
    PropertyGrid::Options code;
    code.maxLength = 30;
    v->addRow(kKod, QStringLiteral("Firma Kodu"), PropertyGrid::EditorKind::Text, code);
    PropertyGrid::Options name;
    name.maxLength = 200;
    v->addRow(kUnvan, QStringLiteral("Firma Adı"), PropertyGrid::EditorKind::Text, name);
    // If the editor is not a QLineEdit, the cast gives null and the path simply stays editable.
    // The path is written only by a save that adds a company.
    if (auto *path = qobject_cast<QLineEdit *>(
            v->addRow(kDataYol, QStringLiteral("Veri Tabanı Adı"), PropertyGrid::EditorKind::Text))) {
        path->setReadOnly(true);
        path->setFocusPolicy(Qt::NoFocus);
    }
    // Nothing can be edited until an add or a change opens the panel.
    setEditingEnabled(false);
    connect(ui->pcFirma, &QTabWidget::currentChanged, this, [this](int page) {
        // Tab 1 is the editor. Switching away from it disables the editor and the save and cancel
        // buttons.
        if (page != 1) setEditingEnabled(false);
    });

    auto guarded = [this](auto command) {
        // Turns a member function into a slot that runs under Messages::guard. The bool from
        // tamam() is dropped here.
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnEkle, &QPushButton::clicked, this, guarded(&TFrm_Firma_Tanimlari::tesisEkle));
    connect(ui->btnDegistir, &QPushButton::clicked, this, guarded(&TFrm_Firma_Tanimlari::tesisDegistir));
    connect(ui->btnTamam, &QPushButton::clicked, this, guarded(&TFrm_Firma_Tanimlari::tamam));
    connect(ui->btnIptal, &QPushButton::clicked, this, guarded(&TFrm_Firma_Tanimlari::iptal));
    connect(ui->btnKapat, &QPushButton::clicked, this, guarded(&TFrm_Firma_Tanimlari::kapat));
}

TFrm_Firma_Tanimlari::~TFrm_Firma_Tanimlari()
{
    // The registry may already be gone when the program shuts down, so its dataset is touched only
    // while it exists.
    if (DataModules::registry()) companies()->close();
}

void TFrm_Firma_Tanimlari::open(QWidget *parent)
{
    TFrm_Firma_Tanimlari w(parent);
    // Modal: the call returns only when the dialog closes.
    w.exec();
}

DataGrid *TFrm_Firma_Tanimlari::grid() const { return ui->grdFirmalar; }
PropertyGrid *TFrm_Firma_Tanimlari::editor() const { return ui->vgFirma; }

void TFrm_Firma_Tanimlari::setEditingEnabled(bool on)
{
    ui->vgFirma->setEnabled(on);
    ui->btnTamam->setEnabled(on);
    ui->btnIptal->setEnabled(on);
}

void TFrm_Firma_Tanimlari::showCurrent()
{
    Dataset *d = companies();
    for (const QString &col : {kKod, kUnvan, kDataYol}) ui->vgFirma->setValue(col, d->value(col));
}

void TFrm_Firma_Tanimlari::showEditing(bool on)
{
    if (on) showCurrent();
    // Tab 1 while editing, otherwise tab 0 with the grid.
    ui->pcFirma->setCurrentIndex(on ? 1 : 0);
    setEditingEnabled(on);
    if (on) ui->vgFirma->focusRow(kKod);
}

void TFrm_Firma_Tanimlari::reload()
{
    companies()->fullRefresh();
    // The sign-in's own list of companies follows at once.
    Dataset *signIn = DataModules::registry()->Tbl_Firmalar;
    // A closed sign-in list is left closed, because it reads fresh data when it is opened anyway.
    if (signIn->isOpen()) {
        signIn->close();
        signIn->open();
    }
}

void TFrm_Firma_Tanimlari::tesisEkle() { m_panel.add(ui->grdFirmalar); }

void TFrm_Firma_Tanimlari::tesisDegistir()
{
    Dataset *d = companies();
    // A position below 0 means there is no current row.
    if (d->isEmpty() || d->position() < 0) {
        Messages::information(this, QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"));
        return;
    }
    m_panel.change();
}

bool TFrm_Firma_Tanimlari::tamam()
{
    // With no edit open there is nothing to save, so kapat() may close.
    if (!m_panel.isEditing()) return true;
    const bool adding = m_panel.mode() == EditPanel::Mode::Add;
    PropertyGrid *v = ui->vgFirma;
    const QString code = v->value(kKod).toString();
    // A code of only spaces, such as "   ", counts as empty.
    if (code.trimmed().isEmpty()) {
        Messages::plain(this, QStringLiteral("Firma Kodu boş bırakılamaz"));
        v->focusRow(kKod);
        return false;
    }
    if (!RowEditing::storable(this, {code, v->value(kUnvan).toString()})) return false;
    Dataset *d = companies();
    auto *reg = DataModules::registry();
    // Returns the dataset to the row being edited. If that row is gone, the panel reports it and
    // nothing is saved.
    if (!m_panel.locate()) {
        m_panel.lost(this, reg->IBTransaction);
        return false;
    }
    CompanyDatabase::Result created;
    if (adding) {
        // The file is made before the row is written, so the row's DATA_YOL can be filled with its
        // name. The callback lets the registry say whether a name is already used.
        created = CompanyDatabase::create(Installation::current(), Clock::now(), [reg](const QString &name) {
            return AdminQueries::dataYolTaken(reg->IBTransaction, name);
        });
        if (!created.ok()) {
            Messages::error(
                this, QStringLiteral("Tesisin veri tabanı oluşturulamadı; tesis kaydedilmedi.\n%1").arg(created.error));
            return false;
        }
    }
    RowEditing::Saved saved = RowEditing::Saved::Changed;
    try {
        saved = RowEditing::saveRow(
            this, *d,
            [&] {
                RowEditing::setIfChanged(*d, kKod, code);
                RowEditing::setIfChanged(*d, kUnvan, v->value(kUnvan));
                if (adding) d->setValue(kDataYol, created.dataYol);
            },
            [this] { showCurrent(); });
        // The commit happens only when the row really was stored.
        if (saved == RowEditing::Saved::Yes) reg->IBTransaction.commitRetaining();
    } catch (...) {
        // When changing a company, created keeps its empty path, so no file is touched.
        if (!created.path.isEmpty()) QFile::remove(created.path);
        throw;
    }
    if (saved != RowEditing::Saved::Yes) {
        if (!created.path.isEmpty()) QFile::remove(created.path);
        // A Deleted row ends the edit. Any other outcome that is not Yes leaves the editor open.
        if (saved == RowEditing::Saved::Deleted) m_panel.finish();
        return false;
    }
    m_panel.finish();
    return true;
}

void TFrm_Firma_Tanimlari::iptal() { m_panel.cancel(DataModules::registry()->IBTransaction); }

void TFrm_Firma_Tanimlari::kapat()
{
    if (m_panel.isEditing()) {
        if (Messages::question(this, QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
                               QStringLiteral("Onay"), Messages::Icon::Information)) {
            // A failed save keeps the dialog open with the edit still in place.
            if (!tamam()) return;
        } else {
            iptal();
        }
    }
    QDialog::reject();
}

void TFrm_Firma_Tanimlari::reject()
{
    // Esc and the title-bar close both go through kapat(), so unsaved edits are asked about.
    Messages::guard(this, [this] { kapat(); });
}
