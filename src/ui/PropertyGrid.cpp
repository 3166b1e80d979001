/*
 * Builds a two-column property editor inside a scroll area. Each row pairs a caption label with an
 * editor chosen by EditorKind in a QGridLayout, where the 1-pixel spacing shows the content's
 * colour as grid lines and a stretching filler stays below the last row. Rows live in m_rowList
 * and are found by key through m_index. The editors' events are filtered here, so focus loss, Tab,
 * Backtab and Enter commit and move between rows. display() puts a value into an editor and
 * records what read() then gives back as the committed value. commit() compares read() with that
 * value and emits valueChanged only on a real change, while m_setting suppresses commits during
 * the grid's own updates.
 */
#include "ui/PropertyGrid.h"

#include "core/Decimal.h"
#include "core/Formats.h"
#include "core/TurkishText.h"
#include "ui/DateField.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// The content's window colour shows through the 1-pixel margins and spacing of the layout, drawing
// the lines between cells.
const QColor lineColor(0xc9, 0xce, 0xd3);
const QColor captionBackground(0xf3, 0xf5, 0xf7);
const QColor categoryBackground(0xdf, 0xe3, 0xe7);
const int rowHeight = 24;

// Invalid, null, a null date or time, and an empty string all count as empty; a numeric zero or
// false does not.
bool isEmptyValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    case QMetaType::QString:
        return v.toString().isEmpty();
    default:
        return false;
    }
}

// Two empty values are equal whatever their types; otherwise values are compared by their string
// forms, so the int 5 and the string "5" match.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool ea = isEmptyValue(a);
    const bool eb = isEmptyValue(b);
    if (ea || eb) return ea == eb;
    return a.toString() == b.toString();
}

// Accepts a QDate, the date part of a QDateTime, or text parsed by Formats::parseDate.
QDate toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return Formats::parseDate(v.toString());
}

QTime toTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime) return v.toTime();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
    return Formats::parseTime(v.toString());
}

// A Decimal passes through, rescaled to the row's decimals, with ok set true. Text loses its
// commas before parsing, so "1,234.5" parses as 1234.5 and is then rescaled.
Decimal toDecimal(const QVariant &v, int decimals, bool *ok)
{
    if (v.userType() == qMetaTypeId<Decimal>()) {
        *ok = true;
        return v.value<Decimal>().rescaled(decimals);
    }
    QString text = v.toString();
    text.remove(QLatin1Char(','));
    return Decimal::fromString(text.trimmed(), ok).rescaled(decimals);
}

} // namespace

void PropertyCombo::showPopup()
{
    // Emitted before the list opens, so a screen can refill it; m_popupShown records that the list
    // was really shown.
    emit popupAboutToShow();
    m_popupShown = true;
    QComboBox::showPopup();
}

// The list closes before the combo box takes the pick from it; a screen that refills the list
// hears of the closing only after that.
void PropertyCombo::hidePopup()
{
    QComboBox::hidePopup();
    // hidePopup can also run without a preceding showPopup; only a shown list produces
    // popupHidden, and only once.
    if (!m_popupShown) return;
    m_popupShown = false;
    QMetaObject::invokeMethod(this, &PropertyCombo::popupHidden, Qt::QueuedConnection);
}

PropertyGrid::PropertyGrid(QWidget *parent) : QScrollArea(parent)
{
    // Registers Decimal with the meta-type system, which the userType check in toDecimal and
    // QVariant::fromValue in read rely on.
    Decimal::registerType();
    m_content = new QWidget;
    QPalette pal = m_content->palette();
    pal.setColor(QPalette::Window, lineColor);
    m_content->setPalette(pal);
    m_content->setAutoFillBackground(true);
    m_layout = new QGridLayout(m_content);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(1);
    // Only the editor column stretches; captions keep their natural width.
    m_layout->setColumnStretch(1, 1);
    m_filler = new QWidget;
    m_filler->setAutoFillBackground(true);
    m_filler->setBackgroundRole(QPalette::Base);
    // The filler starts at row 0 and is moved down as rows are added.
    placeFiller();
    setWidget(m_content);
    setWidgetResizable(true);
    // With the widget resizable and no horizontal bar, the rows always take the viewport's width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The editors lose the focus while the window goes away; their rows are gone by then.
PropertyGrid::~PropertyGrid()
{
    for (const Row &r : std::as_const(m_rowList)) {
        // Without the filter and the connections, a focus change during teardown no longer reaches
        // eventFilter or commit for these editors.
        r.editor->removeEventFilter(this);
        r.editor->disconnect(this);
    }
}

void PropertyGrid::placeFiller()
{
    // Moves the filler to the row after the last one and makes it the only stretching row, so rows
    // keep their height and spare space gathers at the bottom; it runs after each added row or
    // category.
    m_layout->removeWidget(m_filler);
    for (int i = 0; i < m_rows; ++i) m_layout->setRowStretch(i, 0);
    m_layout->addWidget(m_filler, m_rows, 0, 1, 2);
    m_layout->setRowStretch(m_rows, 1);
}

void PropertyGrid::addCategory(const QString &title)
{
    auto *label = new QLabel(title, m_content);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, categoryBackground);
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    label->setContentsMargins(6, 0, 6, 0);
    label->setMinimumHeight(rowHeight);
    // A category takes a layout row but is not in m_rowList, so keys, moveFocus and Tab skip it.
    m_layout->addWidget(label, m_rows++, 0, 1, 2);
    placeFiller();
}

QWidget *PropertyGrid::addRow(const QString &key, const QString &caption, EditorKind kind, const Options &options)
{
    Row r;
    r.key = key;
    r.kind = kind;
    r.items = options.items;
    r.decimals = options.decimals;
    r.clearable = options.clearable;
    r.maxLength = options.maxLength;
    // The mask is kept only for Masked rows; showText applies r.inputMask again each time a value
    // is shown.
    r.inputMask = kind == EditorKind::Masked ? options.inputMask : QString();

    r.caption = new QLabel(caption, m_content);
    QPalette pal = r.caption->palette();
    pal.setColor(QPalette::Window, captionBackground);
    r.caption->setPalette(pal);
    r.caption->setAutoFillBackground(true);
    r.caption->setContentsMargins(6, 0, 10, 0);
    r.caption->setMinimumHeight(rowHeight);

    auto *cell = new QWidget(m_content);
    cell->setAutoFillBackground(true);
    cell->setBackgroundRole(QPalette::Base);
    auto *cellLayout = new QHBoxLayout(cell);
    cellLayout->setContentsMargins(2, 0, 2, 0);

    switch (kind) {
    case EditorKind::Text:
    case EditorKind::Masked:
    case EditorKind::Amount: {
        auto *e = new QLineEdit(cell);
        e->setFrame(false);
        if (kind == EditorKind::Masked && !options.inputMask.isEmpty()) e->setInputMask(options.inputMask);
        if (options.maxLength > 0) e->setMaxLength(options.maxLength);
        if (kind == EditorKind::Amount) {
            // With 2 decimals the validator accepts -?[0-9,]*(\.[0-9]{0,2})?, e.g. "-1,234.56";
            // with no decimals a point is not accepted at all.
            const QString digits =
                options.decimals > 0 ? QStringLiteral("(\\.[0-9]{0,%1})?").arg(options.decimals) : QString();
            e->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9,]*") + digits), e));
            // When editing finishes, an Amount row's text is read and shown again in the amount
            // format.
            connect(e, &QLineEdit::editingFinished, this, [this, key] {
                if (Row *x = row(key)) display(*x, read(*x));
            });
        }
        connect(e, &QLineEdit::editingFinished, this, [this, key] { commit(key); });
        r.editor = e;
        break;
    }
    case EditorKind::Combo:
    case EditorKind::Lookup: {
        auto *c = new PropertyCombo(cell);
        c->setFrame(false);
        c->setEditable(kind == EditorKind::Lookup);
        if (kind == EditorKind::Lookup) c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(16);
        // activated fires only on a user's pick, not on setCurrentIndex, so display() changing the
        // index does not commit.
        connect(c, &QComboBox::activated, this, [this, key] { commit(key); });
        r.editor = c;
        break;
    }
    case EditorKind::Date: {
        auto *d = new DateField(cell);
        d->setFrame(false);
        connect(d, &QLineEdit::editingFinished, this, [this, key] { commit(key); });
        r.editor = d;
        break;
    }
    case EditorKind::Time: {
        auto *t = new TimeField(cell);
        t->setFrame(false);
        connect(t, &QLineEdit::editingFinished, this, [this, key] { commit(key); });
        r.editor = t;
        break;
    }
    case EditorKind::Check: {
        auto *b = new QCheckBox(cell);
        // clicked fires only for a user's click; the click drops a kept non-boolean value, so read
        // returns True or False from then on.
        connect(b, &QCheckBox::clicked, this, [this, key] {
            if (Row *x = row(key)) x->checkKept = false;
            commit(key);
        });
        r.editor = b;
        break;
    }
    // No change signal is connected for a memo: it commits on focus loss through eventFilter, and
    // Tab moves the focus instead of inserting a tab.
    case EditorKind::Memo: {
        auto *m = new QPlainTextEdit(cell);
        m->setFrameShape(QFrame::NoFrame);
        m->setTabChangesFocus(true);
        // Three text lines plus 8 pixels of padding.
        m->setFixedHeight(m->fontMetrics().lineSpacing() * 3 + 8);
        r.editor = m;
        break;
    }
    }
    cellLayout->addWidget(r.editor);
    r.editor->setMinimumHeight(rowHeight - 2);
    m_rowList.append(r);
    // m_index stores the row's position in m_rowList; rows are only appended here, so stored
    // positions stay valid.
    m_index.insert(key, static_cast<int>(m_rowList.size()) - 1);
    // A row added while the grid is read-only is made read-only by applying setReadOnly to every
    // row again.
    if (m_readOnly) setReadOnly(true);
    watch(r.editor, key);

    m_layout->addWidget(r.caption, m_rows, 0);
    m_layout->addWidget(cell, m_rows, 1);
    ++m_rows;
    placeFiller();

    // r is a local copy, so fillItems and display must work on the stored row, which is taken here
    // after the append.
    Row &added = m_rowList.last();
    if (kind == EditorKind::Combo || kind == EditorKind::Lookup) fillItems(added);
    setCaptionColor(key, options.color);
    // Showing an empty value sets the editor's starting state and its committed value.
    display(added, QVariant());
    return added.editor;
}

QWidget *PropertyGrid::addRow(const QString &key, const QString &caption, EditorKind kind)
{
    return addRow(key, caption, kind, Options());
}

void PropertyGrid::watch(QWidget *widget, const QString &key)
{
    widget->installEventFilter(this);
    m_keyOfWidget.insert(widget, key);
}

// The pointer points into m_rowList; an append may reallocate the list, so it must not be kept
// across addRow.
PropertyGrid::Row *PropertyGrid::row(const QString &key)
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_rowList[*it];
}

const PropertyGrid::Row *PropertyGrid::row(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_rowList.at(*it);
}

// Empty for an object that is not watched; eventFilter passes such objects on.
QString PropertyGrid::keyOf(const QObject *object) const { return m_keyOfWidget.value(object); }

QWidget *PropertyGrid::editor(const QString &key) const
{
    const Row *r = row(key);
    return r ? r->editor : nullptr;
}

QLabel *PropertyGrid::captionLabel(const QString &key) const
{
    const Row *r = row(key);
    return r ? r->caption : nullptr;
}

QStringList PropertyGrid::keys() const
{
    QStringList out;
    for (const Row &r : m_rowList) out.append(r.key);
    return out;
}

// ---- values

QVariant PropertyGrid::read(const Row &r) const
{
    switch (r.kind) {
    case EditorKind::Text:
    case EditorKind::Masked:
        return static_cast<QLineEdit *>(r.editor)->text();
    case EditorKind::Memo:
        return static_cast<QPlainTextEdit *>(r.editor)->toPlainText();
    // -1 means nothing is chosen; an index past the items is the extra entry that display adds for
    // a value missing from the list.
    case EditorKind::Combo: {
        const int i = static_cast<QComboBox *>(r.editor)->currentIndex();
        if (i < 0) return {};
        return i < r.items.size() ? r.items.at(i).value : r.extra;
    }
    case EditorKind::Lookup: {
        const auto *c = static_cast<QComboBox *>(r.editor);
        const QString text = c->currentText().trimmed();
        if (text.isEmpty()) return {};
        // The item picked, even where another item reads the same; a value that is not in the
        // list stays as it was while the text it is shown with is untouched.
        const int index = c->currentIndex();
        if (index >= 0 && index < r.items.size() && r.items.at(index).text.trimmed() == text)
            return r.items.at(index).value;
        if (index < 0 && !r.lookupText.isEmpty() && text == r.lookupText.trimmed()) return r.committed;
        // An exact text match is tried first, then a match after TurkishText::upper, so the case
        // of the typed letters does not matter.
        for (const Item &item : r.items)
            if (item.text == text) return item.value;
        const QString wanted = TurkishText::upper(text);
        for (const Item &item : r.items)
            if (TurkishText::upper(item.text) == wanted) return item.value;
        return r.committed; // not in the list: the value stays as it was
    }
    case EditorKind::Date:
        return static_cast<DateField *>(r.editor)->date();
    case EditorKind::Time:
        return static_cast<TimeField *>(r.editor)->time();
    case EditorKind::Check:
        // A value that was neither True nor False is returned unchanged until the user clicks the
        // box.
        if (r.checkKept) return r.checkValue;
        // The checked state is read back as the strings True and False, not as bools.
        return static_cast<QCheckBox *>(r.editor)->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    case EditorKind::Amount: {
        const QString text = static_cast<QLineEdit *>(r.editor)->text().trimmed();
        if (text.isEmpty()) return {};
        bool ok = false;
        const Decimal d = toDecimal(text, r.decimals, &ok);
        // Text that does not parse keeps the committed value.
        return ok ? QVariant::fromValue(d) : r.committed;
    }
    }
    return {};
}

// Puts a value into the editor and takes it as the committed one.
void PropertyGrid::display(Row &r, const QVariant &value)
{
    // m_setting is saved and restored instead of cleared, so a nested call through fillItems keeps
    // commits suppressed until the outermost call ends.
    const bool wasSetting = m_setting;
    m_setting = true;
    switch (r.kind) {
    case EditorKind::Text:
    case EditorKind::Masked:
        showText(r, isEmptyValue(value) ? QString() : value.toString());
        break;
    case EditorKind::Memo:
        static_cast<QPlainTextEdit *>(r.editor)->setPlainText(value.toString());
        break;
    case EditorKind::Combo:
    case EditorKind::Lookup: {
        auto *c = static_cast<QComboBox *>(r.editor);
        int found = -1;
        if (!isEmptyValue(value))
            for (int i = 0; i < r.items.size() && found < 0; ++i)
                if (sameValue(r.items.at(i).value, value)) found = i;
        if (r.kind == EditorKind::Combo) {
            // A Combo value missing from the items is added as one extra entry shown by its text;
            // the list is rebuilt only when an extra entry comes or goes.
            const QVariant extra = found < 0 && !isEmptyValue(value) ? value : QVariant();
            if (extra.isValid() || r.extra.isValid()) {
                r.extra = extra;
                fillItems(r);
            }
            // The extra entry sits right after the items: with 3 items it is index 3.
            if (extra.isValid()) found = static_cast<int>(r.items.size());
        }
        c->setCurrentIndex(found);
        if (r.kind == EditorKind::Lookup) {
            // A value missing from the list keeps the text it was shown with (a list narrowed
            // while it is down), else shows itself.
            if (found < 0 && isEmptyValue(value))
                c->setEditText(QString());
            else if (found < 0)
                c->setEditText(sameValue(value, r.committed) ? r.lookupText : value.toString());
            r.lookupText = c->currentText();
        }
        break;
    }
    case EditorKind::Date:
        static_cast<DateField *>(r.editor)->setDate(isEmptyValue(value) ? QDate() : toDate(value));
        break;
    case EditorKind::Time:
        static_cast<TimeField *>(r.editor)->setTime(isEmptyValue(value) ? QTime() : toTime(value));
        break;
    case EditorKind::Check: {
        // A bool or the strings True and False set the box; anything else, empty included, leaves
        // it unchecked and keeps the value, which read then returns as it was.
        const bool on = value.typeId() == QMetaType::Bool ? value.toBool() : value.toString() == QLatin1String("True");
        const bool off =
            value.typeId() == QMetaType::Bool ? !value.toBool() : value.toString() == QLatin1String("False");
        r.checkKept = !on && !off;
        r.checkValue = r.checkKept ? value : QVariant();
        static_cast<QCheckBox *>(r.editor)->setChecked(on);
        break;
    }
    case EditorKind::Amount: {
        bool ok = false;
        const Decimal d = isEmptyValue(value) ? Decimal() : toDecimal(value, r.decimals, &ok);
        // ok stays false for an empty value, so the editor is left with empty text.
        static_cast<QLineEdit *>(r.editor)->setText(ok ? Formats::amount(d.toDouble(), r.decimals) : QString());
        break;
    }
    }
    // For a Lookup, committed is set before read() runs, because read falls back to committed for
    // text not in the list; read's result then becomes the committed value of every kind.
    r.committed = r.kind == EditorKind::Lookup ? (isEmptyValue(value) ? QVariant() : value) : QVariant();
    r.committed = read(r);
    m_setting = wasSetting;
}

// The input limit and mask apply to what is typed; a value they cannot hold is shown whole,
// without them, until a value that fits is shown.
void PropertyGrid::showText(Row &r, const QString &text)
{
    auto *e = static_cast<QLineEdit *>(r.editor);
    e->setInputMask(r.inputMask);
    // 32767 is QLineEdit's default maximum length, used when the row sets none.
    e->setMaxLength(r.maxLength > 0 ? r.maxLength : 32767);
    e->setText(text);
    // The limits stay when the text went in unchanged, or when it fits with no mask; otherwise
    // both are lifted and the text is set again. With maxLength 10, a 12-character value is first
    // cut to 10 and then shown whole.
    if (e->text() == text || (r.inputMask.isEmpty() && text.size() <= e->maxLength())) return;
    e->setInputMask(QString());
    e->setMaxLength(std::max<int>(32767, static_cast<int>(text.size())));
    e->setText(text);
}

QVariant PropertyGrid::value(const QString &key) const
{
    const Row *r = row(key);
    return r ? read(*r) : QVariant();
}

void PropertyGrid::setValue(const QString &key, const QVariant &value)
{
    if (Row *r = row(key)) display(*r, value);
}

void PropertyGrid::setValue(const QString &key, const QVariant &value, const QString &textIfMissing)
{
    Row *r = row(key);
    if (!r) return;
    // For a Lookup, committed and lookupText are set first, so display shows textIfMissing when
    // the value is not among the items.
    if (r->kind == EditorKind::Lookup && !isEmptyValue(value)) {
        r->committed = value;
        r->lookupText = textIfMissing.isEmpty() ? value.toString() : textIfMissing;
    }
    display(*r, value);
}

void PropertyGrid::commit(const QString &key)
{
    Row *r = row(key);
    // Ignored while the grid itself is filling editors.
    if (!r || m_setting) return;
    const QVariant v = read(*r);
    // Lookup and Amount rows are shown again from the value read, so the editor shows the value's
    // own text; committed is restored so that the comparison below is made against the earlier
    // value.
    if (r->kind == EditorKind::Lookup || r->kind == EditorKind::Amount) {
        const QVariant before = r->committed;
        display(*r, v); // the text the value stands for
        r->committed = before;
    }
    if (sameValue(v, r->committed)) return;
    r->committed = v;
    emit valueChanged(key);
}

void PropertyGrid::setItems(const QString &key, const QList<Item> &items)
{
    Row *r = row(key);
    if (!r || (r->kind != EditorKind::Combo && r->kind != EditorKind::Lookup)) return;
    // The shown value is read before the list changes and shown again after it, so it stays
    // selected when the new items still hold it; restoring committed means a refill never counts
    // as a user change.
    const QVariant shown = read(*r);
    const QVariant committed = r->committed;
    r->items = items;
    fillItems(*r);
    display(*r, shown);
    r->committed = committed;
}

void PropertyGrid::fillItems(Row &r)
{
    auto *c = static_cast<QComboBox *>(r.editor);
    const bool wasSetting = m_setting;
    m_setting = true;
    bool twoColumns = false;
    // A second column is used only when some item has a detail.
    for (const Item &item : std::as_const(r.items)) twoColumns = twoColumns || !item.detail.isEmpty();
    const int extraRows = r.extra.isValid() ? 1 : 0;
    auto *model = new QStandardItemModel(static_cast<int>(r.items.size()) + extraRows, twoColumns ? 2 : 1, c);
    for (int i = 0; i < r.items.size(); ++i) {
        model->setItem(i, 0, new QStandardItem(r.items.at(i).text));
        if (twoColumns) model->setItem(i, 1, new QStandardItem(r.items.at(i).detail));
    }
    if (extraRows) model->setItem(static_cast<int>(r.items.size()), 0, new QStandardItem(r.extra.toString()));
    c->setModel(model); // deletes the list it replaces
    // The tree view is installed once and kept on later refills; its header is set again to size
    // columns to their contents.
    if (twoColumns && !qobject_cast<QTreeView *>(c->view())) {
        auto *view = new QTreeView(c);
        view->setHeaderHidden(true);
        view->setRootIsDecorated(false);
        view->setAllColumnsShowFocus(true);
        c->setView(view);
    }
    if (auto *tree = qobject_cast<QTreeView *>(c->view())) {
        tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        tree->header()->setStretchLastSection(true);
    }
    c->setModelColumn(0);
    // The new list starts with nothing selected; display then sets the index for the current
    // value.
    c->setCurrentIndex(-1);
    m_setting = wasSetting;
}

// ---- look and behaviour

QColor PropertyGrid::colorOf(CaptionColor color)
{
    // Plain gives an invalid colour, which setCaptionColor replaces with the grid's own text
    // colour.
    switch (color) {
    case CaptionColor::Red:
        return QColor(0xc6, 0x28, 0x28);
    case CaptionColor::Blue:
        return QColor(0x1f, 0x4f, 0xbf);
    case CaptionColor::Plain:
        break;
    }
    return {};
}

void PropertyGrid::setCaptionColor(const QString &key, CaptionColor color)
{
    Row *r = row(key);
    if (!r) return;
    r->color = color;
    QPalette pal = r->caption->palette();
    const QColor c = colorOf(color);
    pal.setColor(QPalette::WindowText, c.isValid() ? c : palette().color(QPalette::WindowText));
    r->caption->setPalette(pal);
}

PropertyGrid::CaptionColor PropertyGrid::captionColor(const QString &key) const
{
    const Row *r = row(key);
    return r ? r->color : CaptionColor::Plain;
}

void PropertyGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (Row &r : m_rowList) {
        switch (r.kind) {
        case EditorKind::Text:
        case EditorKind::Masked:
        case EditorKind::Amount:
        case EditorKind::Date:
        case EditorKind::Time:
            // Text-based editors stay enabled but refuse typing, so their text can still be
            // selected and copied; combo boxes and check boxes are disabled instead.
            static_cast<QLineEdit *>(r.editor)->setReadOnly(readOnly);
            break;
        case EditorKind::Memo:
            static_cast<QPlainTextEdit *>(r.editor)->setReadOnly(readOnly);
            break;
        case EditorKind::Combo:
        case EditorKind::Lookup:
        case EditorKind::Check:
            r.editor->setEnabled(!readOnly);
            break;
        }
    }
}

bool PropertyGrid::isReadOnly() const { return m_readOnly; }

void PropertyGrid::focusRow(const QString &key)
{
    Row *r = row(key);
    if (!r) return;
    r->editor->setFocus(Qt::TabFocusReason);
    // The text is selected so that typing replaces it, and ensureWidgetVisible scrolls the editor
    // into view.
    if (auto *line = qobject_cast<QLineEdit *>(r->editor))
        line->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(r->editor); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    ensureWidgetVisible(r->editor);
}

void PropertyGrid::focusFirstRow()
{
    if (!m_rowList.isEmpty()) focusRow(m_rowList.first().key);
}

QString PropertyGrid::currentKey() const
{
    for (const Row &r : m_rowList)
        if (r.editor->hasFocus()) return r.key;
    return {};
}

bool PropertyGrid::moveFocus(const QString &fromKey, int step)
{
    const auto it = m_index.constFind(fromKey);
    if (it == m_index.cend()) return false;
    // Steps by position in m_rowList, so categories are skipped; returning false at either end
    // lets Tab on the last row go on to Qt's own focus handling.
    const int target = *it + step;
    if (target < 0 || target >= m_rowList.size()) return false;
    focusRow(m_rowList.at(target).key);
    return true;
}

bool PropertyGrid::eventFilter(QObject *watched, QEvent *event)
{
    const QString key = keyOf(watched);
    if (key.isEmpty()) return QScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // Every focus loss commits, including one to a popup list or to another window.
        commit(key);
    } else if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const Row *r = row(key);
        // Shift and keypad flags are ignored, so Shift+Enter and keypad Enter count as plain keys.
        const bool plain = (k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
        if (k->key() == Qt::Key_Tab && plain) {
            commit(key);
            return moveFocus(key, 1);
        }
        if (k->key() == Qt::Key_Backtab) {
            commit(key);
            return moveFocus(key, -1);
        }
        // In a memo, Enter is left to the editor so that it starts a new line.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && plain && r->kind != EditorKind::Memo) {
            commit(key);
            moveFocus(key, 1);
            return true;
        }
        // Delete clears only rows marked clearable, and the cast below requires such rows to be
        // Combo or Lookup rows.
        if (k->key() == Qt::Key_Delete && plain && r->clearable && !m_readOnly) {
            auto *c = static_cast<QComboBox *>(r->editor);
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->setEditText(QString());
            commit(key);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}
