#pragma once
#include <QByteArray>
#include <QDialog>
#include <functional>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;
namespace Ui {
class TFrm_Kamera;
}

// "Kamera": a live preview of the desk's camera and "Fotograf Çek", which hands the frame
// shown to the archive window as a JPEG. The picture never goes to a file. Without a camera
// the window says so and stays usable; the camera is released when the window closes.
class TFrm_Kamera : public QDialog {
    Q_OBJECT
public:
    TFrm_Kamera(QWidget *parent, std::function<void(const QByteArray &jpeg)> taken);
    ~TFrm_Kamera() override;

    bool kameraBaglan(); // true when a camera is connected
    bool fotografCek();  // true when a photograph was taken
    bool isConnected() const;
    QString previewText() const;
    QVideoSink *videoSink() const; // the frames the preview shows

private:
    void showMessageArea(const QString &text);

    std::unique_ptr<Ui::TFrm_Kamera> ui;
    std::function<void(const QByteArray &)> m_taken;
    QMediaCaptureSession *m_session;
    QCamera *m_camera = nullptr;
};
