/*
 * A reminder dialog that shows the given time after the designer text of lblSaat and offers two
 * steps: btnHazirla opens the TFrm_Gonderim form on the data module and then enables btnCalistir,
 * which reads the program folder from the facility settings and starts the police program there.
 * btnKapat accepts the dialog, and snoozeMinutes reports edtTekrar's current value.
 */
#include "notify/TFrm_Hatirlatici.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "core/Formats.h"
#include "data/DataModules.h"
#include "notify/Desktop.h"
#include "notify/FacilitySettings.h"
#include "notify/TFrm_Gonderim.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Style.h"
#include "ui_TFrm_Hatirlatici.h"

// A null dm is replaced by DataModules::guest(), which both button handlers then use.
TFrm_Hatirlatici::TFrm_Hatirlatici(QWidget *parent, const QTime &reminderTime, TFrm_DataModule *dm)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFrm_Hatirlatici>()), m_dm(dm ? dm : DataModules::guest())
{
    m_ui->setupUi(this);
    Style::apply(this);
    m_hazirla = m_ui->btnHazirla;
    m_calistir = m_ui->btnCalistir;
    m_tekrar = m_ui->edtTekrar;
    m_ui->imgBaslik->setPixmap(uiIcon(QStringLiteral("zil")).pixmap(QSize(36, 36)));
    m_hazirla->setIcon(uiIcon(QStringLiteral("emniyet_xml")));
    m_calistir->setIcon(uiIcon(QStringLiteral("tamam")));
    m_ui->btnKapat->setIcon(uiIcon(QStringLiteral("kapat")));
    m_ui->lblSaat->setText(m_ui->lblSaat->text() + Formats::time(reminderTime));

    connect(m_hazirla, &QPushButton::clicked, this, &TFrm_Hatirlatici::prepareFile);
    connect(m_calistir, &QPushButton::clicked, this, &TFrm_Hatirlatici::startProgram);
    connect(m_ui->btnKapat, &QPushButton::clicked, this, &QDialog::accept);
}

TFrm_Hatirlatici::~TFrm_Hatirlatici() = default;

int TFrm_Hatirlatici::snoozeMinutes() const { return m_tekrar->value(); }

void TFrm_Hatirlatici::prepareFile()
{
    TFrm_Gonderim::open(this, m_dm);
    // The run button is enabled once TFrm_Gonderim::open returns, whatever the form's outcome.
    m_calistir->setEnabled(true);
}

void TFrm_Hatirlatici::startProgram()
{
    QString path;
    // When Messages::guard returns false, the program is not started.
    if (!Messages::guard(this, [&] { path = FacilitySettings::read(m_dm->Tr2).programDizin; })) return;
    Desktop::startPoliceProgram(this, path);
}
