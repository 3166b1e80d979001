// The report tab on the demo company's guest database: the "Raporlar" menu items resetting
// month and year, the refused months and years, the footer sums, the room page's empty zeros,
// the yearly counts, the room state list and the export of a page read back.
#include <QtTest>

#include <QLineEdit>
#include <QStackedWidget>

#include <freexl.h>

#include "TestSupport.h"
#include "app/Screens.h"
#include "app/TFRMANAFORM.h"
#include "core/Clock.h"
#include "data/DataModules.h"
#include "data/fb/Statement.h"
#include "reports/ReportTab.h"
#include "ui/DataGrid.h"
#include "ui/GridExport.h"

using Page = ReportTab::Page;
using Command = TFRMANAFORM::Command;
// QTest::addColumn and QFETCH can carry these two enum types only because they are registered with
// the meta-type system here.
Q_DECLARE_METATYPE(ReportTab::Page)
Q_DECLARE_METATYPE(TFRMANAFORM::Command)

class TestReports : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    // Data module that connectDemoDesk returns in initTestCase; it is not deleted directly, and
    // cleanupTestCase calls DataModules::destroy only after the window has been reset.
    TFrm_DataModule *dm = nullptr;
    std::unique_ptr<TFRMANAFORM> window;
    ReportTab *tab = nullptr;
    // Holds the exported workbook; the directory and its contents are removed when the test object
    // is destroyed.
    QTemporaryDir files;
    // Room numbers that the tests look up with rowOf, and that the "R9" filter in roomStateList
    // matches.
    QString roomA = QStringLiteral("R901"), roomB = QStringLiteral("R902");

    // Inserts a room with 4 beds under the next gen_oda_id value and returns that id so addStay
    // can point stays at it.
    int addRoom(const QString &no)
    {
        const int id =
            fb::queryValue(dm->Transaction, QStringLiteral("select next value for gen_oda_id from rdb$database"))
                .toInt();
        // Runs in dm->Transaction like every insert here; the rows become visible to the report
        // only after the commitRetaining in initTestCase.
        fb::exec(dm->Transaction, QStringLiteral("insert into oda (id, odano, yatak) values (?, ?, 4)"), {id, no});
        return id;
    }
    // Adds one guest row to a room, with a fixed name, nationality 'TC', guest type 'GRUP' and
    // durumu 1; yearlyCounts expects exactly those nationality and type values.
    void addStay(int roomId, const QString &roomNo, const QString &sex, const QDate &arrival, const QDate &departure)
    {
        fb::exec(dm->Transaction,
                 QStringLiteral("insert into kimlik (id, adi, soyadi, oda_id, odano, cinsiyet, uyruk, misafir_tipi, "
                                "durumu, gelistarihi, ayrilistarihi) values (next value for gen_kimlik_id, 'ŞÜKRÜ', "
                                "'İĞDE', ?, ?, ?, 'TC', 'GRUP', 1, ?, ?)"),
                 {roomId, roomNo, sex, arrival, departure});
    }
    // Returns the first grid row whose cell in column equals text, or -1 if there is none. The
    // callers use this row index directly with cell, sourceRow and the export row offset.
    int rowOf(DataGrid *g, const QString &column, const QString &text)
    {
        // Loads every row before searching, so a room below the part already fetched is still
        // found.
        g->fetchAll();
        const int c = g->columnIndex(column);
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->cellText(r, c) == text) return r;
        return -1;
    }
    QString cell(DataGrid *g, int row, const QString &column) { return g->cellText(row, g->columnIndex(column)); }
    // Sets the year and month editors of a page and requires the monthly run to succeed; a failing
    // QVERIFY returns only from this helper, but the calling test is still marked failed.
    void list(Page page, const QString &year, const QString &month)
    {
        tab->yearEditor(page)->setText(year);
        tab->monthEditor(page)->setText(month);
        QVERIFY(tab->listMonthly(page));
    }

private slots:
    void initTestCase()
    {
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        // The stays below give February 2001 these nightly counts. Room A has 1 guest on days 3
        // and 4 and 2 guests on day 5, which makes 4 nights. Room B has days 27 and 28, which
        // makes 2 nights. The total is 6.
        dm = connectDemoDesk(*inst);
        // February 2001: in room A three nights from the 3rd and one night on the 5th, in room B
        // the 27th and 28th (the stay runs on into March).
        const int a = addRoom(roomA), b = addRoom(roomB);
        addStay(a, roomA, QStringLiteral("E"), QDate(2001, 2, 3), QDate(2001, 2, 6));
        addStay(a, roomA, QStringLiteral("K"), QDate(2001, 2, 5), QDate(2001, 2, 6));
        addStay(b, roomB, QStringLiteral("E"), QDate(2001, 2, 27), QDate(2001, 3, 2));
        // Commits while keeping the transaction open, so the report procedures see the new rows
        // and later queries can still use dm->Transaction.
        dm->Transaction.commitRetaining();
        window = std::make_unique<TFRMANAFORM>();
        wireMainWindow(window.get());
        // Each later test reaches the report pages through this tab, so a missing tab stops the
        // whole case here.
        tab = window->findChild<ReportTab *>();
        QVERIFY(tab);
        window->show();
    }

    void cleanupTestCase()
    {
        // The window is reset before the data modules are destroyed.
        window.reset();
        DataModules::destroy();
    }

    // Each menu item fills month and year with today's and runs its page at once, on the
    // report tab, with the page's grid filter cleared.
    void menuResetsMonthAndYear_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("procedure");
        // Each row pairs a menu command with the page it must open and the procedure name that
        // must appear in Tbl_Raporlar's select.
        QTest::newRow("oda") << Command::AylikOdaDurumListesi << Page::AylikOdaDurum << "SP_RAPOR4";
        QTest::newRow("konaklayan") << Command::AylikKonaklayanListesi << Page::AylikKonaklayan << "SP_RAPOR2";
        QTest::newRow("tip") << Command::KonaklayanTipiBazindaAylikListe << Page::KonaklayanTipiBazinda << "SP_RAPOR3";
        QTest::newRow("ülke") << Command::UlkeBazindaKonaklayanListesi << Page::UlkeBazinda << "SP_RAPOR5";
        QTest::newRow("şehir") << Command::SehirBazindaKonaklayanListesi << Page::SehirBazinda << "SP_RAPOR6";
        QTest::newRow("cinsiyet") << Command::CinsiyetBazindaKonaklayanListesi << Page::CinsiyetBazinda << "SP_RAPOR7";
    }
    void menuResetsMonthAndYear()
    {
        QFETCH(Command, command);
        QFETCH(Page, page);
        QFETCH(QString, procedure);
        // Starts on another main page so that reaching PageRapor proves the command switched
        // pages.
        window->showPage(TFRMANAFORM::PageOdalar);
        // Lists a fixed past month and sets a TOPLAM filter first, so the reset editors and the
        // cleared filter can be seen after the command runs.
        list(page, QStringLiteral("2001"), QStringLiteral("2"));
        tab->grid(page)->setFilterText(QStringLiteral("TOPLAM"), QStringLiteral("9"));
        MessageLog log;
        window->command(command)->trigger();
        QVERIFY(log.messages.isEmpty());
        const QDate today = Clock::today();
        QCOMPARE(tab->yearEditor(page)->text(), QString::number(today.year()));
        QCOMPARE(tab->monthEditor(page)->text(), QString::number(today.month()));
        QCOMPARE(window->currentPage(), int(TFRMANAFORM::PageRapor));
        QCOMPARE(tab->currentPage(), int(page));
        QCOMPARE(tab->grid(page)->filterText(QStringLiteral("TOPLAM")), QString());
        QVERIFY(dm->Tbl_Raporlar->isOpen());
        QVERIFY(dm->Tbl_Raporlar->selectSql().contains(procedure));
        // p1 carries the month and p2 the year, so these two checks prove the run used today's
        // values and not 2001 and 2.
        QCOMPARE(dm->Tbl_Raporlar->param(QStringLiteral("p1")).toInt(), today.month());
        QCOMPARE(dm->Tbl_Raporlar->param(QStringLiteral("p2")).toInt(), today.year());
    }

    // A month or year not above zero, and a month above 12, run nothing and say nothing: the
    // grid keeps the rows of the last run.
    void refusedMonthAndYear_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        // Covers an empty, zero, negative and too-large month, then an empty and zero year; each
        // pairs a bad value with a valid other field.
        QTest::newRow("ay boş") << "2001"
                                << "";
        QTest::newRow("ay 0") << "2001"
                              << "0";
        QTest::newRow("ay eksi") << "2001"
                                 << "-3";
        QTest::newRow("ay 13") << "2001"
                               << "13";
        QTest::newRow("yıl boş") << ""
                                 << "2";
        QTest::newRow("yıl 0") << "0"
                               << "2";
    }
    void refusedMonthAndYear()
    {
        // A valid run first, so the later check can tell that a refused run left this result in
        // place.
        list(Page::AylikOdaDurum, QStringLiteral("2001"), QStringLiteral("2"));
        DataGrid *g = tab->grid(Page::AylikOdaDurum);
        QVERIFY(rowOf(g, QStringLiteral("ODANO"), roomA) >= 0);
        const int rows = g->rowCount();
        QFETCH(QString, year);
        QFETCH(QString, month);
        tab->yearEditor(Page::AylikOdaDurum)->setText(year);
        tab->monthEditor(Page::AylikOdaDurum)->setText(month);
        MessageLog log;
        QVERIFY(!tab->listMonthly(Page::AylikOdaDurum));
        QVERIFY(log.messages.isEmpty());
        // p1 is still 2, the month of the valid run, so no query ran with the refused month.
        QCOMPARE(dm->Tbl_Raporlar->param(QStringLiteral("p1")).toInt(), 2);
        QCOMPARE(g->rowCount(), rows);
        QVERIFY(rowOf(g, QStringLiteral("ODANO"), roomA) >= 0);
    }

    // The footer sums each day and the total, and counts the rows under the group column; on
    // the room page a 0 is shown empty (the sum still counts the column), elsewhere as "0".
    void footerSumsAndEmptyZeros()
    {
        list(Page::AylikOdaDurum, QStringLiteral("2001"), QStringLiteral("2"));
        DataGrid *g = tab->grid(Page::AylikOdaDurum);
        // The room page lists every distinct room number, so the ODANO footer count must equal
        // this count, which includes the demo rooms.
        const int rooms =
            fb::queryValue(dm->Transaction, QStringLiteral("select count(distinct odano) from oda")).toInt();
        QCOMPARE(g->summaryText(QStringLiteral("ODANO")), QString::number(rooms));
        QCOMPARE(g->summaryText(QStringLiteral("GUN5")), QStringLiteral("2"));
        QCOMPARE(g->summaryText(QStringLiteral("GUN3")), QStringLiteral("1"));
        // The day-1 footer shows "0" even though room A's day-1 cell is shown empty below.
        QCOMPARE(g->summaryText(QStringLiteral("GUN1")), QStringLiteral("0"));
        QCOMPARE(g->summaryText(QStringLiteral("TOPLAM")), QStringLiteral("6"));
        const int a = rowOf(g, QStringLiteral("ODANO"), roomA);
        QVERIFY(a >= 0);
        QCOMPARE(cell(g, a, QStringLiteral("GUN1")), QString());
        QCOMPARE(cell(g, a, QStringLiteral("GUN5")), QStringLiteral("2"));
        QCOMPARE(cell(g, a, QStringLiteral("TOPLAM")), QStringLiteral("4"));
        // Room B's February part ends on the 28th; its 1 March night belongs to the next month.
        QCOMPARE(cell(g, rowOf(g, QStringLiteral("ODANO"), roomB), QStringLiteral("GUN28")), QStringLiteral("1"));

        list(Page::AylikKonaklayan, QStringLiteral("2001"), QStringLiteral("2"));
        g = tab->grid(Page::AylikKonaklayan);
        // This page has a single row for the whole month, and its empty days are written as "0".
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(cell(g, 0, QStringLiteral("GUN1")), QStringLiteral("0"));
        QCOMPARE(cell(g, 0, QStringLiteral("GUN5")), QStringLiteral("2"));
        QCOMPARE(g->summaryText(QStringLiteral("TOPLAM")), QStringLiteral("6"));
        // 31 day columns plus TOPLAM.
        QCOMPARE(g->visibleColumns().size(), 32); // no group column

        list(Page::CinsiyetBazinda, QStringLiteral("2001"), QStringLiteral("2"));
        g = tab->grid(Page::CinsiyetBazinda);
        // The two "E" stays give 3 + 2 = 5 nights; the one "K" stay gives the single BAYAN guest
        // on day 5.
        QCOMPARE(cell(g, rowOf(g, QStringLiteral("OP_CINSIYET"), QStringLiteral("ERKEK")), QStringLiteral("TOPLAM")),
                 QStringLiteral("5"));
        QCOMPARE(cell(g, rowOf(g, QStringLiteral("OP_CINSIYET"), QStringLiteral("BAYAN")), QStringLiteral("GUN5")),
                 QStringLiteral("1"));
        QCOMPARE(cell(g, 0, QStringLiteral("GUN1")), QStringLiteral("0"));
    }

    // The yearly pages count every stay by its arrival year.
    void yearlyCounts()
    {
        // Yearly pages have no month or year editors; the command alone fills the grid.
        window->command(Command::YillaraGoreKonaklayanSayisi)->trigger();
        DataGrid *g = tab->grid(Page::YillaraGoreKonaklayan);
        QCOMPARE(tab->currentPage(), int(Page::YillaraGoreKonaklayan));
        const int r = rowOf(g, QStringLiteral("YIL"), QStringLiteral("2001"));
        QVERIFY(r >= 0);
        QCOMPARE(cell(g, r, QStringLiteral("UYRUK")), QStringLiteral("TC"));
        // All three stays arrive in 2001 with nationality TC, so they count as 3.
        QCOMPARE(cell(g, r, QStringLiteral("TOPLAM")), QStringLiteral("3"));
        QCOMPARE(g->columnCaption(g->visibleColumns().at(1)), QStringLiteral("Ülke"));

        window->command(Command::YillaraGoreKonaklayanTipiSayisi)->trigger();
        g = tab->grid(Page::YillaraGoreKonaklayanTipi);
        QCOMPARE(tab->currentPage(), int(Page::YillaraGoreKonaklayanTipi));
        const int t = rowOf(g, QStringLiteral("YIL"), QStringLiteral("2001"));
        QCOMPARE(cell(g, t, QStringLiteral("MISAFIR_TIPI")), QStringLiteral("GRUP"));
        QCOMPARE(cell(g, t, QStringLiteral("TOPLAM")), QStringLiteral("3"));
    }

    // The room state list: its captions in order, the states by their captions, check boxes.
    void roomStateList()
    {
        // The command opens this list directly, without a year or month.
        window->command(Command::OdaDurumListesi)->trigger();
        QCOMPARE(tab->currentPage(), int(Page::OdaDurumListesi));
        DataGrid *g = tab->grid(Page::OdaDurumListesi);
        QStringList captions;
        for (int c : g->visibleColumns()) captions << g->columnCaption(c);
        QCOMPARE(captions, (QStringList{"Oda No", "Özellik", "Dolu/Boş", "Oda Durum", "Oda Durum Açıklama",
                                        "Yatak Sayısı", "Boş Yatak", "Dolu Yatak", "Uyandırma", "Not"}));
        const int a = rowOf(g, QStringLiteral("OP_ODANO"), roomA);
        QVERIFY(a >= 0);
        QCOMPARE(cell(g, a, QStringLiteral("OP_DOLU_BOS")), QStringLiteral("BOŞ"));
        QCOMPARE(cell(g, a, QStringLiteral("OP_UYANDIRMA")), QString());
        // rowOf gives a grid row, so sourceRow maps it to the model's row before the OP_NOT check
        // state is read from the model.
        const QModelIndex check = g->model()->index(g->sourceRow(a), g->columnIndex(QStringLiteral("OP_NOT")));
        QCOMPARE(check.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // A filter that matches both test rooms; running the command again must clear it.
        g->setFilterText(QStringLiteral("OP_ODANO"), QStringLiteral("R9"));
        window->command(Command::OdaDurumListesi)->trigger();
        QCOMPARE(g->filterText(QStringLiteral("OP_ODANO")), QString());
    }

    // "Excel'e Aktar": an empty grid is told and writes nothing, a cancelled dialog writes
    // nothing, and the written .xls holds the captions and the rows with numbers as numbers.
    void exportReadBack()
    {
        const QString path = files.filePath(QStringLiteral("aylık.xls"));
        QString offered;
        QString answer;
        // Replaces the save dialog. The stub records the offered filters, picks the first one and
        // returns answer as the chosen path, where an empty answer acts as a cancelled dialog.
        GridExport::setSaveDialog([&](QWidget *, const QString &filters, QString *selected) {
            offered = filters;
            *selected = filters.section(QStringLiteral(";;"), 0, 0);
            return answer;
        });
        MessageLog log;
        // January 1990 is listed and the grid filtered on a room number that does not exist, which
        // leaves nothing visible to export.
        list(Page::AylikOdaDurum, QStringLiteral("1990"), QStringLiteral("1"));
        DataGrid *g = tab->grid(Page::AylikOdaDurum);
        g->setFilterText(QStringLiteral("ODANO"), QStringLiteral("YOKBÖYLEODA"));
        QVERIFY(!tab->exportPage(Page::AylikOdaDurum));
        // Exactly one message, "Kayıt bulunamadı !", is shown, and the dialog is never opened, so
        // offered stays empty.
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Kayıt bulunamadı !")});
        QCOMPARE(log.messages[0].title, QStringLiteral("Bilgi"));
        QVERIFY(offered.isEmpty());
        g->clearFilter();
        log.clear();

        list(Page::AylikOdaDurum, QStringLiteral("2001"), QStringLiteral("2"));
        // An empty answer cancels; the export then returns false and no file appears at path.
        answer.clear();
        QVERIFY(!tab->exportPage(Page::AylikOdaDurum));
        QCOMPARE(offered, QStringLiteral("Microsoft Excel Belgesi (*.xls);;Excel Çalışma Kitabı (*.xlsx)"));
        QVERIFY(!QFile::exists(path));

        answer = path;
        QVERIFY(tab->exportPage(Page::AylikOdaDurum));
        QVERIFY(log.messages.isEmpty());
        // Restores the default dialog so that no later test gets the stub.
        GridExport::setSaveDialog({});

        const void *book = nullptr;
        QCOMPARE(freexl_open(QFile::encodeName(path).constData(), &book), FREEXL_OK);
        QVERIFY(freexl_select_active_worksheet(book, 0) == FREEXL_OK);
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(book, &rows, &cols);
        // Row 0 of the sheet holds the captions, so the sheet has one more row than the grid, and
        // a grid row r is sheet row r + 1.
        QCOMPARE(int(rows), g->rowCount() + 1);
        // ODANO, 31 day columns and TOPLAM give 33 columns, even for a 28-day month.
        QCOMPARE(int(cols), 33);
        // Reads one cell as a QVariant. A failed read gives "?", which matches no expected value.
        // Integer cells become doubles so that they compare equal to 2.0 whether they were stored
        // as int or double. Other cell types give an invalid QVariant.
        const auto value = [&](int r, int c) -> QVariant {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(book, unsigned(r), quint16(c), &v) != FREEXL_OK) return QStringLiteral("?");
            if (v.type == FREEXL_CELL_INT) return double(v.value.int_value);
            if (v.type == FREEXL_CELL_DOUBLE) return v.value.double_value;
            if (v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT)
                return QString::fromUtf8(v.value.text_value);
            return {};
        };
        QCOMPARE(value(0, 0), QVariant(QStringLiteral("Oda No")));
        // Day columns are headed by their day number, written as text.
        QCOMPARE(value(0, 1), QVariant(QStringLiteral("1")));
        QCOMPARE(value(0, 32), QVariant(QStringLiteral("TOPLAM")));
        const int a = rowOf(g, QStringLiteral("ODANO"), roomA) + 1;
        QCOMPARE(value(a, 0), QVariant(roomA));
        QCOMPARE(value(a, 1), QVariant(0.0)); // shown empty, written as the number it is
        QCOMPARE(value(a, 5), QVariant(2.0));
        QCOMPARE(value(a, 29), QVariant()); // February 2001 has no 29th
        QCOMPARE(value(a, 32), QVariant(4.0));
        // Frees the handle that freexl_open returned; the temporary directory deletes the file
        // afterwards.
        freexl_close(book);
    }
};

// Q_OBJECT is used in this .cpp file, so the moc output included below must be compiled with it.
QTEST_MAIN(TestReports)
#include "test_reports.moc"
