/*
 * Edits the facility settings row: facility code, XML folder, sending program, reminder time and
 * reminder switch. load() fills the fields from the row after rereading it. The two pickers store
 * a chosen folder or file in the row at once, and tamam() sets every field and saves. iptal()
 * calls discard on the row. Only a user with the Yonetici right can open the dialog or save.
 * Saving with the switch stored as "True" arms the window's reminder again, so a new time takes
 * effect.
 */
#include "notify/TFrm_Genel_Tanimlar.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "data/DataModules.h"
#include "data/UserRights.h"
#include "notify/Desktop.h"
#include "notify/FacilitySettings.h"
#include "notify/SendReminder.h"
#include "ui/DateField.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Style.h"
#include "ui_TFrm_Genel_Tanimlar.h"

namespace {
// Names of the settings row's values, shared by load and tamam so both read and write the same
// ones.
const QString kTesis = QStringLiteral("TESIS_ADI");
const QString kXml = QStringLiteral("XML_DIZIN");
const QString kProgram = QStringLiteral("PROGRAM_DIZIN");
const QString kSaat = QStringLiteral("GONDERIM_SAAT");
const QString kAktif = QStringLiteral("SAAT_AKTIF");

QLineEdit *withEllipsis(QLineEdit *edit, const char *name, QObject *receiver, std::function<void()> onClick)
{
    // The trailing action runs onClick in the context of receiver, so the connection ends when the
    // receiver is destroyed.
    QAction *a = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    a->setText(QStringLiteral("..."));
    a->setObjectName(QLatin1StringView(name));
    a->setIcon(uiIcon(QStringLiteral("klasor")));
    QObject::connect(a, &QAction::triggered, receiver, std::move(onClick));
    return edit;
}
} // namespace

TFrm_Genel_Tanimlar::TFrm_Genel_Tanimlar(QWidget *parent, TFrm_DataModule *dm)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFrm_Genel_Tanimlar>()), m_dm(dm ? dm : DataModules::guest())
{
    m_ui->setupUi(this);
    Style::apply(this);
    m_tesisAdi = m_ui->edtTesisAdi;
    m_xmlDizin = m_ui->edtXmlDizin;
    m_programDizin = m_ui->edtProgramDizin;
    m_saat = m_ui->edtSaat;
    m_aktif = m_ui->chkAktif;
    withEllipsis(m_xmlDizin, "actXmlDizin", this, [this] { pickFolder(); });
    withEllipsis(m_programDizin, "actProgramDizin", this, [this] { pickProgram(); });
    m_ui->btnTamam->setIcon(uiIcon(QStringLiteral("tamam")));
    m_ui->btnIptal->setIcon(uiIcon(QStringLiteral("iptal")));

    connect(m_ui->btnXmlSec, &QPushButton::clicked, this, &TFrm_Genel_Tanimlar::pickFolder);
    connect(m_ui->btnProgramSec, &QPushButton::clicked, this, &TFrm_Genel_Tanimlar::pickProgram);
    connect(m_ui->btnTamam, &QPushButton::clicked, this, &TFrm_Genel_Tanimlar::tamam);
    connect(m_ui->btnIptal, &QPushButton::clicked, this, &TFrm_Genel_Tanimlar::iptal);

    load();
    // The facility's settings are the administrator's: anyone else only sees them.
    if (!UserRights::currentHas(Right::Yonetici)) {
        // Read-only edits still let the text be copied; disabling their actions also removes the
        // "..." pickers.
        for (QLineEdit *e : {m_tesisAdi, m_xmlDizin, m_programDizin}) {
            e->setReadOnly(true);
            for (QAction *a : e->actions()) a->setEnabled(false);
        }
        for (QWidget *w :
             std::initializer_list<QWidget *>{m_saat, m_aktif, m_ui->btnXmlSec, m_ui->btnProgramSec, m_ui->btnTamam})
            w->setEnabled(false);
    }
}

TFrm_Genel_Tanimlar::~TFrm_Genel_Tanimlar() = default;

void TFrm_Genel_Tanimlar::open(QWidget *parent)
{
    // tamam checks the right again, because the constructor can also be reached without open().
    if (!UserRights::currentHas(Right::Yonetici)) return;
    Messages::guard(parent, [parent] {
        TFrm_Genel_Tanimlar dialog(parent);
        dialog.exec();
    });
}

void TFrm_Genel_Tanimlar::load()
{
    SettingsRow row(m_dm);
    row.reread();
    m_tesisAdi->setText(row.text(kTesis));
    m_xmlDizin->setText(row.text(kXml));
    m_programDizin->setText(row.text(kProgram));
    // A null stored value gives an invalid QTime in the field.
    m_saat->setTime(row.value(kSaat).toTime());
    // Only the exact text "True" counts as on. m_aktifShown keeps what was shown, so tamam can
    // tell whether the box was changed.
    m_aktifShown = row.text(kAktif) == QLatin1String("True");
    m_aktif->setChecked(m_aktifShown);
}

void TFrm_Genel_Tanimlar::pickFolder()
{
    const QString folder = Desktop::pickFolder(this, QStringLiteral("Klasör Seçiniz:"), m_xmlDizin->text());
    // An empty answer means the picker was cancelled, and nothing is stored.
    if (folder.isEmpty()) return;
    Messages::guard(this, [&] {
        // The folder goes into the row at once, before Tamam; iptal later calls discard on the
        // row.
        SettingsRow(m_dm).set(kXml, folder);
        m_xmlDizin->setText(folder);
    });
}

void TFrm_Genel_Tanimlar::pickProgram()
{
    const QString file = Desktop::pickFile(this, QStringLiteral("XML Gönderim Programı"),
                                           QStringLiteral("Xml Gönderim Programı (*.exe)"), m_programDizin->text());
    if (file.isEmpty()) return;
    Messages::guard(this, [&] {
        SettingsRow(m_dm).set(kProgram, file);
        m_programDizin->setText(file);
    });
}

void TFrm_Genel_Tanimlar::tamam()
{
    if (!UserRights::currentHas(Right::Yonetici)) return;
    // Left empty until the police give the code; anything else must be that code.
    if (!m_tesisAdi->text().isEmpty() && !facilityCodeValid(m_tesisAdi->text())) {
        Messages::warning(this, facilityCodeMessage);
        m_tesisAdi->setFocus();
        m_tesisAdi->selectAll();
        return;
    }
    const bool saved = Messages::guard(this, [this] {
        SettingsRow row(m_dm);
        row.set(kTesis, m_tesisAdi->text());
        row.set(kXml, m_xmlDizin->text());
        row.set(kProgram, m_programDizin->text());
        const QTime t = m_saat->time();
        // An invalid time is stored as null, which load reads back as an invalid time.
        row.set(kSaat, t.isValid() ? QVariant(t) : QVariant());
        // An unusual stored text ("true", "1") stays as it is unless the box was changed.
        if (m_aktif->isChecked() != m_aktifShown)
            row.set(kAktif, m_aktif->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        row.save();
        // The stored text is checked after saving, so an unchanged "True" also arms the reminder
        // again. Turning the switch off does not call arm, so a reminder already armed stays as it
        // is.
        if (row.text(kAktif) == QLatin1String("True")) {
            if (SendReminder *reminder = SendReminder::instance()) reminder->arm();
        }
    });
    // The dialog closes only when the guarded save ran through; otherwise it stays open with the
    // entered values.
    if (saved) accept();
}

void TFrm_Genel_Tanimlar::iptal()
{
    Messages::guard(this, [this] { SettingsRow(m_dm).discard(); });
    QDialog::reject();
}

// Escape and the window's close button go through reject, so they also discard the row like the
// İptal button.
void TFrm_Genel_Tanimlar::reject() { iptal(); }

void TFrm_Genel_Tanimlar::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on to the next field, as Tab does; on a button it presses it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
