#pragma once

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QVariant>
#include <atomic>
#include <functional>

#include "core/MachineReadableZone.h"
#include "core/NationalityCodes.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

// "Belge Oku": the machine-readable zone of an identity document taken from a document reader
// that types it like a keyboard, from text the clerk pastes, or from a picture (a file or the
// desk camera) read by OCR. A good read shows what will go into the registration; "Aktar"
// confirms it. A zone whose check digits do not hold is refused, naming the field.
class TFrm_Belge_Oku : public QDialog {
    Q_OBJECT
public:
    // One registration field to fill: its column, its caption and the value as the editor takes it.
    struct Field {
        QString key;
        QString caption;
        QVariant value;
        QString text; // as shown
    };

    // countries: the countries list, code to name; current: the registration's fields as shown now.
    TFrm_Belge_Oku(const QHash<QString, QString> &countries, const QHash<QString, QString> &current,
                   QWidget *parent = nullptr);
    ~TFrm_Belge_Oku() override;

    // The fields of the confirmed read (empty until "Aktar").
    const QList<Field> &fields() const { return m_fields; }

    // A picture source of the desk (the camera window): returns the picture taken, or a null
    // picture when the clerk closed it. Without one, "Kameradan" stays disabled.
    using CameraSource = std::function<QImage(QWidget *parent)>;
    static void setCameraSource(CameraSource source);

    // The desk's nationality mapping: where it is read from and written to. Without a store the
    // built-in table is used and "Uyruk Kodları" stays hidden.
    struct MappingStore {
        std::function<NationalityCodes()> load;
        std::function<bool(QWidget *parent, const NationalityCodes &codes)> save; // says why when false
    };
    static void setMappingStore(MappingStore store);
    // Opens "Uyruk Kodları" and, once saved, reads with the new mapping.
    void uyrukKodlari();
    const NationalityCodes &codes() const { return m_codes; }

    // Reads the zone of a text (what "Oku" does with the box).
    void readText(const QString &text);
    // Reads a picture in the background; busy() until it is done.
    void readPicture(const QImage &picture);
    bool busy() const { return m_worker != nullptr; }

    QPlainTextEdit *zoneEdit() const { return m_zone; }
    QLabel *statusLabel() const { return m_status; }
    QTableWidget *preview() const { return m_preview; }
    QPushButton *aktarButton() const { return m_aktar; }

signals:
    void readFinished(); // after each read, good or not

private:
    void zoneTyped();
    void openFile();
    void fromCamera();
    void showRead(const Mrz::Reading &reading);
    void showRefusal(const QString &text);
    void pictureRead(int outcome, const Mrz::Reading &reading, const QString &message);
    QList<Field> fieldsOf(const Mrz::Document &d) const;

    QHash<QString, QString> m_countries;
    QHash<QString, QString> m_current;
    NationalityCodes m_codes;
    QList<Field> m_pending;
    QList<Field> m_fields;
    int m_consumed = 0; // lines of the box already read
    QPlainTextEdit *m_zone = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_note = nullptr;
    QProgressBar *m_progress = nullptr;
    QTableWidget *m_preview = nullptr;
    QPushButton *m_oku = nullptr, *m_resim = nullptr, *m_kamera = nullptr, *m_aktar = nullptr, *m_kapat = nullptr;
    QThread *m_worker = nullptr;
    std::atomic<bool> m_stop{false};
};
