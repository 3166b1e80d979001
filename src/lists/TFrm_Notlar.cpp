/*
 * Edits the Tbl_Notlar row that the dataset stands on when the dialog is built. addNote and
 * editNote first open the dataset with their query and position it; addNote also inserts and posts
 * an empty row. The constructor then copies that row into the widgets and keeps its ID. kaydet
 * writes back only the changed columns through RowEditing, commits Tr2 and refreshes. iptal
 * cancels, rolls Tr2 back and refreshes. The destructor closes the dataset, so each open of the
 * dialog pairs with one open by addNote or editNote.
 */
#include "lists/TFrm_Notlar.h"

#include <QKeyEvent>

#include "data/DataModules.h"
#include "data/queries/DeskToolQueries.h"
#include "ui/Messages.h"
#include "ui/RowEditing.h"
#include "ui_TFrm_Notlar.h"

namespace {
Dataset *notes() { return DataModules::guest()->Tbl_Notlar; }
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
} // namespace

TFrm_Notlar::TFrm_Notlar(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_Notlar>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    Dataset *d = notes();
    // The ID is kept so kaydet can find the same note again if the dataset's cursor has moved
    // while the dialog was open.
    m_id = d->value(QStringLiteral("ID"));
    Fields f;
    f.date = d->value(QStringLiteral("TARIH")).toDate();
    f.time = d->value(QStringLiteral("SAAT")).toTime();
    f.room = d->text(QStringLiteral("ODA_NO"));
    f.from = d->text(QStringLiteral("KIMDEN"));
    f.to = d->text(QStringLiteral("KIME"));
    f.text = d->value(QStringLiteral("NOTLAR")).toString();
    // OKUNDU is stored as text, and only the exact string "True" ticks the box; null or any other
    // value reads as unread.
    f.read = d->value(QStringLiteral("OKUNDU")).toString() == kTrue;
    setFields(f);
    // memNotlar is left out, so Enter inside the note text is handled by the memo itself and is
    // not turned into a focus move.
    for (QWidget *w : {static_cast<QWidget *>(ui->edtTarih), static_cast<QWidget *>(ui->edtSaat),
                       static_cast<QWidget *>(ui->edtOdaNo), static_cast<QWidget *>(ui->edtKimden),
                       static_cast<QWidget *>(ui->edtKime), static_cast<QWidget *>(ui->chkOkundu)})
        w->installEventFilter(this);
    connect(ui->btnKaydet, &QPushButton::clicked, this, [this] { Messages::guard(this, [this] { kaydet(); }); });
    connect(ui->btnIptal, &QPushButton::clicked, this, [this] { Messages::guard(this, [this] { iptal(); }); });
    ui->edtTarih->setFocus();
}

TFrm_Notlar::~TFrm_Notlar()
{
    // The dataset is closed only while DataModules::guest() returns an object, because notes()
    // would dereference it.
    if (DataModules::guest()) notes()->close();
}

bool TFrm_Notlar::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves to the next field, as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true consumes the key, so the watched field never receives the Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TFrm_Notlar::Fields TFrm_Notlar::fields() const
{
    Fields f;
    f.date = ui->edtTarih->date();
    f.time = ui->edtSaat->time();
    f.room = ui->edtOdaNo->text();
    f.from = ui->edtKimden->text();
    f.to = ui->edtKime->text();
    f.text = ui->memNotlar->toPlainText();
    f.read = ui->chkOkundu->isChecked();
    return f;
}

void TFrm_Notlar::setFields(const Fields &f)
{
    ui->edtTarih->setDate(f.date);
    ui->edtSaat->setTime(f.time);
    ui->edtOdaNo->setText(f.room);
    ui->edtKimden->setText(f.from);
    ui->edtKime->setText(f.to);
    ui->memNotlar->setPlainText(f.text);
    ui->chkOkundu->setChecked(f.read);
}

bool TFrm_Notlar::kaydet()
{
    const Fields f = fields();
    // Only the four text fields are checked; when storable refuses them, nothing is written and
    // the dialog stays open.
    if (!RowEditing::storable(this, {f.room, f.from, f.to, f.text})) return false;
    Dataset *d = notes();
    // A cursor already on the ID skips the search; otherwise a failed locate means the row is gone
    // and nothing is saved.
    if (d->value(QStringLiteral("ID")) != m_id && !d->locate(QStringLiteral("ID"), m_id)) {
        Messages::warning(this, RowEditing::kDeletedElsewhere);
        return false;
    }
    const RowEditing::Saved saved = RowEditing::saveRow(this, *d, [&] {
        // An invalid or empty date is written as null rather than as an invalid QDate; the time
        // gets the same treatment on the next line.
        RowEditing::setIfChanged(*d, QStringLiteral("TARIH"), f.date.isValid() ? QVariant(f.date) : QVariant());
        RowEditing::setIfChanged(*d, QStringLiteral("SAAT"), f.time.isValid() ? QVariant(f.time) : QVariant());
        RowEditing::setIfChanged(*d, QStringLiteral("ODA_NO"), f.room);
        RowEditing::setIfChanged(*d, QStringLiteral("KIMDEN"), f.from);
        RowEditing::setIfChanged(*d, QStringLiteral("KIME"), f.to);
        RowEditing::setIfChanged(*d, QStringLiteral("NOTLAR"), f.text);
        RowEditing::setIfChanged(*d, QStringLiteral("OKUNDU"), f.read ? kTrue : kFalse);
    });
    // Any result other than Yes returns without committing, leaving the edit in Tr2 and the dialog
    // open.
    if (saved != RowEditing::Saved::Yes) return false;
    DataModules::guest()->Tr2.commitRetaining();
    d->fullRefresh();
    QDialog::accept();
    return true;
}

void TFrm_Notlar::iptal()
{
    Dataset *d = notes();
    // Dropping an unposted edit first lets the rollback undo only what was posted, including the
    // blank row addNote posted for a new note.
    d->cancel();
    DataModules::guest()->Tr2.rollbackRetaining();
    d->fullRefresh();
    QDialog::reject();
}

void TFrm_Notlar::reject()
{
    // Esc and the close box go through iptal, so the dialog reaches QDialog::reject only after the
    // rollback has run.
    Messages::guard(this, [this] { iptal(); });
}

void TFrm_Notlar::addNote(QWidget *parent, const QString &room)
{
    Dataset *d = notes();
    d->setSelectSql(DeskToolQueries::kNotesSql);
    d->open();
    // The blank row is posted at once so the dialog has a real row to load and save; İptal rolls
    // it back.
    d->last();
    d->insert();
    // With an empty room, ODA_NO stays unset and the clerk types it in the dialog.
    if (!room.isEmpty()) d->setValue(QStringLiteral("ODA_NO"), room);
    d->post();
    TFrm_Notlar w(parent);
    w.exec();
}

void TFrm_Notlar::editNote(QWidget *parent, const QVariant &id)
{
    Dataset *d = notes();
    d->setSelectSql(DeskToolQueries::kOneNoteSql);
    d->setParam(QStringLiteral("ID"), id);
    d->open();
    // An empty result means no note has that ID any more; the dataset is closed again because no
    // dialog will close it.
    if (d->isEmpty()) {
        d->close();
        Messages::warning(parent, RowEditing::kDeletedElsewhere);
        return;
    }
    TFrm_Notlar w(parent);
    w.exec();
}
