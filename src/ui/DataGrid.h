#pragma once
#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QStringList>
#include <QVariant>
#include <functional>

class QAbstractItemModel;
class QLabel;
class QModelIndex;
class QScrollBar;
class QTableView;
class QTimer;

namespace datagrid_detail {
class GridView;
class GridProxy;
class GridFooter;
} // namespace datagrid_detail

// A table over any item model, with the look every list of the program shares: a filter row
// under the header, footer summaries, column bands fixed at the left and the right, tinted
// alternate rows and type-to-jump.
//
// Columns are addressed by name: the model's horizontal headerData (DisplayRole) gives each
// column's name, and a screen sets caption, width, visibility, band and order by that name.
// The settings are kept by name and applied again whenever the model resets.
//
// Rows are fetched from the model (canFetchMore/fetchMore) only as far as the grid shows them.
// Two things read further: footer summaries fetch every row, since a count or a sum needs them
// all, and a filter keeps fetching until the visible rows are filled with matching ones.
// Type-to-jump searches the rows fetched so far.
//
// Row numbers in signals and in currentRow()/setCurrentRow() are rows of the model given to
// setModel(); viewRow numbers (rowCount(), cellText(), sourceRow()) count the rows as shown,
// after the filter.
class DataGrid : public QFrame {
    Q_OBJECT
public:
    enum class Band { Left, Middle, Right };
    enum class Summary { None, Count, Sum };

    // An entry of a column edited by a drop-down: the value stored and the text shown for it.
    struct Choice {
        QVariant value;
        QString text;
    };

    struct Column {
        QString name;
        QString caption; // empty: the column name
        int width = 0;   // 0: leave as it is
        Band band = Band::Middle;
    };

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;

    // Shows exactly these columns in this order; every other column is hidden.
    void setColumns(const QList<Column> &columns);
    void setColumnCaption(const QString &name, const QString &caption);
    void setColumnWidth(const QString &name, int width);
    void setColumnVisible(const QString &name, bool visible);
    void setColumnBand(const QString &name, Band band);
    // The named columns come first, in this order; the rest follow in model order.
    void setColumnOrder(const QStringList &names);
    // Draws an icon computed from the cell's value (EditRole); iconOnly hides the text.
    void setColumnIcon(const QString &name, std::function<QIcon(const QVariant &)> icon, bool iconOnly = true);
    // Shows a text computed from the cell's value (EditRole) in place of the value.
    void setColumnText(const QString &name, std::function<QString(const QVariant &)> text);
    // A column shown as the text of its value's entry (empty when the value has none) and edited
    // by a drop-down of the entries, which stores the picked entry's value.
    void setColumnChoices(const QString &name, const QList<Choice> &choices);

    int columnIndex(const QString &name) const; // model column, -1 when there is none
    QString columnName(int column) const;
    QString columnCaption(int column) const;
    QList<int> visibleColumns() const; // model columns as shown, left band first

    int rowCount() const; // rows shown (fetched and passing the filter)
    int sourceRow(int viewRow) const;
    QString cellText(int viewRow, int column) const; // the text shown in a cell
    int currentRow() const;                          // model row, -1 when none
    void setCurrentRow(int row);
    QString currentColumnName() const;
    void setCurrentColumn(const QString &name);
    void fetchAll(); // e.g. before an export of every row

    void setReadOnly(bool readOnly); // read-only by default
    bool isReadOnly() const;
    void setAlternatingRowColors(bool on); // on by default

    // Filter row: a cell per column; a row is shown when each filtered column's text starts
    // with the typed text (Turkish letter case ignored; "*" stands for any characters).
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;
    void setFilterHint(const QString &hint); // shown across the empty filter row
    void setFilterText(const QString &name, const QString &text);
    QString filterText(const QString &name) const;
    void clearFilter();
    void focusFilter(const QString &name);
    QHash<QString, QString> filters() const { return m_filters; } // column name -> text as typed
    // Filters in the model's source: from then on the grid hides no row itself, and each change
    // of a filter cell calls the handler, which narrows the model (e.g. re-runs its statement).
    void setFilterHandler(std::function<void()> handler);

    // Footer: a count of the rows shown or a sum of a column, formatted as the program's
    // amounts ("1,200.50"), after an optional prefix ("Kayıt Sayısı : ").
    // decimals < 0: 0 for a count, 2 for a sum.
    void setSummary(const QString &name, Summary kind, const QString &prefix = {}, int decimals = -1);
    QString summaryText(const QString &name); // fetches every row first
    // A footer text given by the screen (e.g. a count made by the database), shown without
    // reading any row; an empty text removes it.
    void setFooterText(const QString &name, const QString &text);
    QString footerTextOf(const QString &name) const { return m_footerTexts.value(name); }

    QTableView *view() const; // the middle band, e.g. for focus chains

signals:
    void currentRowChanged(int row);
    void rowActivated(int row); // Enter on a read-only grid
    void rowDoubleClicked(int row);
    void contextMenuRequested(int row, const QPoint &globalPos); // row -1 outside the rows

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct ColumnSetting {
        bool hasCaption = false;
        QString caption;
        int width = 0;
        bool visible = true;
        Band band = Band::Middle;
        std::function<QIcon(const QVariant &)> icon;
        bool iconOnly = false;
        std::function<QString(const QVariant &)> text;
        QList<Choice> choices;
    };
    struct SummarySetting {
        Summary kind = Summary::None;
        QString prefix;
        int decimals = 0;
    };

    ColumnSetting setting(const QString &name) const;
    Band bandOf(int column) const;
    datagrid_detail::GridView *viewOf(Band band) const;
    QList<datagrid_detail::GridView *> views() const;
    void applyColumns();
    void updateBandWidths();
    void applyFilters();
    void onFilterEdited(int column, const QString &text);
    void scheduleFetch();
    void fetchAsNeeded();
    void ensureCurrent();
    void syncScrollBars();
    void placeHint();
    void updateHint();
    void summariesChanged();
    void computeSummaries();
    QString footerText(int column) const;
    int alignmentOfFooter(int column) const;
    bool typeToJump(QKeyEvent *event);
    bool crossBand(datagrid_detail::GridView *view, QKeyEvent *event);
    void setCurrentViewIndex(const QModelIndex &index);
    void setupView(datagrid_detail::GridView *view);

    QAbstractItemModel *m_model = nullptr;
    datagrid_detail::GridProxy *m_proxy;
    datagrid_detail::GridView *m_left;
    datagrid_detail::GridView *m_middle;
    datagrid_detail::GridView *m_right;
    datagrid_detail::GridFooter *m_footers[3];
    QScrollBar *m_vbar;
    QScrollBar *m_hbar;
    QLabel *m_hint;
    QTimer *m_fetchTimer;

    QHash<QString, ColumnSetting> m_settings;
    QStringList m_order;
    bool m_onlyListed = false;
    QHash<QString, QString> m_filters; // column name -> text as typed
    QHash<QString, SummarySetting> m_summaries;
    QHash<int, QString> m_summaryCache;    // model column -> footer text
    QHash<QString, QString> m_footerTexts; // column name -> text given by the screen
    std::function<void()> m_filterHandler;
    bool m_summaryDirty = true;
    bool m_readOnly = true;
    bool m_filterVisible = false;
    QString m_hintText;
    QString m_search;
    bool m_jumping = false;
    bool m_syncing = false;
};
