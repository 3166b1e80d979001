#include "notify/TFrm_Hatirlatici.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/Formats.h"
#include "data/DataModules.h"
#include "notify/Desktop.h"
#include "notify/FacilitySettings.h"
#include "notify/TFrm_Gonderim.h"
#include "ui/Icons.h"
#include "ui/Messages.h"

TFrm_Hatirlatici::TFrm_Hatirlatici(QWidget *parent, const QTime &reminderTime, TFrm_DataModule *dm)
    : QDialog(parent), m_dm(dm ? dm : DataModules::guest())
{
    setObjectName(QStringLiteral("TFrm_Hatirlatici"));
    setWindowTitle(QStringLiteral("Xml Dosyası"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 10);

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("pnlBaslik"));
    header->setStyleSheet(QStringLiteral("#pnlBaslik { background: white; border-bottom: 1px solid #c0c8d4; }"));
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(14, 8, 14, 8);
    auto *icon = new QLabel(header);
    icon->setPixmap(uiIcon(QStringLiteral("zil")).pixmap(QSize(36, 36)));
    hl->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("XML Dosyası Gönderim :"), header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    hl->addWidget(title, 1);
    root->addWidget(header);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(14, 6, 14, 0);
    auto *line = new QLabel(QStringLiteral("XML dosyası hazırlama ve gönderim zamanı !"), this);
    line->setFont(bold);
    body->addWidget(line);

    auto *actions = new QHBoxLayout;
    m_hazirla = new QPushButton(uiIcon(QStringLiteral("emniyet_xml")), QStringLiteral("XML Dosyası\nHazırla"), this);
    m_hazirla->setObjectName(QStringLiteral("btnHazirla"));
    m_calistir = new QPushButton(uiIcon(QStringLiteral("tamam")), QStringLiteral("Emniyet Programını\nÇalıştır"), this);
    m_calistir->setObjectName(QStringLiteral("btnCalistir"));
    m_calistir->setEnabled(false);
    for (QPushButton *b : {m_hazirla, m_calistir}) {
        b->setAutoDefault(false);
        b->setIconSize(QSize(28, 28));
        b->setMinimumHeight(52);
        actions->addWidget(b);
    }
    body->addLayout(actions);

    auto *saat = new QLabel(QStringLiteral("Gönderim uyari saati: ") + Formats::time(reminderTime), this);
    saat->setObjectName(QStringLiteral("lblSaat"));
    body->addWidget(saat);
    auto *again = new QHBoxLayout;
    again->addWidget(new QLabel(QStringLiteral("Tekrar Hatırlat "), this));
    m_tekrar = new QSpinBox(this);
    m_tekrar->setObjectName(QStringLiteral("edtTekrar"));
    m_tekrar->setRange(0, 1440);
    m_tekrar->setValue(0);
    again->addWidget(m_tekrar);
    again->addWidget(new QLabel(QStringLiteral("dakika sonra."), this));
    again->addStretch(1);
    body->addLayout(again);
    root->addLayout(body);

    auto *close = new QPushButton(uiIcon(QStringLiteral("kapat")), QStringLiteral("&Kapat"), this);
    close->setObjectName(QStringLiteral("btnKapat"));
    close->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(14, 0, 14, 0);
    bottom->addStretch(1);
    bottom->addWidget(close);
    root->addLayout(bottom);

    connect(m_hazirla, &QPushButton::clicked, this, &TFrm_Hatirlatici::prepareFile);
    connect(m_calistir, &QPushButton::clicked, this, &TFrm_Hatirlatici::startProgram);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

int TFrm_Hatirlatici::snoozeMinutes() const { return m_tekrar->value(); }

void TFrm_Hatirlatici::prepareFile()
{
    TFrm_Gonderim::open(this, m_dm);
    m_calistir->setEnabled(true);
}

void TFrm_Hatirlatici::startProgram()
{
    QString path;
    if (!Messages::guard(this, [&] { path = FacilitySettings::read(m_dm->Tr2).programDizin; })) return;
    Desktop::startPoliceProgram(this, path);
}
