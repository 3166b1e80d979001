/*
 * Shows the files of a NotificationArchive as a tree, one row per file, and acts on the current or
 * selected rows. reload() refills m_files from the archive, sorts it and rebuilds the tree, so
 * that row i of the tree is m_files[i]. printAgain and showDifferences index m_files by tree row
 * and depend on that match. The constructor wires the buttons and loads once; the refresh button
 * runs reload() again.
 */
#include "notify/TFrm_Gonderim_Arsivi.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>

#include "core/Formats.h"
#include "notify/Desktop.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Style.h"
#include "ui_TFrm_Gonderim_Arsivi.h"

namespace {

QString digestText(const ArchivedFile &f)
{
    // Unreadable, and any value not listed, falls through to "Okunamadı".
    switch (f.digest) {
    case ArchivedFile::Digest::Matches:
        return QStringLiteral("Doğru");
    case ArchivedFile::Digest::Differs:
        return QStringLiteral("Uyuşmuyor!");
    case ArchivedFile::Digest::Unreadable:
        break;
    }
    return QStringLiteral("Okunamadı");
}

// At most `limit` names, then how many more.
QString names(const QStringList &list, int limit = 30)
{
    QStringList shown = list.mid(0, limit);
    // With 45 names and a limit of 30, the first 30 are shown, then "... ve 15 kişi daha".
    if (list.size() > limit) shown << QStringLiteral("... ve %1 kişi daha").arg(list.size() - limit);
    return shown.join(QLatin1Char('\n'));
}

} // namespace

TFrm_Gonderim_Arsivi::TFrm_Gonderim_Arsivi(NotificationArchive archive, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFrm_Gonderim_Arsivi>()), m_archive(std::move(archive))
{
    m_ui->setupUi(this);
    Style::apply(this);
    m_ui->btnKlasorAc->setIcon(uiIcon(QStringLiteral("klasor")));
    m_ui->btnYazdir->setIcon(uiIcon(QStringLiteral("yazdir")));
    m_ui->btnKapat->setIcon(uiIcon(QStringLiteral("kapat")));
    // The columns are day, time, person count, digest state, printout present and file name; the
    // last one stretches.
    QHeaderView *h = m_ui->lstDosyalar->header();
    h->setStretchLastSection(true);
    m_ui->lstDosyalar->setColumnWidth(0, 95);
    m_ui->lstDosyalar->setColumnWidth(1, 105);
    m_ui->lstDosyalar->setColumnWidth(2, 85);
    m_ui->lstDosyalar->setColumnWidth(3, 90);
    m_ui->lstDosyalar->setColumnWidth(4, 55);
    connect(m_ui->btnKlasorAc, &QPushButton::clicked, this, &TFrm_Gonderim_Arsivi::openFolder);
    connect(m_ui->btnYazdir, &QPushButton::clicked, this, &TFrm_Gonderim_Arsivi::printAgain);
    connect(m_ui->btnFark, &QPushButton::clicked, this, &TFrm_Gonderim_Arsivi::showDifferences);
    connect(m_ui->btnYenile, &QPushButton::clicked, this, &TFrm_Gonderim_Arsivi::reload);
    connect(m_ui->btnKapat, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->lstDosyalar, &QTreeWidget::itemDoubleClicked, this, &TFrm_Gonderim_Arsivi::printAgain);
    resize(860, 520);
    reload();
}

TFrm_Gonderim_Arsivi::~TFrm_Gonderim_Arsivi() = default;

void TFrm_Gonderim_Arsivi::open(QWidget *owner, const NotificationArchive &archive)
{
    Messages::guard(owner, [&] {
        // The dialog is built on the stack, so it is destroyed as soon as exec returns.
        TFrm_Gonderim_Arsivi w(archive, owner);
        w.exec();
    });
}

QTreeWidget *TFrm_Gonderim_Arsivi::fileList() const { return m_ui->lstDosyalar; }

QString TFrm_Gonderim_Arsivi::missingText() const { return m_ui->lblEksik->text(); }

void TFrm_Gonderim_Arsivi::reload()
{
    m_files = m_archive.files();
    // The newest day first; the files of a day in the order they were written.
    std::stable_sort(m_files.begin(), m_files.end(),
                     [](const ArchivedFile &a, const ArchivedFile &b) { return a.day > b.day; });
    QTreeWidget *list = m_ui->lstDosyalar;
    list->clear();
    for (const ArchivedFile &f : m_files) {
        auto *item = new QTreeWidgetItem(
            list, {Formats::date(f.day), Formats::time(f.writtenAt.time()), QString::number(f.persons), digestText(f),
                   QFileInfo::exists(f.pdfPath) ? QStringLiteral("Var") : QStringLiteral("Yok"),
                   QFileInfo(f.path).fileName()});
        item->setToolTip(5, QDir::toNativeSeparators(f.path));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // Any digest other than Matches is shown in red, and the problem text, if any, becomes the
        // tooltip.
        if (f.digest != ArchivedFile::Digest::Matches) {
            item->setForeground(3, QBrush(Qt::red));
            if (!f.problem.isEmpty()) item->setToolTip(3, f.problem);
        }
    }
    // The first row is made current so that printAgain works without a click.
    if (!m_files.isEmpty()) list->setCurrentItem(list->topLevelItem(0));

    QStringList missing;
    for (const QDate &d : m_archive.missingDays()) missing << Formats::date(d);
    m_ui->lblEksik->setText(missing.isEmpty() ? QString()
                                              : QStringLiteral("Arşivde eksik günler (dosyaları elle silinmiş): %1")
                                                    .arg(missing.join(QStringLiteral(", "))));
    // The label is hidden when no day is missing, so an empty notice takes no space.
    m_ui->lblEksik->setVisible(!missing.isEmpty());
}

QList<int> TFrm_Gonderim_Arsivi::selectedRows() const
{
    QList<int> rows;
    for (QTreeWidgetItem *item : m_ui->lstDosyalar->selectedItems())
        rows << m_ui->lstDosyalar->indexOfTopLevelItem(item);
    // Sorted ascending, so rows[0] is the upper row in the list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFrm_Gonderim_Arsivi::openFolder()
{
    // Recreated when it was deleted, so that the file browser opens on it.
    QDir().mkpath(m_archive.folder());
    Desktop::openUrl(QUrl::fromLocalFile(m_archive.folder()));
}

void TFrm_Gonderim_Arsivi::printAgain()
{
    // This uses the current item, not the selection. With no current item the index is -1 and the
    // warning is shown.
    const int row = m_ui->lstDosyalar->indexOfTopLevelItem(m_ui->lstDosyalar->currentItem());
    if (row < 0 || row >= m_files.size()) {
        Messages::warning(this, QStringLiteral("Yazdırılacak günün dosyasını seçiniz."));
        return;
    }
    const ArchivedFile &f = m_files.at(row);
    if (!QFileInfo::exists(f.pdfPath)) {
        Messages::warning(
            this,
            QStringLiteral("Bu dosyanın günlük çıktısı arşivde yok:\n%1").arg(QDir::toNativeSeparators(f.pdfPath)));
        return;
    }
    // The printout as it was made with the file, opened to be printed.
    Desktop::openUrl(QUrl::fromLocalFile(f.pdfPath));
}

void TFrm_Gonderim_Arsivi::showDifferences()
{
    const QList<int> rows = selectedRows();
    // Exactly two selected rows of the same day are required; any other selection only warns.
    if (rows.size() != 2 || m_files.at(rows[0]).day != m_files.at(rows[1]).day) {
        Messages::warning(this, QStringLiteral("Karşılaştırmak için aynı günün iki dosyasını seçiniz."));
        return;
    }
    const ArchivedFile &a = m_files.at(rows[0]);
    const ArchivedFile &b = m_files.at(rows[1]);
    // Files are ordered by writtenAt so the older one is always passed first; on equal times, a
    // counts as the older.
    const bool aFirst = a.writtenAt <= b.writtenAt;
    const ArchivedFile &older = aFirst ? a : b;
    const ArchivedFile &newer = aFirst ? b : a;
    const NotificationArchive::Difference d = NotificationArchive::compare(older.path, newer.path);
    // A non-empty error stops the comparison before anything is listed.
    if (!d.error.isEmpty()) {
        Messages::error(this, d.error);
        return;
    }
    const QString heading = QStringLiteral("%1 günü, %2 ile %3 dosyaları:\n\n")
                                .arg(Formats::date(older.day), Formats::time(older.writtenAt.time()),
                                     Formats::time(newer.writtenAt.time()));
    if (d.added.isEmpty() && d.dropped.isEmpty()) {
        Messages::information(this, heading + QStringLiteral("İki dosyada da aynı kişiler var."));
        return;
    }
    QString text = heading;
    if (!d.added.isEmpty())
        text += QStringLiteral("Eklenen kişiler (%1):\n%2\n\n").arg(d.added.size()).arg(names(d.added));
    if (!d.dropped.isEmpty())
        text += QStringLiteral("Çıkarılan kişiler (%1):\n%2\n").arg(d.dropped.size()).arg(names(d.dropped));
    // trimmed() drops the blank lines left after the last section.
    Messages::information(this, text.trimmed());
}
