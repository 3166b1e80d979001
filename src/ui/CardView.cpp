/*
 * Draws equal-size cards laid out column by column: down a column until the viewport height is
 * filled, then on to the next column to the right, with horizontal scrolling only. measure() sizes
 * every card to the largest content and recomputes the scroll range. cardRect and cardAt convert
 * between a card index and a viewport position using margin, spacing and the scroll value. The
 * current card is tracked by index and kept across setCards by its key. Keys, mouse, wheel and
 * context menu move the current card and report it through signals.
 */
#include "ui/CardView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>

CardView::CardView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Vertical scrolling is off because each column holds only as many cards as the viewport
    // height allows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Window);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    measure();
}

QFont CardView::fontOf(Line::Style style) const
{
    QFont f = font();
    if (style == Line::Style::Bold) f.setBold(true);
    // Small lines are 85% of the widget font's point size, for example 10 pt becomes 8.5 pt.
    if (style == Line::Style::Small) f.setPointSizeF(f.pointSizeF() * 0.85);
    return f;
}

int CardView::lineHeight(const Line &line) const
{
    const int text = QFontMetrics(fontOf(line.style)).height();
    // A line with icons is at least the icon size plus 2 high: 15 px text with 16 px icons gives
    // 18.
    return line.icons.isEmpty() ? text : std::max(text, m_iconSize + 2);
}

// All cards take the size of the largest content, so the columns line up.
void CardView::measure()
{
    // Height starts at the title height plus 5, so even with no cards a card is title-high. That
    // matches paintCard, which moves down by the title height, 2, and 3 more after the separator
    // line.
    const QFontMetrics title(fontOf(Line::Style::Bold));
    int width = m_minWidth;
    int height = title.height() + 5;
    for (const Card &card : std::as_const(m_cards)) {
        int h = title.height() + 5;
        width = std::max(width, title.horizontalAdvance(card.title) + 2 * padding);
        for (const Line &line : card.lines) {
            // Line width is each icon plus 3 px of gap, then the text advance, plus padding on
            // both sides.
            int w = static_cast<int>(line.icons.size()) * (m_iconSize + 3);
            if (!line.text.isEmpty()) w += QFontMetrics(fontOf(line.style)).horizontalAdvance(line.text);
            width = std::max(width, w + 2 * padding);
            h += lineHeight(line) + 1;
        }
        height = std::max(height, h);
    }
    m_cardSize = QSize(width, height + 2 * padding);
    updateScrollBar();
}

QSize CardView::cardSize() const { return m_cardSize; }

int CardView::cardsPerColumn() const
{
    // n cards fit when 2·margin + n·height + (n−1)·spacing ≤ viewport height, which solves to this
    // division; at least one, even in a short viewport.
    return std::max(1, (viewport()->height() - 2 * margin + spacing) / (m_cardSize.height() + spacing));
}

QRect CardView::cardRect(int index) const
{
    if (index < 0 || index >= count()) return {};
    const int perColumn = cardsPerColumn();
    // Column-major order: with 4 cards per column, index 5 is column 1, row 1.
    const int column = index / perColumn;
    const int row = index % perColumn;
    // Only x moves with the scroll value; y depends on the row alone.
    return QRect(margin + column * (m_cardSize.width() + spacing) - horizontalScrollBar()->value(),
                 margin + row * (m_cardSize.height() + spacing), m_cardSize.width(), m_cardSize.height());
}

int CardView::cardAt(const QPoint &pos) const
{
    // The inverse of cardRect. A point in the spacing gap lands in a cell but fails contains(),
    // and a point below the last row gives −1.
    const int x = pos.x() + horizontalScrollBar()->value() - margin;
    const int y = pos.y() - margin;
    if (x < 0 || y < 0) return -1;
    const int column = x / (m_cardSize.width() + spacing);
    const int row = y / (m_cardSize.height() + spacing);
    if (row >= cardsPerColumn()) return -1;
    const int index = column * cardsPerColumn() + row;
    return index < count() && cardRect(index).contains(pos) ? index : -1;
}

void CardView::updateScrollBar()
{
    // Ceiling division: 9 cards at 4 per column make 3 columns.
    const int columns = count() == 0 ? 0 : (count() + cardsPerColumn() - 1) / cardsPerColumn();
    const int content = 2 * margin + columns * (m_cardSize.width() + spacing) - spacing;
    QScrollBar *bar = horizontalScrollBar();
    bar->setRange(0, std::max(0, content - viewport()->width()));
    bar->setPageStep(viewport()->width());
    // One step is one column; wheelEvent scrolls by this step.
    bar->setSingleStep(m_cardSize.width() + spacing);
    viewport()->update();
}

void CardView::ensureVisible(int index)
{
    const QRect r = cardRect(index);
    if (r.isNull()) return;
    QScrollBar *bar = horizontalScrollBar();
    // Scrolls by just the amount the card reaches past the margin on the left or the right.
    if (r.left() < margin)
        bar->setValue(bar->value() + r.left() - margin);
    else if (r.right() > viewport()->width() - margin)
        bar->setValue(bar->value() + r.right() - viewport()->width() + margin);
}

// ---- cards and the current one

void CardView::setCards(const QList<Card> &cards)
{
    // The current card is kept by key when that key is still present. Otherwise the old index is
    // clamped into range, so a non-empty list with no current card makes the first card current,
    // and an empty list gives −1.
    const QVariant oldKey = currentKey();
    const int oldIndex = m_current;
    m_cards = cards;
    int index = oldKey.isValid() ? indexOfKey(oldKey) : -1;
    if (index < 0 && !m_cards.isEmpty()) index = std::clamp(oldIndex, 0, count() - 1);
    m_current = index;
    measure();
    ensureVisible(m_current);
    // Emitted when the index or the key differs, for example when the same key moves from index 3
    // to 1.
    if (m_current != oldIndex || currentKey() != oldKey) emit currentChanged(m_current, currentKey());
}

QVariant CardView::currentKey() const { return m_current >= 0 ? m_cards.at(m_current).key : QVariant(); }

int CardView::indexOfKey(const QVariant &key) const
{
    for (int i = 0; i < count(); ++i)
        if (m_cards.at(i).key == key) return i;
    return -1;
}

void CardView::setCurrentIndex(int index)
{
    // −1 clears the current card; any other out-of-range index is ignored.
    if (index < -1 || index >= count()) return;
    moveCurrent(index);
}

bool CardView::setCurrentKey(const QVariant &key)
{
    const int index = indexOfKey(key);
    if (index < 0) return false;
    moveCurrent(index);
    return true;
}

void CardView::moveCurrent(int index)
{
    // Scrolls even when the index is unchanged, so choosing the current card again brings it into
    // view; −1 gives a null rect and no scrolling.
    ensureVisible(index);
    if (index == m_current) return;
    m_current = index;
    viewport()->update();
    emit currentChanged(m_current, currentKey());
}

void CardView::setIconSize(int pixels)
{
    m_iconSize = pixels;
    measure();
}

void CardView::setMinimumCardWidth(int pixels)
{
    m_minWidth = pixels;
    measure();
}

// ---- painting

void CardView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count(); ++i) {
        const QRect r = cardRect(i);
        // Cards left of the viewport are skipped. The loop stops at the first card past the right
        // edge, since column-major order makes x never decrease with index.
        if (r.right() < 0) continue;
        if (r.left() > viewport()->width()) break;
        paintCard(p, m_cards.at(i), r, i == m_current);
    }
}

void CardView::paintCard(QPainter &p, const Card &card, const QRect &r, bool current) const
{
    const QPalette &pal = palette();
    const QColor highlight = pal.color(QPalette::Highlight);
    QColor fill = pal.color(QPalette::Base);
    // For the current card the base colour is painted first and the translucent tint over it, so
    // the tint mixes with the base and not the window colour. It is stronger with focus, which is
    // why the focus events repaint.
    if (current) {
        QColor tint = highlight;
        tint.setAlpha(hasFocus() ? 40 : 22);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        fill = tint;
    }
    p.setPen(current ? QPen(highlight, 2) : QPen(pal.color(QPalette::Mid), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 4, 4);

    const QRect inner = r.adjusted(padding, padding, -padding, -padding);
    int y = inner.top();
    const QFont bold = fontOf(Line::Style::Bold);
    const QFontMetrics titleMetrics(bold);
    p.setFont(bold);
    p.setPen(pal.color(QPalette::Text));
    p.drawText(QRect(inner.left(), y, inner.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(card.title, Qt::ElideRight, inner.width()));
    y += titleMetrics.height() + 2;
    p.setPen(QPen(pal.color(QPalette::Midlight), 1));
    p.drawLine(inner.left(), y, inner.right(), y);
    y += 3;

    for (const Line &line : card.lines) {
        const int h = lineHeight(line);
        int x = inner.left();
        for (const QIcon &icon : line.icons) {
            icon.paint(&p, QRect(x, y + (h - m_iconSize) / 2, m_iconSize, m_iconSize));
            x += m_iconSize + 3;
        }
        if (!line.text.isEmpty()) {
            const QFont f = fontOf(line.style);
            p.setFont(f);
            // Small lines use the placeholder colour.
            p.setPen(pal.color(line.style == Line::Style::Small ? QPalette::PlaceholderText : QPalette::Text));
            // The text runs from after the icons to the inner right edge and is elided to fit.
            const QRect tr(x, y, inner.right() - x + 1, h);
            p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(f).elidedText(line.text, Qt::ElideRight, tr.width()));
        }
        y += h + 1;
    }
}

// ---- events

void CardView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes the cards per column and so the number of columns and the scroll range.
    updateScrollBar();
    ensureVisible(m_current);
}

void CardView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // Font and style changes alter the text metrics, so card sizes are measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) measure();
}

void CardView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CardView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CardView::keyPressEvent(QKeyEvent *event)
{
    if (count() == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int perColumn = cardsPerColumn();
    const int visibleColumns = std::max(1, viewport()->width() / (m_cardSize.width() + spacing));
    // With no current card, movement is counted from the first one.
    const int current = std::max(0, m_current);
    int target = -2;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current - 1;
        break;
    case Qt::Key_Down:
        target = current + 1;
        break;
    case Qt::Key_Left:
        // Left is not clamped, so in the first column it falls out of range. Right is clamped to
        // the last card, so a partly filled last column is still reachable.
        target = current - perColumn;
        break;
    case Qt::Key_Right:
        target = std::min(current + perColumn, count() - 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count() - 1;
        break;
    case Qt::Key_PageUp:
        // Page keys move by the cards of the fully visible columns.
        target = std::max(0, current - perColumn * visibleColumns);
        break;
    case Qt::Key_PageDown:
        target = std::min(count() - 1, current + perColumn * visibleColumns);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current >= 0) emit cardActivated(m_current);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // An out-of-range target does nothing, unless there is no current card, in which case the
    // first card becomes current.
    if (target >= 0 && target < count())
        moveCurrent(target);
    else if (m_current < 0)
        moveCurrent(0);
}

void CardView::mousePressEvent(QMouseEvent *event)
{
    // A press on empty space keeps the current card; the base handler still runs.
    const int index = cardAt(event->position().toPoint());
    if (index >= 0) moveCurrent(index);
    QAbstractScrollArea::mousePressEvent(event);
}

void CardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = cardAt(event->position().toPoint());
    if (index >= 0 && event->button() == Qt::LeftButton) {
        moveCurrent(index);
        emit cardDoubleClicked(index);
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CardView::contextMenuEvent(QContextMenuEvent *event)
{
    // A menu opened from the keyboard is placed at the current card's centre, or at the viewport's
    // top-left when there is no current card; the index may be −1.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect r = cardRect(m_current);
        emit contextMenuRequested(m_current, viewport()->mapToGlobal(r.isNull() ? QPoint() : r.center()));
        return;
    }
    // Over empty space the index is −1 and the signal is still emitted.
    const int index = cardAt(event->pos()); // the viewport's coordinates
    if (index >= 0) moveCurrent(index);
    emit contextMenuRequested(index, event->globalPos());
}

void CardView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // 120 units per notch on the stronger axis: −240 gives −2 and scrolls two columns to the
    // right. Deltas under 120 give 0 steps.
    const int steps = (std::abs(delta.y()) > std::abs(delta.x()) ? delta.y() : delta.x()) / 120;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps * horizontalScrollBar()->singleStep());
    event->accept();
}
