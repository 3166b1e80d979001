#pragma once
#include <QDialog>
#include <memory>

#include "data/queries/AuditQueries.h"

class DataGrid;
class Dataset;
class DatasetModel;
namespace Ui {
class AuditLogWindow;
}

// "İşlem Geçmişi": who registered, corrected, checked out or deleted which guest, when and at
// which desk, with the old and new value of each changed column. Read-only; the administrator's.
class AuditLogWindow : public QDialog {
    Q_OBJECT
public:
    explicit AuditLogWindow(QWidget *parent = nullptr);
    ~AuditLogWindow() override;

    static void open(QWidget *parent);

    // The filter fields as the clerk set them; list() reads the log with them.
    AuditQueries::Filter filter() const;
    void setFilter(const AuditQueries::Filter &filter);
    void list();
    void excelAktar();

    DataGrid *grid() const;
    Dataset *entries() const { return m_entries; }
    // The changed columns of the current row: caption, old value, new value.
    QList<QStringList> shownChanges() const;
    // A stored change text as one line: "Adı: ALİ → VELİ; ...".
    static QString summary(const QString &stored);

private:
    void showChanges();
    void fillUsers();

    std::unique_ptr<Ui::AuditLogWindow> ui;
    Dataset *m_entries;
    DatasetModel *m_model;
};
