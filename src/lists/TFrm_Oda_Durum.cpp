/*
 * Collects the note that goes with a room state on the current row of Tbl_Oda_Tanim, prefilling it
 * from that row's DURUM_ACIKLAMA. kaydet writes the note into the row and commits the main
 * Transaction, which also commits whatever the caller had written there. iptal cancels and rolls
 * back instead. Esc goes through iptal, and done closes Tbl_Oda_Tanim on every way out.
 */
#include "lists/TFrm_Oda_Durum.h"

#include <QKeyEvent>

#include "data/DataModules.h"
#include "ui/Messages.h"
#include "ui_TFrm_Oda_Durum.h"

namespace {
const QString kNote = QStringLiteral("DURUM_ACIKLAMA");
}

TFrm_Oda_Durum::TFrm_Oda_Durum(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_Oda_Durum>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const Dataset *oda = DataModules::guest()->Tbl_Oda_Tanim;
    // The field is prefilled only when the dataset is open and on a row; otherwise it starts
    // empty.
    if (oda->isOpen() && oda->position() >= 0) ui->edtAciklama->setText(oda->text(kNote));
    ui->edtAciklama->installEventFilter(this);
    connect(ui->btnKaydet, &QPushButton::clicked, this, [this] { Messages::guard(this, [this] { kaydet(); }); });
    connect(ui->btnIptal, &QPushButton::clicked, this, [this] { Messages::guard(this, [this] { iptal(); }); });
    ui->edtAciklama->setFocus();
    adjustSize();
    // The size is fixed after adjustSize, so it comes from the layout and not from the form file.
    setFixedSize(sizeHint());
}

TFrm_Oda_Durum::~TFrm_Oda_Durum() = default;

void TFrm_Oda_Durum::setNote(const QString &text) { ui->edtAciklama->setText(text); }
QString TFrm_Oda_Durum::note() const { return ui->edtAciklama->text(); }

// Enter moves on like Tab.
bool TFrm_Oda_Durum::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Oda_Durum::kaydet()
{
    TFrm_DataModule *dm = DataModules::guest();
    Dataset *oda = dm->Tbl_Oda_Tanim;
    if (oda->isOpen() && oda->position() >= 0) {
        oda->edit();
        const QString text = note();
        // An empty note is stored as null, not as an empty string.
        oda->setValue(kNote, text.isEmpty() ? QVariant() : QVariant(text));
        oda->post();
    }
    // The commit runs even when there is no current row, so a state the caller already posted is
    // still committed.
    dm->Transaction.commitRetaining();
    oda->fullRefresh();
    QDialog::accept();
}

void TFrm_Oda_Durum::iptal()
{
    TFrm_DataModule *dm = DataModules::guest();
    Dataset *oda = dm->Tbl_Oda_Tanim;
    oda->cancel();
    dm->Transaction.rollbackRetaining();
    oda->fullRefresh();
    QDialog::reject();
}

void TFrm_Oda_Durum::reject()
{
    Messages::guard(this, [this] { iptal(); });
}

void TFrm_Oda_Durum::done(int result)
{
    // Both accept and reject end in done, so the dataset is closed after either the commit or the
    // rollback.
    DataModules::guest()->Tbl_Oda_Tanim->close();
    QDialog::done(result);
}
