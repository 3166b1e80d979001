/*
 * Tests DataGrid against models that hand out rows in batches, checking that it reads only the
 * rows it shows until a footer summary, a filter or fetchAll needs more. PagedModel exposes the
 * rows it has revealed in the public field fetched, so each test can see how far the grid pulled.
 * Other tests drive the grid with synthetic key events. They cover type-ahead search with Turkish
 * case rules, the filter row, editing with Enter, column layout by name and error reporting
 * through the message log.
 */
#include <QtTest>

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include "HostileCorpus.h"
#include "TestSupport.h"
#include "core/Decimal.h"
#include "core/Formats.h"
#include "core/TurkishText.h"
#include "data/DatasetModel.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "ui/DataGrid.h"

namespace {

// A table that hands out its rows in batches, as the program's dataset model does.
class PagedModel : public QAbstractTableModel {
public:
    // names sets the total row count. amounts may be shorter or empty, and rows without an amount
    // read as 0.00. batch caps how many rows each fetchMore reveals.
    PagedModel(QStringList names, QStringList amounts, int batch)
        : m_names(std::move(names)), m_amounts(std::move(amounts)), m_batch(batch)
    {}
    // Rows revealed so far. rowCount reports this rather than total(), so the grid sees only
    // fetched rows. Tests read it and reset it directly.
    int fetched = 0;
    int total() const { return static_cast<int>(m_names.size()); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : fetched; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return QStringList{QStringLiteral("ODANO"), QStringLiteral("ADI"), QStringLiteral("UCRET")}.value(section);
    }
    // Column 0 derives a number from the row (row 3 gives 103) and column 1 is the name. Column 2
    // is the amount: a Decimal for the edit role and formatted text for display.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        switch (index.column()) {
        case 0:
            return QString::number(100 + index.row());
        case 1:
            return m_names.at(index.row());
        default: {
            const Decimal d = Decimal::fromString(m_amounts.value(index.row(), QStringLiteral("0.00")));
            return role == Qt::EditRole ? QVariant::fromValue(d) : QVariant(Formats::amount(d.toDouble()));
        }
        }
    }
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && fetched < total(); }
    // Reveals min(batch, remaining) rows between beginInsertRows and endInsertRows. With 5000
    // names, batch 20 and 4990 already fetched, the last call adds 10.
    void fetchMore(const QModelIndex &parent) override
    {
        if (parent.isValid()) return;
        const int n = std::min(m_batch, total() - fetched);
        if (n <= 0) return;
        beginInsertRows({}, fetched, fetched + n - 1);
        fetched += n;
        endInsertRows();
    }

private:
    QStringList m_names;
    QStringList m_amounts;
    int m_batch;
};

QStringList repeated(const QString &text, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) out.append(text);
    return out;
}

// Types text the way a keyboard does, one key event per character.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Key_unknown carrying the character as text, so the widget can act only on the event's
        // text, not on a key code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// One pass over pending events, so queued fetches and filter updates run before the next check.
void settle() { QCoreApplication::processEvents(); }

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    // What the database refuses while a grid fetches, saves or follows a master reaches the
    // clerk as a message from the grid, not as an exception through Qt.
    void databaseFailuresAreReported()
    {
        MessageLog log;
        fb::Attachment att;
        fb::Transaction tr(att);
        // The dataset's failed signal is emitted by hand, so no database is reached. The text can
        // reach the log only because the grid took a model over this dataset.
        Dataset ds(QStringLiteral("Tbl_Deneme"), tr);
        DatasetModel model(&ds);
        DataGrid grid;
        grid.setModel(&model);
        emit ds.failed(QStringLiteral("Bağlantı koptu"));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Bağlantı koptu")});
        QCOMPARE(log.messages.first().kind, Messages::Kind::Error);
    }

    // Registers Decimal before every test function, because the model hands out Decimals in
    // QVariants for the edit role.
    void init() { Decimal::registerType(); }

    void fetchesRowsOnlyAsTheGridShowsThem()
    {
        PagedModel model(repeated(QStringLiteral("AHMET"), 5000), {}, 20);
        DataGrid grid;
        grid.resize(500, 300);
        grid.setFilterRowVisible(true);
        grid.setModel(&model);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        settle();

        const QTableView *view = grid.view();
        // Whole rows that fit the viewport. The grid may read up to two batches of 20 beyond
        // these, but no more.
        const int visibleRows = view->viewport()->height() / view->rowHeight(0);
        QVERIFY2(model.fetched >= visibleRows, "the visible part is filled");
        QVERIFY2(model.fetched < visibleRows + 2 * 20, qPrintable(QString::number(model.fetched)));
        QCOMPARE(grid.rowCount(), model.fetched);
        QCOMPARE(grid.currentRow(), 0);

        // Scrolling to the end asks for one more batch, not for everything.
        const int before = model.fetched;
        // Ctrl+End goes to the last fetched row. This may reveal another batch, but the total must
        // stay below 200 of the 5000.
        QTest::keyClick(grid.view(), Qt::Key_End, Qt::ControlModifier);
        settle();
        QVERIFY(model.fetched > before);
        QVERIFY(model.fetched < 200);

        // A footer count needs every row.
        grid.setSummary(QStringLiteral("ODANO"), DataGrid::Summary::Count, QStringLiteral("Kayıt Sayısı : "));
        settle();
        // The count needs every row, so all 5000 are fetched, and the footer shows the count with
        // a thousands separator.
        QCOMPARE(model.fetched, 5000);
        QCOMPARE(grid.summaryText(QStringLiteral("ODANO")), QStringLiteral("Kayıt Sayısı : 5,000"));
    }

    void footerSum_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("sum");
        QTest::newRow("thousands and decimals") << QStringList{"1000.25", "200.25"} << "1,200.50";
        // Four cent amounts that must total exactly 1.00. The no-rows case must still show 0.00.
        QTest::newRow("exact cents") << QStringList{"0.10", "0.20", "0.30", "0.40"} << "1.00";
        QTest::newRow("negative total") << QStringList{"-5.00", "2.50"} << "-2.50";
        QTest::newRow("million") << QStringList{"999999.99", "0.01"} << "1,000,000.00";
        QTest::newRow("no rows") << QStringList{} << "0.00";
    }
    void footerSum()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, sum);
        // Batch 1 means one fetch per row. A Sum footer must still pull every row, which the last
        // check confirms by comparing fetched with total().
        PagedModel model(repeated(QStringLiteral("X"), static_cast<int>(amounts.size())), amounts, 1);
        DataGrid grid;
        grid.setModel(&model);
        grid.setSummary(QStringLiteral("UCRET"), DataGrid::Summary::Sum);
        QCOMPARE(grid.summaryText(QStringLiteral("UCRET")), sum);
        QCOMPARE(model.fetched, model.total());
    }

    void typingJumpsToTheFirstMatchingRow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("first letter") << "a"
                                      << "ahmet";
        QTest::newRow("two letters") << "ay"
                                     << "AYŞE";
        QTest::newRow("letter matching nothing is dropped") << "alx"
                                                            << "Ali";
        QTest::newRow("dotted i finds İ") << "i"
                                          << "İsmail";
        QTest::newRow("capital dotted İ") << "İs"
                                          << "İsmail";
        QTest::newRow("dotless ı finds I") << "ı"
                                           << "ılgaz";
        QTest::newRow("capital I is dotless") << "IL"
                                              << "ılgaz";
        QTest::newRow("Turkish letters") << "şü"
                                         << "Şükrü";
    }
    void typingJumpsToTheFirstMatchingRow()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        // Zeynep comes first but matches none of the typed texts. ahmet appears twice, so "a" must
        // land on the first one, at index 1. For "alx" the x matches nothing and is dropped, so
        // the search stays on Ali. Dotted and dotless i pair as in Turkish: i with İ, and ı with
        // I.
        const QStringList names{"Zeynep", "ahmet", "AYŞE", "Ali", "ılgaz", "İsmail", "Şükrü", "ahmet"};
        PagedModel model(names, {}, 100);
        DataGrid grid;
        grid.setModel(&model);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentColumn(QStringLiteral("ADI"));
        // The keys go to the view, and they must move the current row without leaving column ADI.
        typeText(grid.view(), typed);
        QCOMPARE(names.at(grid.currentRow()), name);
        QCOMPARE(grid.currentColumnName(), QStringLiteral("ADI"));
    }

    void filterRowNarrowsTheRows()
    {
        QStringList names = repeated(QStringLiteral("AHMET"), 300);
        names[40] = QStringLiteral("Zeynep");
        names[250] = QStringLiteral("ZEYNEP");
        names[299] = QStringLiteral("zeynep");
        names[260] = QStringLiteral("Zehra");
        PagedModel model(names, {}, 20);
        DataGrid grid;
        grid.resize(500, 300);
        grid.setFilterRowVisible(true);
        grid.setFilterHint(QStringLiteral("Arama ve filtre tanımlamak için buraya tıklayın."));
        grid.setModel(&model);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        settle();
        // Fewer than 100 of the 300 rows have been read before any filter is set.
        QVERIFY(model.fetched < 100);

        grid.focusFilter(QStringLiteral("ADI"));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("zey"));
        settle();
        // Too few matches to fill the grid: every row was read to find them.
        QCOMPARE(model.fetched, 300);
        QCOMPARE(grid.rowCount(), 3);
        // Matches keep source order (40, 250, 299), so grid row 1 maps back to source row 250.
        // Matching is by prefix and ignores case.
        QCOMPARE(grid.sourceRow(1), 250);
        QCOMPARE(grid.filterText(QStringLiteral("ADI")), QStringLiteral("zey"));

        QTest::keyClick(editor, Qt::Key_Backspace);
        settle();
        QCOMPARE(grid.rowCount(), 4); // "ze" also takes Zehra

        // "*" acts as a wildcard, so *HR matches only Zehra at row 260. Setting the text from code
        // also updates the editor.
        grid.setFilterText(QStringLiteral("ADI"), QStringLiteral("*HR"));
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.sourceRow(0), 260);
        QCOMPARE(editor->text(), QStringLiteral("*HR"));

        // Enter leaves the filter cell for the rows.
        QTest::keyClick(editor, Qt::Key_Return);
        // Focus stays inside the grid but is no longer on a line edit, so it has left the filter
        // cell.
        QVERIFY(grid.isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));

        // Clearing brings back all 300 rows and empties the filter editor.
        grid.clearFilter();
        QCOMPARE(grid.rowCount(), 300);
        QVERIFY(editor->text().isEmpty());
    }

    // A filter cell holding any text of the hostile corpus keeps exactly the rows that start
    // with it, the row holding the text itself among them: no character is a pattern but "*".
    void hostileFilterTexts_data() { HostileCorpus::addTextRows(); }
    void hostileFilterTexts()
    {
        QFETCH(QString, text);
        QStringList names{QStringLiteral("AHMET")};
        for (const HostileCorpus::Text &t : HostileCorpus::texts()) names << t.text;
        PagedModel model(names, {}, 10);
        DataGrid grid;
        grid.setFilterRowVisible(true);
        grid.setModel(&model);
        grid.setFilterText(QStringLiteral("ADI"), text);
        settle();
        // fetchAll makes the shown list complete whatever the batch size.
        grid.fetchAll();
        const int column = grid.columnIndex(QStringLiteral("ADI"));
        QStringList shown;
        for (int r = 0; r < grid.rowCount(); ++r) shown << grid.cellText(r, column);
        // Texts that are only whitespace trim to nothing and filter nothing, so they are run
        // through the grid but not checked.
        if (text.trimmed().isEmpty()) return; // an empty filter cell filters nothing
        QVERIFY(shown.contains(text));
        // Both sides are compared in Turkish upper case, with the filter text trimmed, so case and
        // surrounding spaces do not matter.
        for (const QString &name : shown)
            QVERIFY2(TurkishText::upper(name).startsWith(TurkishText::upper(text.trimmed())),
                     qPrintable(name.left(40)));
    }

    void enterStoresTheCellAndEditsTheNextOne()
    {
        QStandardItemModel model(2, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("ODANO"), QStringLiteral("YATAK"), QStringLiteral("OZELLIK")});
        DataGrid grid;
        grid.setModel(&model);
        // Editing is switched on. The window must be active because the key clicks go to whichever
        // widget has focus.
        grid.setReadOnly(false);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.view()->setFocus();
        grid.setCurrentRow(1);
        grid.setCurrentColumn(QStringLiteral("ODANO"));

        // Return opens the editor, and the typed keys reach it through focusWidget. The second
        // Return stores 205 and opens the next column's editor, which the following keyClicks
        // reach.
        QTest::keyClick(grid.view(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("205"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("205"));
        QCOMPARE(grid.currentColumnName(), QStringLiteral("YATAK"));

        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("2"));
        QCOMPARE(grid.currentColumnName(), QStringLiteral("OZELLIK"));
        // Enter moves across the columns and does not move down a row.
        QCOMPARE(grid.currentRow(), 1);
    }

    void columnsAreSetByName()
    {
        PagedModel model({"A", "B"}, {"1.00", "2.00"}, 10);
        DataGrid grid;
        grid.setModel(&model);
        // Columns are named by model header: ADI is model column 1 and ODANO is column 0. UCRET is
        // not listed, so it starts hidden.
        grid.setColumns({{QStringLiteral("ADI"), QStringLiteral("Adı"), 120, DataGrid::Band::Middle},
                         {QStringLiteral("ODANO"), QStringLiteral("Oda No"), 60, DataGrid::Band::Left}});
        // visibleColumns gives model columns in display order, so the Left-band ODANO comes before
        // the Middle-band ADI.
        QCOMPARE(grid.visibleColumns(), (QList<int>{0, 1}));
        QCOMPARE(grid.columnCaption(1), QStringLiteral("Adı"));
        QCOMPARE(grid.columnCaption(0), QStringLiteral("Oda No"));
        grid.setColumnBand(QStringLiteral("ADI"), DataGrid::Band::Right);
        grid.setColumnVisible(QStringLiteral("UCRET"), true);
        // With ADI moved to the Right band and UCRET shown, the order becomes ODANO, UCRET, ADI.
        QCOMPARE(grid.visibleColumns(), (QList<int>{0, 2, 1}));

        // A reset (e.g. a new select) keeps the layout.
        QSignalSpy current(&grid, &DataGrid::currentRowChanged);
        // fetched is zeroed while the grid is detached, so reattaching reads the rows afresh, as
        // after a new select. The layout is kept by column name. The first row becomes current
        // again, which emits currentRowChanged.
        model.fetched = 0;
        grid.setModel(nullptr);
        grid.setModel(&model);
        QCOMPARE(grid.visibleColumns(), (QList<int>{0, 2, 1}));
        QCOMPARE(grid.columnCaption(0), QStringLiteral("Oda No"));
        QCOMPARE(grid.currentRow(), 0);
        QVERIFY(!current.isEmpty());
    }
};

QTEST_MAIN(TestDataGrid)
#include "test_datagrid.moc"
