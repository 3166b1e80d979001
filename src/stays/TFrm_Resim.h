#pragma once
#include <QDialog>
#include <QVariant>
#include <functional>
#include <memory>

class DataGrid;
class DatasetModel;
class PictureBox;
namespace Ui {
class TFrm_Resim;
}

// "Resim Dosyası": the desk's picture archive on the desk tools' transaction, each entry a
// picture with a date, a time and a description. An entry is committed by "Kaydet" (a
// deletion at once); one added or changed and not saved is undone when the window closes, so
// that no picture of a person is left waiting for another tool's commit. Pictures live in the
// database and in memory only.
class TFrm_Resim : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Resim(QWidget *parent = nullptr);
    ~TFrm_Resim() override;

    static void open(QWidget *parent);

    DataGrid *grid() const;
    PictureBox *pictureBox() const;
    bool isEditing() const { return m_editing; }
    void setFields(const QDate &date, const QTime &time, const QString &text);

    void ekle();
    void duzenle();
    void kayitSil();
    bool kaydet();
    void iptal();
    void kameradan(); // opens the camera window; a photograph taken there becomes the picture

    void reject() override; // "Kapat", Esc and the close box

    // How the camera window is opened: it calls back with each photograph (JPEG bytes).
    // Replaced by tests; empty: the camera window of the program.
    using CameraOpener = std::function<void(QWidget *parent, const std::function<void(const QByteArray &)> &taken)>;
    static void setCameraOpener(CameraOpener opener);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPanel(bool on);
    void showCurrent();
    bool locateEdited();
    bool startEditing(); // before a picture command changes the focused entry
    void takePhoto(const QByteArray &jpeg);

    std::unique_ptr<Ui::TFrm_Resim> ui;
    DatasetModel *m_model;
    bool m_editing = false;
    QVariant m_id;
};
