/*
 * Tests CardView's column layout, keyboard moves and double-click signal, and how it keeps the
 * current card when the card list is replaced. Cards come from rooms(), whose keys are room
 * numbers, so a card can be checked by key as well as by index.
 */
#include <QtTest>

#include <QScrollBar>

#include "ui/CardView.h"

namespace {

// Each card's key is its room number, which also goes into the title. Both lines leave their first
// member default and differ only in text and style.
QList<CardView::Card> rooms(const QList<int> &numbers)
{
    QList<CardView::Card> cards;
    for (const int n : numbers) {
        CardView::Card c;
        c.key = n;
        c.title = QStringLiteral("Oda No : %1").arg(n);
        c.lines = {{{}, QStringLiteral("Standart"), CardView::Line::Style::Small},
                   {{}, QStringLiteral("Yatak Sayısı : 2"), CardView::Line::Style::Normal}};
        cards.append(c);
    }
    return cards;
}

} // namespace

class TestCardView : public QObject {
    Q_OBJECT
private slots:
    void cardsFillAColumnThenTheNext()
    {
        CardView view;
        view.setCards(rooms({101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
        const QSize card = view.cardSize();
        // Three cards high, plus 40 pixels of slack and the horizontal scroll bar's height, so the
        // column still holds three cards if that bar appears.
        view.resize(4 * card.width(), 3 * card.height() + 40 + view.horizontalScrollBar()->sizeHint().height());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.cardsPerColumn(), 3);

        // With three per column, card i sits in column i/3 and row i%3. Card 7, for example,
        // shares its left edge with card 6 and its top with card 1.
        for (int i = 0; i < view.count(); ++i) {
            const QRect r = view.cardRect(i);
            QCOMPARE(r.left(), view.cardRect(i / 3 * 3).left()); // same column as its column's top
            QCOMPARE(r.top(), view.cardRect(i % 3).top());       // same height as the first column's card
            QCOMPARE(view.cardAt(r.center()), i);
        }
        QVERIFY(view.cardRect(1).top() > view.cardRect(0).bottom());
        QVERIFY(view.cardRect(3).left() > view.cardRect(0).right());

        view.setFocus();
        // Index 2 is the bottom of the first column, so Down wraps to the top of the next one.
        // Right then jumps a whole column, from 3 to 6.
        view.setCurrentIndex(2);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.currentIndex(), 3); // over the column break
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(view.currentIndex(), 6);
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.currentIndex(), 9);
        // End must also scroll, so that the last card lies wholly inside the viewport.
        QVERIFY(view.viewport()->rect().contains(view.cardRect(9)));

        QSignalSpy doubleClicked(&view, &CardView::cardDoubleClicked);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.cardRect(8).center());
        QCOMPARE(doubleClicked.size(), 1);
        QCOMPARE(doubleClicked.at(0).at(0).toInt(), 8);
        // The double-click also made card 8 current, and 101 + 8 gives key 109.
        QCOMPARE(view.currentKey().toInt(), 109);
    }

    void reloadKeepsTheCurrentCardByKey()
    {
        CardView view;
        view.resize(600, 400);
        view.setCards(rooms({101, 102, 103, 104, 105}));
        QVERIFY(view.setCurrentKey(104));
        QSignalSpy changed(&view, &CardView::currentChanged);

        // A room added before it moves it one place on; it stays current.
        view.setCards(rooms({100, 101, 102, 103, 104, 105}));
        // The insertion moved 104 from index 3 to index 4.
        QCOMPARE(view.currentKey().toInt(), 104);
        QCOMPARE(view.currentIndex(), 4);

        // The same rooms again: nothing to report.
        changed.clear();
        view.setCards(rooms({100, 101, 102, 103, 104, 105}));
        QVERIFY(changed.isEmpty());

        // The current room is gone: the position stays.
        view.setCards(rooms({100, 101, 102, 103, 105}));
        // Index 4 now holds 105, so the current key changes and currentChanged fires once, with
        // the new key as its second argument.
        QCOMPARE(view.currentIndex(), 4);
        QCOMPARE(view.currentKey().toInt(), 105);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(1).toInt(), 105);

        view.setCards({});
        QCOMPARE(view.currentIndex(), -1);
        QVERIFY(!view.currentKey().isValid());
    }
};

QTEST_MAIN(TestCardView)
#include "test_cardview.moc"
