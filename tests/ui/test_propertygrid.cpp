/*
 * Tests PropertyGrid, a form of captioned rows addressed by key string, each with an editor chosen
 * by EditorKind. Most tests build the same form through fill(), focus a row's editor with focusRow
 * and send keys to whichever widget then has focus, so the grid's own editors must handle Enter,
 * Tab and typing. The tests check that Enter and Tab step between rows and that valueChanged fires
 * once per finished user edit, not for setValue. They also check that lists store codes while
 * showing texts, and that values outside an editor's list, limit or mask are kept and read back as
 * they were.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/Decimal.h"
#include "ui/DateField.h"
#include "ui/PropertyGrid.h"

using Kind = PropertyGrid::EditorKind;

namespace {

// The rows of a small registration form, in order.
void fill(PropertyGrid &grid)
{
    // Items are triples: the first member is the shown text and the second the stored code, as the
    // K-shows-BAYAN check bears out. Red marks the gender caption.
    PropertyGrid::Options gender;
    gender.color = PropertyGrid::CaptionColor::Red;
    gender.items = {{QStringLiteral("ERKEK"), QStringLiteral("E"), {}},
                    {QStringLiteral("BAYAN"), QStringLiteral("K"), {}}};
    PropertyGrid::Options country;
    country.items = {{QStringLiteral("ALMANYA"), QStringLiteral("DE"), QStringLiteral("DE")},
                     {QStringLiteral("TÜRKİYE"), QStringLiteral("TC"), QStringLiteral("TC")}};
    country.clearable = true;
    // Row order matters to the navigation tests. The category sits between the time row and UYRUK,
    // and Enter must pass over it.
    grid.addRow(QStringLiteral("GELISTARIHI"), QStringLiteral("Geliş Tarihi"), Kind::Date);
    grid.addRow(QStringLiteral("GELISSAATI"), QStringLiteral("Geliş Saati"), Kind::Time);
    grid.addCategory(QStringLiteral("KİMLİK BİLGİLERİ"));
    grid.addRow(QStringLiteral("UYRUK"), QStringLiteral("Uyruğu"), Kind::Lookup, country);
    grid.addRow(QStringLiteral("CINSIYET"), QStringLiteral("Cinsiyeti"), Kind::Combo, gender);
    grid.addRow(QStringLiteral("ADI"), QStringLiteral("Adı"), Kind::Text);
    grid.addRow(QStringLiteral("UCRET"), QStringLiteral("Konaklama Ücreti"), Kind::Amount);
    grid.addRow(QStringLiteral("BILGI_KONTROL"), QStringLiteral("Diğer Bilgiler"), Kind::Check);
    grid.addRow(QStringLiteral("OZELNOT"), QStringLiteral("Özel Notlar"), Kind::Memo);
}

// Types text the way a keyboard does, one key event per character (also beyond Latin-1).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Key_unknown carrying only the text, so letters such as ü reach the editor as text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

class TestPropertyGrid : public QObject {
    Q_OBJECT
private slots:
    // Registers Decimal before each test, since the amount row stores Decimal values.
    void init() { Decimal::registerType(); }

    void enterAndTabGoToTheNextRow_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("to");
        // Key and modifiers travel as ints and are cast back before the click.
        QTest::newRow("Enter from a date") << "GELISTARIHI" << int(Qt::Key_Return) << 0 << "GELISSAATI";
        QTest::newRow("Enter over a category row") << "GELISSAATI" << int(Qt::Key_Return) << 0 << "UYRUK";
        QTest::newRow("keypad Enter from a lookup")
            << "UYRUK" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "CINSIYET";
        QTest::newRow("Tab from a fixed list") << "CINSIYET" << int(Qt::Key_Tab) << 0 << "ADI";
        QTest::newRow("Enter from text") << "ADI" << int(Qt::Key_Return) << 0 << "UCRET";
        QTest::newRow("Enter from a check box") << "BILGI_KONTROL" << int(Qt::Key_Return) << 0 << "OZELNOT";
        QTest::newRow("Shift+Tab goes back") << "CINSIYET" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "UYRUK";
    }
    void enterAndTabGoToTheNextRow()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, to);
        PropertyGrid grid;
        fill(grid);
        grid.resize(400, 500);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        // focusRow gives focus to the row's editor. The key then goes to that editor, which must
        // move the grid on to the expected row.
        grid.focusRow(from);
        QCOMPARE(grid.currentKey(), from);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(grid.currentKey(), to);
    }

    void finishedEditsAreReportedOnce()
    {
        PropertyGrid grid;
        fill(grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QSignalSpy changed(&grid, &PropertyGrid::valueChanged);
        // setValue is not a user edit and emits nothing. Leaving an unchanged row with Tab emits
        // nothing either.
        grid.setValue(QStringLiteral("ADI"), QStringLiteral("AHMET"));
        QVERIFY(changed.isEmpty());

        grid.focusRow(QStringLiteral("ADI"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // left unchanged
        QVERIFY(changed.isEmpty());

        grid.focusRow(QStringLiteral("ADI"));
        // Typing alone emits nothing. Return finishes the edit, emits once with the key as the
        // first argument, and moves focus on to UCRET, so the next keys reach the amount editor.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MEHMET"));
        QVERIFY(changed.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("ADI"));
        QCOMPARE(grid.value(QStringLiteral("ADI")).toString(), QStringLiteral("MEHMET"));

        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1200.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(changed.size(), 2);
        // The amount typed as 1200.5 must read back as Decimal{120050, 2}. Its editor shows it
        // with a thousands separator and two decimals.
        QCOMPARE(grid.value(QStringLiteral("UCRET")).value<Decimal>(), (Decimal{120050, 2}));
        QCOMPARE(qobject_cast<QLineEdit *>(grid.editor(QStringLiteral("UCRET")))->text(), QStringLiteral("1,200.50"));
    }

    void listsStoreCodesAndShowTexts()
    {
        PropertyGrid grid;
        fill(grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        auto *gender = qobject_cast<PropertyCombo *>(grid.editor(QStringLiteral("CINSIYET")));
        grid.setValue(QStringLiteral("CINSIYET"), QStringLiteral("K"));
        QCOMPARE(gender->currentText(), QStringLiteral("BAYAN"));
        QCOMPARE(grid.value(QStringLiteral("CINSIYET")).toString(), QStringLiteral("K"));

        QSignalSpy changed(&grid, &PropertyGrid::valueChanged);
        grid.focusRow(QStringLiteral("CINSIYET"));
        // Up selects the previous item and counts as a finished edit at once, with no Enter
        // needed.
        QTest::keyClick(gender, Qt::Key_Up);
        QCOMPARE(gender->currentText(), QStringLiteral("ERKEK"));
        QCOMPARE(grid.value(QStringLiteral("CINSIYET")).toString(), QStringLiteral("E"));
        QCOMPARE(changed.size(), 1);

        // An invalid value selects no item at all, not the first one.
        grid.setValue(QStringLiteral("CINSIYET"), QVariant());
        QCOMPARE(gender->currentIndex(), -1);
        QVERIFY(!grid.value(QStringLiteral("CINSIYET")).isValid());

        // A lookup takes the typed name in any letter case and stores the code.
        grid.focusRow(QStringLiteral("UYRUK"));
        // The lower-case name must match TÜRKİYE under Turkish case rules (i to İ), and the code
        // TC is stored.
        typeText(QApplication::focusWidget(), QStringLiteral("türkiye"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(grid.value(QStringLiteral("UYRUK")).toString(), QStringLiteral("TC"));
        QCOMPARE(changed.size(), 2);

        // A name that is not in the list leaves the value as it was.
        grid.focusRow(QStringLiteral("UYRUK"));
        // A name that is not listed keeps TC and its shown text, and emits nothing; the count
        // reaches 3 only with the Delete below.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MARS"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(grid.value(QStringLiteral("UYRUK")).toString(), QStringLiteral("TC"));
        QCOMPARE(qobject_cast<QComboBox *>(grid.editor(QStringLiteral("UYRUK")))->currentText(),
                 QStringLiteral("TÜRKİYE"));

        // A new list keeps the value; Delete clears a clearable row.
        grid.setItems(QStringLiteral("UYRUK"), {{QStringLiteral("TÜRKİYE"), QStringLiteral("TC"), {}}});
        // The new list still holds TC, so the value survives. Delete then clears the clearable row
        // and emits.
        QCOMPARE(grid.value(QStringLiteral("UYRUK")).toString(), QStringLiteral("TC"));
        grid.focusRow(QStringLiteral("UYRUK"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QVERIFY(!grid.value(QStringLiteral("UYRUK")).isValid());
        QCOMPARE(changed.size(), 3);
    }

    void listRefilledWhenItClosesKeepsThePick()
    {
        PropertyGrid grid;
        PropertyGrid::Options rooms;
        // Codes are ints here, so the value is read back with toInt.
        rooms.items = {{QStringLiteral("101"), 1, {}}, {QStringLiteral("102"), 2, {}}, {QStringLiteral("103"), 3, {}}};
        auto *combo = qobject_cast<PropertyCombo *>(
            grid.addRow(QStringLiteral("ODA_ID"), QStringLiteral("Oda No"), Kind::Lookup, rooms));
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        // Only free rooms while the list is down, every room again afterwards.
        connect(combo, &PropertyCombo::popupAboutToShow, &grid, [&] {
            grid.setItems(QStringLiteral("ODA_ID"), {rooms.items.at(0), rooms.items.at(2)});
        });
        connect(combo, &PropertyCombo::popupHidden, &grid,
                [&] { grid.setItems(QStringLiteral("ODA_ID"), rooms.items); });
        // Set before the spy is made, so only the pick below is counted.
        grid.setValue(QStringLiteral("ODA_ID"), 2);
        QSignalSpy changed(&grid, &PropertyGrid::valueChanged);

        combo->showPopup();
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("102")); // still shown, though not listed
        // End moves to the last listed item, 103, and Return picks it and closes the popup.
        QTest::keyClick(combo->view(), Qt::Key_End);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        // Lets the popupHidden handler refill the list before the checks. The pick must survive
        // the refill as value 3 and text 103, reported once.
        QCoreApplication::processEvents();
        QCOMPARE(combo->count(), 3);
        QCOMPARE(grid.value(QStringLiteral("ODA_ID")).toInt(), 3);
        QCOMPARE(combo->currentText(), QStringLiteral("103"));
        QCOMPARE(changed.size(), 1);
    }

    void datesMayBeEmpty_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("result");
        // Dates are typed as day, month and year digits, so 19072018 becomes 19 July 2018.
        QTest::newRow("typed date") << QDate() << "19072018" << QDate(2018, 7, 19);
        QTest::newRow("cleared") << QDate(2018, 7, 19) << "" << QDate();
        // 31022018 is not a real date, so the old date stays and nothing is reported. 29022024 is
        // a valid leap day.
        QTest::newRow("not a date keeps the old one") << QDate(2018, 7, 19) << "31022018" << QDate(2018, 7, 19);
        QTest::newRow("leap day") << QDate(2018, 7, 19) << "29022024" << QDate(2024, 2, 29);
    }
    void datesMayBeEmpty()
    {
        QFETCH(QDate, start);
        QFETCH(QString, typed);
        QFETCH(QDate, result);
        PropertyGrid grid;
        fill(grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setValue(QStringLiteral("GELISTARIHI"), start);
        QCOMPARE(grid.value(QStringLiteral("GELISTARIHI")).toDate(), start);
        // An empty date still comes back as a QDate-typed value, not as an invalid QVariant.
        QCOMPARE(grid.value(QStringLiteral("GELISTARIHI")).typeId(), int(QMetaType::QDate));

        QSignalSpy changed(&grid, &PropertyGrid::valueChanged);
        grid.focusRow(QStringLiteral("GELISTARIHI"));
        auto *field = qobject_cast<DateField *>(QApplication::focusWidget());
        QVERIFY(field);
        QTest::keyClick(field, Qt::Key_Delete); // the whole text is selected
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(grid.value(QStringLiteral("GELISTARIHI")).toDate(), result);
        // An edit that ends on the starting date is not reported.
        QCOMPARE(changed.size(), result == start ? 0 : 1);
        QCOMPARE(field->date(), result);
    }

    void timesKeepSecondsUntilEdited()
    {
        PropertyGrid grid;
        fill(grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setValue(QStringLiteral("GELISSAATI"), QTime(14, 35, 27));
        grid.focusRow(QStringLiteral("GELISSAATI"));
        // Return without typing leaves 14:35:27 whole, seconds included.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(grid.value(QStringLiteral("GELISSAATI")).toTime(), QTime(14, 35, 27));
        // Return moved focus on, so the row is focused again. Typing 0905 gives 09:05 with the
        // seconds dropped.
        grid.focusRow(QStringLiteral("GELISSAATI"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0905"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(grid.value(QStringLiteral("GELISSAATI")).toTime(), QTime(9, 5));
    }

    // Any value set is shown as it is and read back unchanged, so that saving an untouched row
    // changes nothing; the next value that fits the editor gets its list, limit and mask back.
    void storedValuesShowAsTheyAre_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("fitting");
        QTest::newRow("fixed list, a text where a code belongs")
            << "CINSIYET" << QVariant(QStringLiteral("ERKEK")) << "ERKEK" << QVariant(QStringLiteral("K"));
        QTest::newRow("fixed list, an unknown code")
            << "CINSIYET" << QVariant(QStringLiteral("X")) << "X" << QVariant(QStringLiteral("E"));
        QTest::newRow("lookup, an unknown code")
            << "UYRUK" << QVariant(QStringLiteral("XX")) << "XX" << QVariant(QStringLiteral("DE"));
        QTest::newRow("text longer than its input limit")
            << "TCKIMLIKNO" << QVariant(QStringLiteral("123456789012345")) << "123456789012345"
            << QVariant(QStringLiteral("10000000146"));
        QTest::newRow("text its input mask cannot hold")
            << "KOD" << QVariant(QStringLiteral("12A-4")) << "12A-4" << QVariant(QStringLiteral("12345"));
        QTest::newRow("text row, a note of two lines")
            << "ADI" << QVariant(QStringLiteral("Geç çıkış\nSüt istemiyor")) << "Geç çıkış\nSüt istemiyor"
            << QVariant(QStringLiteral("Deniz"));
        QTest::newRow("check box, neither True nor False")
            << "BILGI_KONTROL" << QVariant(QStringLiteral("Evet")) << QString() << QVariant(QStringLiteral("True"));
    }
    void storedValuesShowAsTheyAre()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(QVariant, fitting);
        PropertyGrid grid;
        fill(grid);
        // Two more rows go after OZELNOT: a text row limited to 11 characters and a masked row
        // taking five digits.
        PropertyGrid::Options limited;
        limited.maxLength = 11;
        grid.addRow(QStringLiteral("TCKIMLIKNO"), QStringLiteral("TC.Kimlik No"), Kind::Text, limited);
        PropertyGrid::Options masked;
        masked.inputMask = QStringLiteral("99999");
        grid.addRow(QStringLiteral("KOD"), QStringLiteral("Tesis Kodu"), Kind::Masked, masked);
        QWidget *editor = grid.editor(key);
        auto *combo = qobject_cast<QComboBox *>(editor);
        auto *line = qobject_cast<QLineEdit *>(editor);
        // The list size before the odd value is set, used to check that the odd value was not left
        // in the list.
        const int listSize = combo ? combo->count() : 0;

        // Each stored value lies outside what its editor accepts, yet it must read back unchanged.
        // The check box row has no text, so only the read-back is checked for it.
        grid.setValue(key, stored);
        QCOMPARE(grid.value(key), stored);
        if (combo) QCOMPARE(combo->currentText(), shown);
        if (line) QCOMPARE(line->text(), shown);

        // A fitting value brings normal editing back: the same item count, limit 11 on TCKIMLIKNO,
        // and a mask only on KOD.
        grid.setValue(key, fitting);
        QCOMPARE(grid.value(key), fitting);
        if (combo) QCOMPARE(combo->count(), listSize);
        if (line) {
            if (key == QLatin1String("TCKIMLIKNO")) QCOMPARE(line->maxLength(), 11);
            QCOMPARE(line->inputMask().isEmpty(), key != QLatin1String("KOD"));
        }
    }

    void checkBoxStoresTrueAndFalse()
    {
        PropertyGrid grid;
        fill(grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        auto *box = qobject_cast<QCheckBox *>(grid.editor(QStringLiteral("BILGI_KONTROL")));
        QSignalSpy changed(&grid, &PropertyGrid::valueChanged);

        // The box stores the strings True and False, not bools.
        grid.setValue(QStringLiteral("BILGI_KONTROL"), QStringLiteral("True"));
        QVERIFY(box->isChecked());
        QCOMPARE(grid.value(QStringLiteral("BILGI_KONTROL")).toString(), QStringLiteral("True"));
        box->click();
        QCOMPARE(grid.value(QStringLiteral("BILGI_KONTROL")).toString(), QStringLiteral("False"));
        QCOMPARE(changed.size(), 1);

        // No value stays no value until the box is touched.
        grid.setValue(QStringLiteral("BILGI_KONTROL"), QVariant());
        QVERIFY(!box->isChecked());
        QVERIFY(!grid.value(QStringLiteral("BILGI_KONTROL")).isValid());
        grid.focusRow(QStringLiteral("BILGI_KONTROL"));
        // Space on a box holding no value checks it and stores True.
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(grid.value(QStringLiteral("BILGI_KONTROL")).toString(), QStringLiteral("True"));
        QCOMPARE(changed.size(), 2);
    }

    void readOnlyAndCaptionColours()
    {
        PropertyGrid grid;
        fill(grid);
        // Read-only makes text editors read-only but disables the combo; setReadOnly(false)
        // enables it again.
        grid.setReadOnly(true);
        QVERIFY(qobject_cast<QLineEdit *>(grid.editor(QStringLiteral("ADI")))->isReadOnly());
        QVERIFY(!grid.editor(QStringLiteral("CINSIYET"))->isEnabled());
        grid.setReadOnly(false);
        QVERIFY(grid.editor(QStringLiteral("CINSIYET"))->isEnabled());

        QCOMPARE(grid.captionColor(QStringLiteral("CINSIYET")), PropertyGrid::CaptionColor::Red);
        grid.setCaptionColor(QStringLiteral("ADI"), PropertyGrid::CaptionColor::Blue);
        const QColor blue = grid.captionLabel(QStringLiteral("ADI"))->palette().color(QPalette::WindowText);
        const QColor red = grid.captionLabel(QStringLiteral("CINSIYET"))->palette().color(QPalette::WindowText);
        // Colours are compared by their stronger channel, not by exact values.
        QVERIFY(blue.blue() > blue.red());
        QVERIFY(red.red() > red.blue());
    }
};

QTEST_MAIN(TestPropertyGrid)
#include "test_propertygrid.moc"
