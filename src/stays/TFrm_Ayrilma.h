#pragma once
#include <QDialog>
#include <QTime>
#include <memory>

class Dataset;

namespace Ui {
class TFrm_Ayrilma;
}

// "Konaklayan Çıkış İşlemi": closes the stay of the guest loaded in Tbl_Kimlik, or the stays of
// every guest in house in the room whose number is typed.
class TFrm_Ayrilma : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Ayrilma(QWidget *parent = nullptr);
    ~TFrm_Ayrilma() override;

    // "Odakilerin Tümü" (true) or "Sadece Seçili Kayıt" (false).
    void setWholeRoom(bool wholeRoom);
    bool wholeRoom() const;
    void setRoomNo(const QString &roomNo);
    void setDate(const QDate &date);
    void setTime(const QTime &time);
    QDate date() const;
    QTime time() const;

    void tamam();
    void iptal();

private:
    bool dateFits(const Dataset &guest, bool nameGuest);
    void checkOutSelected();
    void checkOutRoom();
    std::unique_ptr<Ui::TFrm_Ayrilma> ui;
};
