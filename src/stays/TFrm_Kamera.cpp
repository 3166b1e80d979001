/*
 * The camera window. The constructor connects the three buttons. kameraBaglan opens the system's
 * default video input in a capture session that draws into the preview widget. fotografCek takes
 * the frame that widget's sink holds, encodes it as JPEG and passes it to the callback given at
 * construction. A stacked widget switches between a text label for messages and the live video.
 * The dialog owns the camera object and replaces it on each new connection; the destructor stops
 * it and detaches it from the session.
 */
#include "stays/TFrm_Kamera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include "ui/Messages.h"
#include "ui/PictureBox.h"
#include "ui/Style.h"
#include "ui_TFrm_Kamera.h"

namespace {
// Shown both in the preview's message label and, with a hint to plug the camera in, in the warning
// box.
const QString kNoCamera = QStringLiteral("Bilgisayara bağlı bir kamera bulunamadı.");
}

TFrm_Kamera::TFrm_Kamera(QWidget *parent, std::function<void(const QByteArray &)> taken)
    : QDialog(parent), ui(std::make_unique<Ui::TFrm_Kamera>()), m_taken(std::move(taken)),
      m_session(new QMediaCaptureSession(this))
{
    // The window opens on the message label; the video widget only comes to the front once a
    // camera is started.
    ui->setupUi(this);
    Style::setRole(ui->lblOnizleme, "cameraPreview");
    Style::apply(this);
    ui->lblOnizleme->setTextFormat(Qt::PlainText);
    ui->stkOnizleme->setCurrentWidget(ui->lblOnizleme);
    // Fixes the window at the size the form gave it after setup, so the clerk cannot resize it.
    setFixedSize(size());
    connect(ui->btnBaglan, &QPushButton::clicked, this, &TFrm_Kamera::kameraBaglan);
    connect(ui->btnCek, &QPushButton::clicked, this, &TFrm_Kamera::fotografCek);
    connect(ui->btnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

TFrm_Kamera::~TFrm_Kamera()
{
    if (m_camera) m_camera->stop();
    // Takes the camera out of the session before the dialog's child objects, the session and the
    // camera among them, are destroyed.
    m_session->setCamera(nullptr);
}

bool TFrm_Kamera::isConnected() const { return m_camera && m_camera->isActive(); }
QString TFrm_Kamera::previewText() const { return ui->lblOnizleme->text(); }
QVideoSink *TFrm_Kamera::videoSink() const { return ui->vidOnizleme->videoSink(); }

void TFrm_Kamera::showMessageArea(const QString &text)
{
    ui->lblOnizleme->setText(text);
    ui->stkOnizleme->setCurrentWidget(ui->lblOnizleme);
}

bool TFrm_Kamera::kameraBaglan()
{
    // A second click while the camera is running does nothing and still reports success.
    if (isConnected()) return true;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        showMessageArea(kNoCamera);
        Messages::warning(this, kNoCamera + QStringLiteral("\nKamerayı takıp \"Kameraya Bağlan\" düğmesine "
                                                           "yeniden tıklayınız."));
        return false;
    }
    // On a new attempt after a failed or stopped camera, the old one is detached from the session
    // before it is deleted, so the session never holds a deleted camera.
    if (m_camera) {
        m_session->setCamera(nullptr);
        delete m_camera;
    }
    m_camera = new QCamera(device, this);
    // Errors reported after start, such as a device already in use, bring back the message label
    // in place of the video.
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &detail) {
        showMessageArea(QStringLiteral("Kamera açılamadı."));
        Messages::warning(this, QStringLiteral("Kamera açılamadı. Kamera başka bir programda açık olabilir; o "
                                               "programı kapatıp yeniden deneyiniz.\n\n%1")
                                    .arg(detail));
    });
    m_session->setCamera(m_camera);
    m_session->setVideoOutput(ui->vidOnizleme);
    ui->stkOnizleme->setCurrentWidget(ui->vidOnizleme);
    m_camera->start();
    // Reports only whether the camera is active right after start; a failure reported later comes
    // through errorOccurred.
    return m_camera->isActive();
}

bool TFrm_Kamera::fotografCek()
{
    // Only a frame the preview has shown: without a camera there is none, and nothing happens.
    const QVideoFrame frame = videoSink()->videoFrame();
    if (!frame.isValid()) return false;
    const QByteArray jpeg = Picture::jpeg(frame.toImage());
    // If the frame cannot be encoded, the callback is not called and no message is shown.
    if (jpeg.isEmpty()) return false;
    if (m_taken) m_taken(jpeg);
    Messages::information(this, QStringLiteral("Fotograf Kaydedildi."));
    return true;
}
