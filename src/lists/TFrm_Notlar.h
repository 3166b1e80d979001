#pragma once
#include <QDate>
#include <QDialog>
#include <QTime>
#include <QVariant>
#include <memory>

namespace Ui {
class TFrm_Notlar;
}

// "Notlar": one note of Tbl_Notlar, on the desk tools' transaction. "Kaydet" commits it,
// "İptal" (and Esc) undoes it, a new note included.
class TFrm_Notlar : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Notlar(QWidget *parent = nullptr);
    ~TFrm_Notlar() override;

    struct Fields {
        QDate date;
        QTime time;
        QString room, from, to, text;
        bool read = false;
    };
    Fields fields() const;
    void setFields(const Fields &f);

    bool kaydet();
    void iptal();
    void reject() override;

    // A new note for the room (empty: the clerk types it), then its window.
    static void addNote(QWidget *parent, const QString &room);
    // The window on the note :ID.
    static void editNote(QWidget *parent, const QVariant &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFrm_Notlar> ui;
    QVariant m_id;
};
