/*
 * Shows one source model in three table views side by side (left, middle and right bands) that
 * share one caption and filter proxy and one selection model, so they act as one table whose side
 * columns stay put. Column settings are keyed by the model's header names, and applyColumns turns
 * them into proxy looks, section order, hidden flags and widths for every band; a column shows
 * only in the band its setting names. The bands' vertical scroll bars mirror each other and the
 * outer bars, which stand for the middle band. Rows are fetched lazily through a zero-interval
 * timer until the middle band is full, or all at once when a summary needs every row. Filters
 * typed into the header editors become upper-cased patterns for the proxy, or go to a handler
 * instead, and footers under each band draw summaries or fixed texts aligned to that band's
 * sections.
 */
#include "ui/DataGrid.h"

#include "core/Decimal.h"
#include "core/Formats.h"
#include "core/TurkishText.h"
#include "data/DatasetModel.h"
#include "ui/Messages.h"
#include "ui/Style.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <cmath>

namespace {

// Property set on every filter line edit; updateHint reads it from the focus widget to tell
// whether a filter editor of this grid has the focus.
const char *const filterEditorTag = "kimlikGridFilter";
// The entries of a column edited by a drop-down, as the proxy gives them to the delegate.
constexpr int ChoicesRole = Qt::UserRole + 41;

// Decimal is formatted at its own scale, strings pass unchanged, and anything else goes through
// the general formatter. filterAcceptsRow applies this to the source's display value, so a filter
// is matched against that formatted text and not against the proxy's choice or text looks.
QString textOf(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        return Formats::amount(d.toDouble(), d.scale);
    }
    if (v.typeId() == QMetaType::QString) return v.toString();
    return Formats::text(v);
}

// Only int, long long, double and Decimal count; the proxy uses this to right-align such cells
// when the source gives no alignment.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return v.userType() == qMetaTypeId<Decimal>();
    }
}

// Pattern and cell text are both search keys. Without "*" the cell must start with the
// pattern; "*" matches any run of characters.
bool matches(const QString &cell, const QString &pattern)
{
    // Without a star this is a plain prefix test: pattern "AB" matches "ABC" but not "CAB".
    if (!pattern.contains(QLatin1Char('*'))) return cell.startsWith(pattern);
    // The pattern is anchored only at the start, so anything may follow the last part: "A*C"
    // becomes "^A.*C" and matches "ABCD".
    QString re = QStringLiteral("^");
    const QStringList parts = pattern.split(QLatin1Char('*'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) re += QStringLiteral(".*");
        // Escaping keeps characters such as "." or "(" literal, so the star is the only wildcard.
        re += QRegularExpression::escape(parts.at(i));
    }
    return QRegularExpression(re).match(cell).hasMatch();
}

// viewOf and m_footers rely on the enum's values matching the order of views(): left, middle,
// right as 0, 1 and 2.
int bandIndex(DataGrid::Band band) { return static_cast<int>(band); }

} // namespace

namespace datagrid_detail {

// A horizontal header with an optional row of filter cells under the captions.
class FilterHeader : public QHeaderView {
public:
    // DataGrid supplies these callbacks: edited gets the logical column and its new text, leave
    // hands the focus back to the table, and placed runs after the editors have been repositioned.
    // Each one is checked before it is called.
    std::function<void(int, const QString &)> edited;
    std::function<void()> leave;
    std::function<void()> placed;

    // Any change in section size, order or count repositions or rebuilds the line edits, so they
    // stay over their columns.
    explicit FilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setMinimumSectionSize(16);
        connect(this, &QHeaderView::sectionResized, this, [this] { placeEditors(); });
        connect(this, &QHeaderView::sectionMoved, this, [this] { placeEditors(); });
        connect(this, &QHeaderView::sectionCountChanged, this, [this] { syncEditors(); });
    }

    // While the row is visible the size hint grows by filterHeight; updateGeometry makes the
    // layout pick up the new header height.
    void setFilterVisible(bool on)
    {
        m_visible = on;
        syncEditors();
        updateGeometry();
    }
    // This is zero when hidden, so sizeHint and paintSection then behave like a plain header.
    int filterHeight() const { return m_visible ? fontMetrics().height() + 8 : 0; }
    // value() gives nullptr for a column that has no editor.
    QLineEdit *editor(int logical) const { return m_editors.value(logical); }

    // The text is set only when it differs, so re-applying the filters leaves alone the cursor of
    // the editor being typed in.
    void setEditorText(int logical, const QString &text)
    {
        if (QLineEdit *e = editor(logical); e && e->text() != text) e->setText(text);
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        s.rheight() += filterHeight();
        return s;
    }

    // Each editor sits in the bottom filterHeight pixels of the header viewport, at its section's
    // viewport position, so it follows horizontal scrolling. The list position is used as the
    // logical column, and a hidden or zero-width section hides its editor.
    void placeEditors()
    {
        const int h = filterHeight();
        for (int i = 0; i < m_editors.size(); ++i) {
            QLineEdit *e = m_editors.at(i);
            if (!m_visible || isSectionHidden(i) || sectionSize(i) <= 0) {
                e->hide();
                continue;
            }
            e->setGeometry(sectionViewportPosition(i), viewport()->height() - h, sectionSize(i), h);
            e->show();
        }
        // placed lets DataGrid move its hint label over the filter strip after every move of the
        // editors.
        if (placed) placed();
    }

protected:
    // The caption is painted only in the upper part of the section; the lower strip is left to the
    // editors.
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override
    {
        QRect r = rect;
        r.setHeight(rect.height() - filterHeight());
        QHeaderView::paintSection(painter, r, logical);
    }

    // Qt calls this whenever the header recomputes its geometry, so the editors are placed again
    // at the same moment.
    void updateGeometries() override
    {
        QHeaderView::updateGeometries();
        placeEditors();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QHeaderView::resizeEvent(event);
        placeEditors();
    }

    // It is installed only on this header's own line edits (see syncEditors), which is why the
    // cast to QLineEdit holds. Return, Enter and Down leave the filter for the table. Escape on a
    // non-empty editor clears it and reports an empty filter, while Escape on an empty one passes
    // on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *e = static_cast<QLineEdit *>(watched);
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                if (leave) leave();
                return true;
            }
            if (key == Qt::Key_Escape && !e->text().isEmpty()) {
                e->clear();
                // indexOf gives the logical column, because editors are appended in column order.
                if (edited) edited(m_editors.indexOf(e), QString());
                return true;
            }
        }
        return QHeaderView::eventFilter(watched, event);
    }

private:
    // Keeps exactly one editor per section: new editors take the next list index as their logical
    // column, and surplus ones are deleted from the end.
    void syncEditors()
    {
        while (m_editors.size() < count()) {
            // The editors are children of the header viewport, so placeEditors can use section
            // viewport positions directly.
            auto *e = new QLineEdit(viewport());
            e->setProperty(filterEditorTag, true);
            e->setFrame(false);
            Style::setRole(e, "filter");
            Style::apply(e);
            e->installEventFilter(this);
            const int logical = static_cast<int>(m_editors.size());
            // textEdited fires only for user typing and not for setText, so setEditorText in
            // applyFilters does not echo back into setFilterText.
            connect(e, &QLineEdit::textEdited, this, [this, logical](const QString &text) {
                if (edited) edited(logical, text);
            });
            m_editors.append(e);
        }
        while (m_editors.size() > count()) delete m_editors.takeLast();
        placeEditors();
    }

    bool m_visible = false;
    QList<QLineEdit *> m_editors;
};

// One band of the grid; its band is fixed at construction and decides which columns applyColumns
// leaves shown in it.
class GridView : public QTableView {
public:
    const DataGrid::Band band;

    GridView(DataGrid::Band b, QWidget *parent) : QTableView(parent), band(b)
    {
        // Each band gets its own FilterHeader in place of the default horizontal header.
        m_header = new FilterHeader(this);
        setHorizontalHeader(m_header);
    }
    FilterHeader *filterHeader() const { return m_header; }
    // Exposes the protected updateGeometries, so a new header height (filter row on or off) is
    // laid out at once.
    void relayout() { updateGeometries(); }
    // DataGrid's key filter uses this to leave Enter to an open cell editor.
    bool editing() const { return state() == QAbstractItemView::EditingState; }

protected:
    // Only the middle band asks the model for more rows when scrolled to the end; the bands
    // scroll together, and one request per scroll is enough.
    void verticalScrollbarValueChanged(int value) override
    {
        if (band == DataGrid::Band::Middle) QTableView::verticalScrollbarValueChanged(value);
    }

private:
    FilterHeader *m_header;
};

// Captions, icons and filters over the screen's model. Fetching passes through to it.
class GridProxy : public QSortFilterProxyModel {
public:
    // Per-column presentation copied from DataGrid's column settings. hasCaption tells an explicit
    // caption, which may be empty, apart from having none.
    struct Look {
        bool hasCaption = false;
        QString caption;
        std::function<QIcon(const QVariant &)> icon;
        bool iconOnly = false;
        std::function<QString(const QVariant &)> text;
        QList<DataGrid::Choice> choices;
    };

    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Any caption may have changed, so header data for every column is announced; nothing is
    // emitted when there are no columns, since the range would be empty.
    void setLooks(const QHash<int, Look> &looks)
    {
        m_looks = looks;
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    // An equal filter set is ignored, so rows are not filtered again for nothing. The keys are
    // source column indexes and the values are patterns already upper-cased by DataGrid.
    void setFilters(const QHash<int, QString> &filters)
    {
        if (filters == m_filters) return;
        m_filters = filters;
        invalidateFilter();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            const auto it = m_looks.constFind(section);
            if (it != m_looks.cend() && it->hasCaption) return it->caption;
        }
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }

    // The order of cases matters. A column with choices answers the choices, alignment and display
    // roles first. Then a text function formats the edit value unless the column shows only an
    // icon. Then an icon function supplies the decoration and blanks the text of icon-only
    // columns. Everything else falls through to the source.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto it = m_looks.constFind(index.column());
        if (it != m_looks.cend() && !it->choices.isEmpty()) {
            if (role == ChoicesRole) return QVariant::fromValue(it->choices);
            if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter); // a name
            if (role == Qt::DisplayRole) {
                // The display is the text of the first choice whose value equals the edit value as
                // strings; with choices {1:"Open", 2:"Closed"} a stored 2 shows "Closed". A null
                // value or one with no matching choice shows empty.
                const QVariant v = QSortFilterProxyModel::data(index, Qt::EditRole);
                for (const DataGrid::Choice &c : it->choices)
                    if (!v.isNull() && c.value.toString() == v.toString()) return c.text;
                return QString();
            }
        }
        if (it != m_looks.cend() && it->text && role == Qt::DisplayRole && !(it->icon && it->iconOnly))
            return it->text(QSortFilterProxyModel::data(index, Qt::EditRole));
        if (it != m_looks.cend() && it->icon) {
            if (role == Qt::DecorationRole) return it->icon(QSortFilterProxyModel::data(index, Qt::EditRole));
            if (role == Qt::DisplayRole && it->iconOnly) return {};
        }
        const QVariant v = QSortFilterProxyModel::data(index, role);
        // Strings pass unchanged; numbers, dates and Decimals are formatted by textOf.
        if (role == Qt::DisplayRole && v.isValid() && v.typeId() != QMetaType::QString) return textOf(v);
        // Right alignment is only a default for numeric values when the source gives no alignment;
        // choice columns never reach this line and stay left-aligned.
        if (role == Qt::TextAlignmentRole && !v.isValid() && isNumber(QSortFilterProxyModel::data(index, Qt::EditRole)))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return v;
    }

protected:
    // Every filter must match, so the columns are joined by AND. The cell text is upper-cased by
    // TurkishText::upper, as the pattern was in applyFilters, so both sides are compared in the
    // same case.
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
            const QModelIndex cell = sourceModel()->index(sourceRow, it.key(), sourceParent);
            if (!matches(TurkishText::upper(textOf(cell.data(Qt::DisplayRole))), it.value())) return false;
        }
        return true;
    }

private:
    QHash<int, Look> m_looks;
    QHash<int, QString> m_filters;
};

// In-place editing: Enter stores the cell and moves on to the next one. A column with entries
// is edited by a drop-down.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A column with choices gets a combo box that holds each choice's text with its value as item
    // data; every other column gets the standard editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto choices = index.data(ChoicesRole).value<QList<DataGrid::Choice>>();
        if (choices.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        for (const DataGrid::Choice &c : choices) combo->addItem(c.text, c.value);
        combo->setMaxVisibleItems(20);
        return combo;
    }
    // Selects the item whose data equals the cell's edit value as strings. With no match or a null
    // value the combo is left with no selection (index -1).
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo) return QStyledItemDelegate::setEditorData(editor, index);
        const QVariant v = index.data(Qt::EditRole);
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0 && !v.isNull(); ++i)
            if (combo->itemData(i).toString() == v.toString()) found = i;
        combo->setCurrentIndex(found);
    }
    // With nothing selected the cell is left alone. The model is written only when the picked
    // value differs as text, so opening and closing the editor without a change does not call
    // setData.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo) return QStyledItemDelegate::setModelData(editor, model, index);
        if (combo->currentIndex() < 0) return;
        const QVariant picked = combo->currentData();
        if (picked.toString() != index.data(Qt::EditRole).toString()) model->setData(index, picked, Qt::EditRole);
    }

protected:
    // Return and Enter commit the value and then ask the view to edit the next item instead of
    // just closing; other keys, such as Escape and Tab, go to the base filter.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

// The summaries under one band, aligned with its columns.
class GridFooter : public QWidget {
public:
    // text and align come from DataGrid per logical column; the footer reads the view's header on
    // every paint, so it follows resizing, moving and scrolling.
    GridFooter(QTableView *view, std::function<QString(int)> text, std::function<int(int)> align, QWidget *parent)
        : QWidget(parent), m_view(view), m_text(std::move(text)), m_align(std::move(align))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // Only the height matters here; the layout gives the footer the width of the band above it.
    QSize sizeHint() const override { return {0, fontMetrics().height() + 8}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::WindowText));
        const QHeaderView *h = m_view->horizontalHeader();
        // Section positions are relative to the view's viewport, so the viewport's x offset inside
        // the view lines the footer up with the cells.
        const int x0 = m_view->viewport()->x();
        // The walk goes in visual order, so the run-on below looks at the columns that are really
        // to the right.
        for (int visual = 0; visual < h->count(); ++visual) {
            const int i = h->logicalIndex(visual);
            if (h->isSectionHidden(i)) continue;
            const QString t = m_text(i);
            if (t.isEmpty()) continue;
            const int align = m_align(i);
            // With 60 pixels for a left-aligned "Total: 12" followed by two empty 80-pixel
            // columns, the text gets 220 pixels before it is elided.
            int width = h->sectionSize(i);
            // A left-aligned text may run on over the next columns that show nothing.
            for (int next = visual + 1; align == Qt::AlignLeft && next < h->count(); ++next) {
                const int j = h->logicalIndex(next);
                if (h->isSectionHidden(j)) continue;
                if (!m_text(j).isEmpty()) break;
                width += h->sectionSize(j);
            }
            // The rectangle is inset four pixels on each side and starts at y = 1, below the
            // separator line drawn at the top.
            const QRect r = QRect(x0 + h->sectionViewportPosition(i), 1, width, height() - 1).adjusted(4, 0, -4, 0);
            p.drawText(r, align | Qt::AlignVCenter, fontMetrics().elidedText(t, Qt::ElideRight, r.width()));
        }
    }

private:
    QTableView *m_view;
    std::function<QString(int)> m_text;
    std::function<int(int)> m_align;
};

} // namespace datagrid_detail

using namespace datagrid_detail;

DataGrid::DataGrid(QWidget *parent) : QFrame(parent)
{
    Decimal::registerType();
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_proxy = new GridProxy(this);
    m_left = new GridView(Band::Left, this);
    m_middle = new GridView(Band::Middle, this);
    m_right = new GridView(Band::Right, this);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hint = new QLabel(this);
    // A zero-interval single-shot timer folds several row changes from one pass of the event loop
    // into one fetchAsNeeded call once control returns.
    m_fetchTimer = new QTimer(this);
    m_fetchTimer->setSingleShot(true);
    m_fetchTimer->setInterval(0);
    connect(m_fetchTimer, &QTimer::timeout, this, &DataGrid::fetchAsNeeded);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Row 0 holds the three bands and the vertical bar, row 1 their footers, and row 2 the
    // horizontal bar under the middle band only. Column 1 stretches, so the side bands keep their
    // fixed widths.
    const QList<GridView *> all = views();
    for (int i = 0; i < 3; ++i) {
        GridView *v = all.at(i);
        setupView(v);
        m_footers[i] = new GridFooter(
            v, [this](int c) { return footerText(c); }, [this](int c) { return alignmentOfFooter(c); }, this);
        m_footers[i]->hide();
        grid->addWidget(v, 0, i);
        grid->addWidget(m_footers[i], 1, i);
    }
    grid->addWidget(m_vbar, 0, 3);
    grid->addWidget(m_hbar, 2, 1);
    grid->setColumnStretch(1, 1);
    // The side bands stay hidden until updateBandWidths finds columns in them, and the outer bars
    // until syncScrollBars finds a range.
    m_left->hide();
    m_right->hide();
    m_vbar->hide();
    m_hbar->hide();

    // The hint lies over the filter strip as a placeholder and lets clicks through to the editors
    // beneath it.
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint->setAutoFillBackground(true);
    m_hint->setBackgroundRole(QPalette::Base);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    m_hint->setIndent(6);
    m_hint->hide();

    // One proxy feeds all bands, and the side bands share the middle's selection model, so the
    // current cell and selected row are the same everywhere and only the middle's selection
    // signals need watching.
    m_middle->setModel(m_proxy);
    m_left->setModel(m_proxy);
    m_right->setModel(m_proxy);
    m_left->setSelectionModel(m_middle->selectionModel());
    m_right->setSelectionModel(m_middle->selectionModel());

    // The bands scroll together; the outer scroll bars stand for the middle band.
    for (GridView *v : all) {
        // m_syncing stops recursion: setting another band's bar re-enters this lambda for that
        // bar, which then returns at once.
        connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, v](int value) {
            if (m_syncing) return;
            m_syncing = true;
            for (GridView *o : views())
                if (o != v) o->verticalScrollBar()->setValue(value);
            m_vbar->setValue(value);
            m_syncing = false;
        });
        // When a side band's range changes, for example after rows arrive, its position is set
        // back to the middle's value.
        connect(v->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this, v] {
            if (v != m_middle) v->verticalScrollBar()->setValue(m_middle->verticalScrollBar()->value());
        });
    }
    // The outer bars copy the middle's range whenever it changes. Moving an outer bar sets the
    // middle band, which then reaches the other bands through the lambda above.
    connect(m_middle->verticalScrollBar(), &QScrollBar::rangeChanged, this, &DataGrid::syncScrollBars);
    connect(m_middle->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &DataGrid::syncScrollBars);
    connect(m_vbar, &QScrollBar::valueChanged, m_middle->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, m_middle->horizontalScrollBar(), &QScrollBar::setValue);
    // Horizontal scrolling concerns only the middle band, so only its filter editors and footer
    // are moved along.
    connect(m_middle->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        m_hbar->setValue(value);
        m_middle->filterHeader()->placeEditors();
        m_footers[1]->update();
    });

    // m_jumping keeps the type-to-jump prefix while typeToJump itself moves the cursor; any other
    // move starts a new search. currentRowChanged carries the source row and fires on a row change
    // or a first current index, not on a column move within the same row.
    connect(m_middle->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (!m_jumping) m_search.clear();
                if (current.row() != previous.row() || !previous.isValid())
                    emit currentRowChanged(current.isValid() ? m_proxy->mapToSource(current).row() : -1);
            });

    // Any change in the shown rows marks the summaries stale and schedules a fetch, which also
    // recomputes them when summaries exist.
    auto rowsChanged = [this] {
        m_summaryDirty = true;
        scheduleFetch();
    };
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, rowsChanged);
    // A reset may bring different columns, so the column settings are applied again before the
    // rows are handled.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this, rowsChanged] {
        applyColumns();
        rowsChanged();
    });
    connect(m_proxy, &QAbstractItemModel::columnsInserted, this, &DataGrid::applyColumns);
    connect(m_proxy, &QAbstractItemModel::columnsRemoved, this, &DataGrid::applyColumns);
    // A focus change anywhere may enter or leave a filter editor, which hides or shows the hint.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateHint(); });
}

// Closing the window moves the focus and the views may still report while they go away,
// after this object's members are gone: nothing of it may answer any more.
DataGrid::~DataGrid()
{
    m_fetchTimer->stop();
    disconnect(qApp, nullptr, this, nullptr);
    m_proxy->disconnect(this);
    m_middle->selectionModel()->disconnect(this);
    for (GridView *v : views()) {
        v->removeEventFilter(this);
        v->disconnect(this);
        v->verticalScrollBar()->disconnect(this);
        v->horizontalScrollBar()->disconnect(this);
        v->filterHeader()->disconnect(this);
        // The header callbacks are std::function members rather than Qt connections, so disconnect
        // does not reach them and they are cleared by hand.
        v->filterHeader()->edited = nullptr;
        v->filterHeader()->leave = nullptr;
        v->filterHeader()->placed = nullptr;
    }
}

// Every band gets the same setup: whole-row single selection, no editing until setReadOnly enables
// it, a fixed row height from the font, its own scroll bars off because the outer ones stand in,
// and context menus and keys routed through this grid.
void DataGrid::setupView(GridView *v)
{
    v->setFrameShape(QFrame::NoFrame);
    v->setItemDelegate(new GridDelegate(v));
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setAlternatingRowColors(true);
    v->setWordWrap(false);
    v->setCornerButtonEnabled(false);
    v->setSortingEnabled(false);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Vertical steps are whole rows, and 612 fixes all rows at one height, so a vertical scroll
    // value means the same row in every band.
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    v->horizontalHeader()->setStretchLastSection(false);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses in any band reach DataGrid::eventFilter first.
    v->installEventFilter(this);
    // A side band takes its width from setFixedWidth in updateBandWidths and grows only in height.
    if (v->band != Band::Middle) v->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    FilterHeader *h = v->filterHeader();
    h->edited = [this](int column, const QString &text) { onFilterEdited(column, text); };
    // leave returns the focus from a filter editor to its own band.
    h->leave = [v] { v->setFocus(Qt::OtherFocusReason); };
    h->placed = [this] { placeHint(); };
    // A side band's width follows its columns, while the middle band stretches instead.
    if (v->band != Band::Middle) connect(h, &QHeaderView::sectionResized, this, [this] { updateBandWidths(); });

    connect(v, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowDoubleClicked(m_proxy->mapToSource(index).row()); });
    // A right-click first makes the clicked cell current, so a menu acts on that row; outside any
    // cell the row passed is -1.
    connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint &pos) {
        const QModelIndex index = v->indexAt(pos);
        if (index.isValid()) setCurrentViewIndex(index);
        emit contextMenuRequested(index.isValid() ? m_proxy->mapToSource(index).row() : -1,
                                  v->viewport()->mapToGlobal(pos));
    });
}

QList<GridView *> DataGrid::views() const { return {m_left, m_middle, m_right}; }

GridView *DataGrid::viewOf(Band band) const { return views().at(bandIndex(band)); }

QTableView *DataGrid::view() const { return m_middle; }

// Only a DatasetModel has its failed signal shown as an error box. Columns are applied and the
// first rows fetched directly, without waiting for the timer.
void DataGrid::setModel(QAbstractItemModel *model)
{
    m_model = model;
    if (auto *dataModel = qobject_cast<DatasetModel *>(model))
        connect(dataModel, &DatasetModel::failed, this,
                [this](const QString &text) { Messages::error(this, text, QApplication::applicationDisplayName()); });
    m_proxy->setSourceModel(model);
    applyColumns();
    m_summaryDirty = true;
    fetchAsNeeded();
}

QAbstractItemModel *DataGrid::model() const { return m_model; }

// ---- columns

DataGrid::ColumnSetting DataGrid::setting(const QString &name) const
{
    // A column without a setting gets the defaults, and it is visible only until setColumns has
    // been called, after which only listed columns show.
    const auto it = m_settings.constFind(name);
    if (it != m_settings.cend()) return *it;
    ColumnSetting s;
    s.visible = !m_onlyListed;
    return s;
}

// Replaces all settings and the order and switches to only-listed mode, which the setters here do
// not switch off, so columns missing from the list stay hidden, even ones added later. An empty
// caption counts as no caption, so the model's header name shows.
void DataGrid::setColumns(const QList<Column> &columns)
{
    m_settings.clear();
    m_order.clear();
    m_onlyListed = true;
    for (const Column &c : columns) {
        ColumnSetting s;
        s.hasCaption = !c.caption.isEmpty();
        s.caption = c.caption;
        s.width = c.width;
        s.band = c.band;
        m_settings.insert(c.name, s);
        m_order.append(c.name);
    }
    applyColumns();
}

void DataGrid::setColumnCaption(const QString &name, const QString &caption)
{
    // Starts from the current or default setting, so the other fields are kept; each setter below
    // follows the same pattern and re-applies all columns. Here hasCaption becomes true even for
    // an empty caption, which blanks the header.
    ColumnSetting s = setting(name);
    s.hasCaption = true;
    s.caption = caption;
    m_settings.insert(name, s);
    applyColumns();
}

void DataGrid::setColumnWidth(const QString &name, int width)
{
    ColumnSetting s = setting(name);
    s.width = width;
    m_settings.insert(name, s);
    applyColumns();
}

void DataGrid::setColumnVisible(const QString &name, bool visible)
{
    ColumnSetting s = setting(name);
    s.visible = visible;
    m_settings.insert(name, s);
    applyColumns();
}

void DataGrid::setColumnBand(const QString &name, Band band)
{
    ColumnSetting s = setting(name);
    s.band = band;
    m_settings.insert(name, s);
    applyColumns();
}

// Names not found in the model are skipped by applyColumns, and unnamed columns follow in model
// order.
void DataGrid::setColumnOrder(const QStringList &names)
{
    m_order = names;
    applyColumns();
}

void DataGrid::setColumnText(const QString &name, std::function<QString(const QVariant &)> text)
{
    ColumnSetting s = setting(name);
    s.text = std::move(text);
    m_settings.insert(name, s);
    applyColumns();
}

void DataGrid::setColumnChoices(const QString &name, const QList<Choice> &choices)
{
    ColumnSetting s = setting(name);
    s.choices = choices;
    m_settings.insert(name, s);
    applyColumns();
}

void DataGrid::setColumnIcon(const QString &name, std::function<QIcon(const QVariant &)> icon, bool iconOnly)
{
    ColumnSetting s = setting(name);
    s.icon = std::move(icon);
    s.iconOnly = iconOnly;
    m_settings.insert(name, s);
    applyColumns();
}

// Columns are found by the source model's horizontal display header, not by caption, with a linear
// scan in which the first match wins when names repeat.
int DataGrid::columnIndex(const QString &name) const
{
    if (!m_model) return -1;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (columnName(c) == name) return c;
    return -1;
}

QString DataGrid::columnName(int column) const
{
    return m_model ? m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

// The caption as shown, that is, after the proxy's looks.
QString DataGrid::columnCaption(int column) const
{
    return m_proxy->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

DataGrid::Band DataGrid::bandOf(int column) const { return setting(columnName(column)).band; }

// Gives the visible logical columns in screen order: the left band first, then the middle, then
// the right, each by visual index. This is the single column sequence used for arrow-key crossing
// and default columns.
QList<int> DataGrid::visibleColumns() const
{
    QList<int> out;
    for (GridView *v : views()) {
        const QHeaderView *h = v->horizontalHeader();
        for (int visual = 0; visual < h->count(); ++visual) {
            const int logical = h->logicalIndex(visual);
            if (!h->isSectionHidden(logical)) out.append(logical);
        }
    }
    return out;
}

void DataGrid::applyColumns()
{
    const int n = m_proxy->columnCount();
    QHash<int, GridProxy::Look> looks;
    QList<int> order;
    // Named columns come first in m_order's order, without duplicates or unknown names, and then
    // every other column in model order. With columns a to e and order {"c","a"} the visual order
    // becomes c, a, b, d, e.
    for (const QString &name : std::as_const(m_order)) {
        const int c = columnIndex(name);
        if (c >= 0 && !order.contains(c)) order.append(c);
    }
    for (int c = 0; c < n; ++c) {
        const ColumnSetting s = setting(columnName(c));
        looks.insert(c, {s.hasCaption, s.caption, s.icon, s.iconOnly, s.text, s.choices});
        if (!order.contains(c)) order.append(c);
    }
    m_proxy->setLooks(looks);
    for (GridView *v : views()) {
        QHeaderView *h = v->horizontalHeader();
        // Moves go from the left, so after step i the first i+1 visual sections already match.
        // Every band gets the same order, and hiding decides which band shows each column.
        for (int i = 0; i < order.size() && i < h->count(); ++i) {
            const int from = h->visualIndex(order.at(i));
            if (from != i) h->moveSection(from, i);
        }
        for (int c = 0; c < n; ++c) {
            const ColumnSetting s = setting(columnName(c));
            // Each column is shown in exactly one band, the one its setting names, or in none when
            // it is not visible.
            v->setColumnHidden(c, !(s.visible && s.band == v->band));
            // A width of zero or less keeps the column's current width.
            if (s.width > 0) v->setColumnWidth(c, s.width);
        }
    }
    // Band widths, filter editors and footers depend on the new columns, so they are redone after
    // them.
    updateBandWidths();
    applyFilters();
    m_summaryDirty = true;
    summariesChanged();
}

// A side band is exactly as wide as its shown sections. With none left, the band and its footer
// are hidden, and the footer also needs at least one summary to show.
void DataGrid::updateBandWidths()
{
    for (GridView *v : {m_left, m_right}) {
        const int width = v->horizontalHeader()->length();
        v->setFixedWidth(width);
        v->setVisible(width > 0);
        m_footers[bandIndex(v->band)]->setVisible(width > 0 && !m_summaries.isEmpty());
    }
    placeHint();
}

// The outer bars copy the middle band's range and steps, and each is hidden when there is nothing
// to scroll.
void DataGrid::syncScrollBars()
{
    const QScrollBar *v = m_middle->verticalScrollBar();
    m_vbar->setRange(v->minimum(), v->maximum());
    m_vbar->setPageStep(v->pageStep());
    m_vbar->setSingleStep(v->singleStep());
    m_vbar->setValue(v->value());
    m_vbar->setVisible(v->maximum() > v->minimum());
    const QScrollBar *h = m_middle->horizontalScrollBar();
    m_hbar->setRange(h->minimum(), h->maximum());
    m_hbar->setPageStep(h->pageStep());
    m_hbar->setSingleStep(h->singleStep());
    m_hbar->setValue(h->value());
    m_hbar->setVisible(h->maximum() > h->minimum());
}

// ---- rows

int DataGrid::rowCount() const { return m_proxy->rowCount(); }

// Maps a proxy (filtered) row to the source row; cellText also takes a proxy row.
int DataGrid::sourceRow(int viewRow) const { return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row(); }

QString DataGrid::cellText(int viewRow, int column) const
{
    return m_proxy->index(viewRow, column).data(Qt::DisplayRole).toString();
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_middle->selectionModel()->currentIndex();
    return current.isValid() ? m_proxy->mapToSource(current).row() : -1;
}

// Takes a source row. A row that is filtered out or out of range leaves the current cell as it
// was. The current column is kept, or else the first visible column (column 0 when none is
// visible) is used.
void DataGrid::setCurrentRow(int row)
{
    if (!m_model) return;
    const QModelIndex source = m_model->index(row, 0);
    const QModelIndex index = m_proxy->mapFromSource(source);
    if (!index.isValid()) return;
    const QModelIndex current = m_middle->selectionModel()->currentIndex();
    const QList<int> cols = visibleColumns();
    int column = current.isValid() ? current.column() : cols.value(0, 0);
    setCurrentViewIndex(m_proxy->index(index.row(), column));
}

QString DataGrid::currentColumnName() const
{
    const QModelIndex current = m_middle->selectionModel()->currentIndex();
    return current.isValid() ? columnName(current.column()) : QString();
}

void DataGrid::setCurrentColumn(const QString &name)
{
    const int column = columnIndex(name);
    if (column < 0) return;
    const QModelIndex current = m_middle->selectionModel()->currentIndex();
    setCurrentViewIndex(m_proxy->index(current.isValid() ? current.row() : 0, column));
}

// Makes the index current, selects its whole row, and scrolls the band that shows its column; the
// shared selection model updates all bands.
void DataGrid::setCurrentViewIndex(const QModelIndex &index)
{
    if (!index.isValid()) return;
    m_middle->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    viewOf(bandOf(index.column()))->scrollTo(index);
}

// When there are rows but no current cell, the first row at the first visible column becomes
// current, so keys work right away.
void DataGrid::ensureCurrent()
{
    if (m_middle->selectionModel()->currentIndex().isValid() || m_proxy->rowCount() == 0) return;
    const QList<int> cols = visibleColumns();
    if (!cols.isEmpty()) setCurrentViewIndex(m_proxy->index(0, cols.first()));
}

// Fetches until the proxy reports no more, and stops when a fetch adds no source rows, so a model
// that keeps claiming more cannot loop forever.
void DataGrid::fetchAll()
{
    while (m_model && m_proxy->canFetchMore({})) {
        const int before = m_model->rowCount();
        m_proxy->fetchMore({});
        if (m_model->rowCount() == before) break;
    }
}

void DataGrid::scheduleFetch() { m_fetchTimer->start(); }

// Fetches until the rows shown fill the middle band (or everything when a summary needs it).
void DataGrid::fetchAsNeeded()
{
    // Stopping the timer lets a direct call replace a scheduled one that is still pending.
    m_fetchTimer->stop();
    if (!m_model) return;
    if (!m_summaries.isEmpty()) {
        fetchAll();
    } else {
        while (m_proxy->canFetchMore({})) {
            const int rows = m_proxy->rowCount();
            // The band is full once the bottom of its last row lies below the viewport; with no
            // rows yet, a fetch is always tried. With 20-pixel rows in an unscrolled 300-pixel
            // viewport, 15 rows end at 300, so fetching goes on, and 16 rows end at 320, so it
            // stops.
            if (rows > 0) {
                const int bottom = m_middle->rowViewportPosition(rows - 1) + m_middle->rowHeight(rows - 1);
                if (bottom > m_middle->viewport()->height()) break;
            }
            const int before = m_model->rowCount();
            m_proxy->fetchMore({});
            if (m_model->rowCount() == before) break;
        }
    }
    // This runs after fetching because the first rows may just have arrived.
    ensureCurrent();
    if (m_summaryDirty && !m_summaries.isEmpty()) computeSummaries();
    updateHint();
}

// ---- behaviour

void DataGrid::setReadOnly(bool readOnly)
{
    // A read-only grid uses Enter to activate a row and typing to jump. An editable one opens
    // editors on a double click, the edit key, any typed key, or a click on a selected cell.
    m_readOnly = readOnly;
    const auto triggers = readOnly ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;
    for (GridView *v : views()) v->setEditTriggers(triggers);
}

bool DataGrid::isReadOnly() const { return m_readOnly; }

void DataGrid::setAlternatingRowColors(bool on)
{
    for (GridView *v : views()) v->setAlternatingRowColors(on);
}

// Only key presses in the band views are handled here; everything else, the filter editors
// included since they are not GridViews, goes to the base class. The order is Enter, then
// type-to-jump, then band crossing.
bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    auto *v = dynamic_cast<GridView *>(watched);
    if (event->type() != QEvent::KeyPress || !v) return QFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // While a cell editor is open, Enter belongs to the delegate. Otherwise Enter is consumed here
    // even when there is no current cell.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !v->editing()) {
        const QModelIndex current = v->currentIndex();
        if (m_readOnly) {
            if (current.isValid()) emit rowActivated(m_proxy->mapToSource(current).row());
        } else if (current.isValid()) {
            v->edit(current);
        }
        return true;
    }
    if (typeToJump(key)) return true;
    return crossBand(v, key);
}

// Works only in a read-only grid. Each printable key is added to a search prefix, and the current
// column is scanned from the top for the first display text that starts with it after
// TurkishText::upper. With rows "Adana" and "Ankara", typing "a" goes to Adana, and "n" then goes
// to Ankara with prefix "AN".
bool DataGrid::typeToJump(QKeyEvent *e)
{
    if (!m_readOnly) return false;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Escape) {
        // Backspace and Escape are consumed only while a search is in progress; otherwise they
        // keep their usual meaning.
        if (m_search.isEmpty()) return false;
        if (e->key() == Qt::Key_Backspace)
            m_search.chop(1);
        else
            m_search.clear();
        return true;
    }
    const QString text = e->text();
    // Control, Alt and Meta combinations are left for shortcuts.
    if (text.isEmpty() || !text.at(0).isPrint() ||
        (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QModelIndex current = m_middle->selectionModel()->currentIndex();
    const int column = current.isValid() ? current.column() : visibleColumns().value(0, -1);
    // With no visible column the key is still consumed.
    if (column < 0) return true;
    const QString wanted = TurkishText::upper(m_search + text);
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        if (TurkishText::upper(m_proxy->index(row, column).data(Qt::DisplayRole).toString()).startsWith(wanted)) {
            // The prefix grows only when a row matches, so a miss leaves the search unchanged.
            m_search += text;
            // m_jumping stops the currentChanged handler from clearing m_search during this move.
            m_jumping = true;
            setCurrentViewIndex(m_proxy->index(row, column));
            m_jumping = false;
            return true;
        }
    }
    return true; // no row starts so: the key is dropped
}

// Left and Right move the cell cursor across the bands as if they were one table.
bool DataGrid::crossBand(GridView *view, QKeyEvent *e)
{
    if (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right) return false;
    // Shift or Ctrl arrows keep the view's own behaviour. The keypad flag is ignored, so keypad
    // arrows count as plain ones.
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) return false;
    const QList<int> cols = visibleColumns();
    const int pos = static_cast<int>(cols.indexOf(current.column()));
    const int next = pos + (e->key() == Qt::Key_Right ? 1 : -1);
    // At the first or last visible column the view handles the key itself.
    if (pos < 0 || next < 0 || next >= cols.size()) return false;
    GridView *target = viewOf(bandOf(cols.at(next)));
    // A step inside the same band is left to the view's own navigation. Only a step into another
    // band is done here: from the last middle column, Right moves the cursor and the focus to the
    // first right column.
    if (target == view && bandOf(current.column()) == view->band) return false;
    setCurrentViewIndex(m_proxy->index(current.row(), cols.at(next)));
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

// ---- filter row

void DataGrid::setFilterRowVisible(bool visible)
{
    m_filterVisible = visible;
    for (GridView *v : views()) {
        v->filterHeader()->setFilterVisible(visible);
        // The header height has just changed, so the view is laid out again at once.
        v->relayout();
    }
    updateHint();
}

bool DataGrid::isFilterRowVisible() const { return m_filterVisible; }

void DataGrid::setFilterHint(const QString &hint)
{
    m_hintText = hint;
    m_hint->setText(hint);
    updateHint();
}

// Filters are stored by column name, and an empty text removes one. The handler is told after the
// change, and rows are fetched again because filtering may have left the band underfilled.
void DataGrid::setFilterText(const QString &name, const QString &text)
{
    if (text.isEmpty())
        m_filters.remove(name);
    else
        m_filters.insert(name, text);
    applyFilters();
    if (m_filterHandler) m_filterHandler();
    fetchAsNeeded();
}

void DataGrid::setFilterHandler(std::function<void()> handler)
{
    // With a handler set, applyFilters gives the proxy no filters, so row filtering is left to the
    // handler, which can read filterText.
    m_filterHandler = std::move(handler);
    applyFilters();
}

QString DataGrid::filterText(const QString &name) const { return m_filters.value(name); }

void DataGrid::clearFilter()
{
    // The handler is called only when there was a filter to clear.
    const bool had = !m_filters.isEmpty();
    m_filters.clear();
    applyFilters();
    if (had && m_filterHandler) m_filterHandler();
    fetchAsNeeded();
}

// Does nothing when the column is hidden or the filter row is off, because its editor is then not
// visible.
void DataGrid::focusFilter(const QString &name)
{
    const int column = columnIndex(name);
    if (column < 0) return;
    if (QLineEdit *e = viewOf(bandOf(column))->filterHeader()->editor(column); e && e->isVisible()) {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
    }
}

// Editors report logical columns, but the filter is stored by name, so it survives column moves
// and model resets.
void DataGrid::onFilterEdited(int column, const QString &text) { setFilterText(columnName(column), text); }

// A filter whose column is not in the model stays stored but inactive. Editor texts are synced in
// every band, including columns hidden there.
void DataGrid::applyFilters()
{
    QHash<int, QString> filters;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const int column = columnIndex(it.key());
        if (column >= 0) filters.insert(column, TurkishText::upper(it.value()));
    }
    for (GridView *v : views())
        for (int c = 0; c < m_proxy->columnCount(); ++c) v->filterHeader()->setEditorText(c, filterText(columnName(c)));
    m_proxy->setFilters(m_filterHandler ? QHash<int, QString>() : filters);
    updateHint();
}

void DataGrid::placeHint()
{
    // A hidden hint is not placed; updateHint shows it and then places it.
    if (m_hint->isHidden()) return;
    const FilterHeader *h = m_middle->filterHeader();
    const int fh = h->filterHeight();
    // The hint covers the filter strip of the middle header, and it is stretched from the left
    // edge of the first shown band to the right edge of the last so it spans all bands; raise
    // keeps it above the editors.
    const int y = h->mapTo(this, QPoint(0, h->height() - fh)).y();
    const QWidget *first = m_left->isHidden() ? static_cast<QWidget *>(m_middle) : m_left;
    const QWidget *last = m_right->isHidden() ? static_cast<QWidget *>(m_middle) : m_right;
    const int x = first->geometry().left();
    m_hint->setGeometry(x, y, last->geometry().right() - x + 1, fh);
    m_hint->raise();
}

void DataGrid::updateHint()
{
    const QWidget *focus = QApplication::focusWidget();
    // A filter editor of another grid does not count: the focus widget must carry the tag and lie
    // inside this grid.
    const bool filterFocused = focus && focus->property(filterEditorTag).toBool() && isAncestorOf(focus);
    // The hint shows only over a visible, empty, unfocused filter row that has hint text.
    const bool show = m_filterVisible && !m_hintText.isEmpty() && m_filters.isEmpty() && !filterFocused;
    m_hint->setVisible(show);
    placeHint();
}

// ---- footer

void DataGrid::setSummary(const QString &name, Summary kind, const QString &prefix, int decimals)
{
    // Summary::None removes the summary. Decimals below zero pick a default, 2 for Sum and 0 for
    // other kinds. The scheduled fetch loads all rows, because summaries are taken over every row.
    if (kind == Summary::None) {
        m_summaries.remove(name);
    } else {
        SummarySetting s;
        s.kind = kind;
        s.prefix = prefix;
        s.decimals = decimals >= 0 ? decimals : (kind == Summary::Sum ? 2 : 0);
        m_summaries.insert(name, s);
    }
    m_summaryDirty = true;
    summariesChanged();
    scheduleFetch();
}

QString DataGrid::summaryText(const QString &name)
{
    // Every row is loaded first, so the value covers the whole filtered model; an unknown name
    // gives an empty string.
    fetchAll();
    if (m_summaryDirty) computeSummaries();
    return m_summaryCache.value(columnIndex(name));
}

void DataGrid::setFooterText(const QString &name, const QString &text)
{
    if (text.isEmpty())
        m_footerTexts.remove(name);
    else
        m_footerTexts.insert(name, text);
    summariesChanged();
}

void DataGrid::summariesChanged()
{
    // Footers show when there is any summary or fixed text, and a side footer only while its band
    // is shown.
    const bool on = !m_summaries.isEmpty() || !m_footerTexts.isEmpty();
    m_footers[bandIndex(Band::Middle)]->setVisible(on);
    m_footers[bandIndex(Band::Left)]->setVisible(on && !m_left->isHidden());
    m_footers[bandIndex(Band::Right)]->setVisible(on && !m_right->isHidden());
    for (GridFooter *f : m_footers) f->update();
}

void DataGrid::computeSummaries()
{
    m_summaryCache.clear();
    m_summaryDirty = false;
    const int rows = m_proxy->rowCount();
    for (auto it = m_summaries.cbegin(); it != m_summaries.cend(); ++it) {
        const int column = columnIndex(it.key());
        if (column < 0) continue;
        const SummarySetting &s = it.value();
        // Each column is summed in integer units of 10^decimals, and every value is rounded to
        // that scale before it is added: with 0 decimals, 2.5 and 1.5 give 3 + 2 = 5.
        qint64 scale = 1;
        for (int i = 0; i < s.decimals; ++i) scale *= 10;
        qint64 units = 0;
        if (s.kind == Summary::Count) {
            // Count is the number of filtered rows loaded, scaled so it is formatted like the
            // other kinds.
            units = rows * scale;
        } else {
            for (int row = 0; row < rows; ++row) {
                const QVariant v = m_proxy->index(row, column).data(Qt::EditRole);
                // Invalid and null cells add nothing; a Decimal is rescaled to the summary's
                // decimals.
                if (!v.isValid() || v.isNull()) continue;
                if (v.userType() == qMetaTypeId<Decimal>()) {
                    units += v.value<Decimal>().rescaled(s.decimals).units;
                    continue;
                }
                // Other values are read as double, or as text with commas removed, so "1,234.5"
                // gives 1234.5; text that cannot be parsed adds nothing.
                bool ok = false;
                double d = v.toDouble(&ok);
                if (!ok) d = v.toString().remove(QLatin1Char(',')).toDouble(&ok);
                if (ok) units += std::llround(d * static_cast<double>(scale));
            }
        }
        // Cached by column index; footerText and summaryText read the cache until rows or columns
        // change again.
        m_summaryCache.insert(column, s.prefix + Formats::amount(static_cast<double>(units) / scale, s.decimals));
    }
    for (GridFooter *f : m_footers) f->update();
}

QString DataGrid::footerText(int column) const
{
    // A fixed footer text for the column wins over its summary.
    const auto given = m_footerTexts.constFind(columnName(column));
    return given != m_footerTexts.cend() ? *given : m_summaryCache.value(column);
}

int DataGrid::alignmentOfFooter(int column) const
{
    const auto it = m_summaries.constFind(columnName(column));
    // Sums are right-aligned under their numbers. Counts and fixed texts are left-aligned, so they
    // may run on over empty neighbouring columns.
    return it != m_summaries.cend() && it->kind == Summary::Sum ? int(Qt::AlignRight) : int(Qt::AlignLeft);
}

// ---- events

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeHint();
    // A new height changes how many rows fill the middle band, so a fetch is scheduled rather than
    // done inside the event.
    scheduleFetch();
}

void DataGrid::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    updateHint();
    // Once shown, the viewport has its real height, so a fetch is scheduled to fill the band.
    scheduleFetch();
}
