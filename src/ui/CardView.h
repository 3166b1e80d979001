#pragma once
#include <QAbstractScrollArea>
#include <QIcon>
#include <QList>
#include <QVariant>

// Cards of equal size laid out top to bottom, then in the next column to the right; the view
// scrolls horizontally. A card has a bold title and lines of icons followed by text.
//
// Keys: Up/Down go to the previous/next card (across the column break), Left/Right to the
// neighbour in the next column, Home/End, PageUp/PageDown by the visible columns, Enter
// activates; the menu key asks for the context menu of the current card.
class CardView : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Line {
        enum class Style { Normal, Small, Bold };
        QList<QIcon> icons; // drawn before the text
        QString text;
        Style style = Style::Normal;
    };
    struct Card {
        QVariant key; // identifies the card across reloads (e.g. the room's id)
        QString title;
        QList<Line> lines;
    };

    explicit CardView(QWidget *parent = nullptr);

    // Replaces every card. The card with the key that was current stays current; when it is
    // gone the current position stays at the same index (or the last card).
    void setCards(const QList<Card> &cards);
    const QList<Card> &cards() const { return m_cards; }
    int count() const { return static_cast<int>(m_cards.size()); }

    int currentIndex() const { return m_current; }
    QVariant currentKey() const;
    void setCurrentIndex(int index);
    bool setCurrentKey(const QVariant &key); // false when no card has the key
    int indexOfKey(const QVariant &key) const;

    void setIconSize(int pixels); // 16 by default
    void setMinimumCardWidth(int pixels);
    QSize cardSize() const;
    int cardsPerColumn() const;
    QRect cardRect(int index) const;             // viewport coordinates
    int cardAt(const QPoint &viewportPos) const; // -1 outside the cards
    void ensureVisible(int index);

signals:
    void currentChanged(int index, const QVariant &key);
    void cardActivated(int index); // Enter
    void cardDoubleClicked(int index);
    void contextMenuRequested(int index, const QPoint &globalPos); // index -1 outside the cards

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QFont fontOf(Line::Style style) const;
    int lineHeight(const Line &line) const;
    void measure();
    void updateScrollBar();
    void moveCurrent(int index);
    void paintCard(QPainter &p, const Card &card, const QRect &r, bool current) const;

    QList<Card> m_cards;
    int m_current = -1;
    int m_iconSize = 16;
    int m_minWidth = 120;
    QSize m_cardSize;
    static constexpr int margin = 6;
    static constexpr int spacing = 6;
    static constexpr int padding = 6;
};
