/*
 * Maintains the users who may sign in. The first page is a grid of names from the shared users
 * dataset; the second page is a property grid for the name, the password and the rights columns.
 * The EditPanel m_panel tracks whether the clerk is adding or changing, and calls back into
 * showEditing when editing starts or stops and into reload to refresh. Each button handler, and
 * the first reload, runs inside Messages::guard. Any command that starts a new action first calls
 * resolvePending, so an open edit is saved or dropped before anything else happens. The users
 * dataset is opened in the constructor and closed in the destructor.
 */
#include "app/TFrm_Kullanici.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "app/Passwords.h"
#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/UserRights.h"
#include "data/queries/AdminQueries.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"
#include "ui/PropertyGrid.h"
#include "ui/RowEditing.h"
#include "ui/Style.h"
#include "ui_TFrm_Kullanici.h"

namespace {
// Reads the registry's table on every call rather than keeping a pointer, so the destructor can
// first check that the registry still exists.
Dataset *users() { return DataModules::registry()->Tbl_Kullanici; }
const QString kAd = QStringLiteral("KULLANICI_ADI");
const QString kSifre = QStringLiteral("SIFRE");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// Collects the row's stored value of each rights column, in UserRights::columns() order, which is
// the form UserRights::fromStored and UserRights::allEmpty take.
QVariantList storedRights(const Dataset &d)
{
    QVariantList five;
    for (const QString &col : UserRights::columns()) five << d.value(col);
    return five;
}
} // namespace

// m_panel works on the users dataset and gets two callbacks: one taking a bool, which switches the
// editing page on or off, and one that reloads.
TFrm_Kullanici::TFrm_Kullanici(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFrm_Kullanici>()),
      m_panel(users(), {[this](bool on) { showEditing(on); }, [this] { reload(); }})
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The fixed size is taken from the layout that setupUi has just applied, so this call must
    // come after setupUi.
    setFixedSize(size());
    Style::apply(this);

    Dataset *d = users();
    // The select statement has to be set before open, which runs it.
    d->setSelectSql(AdminQueries::kUsersSql);
    d->open();
    m_model = new DatasetModel(d, this);
    DataGrid *g = ui->grdKullanicilar;
    // Only the names: the rights are read on the second page, where a user whose rights were
    // never set shows them all.
    g->setColumns({{kAd, QStringLiteral("Kullanıcı Adı"), 300}});
    g->setModel(m_model);
    // A change of grid row moves the dataset cursor. The position check skips the move when the
    // cursor is already on that row, and a negative row (no selection) is ignored.
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *u = users();
        if (row >= 0 && u->isOpen() && row != u->position()) Messages::guard(this, [u, row] { u->setPosition(row); });
    });

    PropertyGrid *v = ui->vgKullanici;
    v->addCategory(QStringLiteral("KULLANICI TANIMLARI "));
    PropertyGrid::Options name;
    name.maxLength = 60;
    v->addRow(kAd, QStringLiteral("Kullanıcı Adı"), PropertyGrid::EditorKind::Text, name);
    // The password is masked only when the row's editor turns out to be a QLineEdit; otherwise
    // qobject_cast yields null and nothing is changed.
    if (auto *password =
            qobject_cast<QLineEdit *>(v->addRow(kSifre, QStringLiteral("Şifre"), PropertyGrid::EditorKind::Text)))
        password->setEchoMode(QLineEdit::Password);
    v->addCategory(QStringLiteral("YETKİLER"));
    const QStringList captions{QStringLiteral("Ekle"), QStringLiteral("Sil"), QStringLiteral("Değiştir"),
                               QStringLiteral("İncele"), QStringLiteral("Yönetici")};
    // Caption i is paired with rights column i, so the captions must stay in the same order as
    // UserRights::columns(), and there must be at least five columns.
    for (int i = 0; i < captions.size(); ++i)
        v->addRow(UserRights::columns().at(i), captions.at(i), PropertyGrid::EditorKind::Check);
    // The editor and the Tamam/İptal buttons start disabled; only showEditing(true) enables them.
    setEditingEnabled(false);
    // Moving away from page 1 by hand disables the editor controls, but m_panel stays in its
    // current mode; resolvePending later settles any pending edit.
    connect(ui->pcKullanici, &QTabWidget::currentChanged, this, [this](int page) {
        if (page != 1) setEditingEnabled(false);
    });

    // Turns a member-function pointer into a slot that calls it inside Messages::guard. tamam's
    // bool result is discarded here.
    auto guarded = [this](auto command) {
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnEkle, &QPushButton::clicked, this, guarded(&TFrm_Kullanici::kullaniciEkle));
    connect(ui->btnDegistir, &QPushButton::clicked, this, guarded(&TFrm_Kullanici::kullaniciDegistir));
    connect(ui->btnSil, &QPushButton::clicked, this, guarded(&TFrm_Kullanici::kullaniciSil));
    connect(ui->btnTamam, &QPushButton::clicked, this, guarded(&TFrm_Kullanici::tamam));
    connect(ui->btnIptal, &QPushButton::clicked, this, guarded(&TFrm_Kullanici::iptal));
    connect(ui->btnKapat, &QPushButton::clicked, this, guarded(&TFrm_Kullanici::kapat));
    Messages::guard(this, [this] { reload(); });
}

TFrm_Kullanici::~TFrm_Kullanici()
{
    // The check covers the case where the registry has already been destroyed; the dataset is then
    // left alone.
    if (DataModules::registry()) users()->close();
}

// The dialog lives on the stack only for the duration of exec, so the users dataset is closed as
// soon as the dialog returns.
void TFrm_Kullanici::open(QWidget *parent)
{
    TFrm_Kullanici w(parent);
    w.exec();
}

DataGrid *TFrm_Kullanici::grid() const { return ui->grdKullanicilar; }
PropertyGrid *TFrm_Kullanici::editor() const { return ui->vgKullanici; }

void TFrm_Kullanici::setEditingEnabled(bool on)
{
    ui->vgKullanici->setEnabled(on);
    ui->btnTamam->setEnabled(on);
    ui->btnIptal->setEnabled(on);
}

// Fills the editor from the current row. The password field is always left blank, because on a
// change a blank password keeps the stored one (see tamam). Each right is written as the "True" or
// "False" text, with column i holding Right value i.
void TFrm_Kullanici::showCurrent()
{
    Dataset *d = users();
    PropertyGrid *v = ui->vgKullanici;
    v->setValue(kAd, d->value(kAd));
    v->setValue(kSifre, QString());
    // A new user starts with the desk's rights; a user whose rights were never set has them all.
    UserRights rights = UserRights::fromStored(storedRights(*d));
    // In Add mode the stored rights are ignored: the new user gets every right except Yonetici.
    if (m_panel.mode() == EditPanel::Mode::Add) {
        rights = UserRights::all();
        rights.set(Right::Yonetici, false);
    }
    for (int i = 0; i < UserRights::columns().size(); ++i)
        v->setValue(UserRights::columns().at(i), rights.has(static_cast<Right>(i)) ? kTrue : kFalse);
}

// The fields are filled before the page switches, so the page never shows stale values. Focus is
// set last because a disabled editor cannot take focus.
void TFrm_Kullanici::showEditing(bool on)
{
    if (on) showCurrent();
    ui->pcKullanici->setCurrentIndex(on ? 1 : 0);
    setEditingEnabled(on);
    if (on) ui->vgKullanici->focusRow(kAd);
}

// Refreshes the grid, then asks the database for names held by more than one user. The names are
// sorted and joined for the label; for example {"b", "a"} gives "a, b". The label is hidden when
// no name is repeated.
void TFrm_Kullanici::reload()
{
    Dataset *d = users();
    d->fullRefresh();
    const QSet<QString> twice =
        AdminQueries::duplicateNames(AdminQueries::users(DataModules::registry()->IBTransaction));
    QStringList names(twice.cbegin(), twice.cend());
    names.sort();
    ui->lblAyniAd->setVisible(!names.isEmpty());
    ui->lblAyniAd->setText(QStringLiteral("Birden çok kullanıcının adı aynı: %1. Girişte bu adla ilk kaydedilen "
                                          "kullanıcı geçerlidir; diğerlerine yeni bir ad veriniz.")
                               .arg(names.join(QStringLiteral(", "))));
}

// Returns true when nothing is pending or the edit was dropped. When the clerk chooses to save, it
// returns tamam's result, so a refused save (for example an empty name) keeps the edit open and
// the caller stops.
bool TFrm_Kullanici::resolvePending()
{
    if (!m_panel.isEditing()) return true;
    if (Messages::question(this, QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
                           QStringLiteral("Onay"), Messages::Icon::Information))
        return tamam();
    iptal();
    return true;
}

void TFrm_Kullanici::kullaniciEkle()
{
    if (!resolvePending()) return;
    m_panel.add(ui->grdKullanicilar);
}

void TFrm_Kullanici::kullaniciDegistir()
{
    if (!resolvePending()) return;
    Dataset *d = users();
    // Refuses when the table has no rows or the cursor is on no row; m_panel.change is only
    // reached with a current user.
    if (d->isEmpty() || d->position() < 0) {
        Messages::information(this, QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !"));
        return;
    }
    m_panel.change();
}

void TFrm_Kullanici::kullaniciSil()
{
    if (!resolvePending()) return;
    Dataset *d = users();
    if (d->isEmpty() || d->position() < 0) {
        Messages::information(this, QStringLiteral("Silinecek kullanıcı kaydı bulunamadı !"));
        return;
    }
    auto &tr = DataModules::registry()->IBTransaction;
    const QVariant id = d->value(QStringLiteral("ID"));
    // The check uses the stored rights of the row, not the editor. It refuses only when this user
    // is an administrator and no other administrator exists.
    if (AdminQueries::rightsOf(tr, id).has(Right::Yonetici) && AdminQueries::otherAdministrators(tr, id) == 0) {
        Messages::warning(this, QStringLiteral("Son yönetici kullanıcı silinemez."));
        return;
    }
    if (!Messages::question(this, QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"), QStringLiteral("Bilgi"),
                            Messages::Icon::Warning))
        return;
    // A row that was already deleted elsewhere counts as deleted, with a warning. Every other kind
    // of conflict is rethrown to the surrounding guard.
    try {
        d->remove();
    } catch (const RowConflict &conflict) {
        if (conflict.kind() != RowConflict::Kind::Deleted) throw;
        Messages::warning(this, RowEditing::kDeletedElsewhere);
    }
    // A deletion is not left pending: another screen's commit would otherwise settle it.
    tr.commitRetaining();
    reload();
}

// The checks run in this order, and each failure returns false with nothing written: empty name,
// row no longer found, missing password, storable text, name already taken, and last administrator
// losing the right. A successful save commits while keeping the transaction open.
bool TFrm_Kullanici::tamam()
{
    if (!m_panel.isEditing()) return true;
    const bool adding = m_panel.mode() == EditPanel::Mode::Add;
    const QVariant id = m_panel.key();
    PropertyGrid *v = ui->vgKullanici;
    Dataset *d = users();
    auto *reg = DataModules::registry();
    const QString name = v->value(kAd).toString();
    const QString password = v->value(kSifre).toString();
    if (name.isEmpty()) {
        Messages::plain(this, QStringLiteral("Kullanıcı Adı boş bırakılamaz"));
        v->focusRow(kAd);
        return false;
    }
    // The row has to be located before the stored password and name are read from d below. If it
    // cannot be located, m_panel.lost deals with the row that has gone.
    if (!m_panel.locate()) {
        m_panel.lost(this, reg->IBTransaction);
        return false;
    }
    // A blank password is refused when adding, or when changing a user whose stored password is
    // empty. Changing a user who has a stored password with the field left blank keeps that
    // password.
    if (password.isEmpty() && (adding || d->text(kSifre).isEmpty())) {
        Messages::plain(this, QStringLiteral("Şifre boş bırakılamaz"));
        v->focusRow(kSifre);
        return false;
    }
    if (!RowEditing::storable(this, {name})) return false;
    // The uniqueness query runs only when the name is new or differs from the stored one, so
    // saving an unchanged name does not trip over the user's own row.
    if ((adding || name != d->text(kAd)) && AdminQueries::userNameTaken(reg->IBTransaction, name, id)) {
        Messages::warning(this, QStringLiteral("\"%1\" adlı bir kullanıcı zaten var. Başka bir ad yazınız.").arg(name));
        v->focusRow(kAd);
        return false;
    }
    QStringList rights;
    for (const QString &col : UserRights::columns()) rights << v->value(col).toString();
    // Yonetici is found by its enum value used as the column index; the editor values are the
    // "True"/"False" texts written by showCurrent.
    const bool admin = rights.at(static_cast<int>(Right::Yonetici)) == kTrue;
    if (!admin && !adding && AdminQueries::rightsOf(reg->IBTransaction, id).has(Right::Yonetici) &&
        AdminQueries::otherAdministrators(reg->IBTransaction, id) == 0) {
        Messages::warning(this, QStringLiteral("Son yönetici kullanıcının Yönetici yetkisi kaldırılamaz."));
        return false;
    }
    // Rights never set are all written at once, so that setting one does not take the others.
    const QStringList everyRight(UserRights::columns().size(), kTrue);
    const bool neverSet = UserRights::allEmpty(storedRights(*d));
    // Clearing the list makes the write loop skip every rights column. Example: rights never set
    // and all five boxes still ticked, so nothing is written; untick one box and all five columns
    // are written.
    if (neverSet && !adding && rights == everyRight) rights.clear(); // left as they were
    // The first callback writes the row. The second refills the editor from the row and then puts
    // back the typed password, which showCurrent blanks.
    const RowEditing::Saved saved = RowEditing::saveRow(
        this, *d,
        [&] {
            RowEditing::setIfChanged(*d, kAd, name);
            // Only a typed password is stored, and it is stored as Passwords::hash of the text.
            if (!password.isEmpty()) d->setValue(kSifre, Passwords::hash(password));
            for (int i = 0; i < rights.size(); ++i)
                RowEditing::setIfChanged(*d, UserRights::columns().at(i), rights.at(i));
        },
        [this, v, password] {
            showCurrent();
            v->setValue(kSifre, password);
        });
    // A row deleted elsewhere ends the edit but still reports false; only Saved::Yes commits and
    // finishes.
    if (saved == RowEditing::Saved::Deleted) m_panel.finish();
    if (saved != RowEditing::Saved::Yes) return false;
    reg->IBTransaction.commitRetaining();
    m_panel.finish();
    return true;
}

// m_panel.cancel gets the transaction so that it can undo the pending edit there.
void TFrm_Kullanici::iptal() { m_panel.cancel(DataModules::registry()->IBTransaction); }

// Closing is refused while the table has no users, and any open edit is resolved first;
// QDialog::reject is reached only after both steps.
void TFrm_Kullanici::kapat()
{
    if (users()->isEmpty()) {
        Messages::plain(this, QStringLiteral("Kullanıcı ekleyiniz"));
        return;
    }
    if (!resolvePending()) return;
    QDialog::reject();
}

// Esc and the window's close go through kapat, so they face the same checks as the Kapat button.
void TFrm_Kullanici::reject()
{
    Messages::guard(this, [this] { kapat(); });
}
