/*
 * Lists the picture entries of Tbl_Resim (date, time, picture and description) in a grid and edits
 * one entry at a time in a panel under Tr2. A grid row change moves the dataset, and dataset
 * changes redraw the picture and description through showCurrent. Adding posts an empty row first,
 * so both add and edit work on a stored row found again by its ID in m_id. Saving writes only
 * changed fields and commits retaining, while cancelling rolls back retaining. m_editing is set
 * only by showPanel and switches between browsing and editing.
 */
#include "stays/TFrm_Resim.h"

#include <QKeyEvent>

#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/UserRights.h"
#include "stays/TFrm_Kamera.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"
#include "ui/PictureBox.h"
#include "ui/RowEditing.h"
#include "ui/Style.h"
#include "ui_TFrm_Resim.h"

namespace {
// The dataset and transaction are fetched from the guest data module on each call rather than kept
// in the window.
Dataset *pictures() { return DataModules::guest()->Tbl_Resim; }
fb::Transaction &tr2() { return DataModules::guest()->Tr2; }
const QString kId = QStringLiteral("ID");
const QString kPicture = QStringLiteral("RESIM");
const QString kText = QStringLiteral("ACIKLAMA");
const QString kDate = QStringLiteral("TARIH");
const QString kTime = QStringLiteral("SAAT");

// Set by setCameraOpener. While it is empty, kameradan opens TFrm_Kamera itself.
TFrm_Resim::CameraOpener g_cameraOpener;

void openCameraWindow(QWidget *parent, const std::function<void(const QByteArray &)> &taken)
{
    TFrm_Kamera w(parent, taken);
    w.exec();
}
} // namespace

TFrm_Resim::TFrm_Resim(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_Resim>())
{
    ui->setupUi(this);
    Style::setRole(ui->lblAciklamaGoster, "descriptionBar");
    Style::apply(this);
    setFixedSize(size());

    Dataset *d = pictures();
    d->open();
    m_model = new DatasetModel(d, this);
    DataGrid *g = ui->grdResim;
    g->setColumns({{kDate, QStringLiteral("Tarih"), 100}, {kTime, QStringLiteral("Saat"), 80}});
    g->setModel(m_model);
    // The dataset is moved only when the row differs, so the currentChanged → showCurrent path
    // does not start a loop. A positioning error is shown through guard.
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *p = pictures();
        if (row >= 0 && p->isOpen() && row != p->position()) Messages::guard(this, [p, row] { p->setPosition(row); });
    });
    connect(d, &Dataset::currentChanged, this, &TFrm_Resim::showCurrent);
    connect(d, &Dataset::reset, this, &TFrm_Resim::showCurrent);

    PictureBox *box = ui->pbResim;
    box->setHint(QStringLiteral("Resim yüklemek için sağ tıklayınız."));
    // The picture box asks before any change; startEditing opens the shown entry for editing, or
    // refuses.
    box->setChangeGuard([this] { return startEditing(); });

    const UserRights rights = UserRights::current();
    ui->btnEkle->setEnabled(rights.has(Right::Ekle));
    ui->btnDuzenle->setEnabled(rights.has(Right::Degistir));
    ui->btnSil->setEnabled(rights.has(Right::Sil));
    ui->edtAciklama->setMaxLength(200);
    showPanel(false);

    // Turns a member-function pointer into a slot that runs it under Messages::guard, so an
    // exception from a command is shown rather than escaping the signal.
    auto guarded = [this](auto command) {
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnEkle, &QPushButton::clicked, this, guarded(&TFrm_Resim::ekle));
    connect(ui->btnDuzenle, &QPushButton::clicked, this, guarded(&TFrm_Resim::duzenle));
    connect(ui->btnSil, &QPushButton::clicked, this, guarded(&TFrm_Resim::kayitSil));
    connect(ui->btnKaydet, &QPushButton::clicked, this, guarded(&TFrm_Resim::kaydet));
    connect(ui->btnIptal, &QPushButton::clicked, this, guarded(&TFrm_Resim::iptal));
    connect(ui->btnKamera, &QPushButton::clicked, this, guarded(&TFrm_Resim::kameradan));
    connect(ui->btnKapat, &QPushButton::clicked, this, &TFrm_Resim::reject);
    // Only these three edit fields get the Enter and Delete handling in eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(ui->edtTarih), static_cast<QWidget *>(ui->edtSaat),
                       static_cast<QWidget *>(ui->edtAciklama)})
        w->installEventFilter(this);
    showCurrent();
}

TFrm_Resim::~TFrm_Resim()
{
    // Whatever way the window goes, nothing of it stays pending, and the pictures it read
    // leave memory with it.
    if (m_editing) {
        // fb::Error from the rollback is swallowed, because an exception leaving a destructor
        // would end the program.
        try {
            iptal();
        } catch (const fb::Error &) {
        }
    }
    // The signals are cut before close, so close's reset does not call showCurrent on a window
    // being destroyed.
    disconnect(pictures(), nullptr, this, nullptr);
    ui->grdResim->clearFilter();
    pictures()->close();
}

void TFrm_Resim::open(QWidget *parent)
{
    // Construction opens the dataset and may throw; guard reports that to the parent instead.
    Messages::guard(parent, [parent] {
        TFrm_Resim w(parent);
        w.exec();
    });
}

void TFrm_Resim::setCameraOpener(CameraOpener opener) { g_cameraOpener = std::move(opener); }

DataGrid *TFrm_Resim::grid() const { return ui->grdResim; }
PictureBox *TFrm_Resim::pictureBox() const { return ui->pbResim; }

void TFrm_Resim::setFields(const QDate &date, const QTime &time, const QString &text)
{
    ui->edtTarih->setDate(date);
    ui->edtSaat->setTime(time);
    ui->edtAciklama->setText(text);
}

// Enter moves on like Tab; Delete empties the date and the time.
bool TFrm_Resim::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Delete && watched == ui->edtTarih) {
            ui->edtTarih->setDate(QDate());
            return true;
        }
        if (key == Qt::Key_Delete && watched == ui->edtSaat) {
            ui->edtSaat->setTime(QTime());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Resim::showPanel(bool on)
{
    m_editing = on;
    ui->pnlDuzenle->setVisible(on);
    ui->grdResim->setEnabled(!on);
    ui->lblAciklamaGoster->setVisible(!on && !ui->lblAciklamaGoster->text().isEmpty());
    for (QWidget *w : {ui->btnEkle, ui->btnDuzenle, ui->btnSil}) w->setVisible(!on);
    // Outside an edit a changing command first opens the focused entry for editing.
    const bool focused = pictures()->isOpen() && pictures()->position() >= 0;
    ui->pbResim->setChangesOffered(on || (focused && UserRights::current().has(Right::Degistir)));
    if (on) ui->edtTarih->setFocus();
}

void TFrm_Resim::showCurrent()
{
    if (m_editing) return;
    Dataset *d = pictures();
    const bool focused = d->isOpen() && d->position() >= 0;
    ui->pbResim->setPicture(focused ? d->value(kPicture).toByteArray() : QByteArray());
    ui->lblAciklamaGoster->setText(focused ? d->text(kText) : QString());
    ui->lblAciklamaGoster->setVisible(!ui->lblAciklamaGoster->text().isEmpty());
    ui->pbResim->setChangesOffered(focused && UserRights::current().has(Right::Degistir));
}

bool TFrm_Resim::locateEdited()
{
    Dataset *d = pictures();
    // Fast path: the dataset already sits on the edited row. Otherwise the row is searched by ID;
    // false means it is gone, for example deleted on another desk.
    if (d->position() >= 0 && d->value(kId) == m_id) return true;
    return d->locate(kId, m_id);
}

bool TFrm_Resim::startEditing()
{
    if (m_editing) return true;
    if (!UserRights::current().has(Right::Degistir)) return false;
    // duzenle does nothing on an empty dataset, so returning m_editing tells the picture box
    // whether editing really began.
    Messages::guard(this, [this] { duzenle(); });
    return m_editing;
}

void TFrm_Resim::ekle()
{
    Dataset *d = pictures();
    // The empty row is posted at once, so it has an ID for m_id and kaydet finds it like any
    // edited row. iptal's rollback removes it again.
    d->last();
    d->insert();
    d->post();
    m_id = d->value(kId);
    ui->grdResim->setCurrentRow(d->position());
    setFields(QDate(), QTime(), QString());
    ui->pbResim->setPicture({});
    showPanel(true);
}

void TFrm_Resim::duzenle()
{
    Dataset *d = pictures();
    if (d->isEmpty() || d->position() < 0) return;
    m_id = d->value(kId);
    setFields(d->value(kDate).toDate(), d->value(kTime).toTime(), d->text(kText));
    ui->pbResim->setPicture(d->value(kPicture).toByteArray());
    showPanel(true);
}

bool TFrm_Resim::kaydet()
{
    if (!m_editing) return true;
    const QDate date = ui->edtTarih->date();
    const QTime time = ui->edtSaat->time();
    const QString text = ui->edtAciklama->text();
    const QByteArray picture = ui->pbResim->picture();
    // The description is checked before anything is written; false keeps the panel open.
    if (!RowEditing::storable(this, {text})) return false;
    Dataset *d = pictures();
    // Stays Deleted when the row can no longer be found. After the warning, the panel then closes
    // like a finished edit, and kaydet returns false.
    RowEditing::Saved saved = RowEditing::Saved::Deleted;
    if (locateEdited())
        saved = RowEditing::saveRow(
            this, *d,
            [&] {
                // A date or time emptied with Delete is invalid and is stored as null.
                RowEditing::setIfChanged(*d, kDate, date.isValid() ? QVariant(date) : QVariant());
                RowEditing::setIfChanged(*d, kTime, time.isValid() ? QVariant(time) : QVariant());
                RowEditing::setIfChanged(*d, kText, text);
                // Bytes compared as bytes: a picture is not text.
                if (d->value(kPicture).toByteArray() != picture)
                    d->setValue(kPicture, picture.isEmpty() ? QVariant() : QVariant(picture));
            },
            [this, d] {
                // Refills the fields and picture from the row's current stored values.
                setFields(d->value(kDate).toDate(), d->value(kTime).toTime(), d->text(kText));
                ui->pbResim->setPicture(d->value(kPicture).toByteArray());
            });
    else
        Messages::warning(this, RowEditing::kDeletedElsewhere);
    // Changed keeps the edit open. Yes commits retaining, so Tr2 stays usable for the list.
    if (saved == RowEditing::Saved::Changed) return false;
    if (saved == RowEditing::Saved::Yes) tr2().commitRetaining();
    showPanel(false);
    // The list is reread. After a save the dataset is moved back to the saved row by ID, and the
    // grid follows it.
    d->fullRefresh();
    if (saved == RowEditing::Saved::Yes) {
        locateEdited();
        ui->grdResim->setCurrentRow(d->position());
    }
    showCurrent();
    return saved == RowEditing::Saved::Yes;
}

void TFrm_Resim::iptal()
{
    Dataset *d = pictures();
    // cancel drops unposted changes, and the rollback undoes posted ones, including the empty row
    // ekle posted.
    d->cancel();
    tr2().rollbackRetaining();
    showPanel(false);
    d->fullRefresh();
    showCurrent();
}

void TFrm_Resim::kayitSil()
{
    Dataset *d = pictures();
    if (!d->isOpen()) return;
    // removeCurrent runs the commit through the callable given here. On a false result the shown
    // picture is left as it is.
    if (!RowEditing::removeCurrent(this, *d, QStringLiteral("Kayıt bulunumadı !"), false,
                                   QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                   [this] { tr2().commitRetaining(); }))
        return;
    showCurrent();
}

void TFrm_Resim::kameradan()
{
    // A photo is taken only into an open edit. takePhoto checks again because the camera calls
    // back later, and it ignores an empty capture.
    if (!m_editing) return;
    auto taken = [this](const QByteArray &jpeg) { takePhoto(jpeg); };
    if (g_cameraOpener)
        g_cameraOpener(this, taken);
    else
        openCameraWindow(this, taken);
}

void TFrm_Resim::takePhoto(const QByteArray &jpeg)
{
    if (m_editing && !jpeg.isEmpty()) ui->pbResim->setPicture(jpeg);
}

void TFrm_Resim::reject()
{
    // An entry left unsaved is undone here rather than by a later commit or rollback elsewhere.
    if (m_editing && !Messages::guard(this, [this] { iptal(); })) return;
    QDialog::reject();
}
