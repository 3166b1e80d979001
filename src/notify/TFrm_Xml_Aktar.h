#pragma once
#include <QDialog>
#include <memory>

#include "core/NotificationReader.h"

class QStandardItemModel;
class DataGrid;
class TFrm_DataModule;
namespace Ui {
class TFrm_Xml_Aktar;
}

// "XML Aktarım": reads a notification file into a grid of persons that the clerk can look at,
// correct and save as a spreadsheet, and takes them over into the guest table as departed guests.
class TFrm_Xml_Aktar : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Xml_Aktar(QWidget *parent, TFrm_DataModule *dm = nullptr);
    ~TFrm_Xml_Aktar() override;

    // Opens the window modally and frees it when it closes; true when guests were taken over.
    static bool open(QWidget *parent);

    // "XML Dosyası Seçiniz": asks for a file and reads it.
    void dosyaSec();
    // Reads the file into the grid; false (with the message shown) when it is refused.
    bool readFile(const QString &path);
    // "Bilgileri Programa Aktar": takes the grid's persons over; true when it committed.
    bool programaAktar();
    // "Excel'e Aktar": asks for a file and saves the grid there.
    void excelAktar();
    bool saveSpreadsheet(const QString &path);

    QList<NotificationRow> rows() const; // the grid's rows as they stand, corrections included
    QString warning() const;             // the digest warning shown above the grid
    DataGrid *grid() const;
    bool imported() const { return m_imported; }

private:
    std::unique_ptr<Ui::TFrm_Xml_Aktar> m_ui;
    TFrm_DataModule *m_dm;
    QStandardItemModel *m_model;
    bool m_imported = false;
};
