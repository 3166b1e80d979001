#include "notify/TFrm_Genel_Tanimlar.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModules.h"
#include "notify/Desktop.h"
#include "notify/FacilitySettings.h"
#include "notify/SendReminder.h"
#include "ui/DateField.h"
#include "ui/Icons.h"
#include "ui/Messages.h"

namespace {
const QString kTesis = QStringLiteral("TESIS_ADI");
const QString kXml = QStringLiteral("XML_DIZIN");
const QString kProgram = QStringLiteral("PROGRAM_DIZIN");
const QString kSaat = QStringLiteral("GONDERIM_SAAT");
const QString kAktif = QStringLiteral("SAAT_AKTIF");

QLineEdit *withEllipsis(QLineEdit *edit, const char *name, QObject *receiver, std::function<void()> onClick)
{
    QAction *a = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    a->setText(QStringLiteral("..."));
    a->setObjectName(QLatin1StringView(name));
    a->setIcon(uiIcon(QStringLiteral("klasor")));
    QObject::connect(a, &QAction::triggered, receiver, std::move(onClick));
    return edit;
}
} // namespace

TFrm_Genel_Tanimlar::TFrm_Genel_Tanimlar(QWidget *parent, TFrm_DataModule *dm)
    : QDialog(parent), m_dm(dm ? dm : DataModules::guest())
{
    setObjectName(QStringLiteral("TFrm_Genel_Tanimlar"));
    setWindowTitle(QStringLiteral("Genel Tanımlar"));
    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const auto label = [&](const QString &text, int row) {
        auto *l = new QLabel(text, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        grid->addWidget(l, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    };

    label(QStringLiteral("EGM Tesis Kullanıcı Adı :"), 0);
    m_tesisAdi = new QLineEdit(this);
    m_tesisAdi->setObjectName(QStringLiteral("edtTesisAdi"));
    m_tesisAdi->setMaxLength(20);
    grid->addWidget(m_tesisAdi, 0, 1);
    auto *help = new QLabel(QStringLiteral("Emniyet tarafından size verilen 5 haneli kod"), this);
    help->setStyleSheet(QStringLiteral("color: #505a68;"));
    grid->addWidget(help, 0, 2);

    label(QStringLiteral("Günlük Oluşturulan XML Dizini :"), 1);
    m_xmlDizin = new QLineEdit(this);
    m_xmlDizin->setObjectName(QStringLiteral("edtXmlDizin"));
    m_xmlDizin->setMaxLength(500);
    withEllipsis(m_xmlDizin, "actXmlDizin", this, [this] { pickFolder(); });
    grid->addWidget(m_xmlDizin, 1, 1);
    auto *xmlSec = new QPushButton(QStringLiteral("Seç"), this);
    xmlSec->setObjectName(QStringLiteral("btnXmlSec"));
    grid->addWidget(xmlSec, 1, 2, Qt::AlignLeft);

    label(QStringLiteral("XML Gönderim Programı :"), 2);
    m_programDizin = new QLineEdit(this);
    m_programDizin->setObjectName(QStringLiteral("edtProgramDizin"));
    m_programDizin->setMaxLength(500);
    withEllipsis(m_programDizin, "actProgramDizin", this, [this] { pickProgram(); });
    grid->addWidget(m_programDizin, 2, 1);
    auto *programSec = new QPushButton(QStringLiteral("Seç"), this);
    programSec->setObjectName(QStringLiteral("btnProgramSec"));
    grid->addWidget(programSec, 2, 2, Qt::AlignLeft);

    label(QStringLiteral("Gönderim Saati (Hatırlatıcı)  :"), 3);
    auto *timeRow = new QHBoxLayout;
    m_saat = new TimeField(this);
    m_saat->setObjectName(QStringLiteral("edtSaat"));
    m_saat->setFixedWidth(80);
    timeRow->addWidget(m_saat);
    timeRow->addStretch(1);
    grid->addLayout(timeRow, 3, 1);
    m_aktif = new QCheckBox(QStringLiteral("Hatırlatıcı Aktif"), this);
    m_aktif->setObjectName(QStringLiteral("chkAktif"));
    grid->addWidget(m_aktif, 3, 2);
    grid->setColumnMinimumWidth(1, 360);
    root->addLayout(grid);
    root->addSpacing(8);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(uiIcon(QStringLiteral("tamam")), QStringLiteral("&Tamam"), this);
    ok->setObjectName(QStringLiteral("btnTamam"));
    auto *cancel = new QPushButton(uiIcon(QStringLiteral("iptal")), QStringLiteral("İ&ptal"), this);
    cancel->setObjectName(QStringLiteral("btnIptal"));
    for (QPushButton *b : {xmlSec, programSec, ok, cancel}) b->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);

    connect(xmlSec, &QPushButton::clicked, this, &TFrm_Genel_Tanimlar::pickFolder);
    connect(programSec, &QPushButton::clicked, this, &TFrm_Genel_Tanimlar::pickProgram);
    connect(ok, &QPushButton::clicked, this, &TFrm_Genel_Tanimlar::tamam);
    connect(cancel, &QPushButton::clicked, this, &TFrm_Genel_Tanimlar::iptal);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    load();
}

void TFrm_Genel_Tanimlar::open(QWidget *parent)
{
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
    m_saat->setTime(row.value(kSaat).toTime());
    m_aktifShown = row.text(kAktif) == QLatin1String("True");
    m_aktif->setChecked(m_aktifShown);
}

void TFrm_Genel_Tanimlar::pickFolder()
{
    const QString folder = Desktop::pickFolder(this, QStringLiteral("Klasör Seçiniz:"), m_xmlDizin->text());
    if (folder.isEmpty()) return;
    Messages::guard(this, [&] {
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
    const bool saved = Messages::guard(this, [this] {
        SettingsRow row(m_dm);
        row.set(kTesis, m_tesisAdi->text());
        row.set(kXml, m_xmlDizin->text());
        row.set(kProgram, m_programDizin->text());
        const QTime t = m_saat->time();
        row.set(kSaat, t.isValid() ? QVariant(t) : QVariant());
        // An unusual stored text ("true", "1") stays as it is unless the box was changed.
        if (m_aktif->isChecked() != m_aktifShown)
            row.set(kAktif, m_aktif->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        row.save();
        if (row.text(kAktif) == QLatin1String("True")) {
            if (SendReminder *reminder = SendReminder::instance()) reminder->arm();
        }
    });
    if (saved) accept();
}

void TFrm_Genel_Tanimlar::iptal()
{
    Messages::guard(this, [this] { SettingsRow(m_dm).discard(); });
    QDialog::reject();
}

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
