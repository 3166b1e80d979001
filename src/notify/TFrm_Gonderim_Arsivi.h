#pragma once
#include <QDialog>
#include <memory>

#include "notify/NotificationArchive.h"

class QTreeWidget;
namespace Ui {
class TFrm_Gonderim_Arsivi;
}

// "Gönderim Arşivi": the notification files kept in the archive, newest day first, with their
// person count and whether their digest still holds; opens the folder, shows a day's printout
// again, shows which persons two files of one day differ by, and names the days whose files
// were deleted by hand.
class TFrm_Gonderim_Arsivi : public QDialog {
    Q_OBJECT
public:
    TFrm_Gonderim_Arsivi(NotificationArchive archive, QWidget *parent = nullptr);
    ~TFrm_Gonderim_Arsivi() override;

    static void open(QWidget *owner, const NotificationArchive &archive);

    QTreeWidget *fileList() const;
    QString missingText() const;
    const QList<ArchivedFile> &files() const { return m_files; }

    void reload();
    void openFolder();
    void printAgain();
    void showDifferences();

private:
    QList<int> selectedRows() const;

    std::unique_ptr<Ui::TFrm_Gonderim_Arsivi> m_ui;
    NotificationArchive m_archive;
    QList<ArchivedFile> m_files; // in the order of the list
};
