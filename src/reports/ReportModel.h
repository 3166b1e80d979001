#pragma once
#include <QHash>
#include <QIdentityProxyModel>
#include <QSet>

// The look of a report page over its dataset's model: columns drawn in bold blue, codes shown by
// their captions, "1"/"0" columns as check boxes, and - on the room page - day counts of 0 left
// empty. Columns are named as the dataset names them (any letter case); the values the grid
// sums and exports stay those of the dataset.
class ReportModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    void setStressed(const QStringList &columns);
    void setCaptions(const QString &column, const QHash<QString, QString> &captions);
    void setCheckBoxes(const QStringList &columns);
    // The day columns GUN1..GUN31 show an empty cell for 0.
    void setBlankZeroDays(bool on) { m_blankZeroDays = on; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString nameOf(int column) const;
    QSet<QString> m_stressed;
    QHash<QString, QHash<QString, QString>> m_captions;
    QSet<QString> m_checkBoxes;
    bool m_blankZeroDays = false;
};
