// The printed lists: the template engine, the installed templates, the preview and
// kimlik-cli yazdir.
#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>

#include "TestSupport.h"
#include "app/Screens.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "data/DataModules.h"
#include "data/Dataset.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "notify/TFrm_Gonderim.h"
#include "reports/Report.h"
#include "reports/ReportColumns.h"
#include "reports/ReportPreview.h"
#include "reports/TFRMTANIMLIRAPOR.h"
#include "stays/GuestListPage.h"

namespace {

QString pdfText(const QString &pdf)
{
    QProcess p;
    // The -layout option keeps each printed row on one line, so the tests can look for a row's
    // cells in order; "-" sends the text to standard output instead of to a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A run that does not finish within 60 seconds, or a tool that cannot start, gives an empty
    // string, so the caller's contains checks fail instead of hanging.
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds rows with the three columns the simple templates use: each inner list gives the first and
// last name (value() turns a missing entry into an empty string), and every row gets the same
// arrival date, which prints as 04.03.2026.
ReportRows guestRows(const QList<QStringList> &names)
{
    ReportRows rows;
    rows.columns = {QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("GELISTARIHI")};
    for (const QStringList &n : names) rows.rows << QVector<QVariant>{n.value(0), n.value(1), QDate(2026, 3, 4)};
    return rows;
}

// The smallest list template: the Fr_Rapor section repeats once per row, SIRA is the row's printed
// number, Fr_Firma.UNVANI reads the company set with setCompany, and the title element becomes
// Report::title().
const QString kList = QStringLiteral("<html><head><title>Liste</title></head><body><table>"
                                     "{{#Fr_Rapor}}<tr><td>{{SIRA}}</td><td>{{ADI}} {{SOYADI}}</td>"
                                     "<td>{{GELISTARIHI}}</td></tr>{{/Fr_Rapor}}</table>"
                                     "<p>{{Fr_Firma.UNVANI}}</p></body></html>");

// A list grouped by nationality, counting the identity numbers and adding up the charges.
QString groupedList(const QString &nameCell = QStringLiteral("{{ADI}}"))
{
    // The grup meta names the field to group by; a cell marked toplam="say" counts the rows whose
    // value is not empty, and toplam="topla" adds the values up. %1 lets a test wrap the name in
    // different markup.
    return QStringLiteral("<html><head><title>Gruplu</title><meta name=\"grup\" content=\"UYRUK\"></head><body>"
                          "<table border=\"1\" width=\"100%\"><thead><tr><th>Sıra</th><th>Adı</th><th>Uyruk</th>"
                          "<th>Kimlik</th><th>Ücret</th></tr></thead><tbody>{{#Fr_Rapor}}<tr><td>{{SIRA}}</td>"
                          "<td>%1</td><td>{{UYRUK}}</td><td toplam=\"say\">{{TCKIMLIKNO}}</td>"
                          "<td align=\"right\" toplam=\"topla\">{{UCRET}}</td></tr>{{/Fr_Rapor}}</tbody></table>"
                          "</body></html>")
        .arg(nameCell);
}

// Six rows with gaps on purpose: the third has no nationality and so falls in the empty group, the
// last has neither an identity number nor a charge, and one nationality holds markup characters to
// test escaping. Worked totals: charges 1200.5 + 100 + 50 + 0.25 = 1350.75; non-empty identity
// numbers: 3.
ReportRows groupedRows()
{
    ReportRows rows;
    rows.columns = {QStringLiteral("ADI"), QStringLiteral("UYRUK"), QStringLiteral("TCKIMLIKNO"),
                    QStringLiteral("UCRET")};
    rows.rows = {
        {QStringLiteral("KİŞİA"), QStringLiteral("TÜRKİYE"), QStringLiteral("10000000146"), 1200.5},
        {QStringLiteral("KİŞİB"), QStringLiteral("ÇİN"), QVariant(), 100},
        {QStringLiteral("KİŞİC"), QVariant(), QStringLiteral("X1"), QVariant()},
        {QStringLiteral("KİŞİD"), QStringLiteral("TÜRKİYE"), QVariant(), 50},
        {QStringLiteral("KİŞİE"), QStringLiteral("ALMANYA <&>"), QStringLiteral("X2"), 0.25},
        {QStringLiteral("KİŞİF"), QStringLiteral("DANİMARKA"), QVariant(), QVariant()},
    };
    return rows;
}

} // namespace

// Covers the report engine, its PDF, preview and export output, the template designer, printing
// from the screens and the command-line printer. Each slot builds its own rows and templates in
// temporary folders.
class TestPrint : public QObject {
    Q_OBJECT
private slots:
    // Fixes the clock before each test so dates the program takes from Clock print the same on
    // every run.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 30))); }
    // Runs after each test. The show hooks set in printsFromTheDesk capture that test's locals by
    // reference, so they are cleared here before those locals are gone; the fixed time is released
    // too.
    void cleanup()
    {
        ReportPreview::setShowHook({});
        TFrm_Tasarim::setShowHook({});
        Clock::setFixed({});
    }

    // Values print as text in the program's formats, numbered, with the row count at the end.
    void fillsRowsAsText()
    {
        Report report;
        // The second argument is the file name used in problem messages; setTemplateText returns
        // false when the text cannot be read.
        QVERIFY(report.setTemplateText(kList, QStringLiteral("Liste.fr3")));
        // The first name holds markup and quotes, which must come out as literal text rather than
        // as formatting.
        report.setRows(guestRows({{QStringLiteral("<b>ALİ & \"VELİ\"</b>"), QStringLiteral("ÇAĞ'LAR")},
                                  {QStringLiteral("ŞÜKRÜ"), QStringLiteral("ÖZGÜR")}}));
        // The company is passed as its column names and then one row of values; here the value
        // also holds angle brackets.
        report.setCompany({{QStringLiteral("UNVANI")}, {QStringLiteral("Otel <Deniz>")}});
        // prepare() fills the template with the rows; on failure problem() holds the message that
        // QVERIFY2 prints.
        QVERIFY2(report.prepare(), qPrintable(report.problem()));
        const QString text = report.document()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("<b>ALİ & \"VELİ\"</b> ÇAĞ'LAR")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("ŞÜKRÜ ÖZGÜR")));
        QVERIFY(text.contains(QStringLiteral("04.03.2026")));
        QVERIFY(text.contains(QStringLiteral("Otel <Deniz>")));
        // The engine adds the row count at the end of the list on its own; it appears in no
        // template.
        QVERIFY(text.contains(QStringLiteral("Toplam: 2 kayıt")));
        // The generated HTML holds the value escaped, which is why the plain text above shows the
        // tags as characters.
        QVERIFY(!report.html().contains(QStringLiteral("<b>ALİ")));
        QCOMPARE(report.title(), QStringLiteral("Liste"));
    }

    // A PDF that the disk cannot take (a file size limit far below its size stands for a full
    // disk) leaves the earlier file as it was; the message names the file and says why.
    void pdfOnAFullDiskKeepsTheEarlierFile()
    {
#ifndef Q_OS_UNIX
        // The file size limit used below exists only on Unix-like systems.
        QSKIP("needs a file size limit");
#else
        Report report;
        QVERIFY(report.setTemplateText(kList, QStringLiteral("Liste.fr3")));
        QList<QStringList> names;
        // 200 rows make the PDF clearly larger than the limit set below.
        for (int i = 0; i < 200; ++i) names << QStringList{QStringLiteral("ŞÜKRÜ %1").arg(i), QStringLiteral("ÖZGÜR")};
        report.setRows(guestRows(names));
        QVERIFY2(report.prepare(), qPrintable(report.problem()));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.pdf"));
        // The earlier printout that a failed write must leave unchanged.
        QVERIFY(writeFile(path, "an earlier printout"));
        QString error;
        bool written = false;
        {
            const FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            written = report.writePdf(path, &error);
        }
        QVERIFY(!written);
        // The message names the path with the platform's own separators.
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Disk dolu")), qPrintable(error));
        QCOMPARE(readFile(path), QByteArray("an earlier printout"));
        // Hidden files are listed too, so a dot-named scratch file left behind by the failed write
        // would show up here; only the original file may remain.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("liste.pdf")});
#endif
    }

    // A long list prints every row, the header row on every page, the pages numbered and the
    // count at the end, whether its cells hold plain text or markup. Rows of text with line
    // breaks and emphasis are laid out row by row and never cut by a page's end (a row of other
    // markup may be).
    void longListPrintsEveryRow_data()
    {
        // cell is the template for the person column; wholeRows says whether every name must
        // appear exactly once in the PDF.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("wholeRows");
        QTest::newRow("plain cells") << QStringLiteral("{{ADI}}<br>  {{SOYADI}}") << true;
        QTest::newRow("cells with emphasis") << QStringLiteral("<b>{{ADI}}</b><br><I>{{SOYADI}}</I>") << true;
        QTest::newRow("cells with other markup")
            << QStringLiteral("<font color=\"red\">{{ADI}}</font><br>{{SOYADI}}") << false;
    }
    void longListPrintsEveryRow()
    {
        QFETCH(QString, cell);
        QFETCH(bool, wholeRows);
        // The header row sits in thead, which the engine is expected to repeat on each page, and
        // the company name heads the first page.
        const QString text =
            QStringLiteral("<html><head><title>Uzun Liste</title><style>th { background-color: #e0e0e0; }</style>"
                           "</head><body><h1>{{Fr_Firma.UNVANI}}</h1><table border=\"1\" width=\"100%\">"
                           "<thead><tr><th>Sıra</th><th>Kişi</th><th>Geliş</th></tr></thead><tbody>{{#Fr_Rapor}}"
                           "<tr><td align=\"right\">{{SIRA}}</td><td>%1</td><td>{{GELISTARIHI}}</td></tr>"
                           "{{/Fr_Rapor}}</tbody></table></body></html>")
                .arg(cell);
        QList<QStringList> names;
        // 150 rows, each name carrying markup and quote characters, are enough for at least three
        // pages.
        for (int i = 0; i < 150; ++i)
            names << QStringList{QStringLiteral("KİŞİ%1 <&\"'>").arg(i), QStringLiteral("ÇAĞ%1").arg(i)};
        Report report;
        QVERIFY(report.setTemplateText(text, QStringLiteral("Uzun.fr3")));
        report.setRows(guestRows(names));
        report.setCompany({{QStringLiteral("UNVANI")}, {QStringLiteral("Otel & Pansiyon")}});
        QVERIFY2(report.prepare(), qPrintable(report.problem()));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("uzun.pdf"));
        QString error;
        QVERIFY2(report.writePdf(pdf, &error), qPrintable(error));
        const QString printed = pdfText(pdf);
        // pdftotext puts a form feed between pages; SkipEmptyParts drops the empty piece after the
        // last one.
        const QStringList pages = printed.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY2(pages.size() >= 3, qPrintable(printed));
        for (int p = 0; p < pages.size(); ++p) {
            // Each page must carry its own number and the total, for example "Sayfa 2 / 4" on the
            // second of four pages.
            QVERIFY2(pages[p].contains(QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(pages.size())),
                     qPrintable(pages[p]));
            // "Kişi" is the header cell's text (the names are written in capitals), so finding it
            // on every page shows the header row was repeated.
            QVERIFY2(pages[p].contains(QStringLiteral("Kişi")), qPrintable(pages[p]));
        }
        for (int i = 0; i < names.size(); ++i) {
            const QString name = QStringLiteral("KİŞİ%1 <&\"'>").arg(i);
            // A name is counted where a space or a line break follows it. A row cut by a page end
            // can print its name on both pages, so whole rows must give exactly one match and cut
            // rows at least one.
            const qsizetype times = printed.count(name + QLatin1Char(' ')) + printed.count(name + QLatin1Char('\n'));
            QVERIFY2(wholeRows ? times == 1 : times >= 1, qPrintable(name));
            QVERIFY2(printed.contains(QStringLiteral("ÇAĞ%1").arg(i)), qPrintable(name));
        }
        QVERIFY(pages.first().contains(QStringLiteral("Otel & Pansiyon")));
        QVERIFY(pages.last().contains(QStringLiteral("Toplam: 150 kayıt")));
        if (cell.contains(QLatin1String("<I>"))) {
            // The emphasis is printed: the surnames in an italic font.
            QProcess fonts;
            fonts.start(QStringLiteral("pdffonts"), {pdf});
            QVERIFY(fonts.waitForFinished(60000));
            const QString used = QString::fromUtf8(fonts.readAllStandardOutput());
            QVERIFY2(used.contains(QLatin1String("Italic")) || used.contains(QLatin1String("Oblique")),
                     qPrintable(used));
        }
    }

    // The list view's page settings (title, portrait or landscape, margins, font size) write the
    // template's head, which the engine then lays out; a template without them gets them.
    void designerPageSettings_data()
    {
        // Runs once with an installed template and once with a bare one that has no head, where
        // the designer must add the page settings itself.
        QTest::addColumn<QString>("source");
        QTest::newRow("installed list") << Report::defaultTemplate(QStringLiteral("Ayrılanlar_Listesi.fr3"));
        QTest::newRow("no head") << QStringLiteral("<html><body><table><tr><th>Adı</th></tr>{{#Fr_Rapor}}<tr>"
                                                   "<td>{{ADI}}</td></tr>{{/Fr_Rapor}}</table></body></html>");
    }
    void designerPageSettings()
    {
        QFETCH(QString, source);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Liste.fr3"));
        QVERIFY(writeFile(path, source.toUtf8()));
        ReportRows rows = guestRows({{QStringLiteral("AYŞE"), QStringLiteral("GÜL")}});
        // Adds every guest table column the rows lack, so the designer offers every field; resize
        // pads the row with empty values to match.
        for (const QString &c : kimlikColumns())
            if (!rows.columns.contains(c)) rows.columns << c;
        rows.rows.first().resize(rows.columns.size());
        // The designer reads the file at path and takes the rows for its fields and preview.
        TFrm_Tasarim designer(path, rows, nullptr);
        auto *title = designer.findChild<QLineEdit *>(QStringLiteral("edtBaslik"));
        auto *orientation = designer.findChild<QComboBox *>(QStringLiteral("cmbYon"));
        auto *margin = designer.findChild<QSpinBox *>(QStringLiteral("spnKenar"));
        auto *font = designer.findChild<QSpinBox *>(QStringLiteral("spnYazi"));
        QVERIFY(title && orientation && margin && font);
        title->setText(QStringLiteral("Şükrü & <Ortakları> Listesi"));
        // setText does not emit textEdited, and setCurrentIndex does not emit activated, so the
        // test emits them to act like the user; the spin boxes' setValue emits valueChanged by
        // itself.
        emit title->textEdited(title->text());
        // Entry 0 of the orientation box gives the portrait layout checked below.
        orientation->setCurrentIndex(0);
        emit orientation->activated(0);
        margin->setValue(15);
        font->setValue(9);
        auto *group = designer.findChild<QComboBox *>(QStringLiteral("cmbGrup"));
        // The group box must offer ADI at an index above 0, because index 0 is "no grouping",
        // which is used at the end.
        QVERIFY(group && group->findData(QStringLiteral("ADI")) > 0);
        group->setCurrentIndex(group->findData(QStringLiteral("ADI")));
        emit group->activated(group->currentIndex());
        const QString text = designer.source()->toPlainText();
        // Reads the page settings back from the head the designer wrote; the expected value is
        // title, orientation flag, margin, font size and group field.
        const ReportPage page = ReportColumns::readPage(text);
        QCOMPARE(page,
                 (ReportPage{QStringLiteral("Şükrü & <Ortakları> Listesi"), false, 15, 9, QStringLiteral("ADI")}));
        Report report;
        QVERIFY(report.setTemplateText(text, path));
        report.setRows(rows);
        QVERIFY2(report.prepare(), qPrintable(report.problem()));
        QCOMPARE(report.title(), QStringLiteral("Şükrü & <Ortakları> Listesi"));
        QCOMPARE(report.pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(report.pageLayout().margins(QPageLayout::Millimeter).left(), 15.0);
        // Changing the page settings must leave the column list exactly as the source had it.
        QCOMPARE(*ReportColumns::read(text), *ReportColumns::read(source)); // the columns untouched
        // Grouping by first name makes a heading with the value and its count; here the one row
        // gives "(1 kayıt)".
        QVERIFY2(report.document()->toPlainText().contains(QStringLiteral("AYŞE (1 kayıt)")),
                 qPrintable(report.html()));

        // No grouping takes the tag out again.
        group->setCurrentIndex(0);
        // Choosing no grouping must take the grup meta out of the head entirely.
        emit group->activated(0);
        QVERIFY(!designer.source()->toPlainText().contains(QLatin1String("\"grup\"")));
    }

    // A list grouped by a field prints its groups in Turkish order (empty values last), each
    // under a heading with its count, the rows of a group in the order given and numbered as
    // printed; the columns that ask for it get a total under each group and at the end. The
    // same whether the rows are laid out as a grid or as one document.
    void groupsAndTotals_data()
    {
        // The name is wrapped in italic or in other markup, so both ways of laying out the rows
        // are run.
        QTest::addColumn<QString>("nameCell");
        QTest::newRow("plain cells") << QStringLiteral("<i>{{ADI}}</i>");
        QTest::newRow("cells with other markup") << QStringLiteral("<font color=\"navy\">{{ADI}}</font>");
    }
    void groupsAndTotals()
    {
        QFETCH(QString, nameCell);
        const QString text = groupedList(nameCell);
        const ReportRows rows = groupedRows();
        Report report;
        QVERIFY(report.setTemplateText(text, QStringLiteral("Gruplu.fr3")));
        report.setRows(rows);
        QVERIFY2(report.prepare(), qPrintable(report.problem()));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("gruplu.pdf"));
        QString error;
        QVERIFY2(report.writePdf(pdf, &error), qPrintable(error));
        // simplified() folds line breaks and runs of spaces into single spaces, so the checks
        // below match across pdftotext's column padding.
        const QString printed = pdfText(pdf).simplified();
        // In Turkish order Ç comes after C and before D, so the ÇİN group sits between ALMANYA and
        // DANİMARKA, and the empty group is last. Rows are numbered as printed: the fifth row
        // given prints first, as 1. In TÜRKİYE only one of the two rows has an identity number, so
        // the count is 1, and the charges add up to 1200.5 + 50 = 1,250.50; the row itself prints
        // 1200.5.
        const QStringList expected = {
            QStringLiteral("Uyruk: ALMANYA <&> (1 kayıt)"),
            QStringLiteral("1 KİŞİE ALMANYA <&> X2 0.25"),
            QStringLiteral("Ara toplam 1 0.25"),
            QStringLiteral("Uyruk: ÇİN (1 kayıt)"),
            QStringLiteral("2 KİŞİB ÇİN 100"),
            QStringLiteral("Ara toplam 0 100"),
            QStringLiteral("Uyruk: DANİMARKA (1 kayıt)"),
            QStringLiteral("Uyruk: TÜRKİYE (2 kayıt)"),
            QStringLiteral("4 KİŞİA TÜRKİYE 10000000146 1200.5"),
            QStringLiteral("5 KİŞİD TÜRKİYE 50"),
            QStringLiteral("Ara toplam 1 1,250.50"),
            QStringLiteral("Uyruk: (boş) (1 kayıt)"),
            QStringLiteral("6 KİŞİC X1"),
            QStringLiteral("Genel toplam 3 1,350.75"),
            QStringLiteral("Toplam: 6 kayıt"),
        };
        // Each search starts after the previous match, so the parts must appear in this order, not
        // merely somewhere.
        qsizetype at = 0;
        for (const QString &part : expected) {
            const qsizetype found = printed.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part + QStringLiteral("\n") + printed));
            at = found + part.size();
        }

        // A field the rows do not have is named, with its place.
        Report unknown;
        // The match includes the closing quote and angle bracket, so only the meta's content
        // changes and the UYRUK cell stays as it is.
        QVERIFY(
            unknown.setTemplateText(QString(text).replace(QStringLiteral("\"UYRUK\">"), QStringLiteral("\"UYRUGU\">")),
                                    QStringLiteral("Gruplu.fr3")));
        unknown.setRows(rows);
        QVERIFY(!unknown.prepare());
        QVERIFY2(unknown.problem().contains(QStringLiteral("\"UYRUGU\"")), qPrintable(unknown.problem()));
        QVERIFY(unknown.problem().contains(QStringLiteral("satır 1")));
    }

    // The preview writes every format it offers, each holding the list's rows.
    void previewExportsEveryFormat()
    {
        Report report;
        QVERIFY(report.setTemplateText(groupedList(), QStringLiteral("Gruplu.fr3")));
        report.setRows(groupedRows());
        QVERIFY2(report.prepare(), qPrintable(report.problem()));
        // The preview is built on an already prepared report; exportTo writes one format to a path
        // and returns whether it succeeded.
        ReportPreview preview(report, nullptr);
        QTemporaryDir dir;
        using F = ReportPreview::Format;
        // Each entry gives the format, the file name and byte fragments the file must hold. An ODT
        // is a zip, so it starts with "PK", and its mimetype entry is stored uncompressed, so name
        // and value appear side by side. HTML escapes the markup characters while text output
        // keeps them. CSV separates cells with semicolons, ends lines with CRLF, and puts the
        // grand total's count and sum in the Kimlik and Ücret columns.
        const QList<std::tuple<F, QString, QList<QByteArray>>> formats = {
            {F::Pdf, QStringLiteral("l.pdf"), {}},
            {F::Odt, QStringLiteral("l.odt"), {"PK", "mimetypeapplication/vnd.oasis.opendocument.text", "content.xml"}},
            {F::Html, QStringLiteral("l.html"), {"KİŞİA", "Uyruk: TÜRKİYE (2 kayıt)", "ALMANYA &lt;&amp;&gt;"}},
            {F::Csv,
             QStringLiteral("l.csv"),
             {"\xEF\xBB\xBFSıra;Adı;Uyruk;Kimlik;Ücret\r\n", "\r\n4;KİŞİA;TÜRKİYE;10000000146;1200.5\r\n",
              "Genel toplam;;;3;1,350.75"}},
            {F::Text, QStringLiteral("l.txt"), {"KİŞİA", "Uyruk: ALMANYA <&> (1 kayıt)", "Toplam: 6 kayıt"}},
        };
        for (const auto &[format, name, expected] : formats) {
            const QString path = dir.filePath(name);
            QVERIFY2(preview.exportTo(format, path), qPrintable(name));
            const QByteArray bytes = readFile(path);
            for (const QByteArray &part : expected) QVERIFY2(bytes.contains(part), qPrintable(name + part));
        }
        // The PDF is checked through its text, for the row that has neither an identity number nor
        // a charge.
        QVERIFY(pdfText(dir.filePath(QStringLiteral("l.pdf"))).contains(QStringLiteral("KİŞİF")));
    }

    // The designer's list view: each change of a column writes the template, which the engine
    // reads back to the same columns and prints accordingly, live in the designer's preview.
    void designerListView()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Liste.fr3"));
        // Starts from an installed template, so the column table begins with that template's
        // columns.
        QVERIFY(writeFile(path, Report::defaultTemplate(QStringLiteral("Ayrılanlar_Listesi.fr3")).toUtf8()));
        ReportRows rows = guestRows({{QStringLiteral("AYŞE"), QStringLiteral("GÜL")}});
        for (const QString &c : kimlikColumns())
            if (!rows.columns.contains(c)) rows.columns << c;
        rows.rows.first().resize(rows.columns.size());
        TFrm_Tasarim designer(path, rows, nullptr);
        // Each table row is one template column; column 0 of the table holds the caption.
        QTableWidget *table = designer.columns();
        QVERIFY(designer.problem().isEmpty());
        QVERIFY(designer.previewPages() >= 1);
        const QList<ReportColumn> before = *ReportColumns::read(designer.source()->toPlainText());
        QCOMPARE(table->rowCount(), before.size());
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("Adı Soyadı"));

        // act does a change through the designer's widgets, and expect applies the same change to
        // the expected column list. The steps run in order, so each index refers to the list as
        // the earlier steps left it.
        struct Step {
            const char *what;
            std::function<void()> act;
            std::function<void(QList<ReportColumn> &)> expect;
        };
        const QList<Step> steps = {
            {"remove",
             [&] {
                 // The current row is the one the delete button removes.
                 table->setCurrentCell(3, 0);
                 designer.findChild<QPushButton *>(QStringLiteral("btnSil"))->click();
             },
             [](QList<ReportColumn> &c) { c.removeAt(3); }},
            {"rename", [&] { table->item(1, 0)->setText(QStringLiteral("Oda No")); },
             [](QList<ReportColumn> &c) { c[1].caption = QStringLiteral("Oda No"); }},
            {"resize", [&] { table->item(2, 2)->setText(QStringLiteral("30")); },
             [](QList<ReportColumn> &c) { c[2].width = 30; }},
            {"move up",
             [&] {
                 // Moving table row 2 up swaps columns 1 and 2.
                 table->setCurrentCell(2, 0);
                 designer.findChild<QPushButton *>(QStringLiteral("btnYukari"))->click();
             },
             [](QList<ReportColumn> &c) { c.swapItemsAt(1, 2); }},
            {"total",
             [&] {
                 // Table column 4 holds a combo box per row for the total kind; "say" asks for a
                 // count.
                 auto *total = qobject_cast<QComboBox *>(table->cellWidget(0, 4));
                 QVERIFY(total);
                 total->setCurrentIndex(total->findData(QStringLiteral("say")));
             },
             [](QList<ReportColumn> &c) { c[0].total = QStringLiteral("say"); }},
            {"add",
             [&] {
                 // With the last row current and DOGUMYERI chosen in the field list, adding
                 // appends the new column at the end, with a cell of just that field and a width
                 // of 0.
                 table->setCurrentCell(table->rowCount() - 1, 0);
                 designer.findChild<QListWidget *>(QStringLiteral("lstAlanlar"))
                     ->setCurrentRow(int(designer.fields().indexOf(QStringLiteral("DOGUMYERI"))));
                 designer.findChild<QPushButton *>(QStringLiteral("btnEkle"))->click();
             },
             [](QList<ReportColumn> &c) {
                 c << ReportColumn{QStringLiteral("DOGUMYERI"), QStringLiteral("{{DOGUMYERI}}"), 0, {}, {}};
             }},
        };
        QList<ReportColumn> expected = before;
        for (const Step &step : steps) {
            step.act();
            step.expect(expected);
            const QString text = designer.source()->toPlainText();
            // value_or turns an unreadable template into an empty list, so the comparison fails
            // instead of dereferencing nothing.
            QCOMPARE(ReportColumns::read(text).value_or(QList<ReportColumn>{}), expected);
            QCOMPARE(table->rowCount(), expected.size());
            Report report;
            QVERIFY2(report.setTemplateText(text, path), qPrintable(step.what));
            report.setRows(rows);
            // Every step's template must still print with the sample rows, not only read back.
            QVERIFY2(report.prepare(), qPrintable(report.problem()));
        }
        Report report;
        report.setTemplateText(designer.source()->toPlainText(), path);
        report.setRows(rows);
        QVERIFY(report.prepare());
        const QString printed = report.document()->toPlainText();
        // The caption of the column removed in the first step no longer prints, and the move up
        // put "Adı Soyadı" before "Oda No".
        QVERIFY(!printed.contains(QStringLiteral("T.C. Kimlik No")));
        QVERIFY(printed.contains(QStringLiteral("Oda No")));
        QVERIFY(printed.indexOf(QStringLiteral("Adı Soyadı")) < printed.indexOf(QStringLiteral("Oda No")));

        // The preview follows an edit of the source by itself, and names a fault as it is typed.
        designer.source()->appendPlainText(QStringLiteral("{{#Fr_Rapor}}"));
        QTRY_VERIFY(designer.problem().contains(QStringLiteral("satır")));
        QVERIFY(designer.problem().contains(QStringLiteral("Liste.fr3")));
    }

    // Closing the designer with changes asks "Kaydet", "Kaydetme" or "İptal"; only "Kaydet"
    // writes the file, only "İptal" keeps the designer open.
    void designerAsksBeforeClosing_data()
    {
        // choice is the index of the button the logged question answers with; written and open are
        // the file and window states expected afterwards.
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("open");
        QTest::newRow("Kaydet") << 0 << true << false;
        QTest::newRow("Kaydetme") << 1 << false << false;
        QTest::newRow("İptal") << 2 << false << true;
    }
    void designerAsksBeforeClosing()
    {
        QFETCH(int, choice);
        QFETCH(bool, written);
        QFETCH(bool, open);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Liste.fr3"));
        QVERIFY(writeFile(path, kList.toUtf8()));
        // While it lives, the log records the program's messages and answers questions from
        // choices and answers.
        MessageLog log;
        TFrm_Tasarim designer(path, guestRows({{QStringLiteral("A"), QStringLiteral("B")}}), nullptr);
        designer.show();
        // The first close has no changes, so it must ask nothing and hide the window.
        designer.findChild<QPushButton *>(QStringLiteral("btnKapat"))->click();
        QVERIFY(log.messages.isEmpty()); // nothing changed: closed without a word
        QVERIFY(!designer.isVisible());
        designer.show();
        designer.source()->appendPlainText(QStringLiteral("<p>Not</p>"));
        // The answer is queued before the click that asks the question.
        log.choices = {choice};
        designer.findChild<QPushButton *>(QStringLiteral("btnKapat"))->click();
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages.first().buttons,
                 (QStringList{QStringLiteral("Kaydet"), QStringLiteral("Kaydetme"), QStringLiteral("İptal")}));
        QCOMPARE(readFile(path).contains("<p>Not</p>"), written);
        QCOMPARE(designer.isVisible(), open);
    }

    // A template saved elsewhere since the designer opened it (another desk on the same folder)
    // is not written over without the clerk's word.
    void designerKeepsAnotherDesksSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Liste.fr3"));
        QVERIFY(writeFile(path, kList.toUtf8()));
        MessageLog log;
        TFrm_Tasarim designer(path, guestRows({{QStringLiteral("A"), QStringLiteral("B")}}), nullptr);
        designer.source()->appendPlainText(QStringLiteral("<p>Bu masa</p>"));
        // No one else has written the file since the designer opened it, so saving asks nothing.
        QVERIFY(designer.save()); // nobody else saved: no question
        QVERIFY(log.messages.isEmpty());
        // Writing the file directly stands for a save from another desk on the same folder.
        const QByteArray other = readFile(path) + "<p>Öbür masa</p>";
        QVERIFY(writeFile(path, other));
        designer.source()->appendPlainText(QStringLiteral("<p>Yine bu masa</p>"));
        // The question's buttons are "Üzerine Yaz" then "İptal", so index 1 cancels and index 0
        // overwrites.
        log.choices = {1}; // İptal
        QVERIFY(!designer.save());
        QCOMPARE(log.messages.size(), 1);
        QVERIFY(log.messages.first().text.contains(QStringLiteral("Liste.fr3")));
        QCOMPARE(log.messages.first().buttons, (QStringList{QStringLiteral("Üzerine Yaz"), QStringLiteral("İptal")}));
        // After cancelling, the other desk's file is left exactly as it was.
        QCOMPARE(readFile(path), other);
        log.choices = {0}; // Üzerine Yaz
        QVERIFY(designer.save());
        QVERIFY(readFile(path).contains("Yine bu masa"));
        designer.source()->appendPlainText(QStringLiteral("<p>Son</p>"));
        // The designer's own overwrite does not count as a foreign save, so the number of
        // questions stays at two.
        QVERIFY(designer.save()); // its own save is no other desk's
        QCOMPARE(log.messages.size(), 2);
    }

    // A template that cannot be read names the file and the place of the fault.
    void namesTheFault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("what");
        QTest::newRow("section left open") << QStringLiteral("<p>\n{{#Fr_Rapor}}{{ADI}}\n</p>")
                                           << QStringLiteral("satır 2, sütun 1") << QStringLiteral("kapatılmamış");
        QTest::newRow("tag left open") << QStringLiteral("<p>\n  {{ADI</p>") << QStringLiteral("satır 2, sütun 3")
                                       << QStringLiteral("etiket kapatılmamış");
        QTest::newRow("unknown field") << QStringLiteral("<p>\n{{#Fr_Rapor}}\n {{ADII}}{{/Fr_Rapor}}</p>")
                                       << QStringLiteral("satır 3, sütun 2")
                                       << QStringLiteral("bilinmeyen alan \"ADII\"");
        QTest::newRow("another program's file")
            << QStringLiteral("<?xml version=\"1.0\"?>\n<TfrxReport Version=\"4.0\"></TfrxReport>")
            << QStringLiteral("satır 2, sütun 1") << QStringLiteral("başka bir programın biçiminde");
    }
    void namesTheFault()
    {
        QFETCH(QString, text);
        QFETCH(QString, place);
        QFETCH(QString, what);
        Report report;
        // The path has a folder, but the message must name the file.
        const bool loaded = report.setTemplateText(text, QStringLiteral("/tmp/Bozuk.fr3"));
        report.setRows(guestRows({{QStringLiteral("A"), QStringLiteral("B")}}));
        // The problem may show up while loading or while preparing; the && runs prepare only when
        // loading succeeded.
        QVERIFY(!(loaded && report.prepare()));
        QVERIFY2(report.problem().contains(QStringLiteral("Bozuk.fr3")), qPrintable(report.problem()));
        QVERIFY2(report.problem().contains(place), qPrintable(report.problem()));
        QVERIFY2(report.problem().contains(what), qPrintable(report.problem()));
    }

    // The installed templates read every field they use from the guest table and the company.
    void installedTemplatesAreReadable()
    {
        // Builds a temporary installation whose report folder holds the installed templates.
        TempInstallation inst(false);
        QVERIFY2(inst.ok(), qPrintable(inst.error()));
        for (const QString &name : Report::installedNames()) {
            const QString path = inst.installation().reportFolder() + QLatin1Char('/') + name;
            QVERIFY2(QFile::exists(path), qPrintable(path));
            Report report;
            QVERIFY2(report.load(path), qPrintable(report.problem()));
            // No rows but every guest table column, so a template that uses a field the guest
            // table does not have fails to prepare.
            report.setRows({kimlikColumns(), {}});
            // The company's columns with an empty row of values: only the field names must be
            // known.
            report.setCompany({{QStringLiteral("UNVANI"), QStringLiteral("ADRES_1"), QStringLiteral("ADRES_2"),
                                QStringLiteral("ILCE"), QStringLiteral("IL")},
                               {}});
            QVERIFY2(report.prepare(), qPrintable(report.problem()));
            QVERIFY(!report.title().isEmpty());
            // Every installed template is laid out in landscape.
            QCOMPARE(report.pageLayout().orientation(), QPageLayout::Landscape);
        }
    }

    // From a screen: a missing template shows an empty report without a word; a broken one is
    // reported and left as it is unless the clerk takes the program's own; the company is the
    // signed-in one, not the registry's first.
    void printsFromTheDesk()
    {
        TempInstallation inst;
        QVERIFY2(inst.ok(), qPrintable(inst.error()));
        // The decimal type is registered before any database use, then the data modules are made
        // under the application object.
        Decimal::registerType();
        DataModules::create(qApp);
        TFrm_DataModule_Firma *reg = DataModules::registry();
        reg->connectTo(inst.installation().connection(inst.installation().registryPath()));
        // A company with id -1 sorts first in the query below; the cursor is then moved to the
        // DEMO company, so printing that takes the first record instead of the current one would
        // show the wrong company.
        fb::exec(reg->IBTransaction, QStringLiteral("insert into firma_tanim (id, firma_kodu, unvani) values (-1, "
                                                    "'ILK', 'İlk Firma')"));
        // commitRetaining keeps the transaction open for the statements that follow.
        reg->IBTransaction.commitRetaining();
        reg->Tbl_Firmalar->setSelectSql(QStringLiteral("select * from firma_tanim order by id"));
        reg->Tbl_Firmalar->open();
        QVERIFY(reg->Tbl_Firmalar->locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("DEMO")));
        const QString folder = inst.installation().reportFolder();
        ReportPrinting::setTemplateFolder(folder);
        MessageLog log;
        int shown = 0;
        // In place of showing a window, the hook counts each preview and renders its pages to
        // check that there is at least one.
        ReportPreview::setShowHook([&](ReportPreview *preview) {
            ++shown;
            preview->view()->updatePreview();
            QVERIFY(preview->pageCount() >= 1);
        });
        ReportRows rows = guestRows({{QStringLiteral("AYŞE"), QStringLiteral("GÜL")}});
        // Every column of the guest table, as the screens hand them.
        for (const QString &c : kimlikColumns())
            if (!rows.columns.contains(c)) rows.columns << c;
        rows.rows.first().resize(rows.columns.size());

        // The company of the sign-in.
        QVERIFY(writeFile(folder + QStringLiteral("/Liste.fr3"), kList.toUtf8()));
        Report report;
        // The report is filled with the company the cursor is on, not the first one in the
        // registry.
        QVERIFY(ReportPrinting::prepare(report, QStringLiteral("Liste.fr3"), rows, nullptr));
        QVERIFY(report.html().contains(QStringLiteral("Demo Otel")));
        QVERIFY(!report.html().contains(QStringLiteral("İlk Firma")));

        // A missing template: an empty report, no message.
        ReportPrinting::preview(nullptr, QStringLiteral("Yok.fr3"), rows, true);
        QCOMPARE(shown, 1);
        QVERIFY(log.messages.isEmpty());

        // An empty list, where the screen asks for the guard.
        ReportPrinting::preview(nullptr, QStringLiteral("Liste.fr3"), {rows.columns, {}}, true);
        QCOMPARE(shown, 1);
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Kayıt bulunamadı !")});
        QCOMPARE(log.messages.first().title, QStringLiteral("Bilgi"));
        // The log is cleared between cases so each one's message count starts at zero.
        log.clear();

        // A broken template of the user's: reported, untouched; on the clerk's word it opens in
        // the designer, which names the fault and shows the source to mend.
        const QByteArray broken = "<p>{{#Fr_Rapor}}{{ADI}}</p>";
        QVERIFY(writeFile(folder + QStringLiteral("/Liste.fr3"), broken));
        // The answer false declines opening the broken template in the designer; the file must
        // stay byte for byte as written.
        log.answers = {false};
        ReportPrinting::preview(nullptr, QStringLiteral("Liste.fr3"), rows, true);
        QCOMPARE(shown, 1);
        QCOMPARE(log.messages.size(), 1);
        QVERIFY(log.messages.first().text.contains(QStringLiteral("Liste.fr3")));
        QCOMPARE(readFile(folder + QStringLiteral("/Liste.fr3")), broken);
        log.clear();
        QString mending;
        // The designer hook keeps the problem text and checks that the source shown is exactly the
        // broken file.
        TFrm_Tasarim::setShowHook([&](TFrm_Tasarim *designer) {
            mending = designer->problem();
            QCOMPARE(designer->source()->toPlainText().toUtf8(), broken);
        });
        log.answers = {true};
        ReportPrinting::preview(nullptr, QStringLiteral("Liste.fr3"), rows, true);
        QCOMPARE(shown, 1);
        QVERIFY2(mending.contains(QStringLiteral("Liste.fr3")) && mending.contains(QStringLiteral("satır 1")),
                 qPrintable(mending));
        // Opening the designer does not save anything, so the file is still the broken one.
        QCOMPARE(readFile(folder + QStringLiteral("/Liste.fr3")), broken);
        TFrm_Tasarim::setShowHook({});
        log.clear();

        // A broken installed template: the clerk is asked; No leaves it, Yes puts the default back.
        const QString egm = folder + QStringLiteral("/Egm.fr3");
        QVERIFY(writeFile(egm, broken));
        // For an installed name the message is a question; No leaves the file and shows nothing,
        // while Yes writes the default template back and then shows the preview, so shown reaches
        // 2.
        log.answers = {false};
        ReportPrinting::preview(nullptr, QStringLiteral("Egm.fr3"), rows, true);
        QCOMPARE(shown, 1);
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages.first().kind, Messages::Kind::Question);
        QCOMPARE(readFile(egm), broken);
        log.clear();
        log.answers = {true};
        ReportPrinting::preview(nullptr, QStringLiteral("Egm.fr3"), rows, true);
        QCOMPARE(shown, 2);
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(readFile(egm), Report::defaultTemplate(QStringLiteral("Egm.fr3")).toUtf8());

        // The wizard's "&Yazdır" prints the persons of TEMP.
        TFrm_DataModule *dm = DataModules::guest();
        dm->connectTo(inst.installation().connection(inst.demoDatabase()));
        // The facility name is set to the same value typed into the wizard's field below, before
        // forward() moves it to the persons page.
        fb::exec(dm->Tr2, QStringLiteral("update tanimlar set tesis_adi='54321'"));
        dm->Tr2.commitRetaining();
        // A guest arriving today, whose first name the printed rows must include.
        fb::exec(dm->Transaction,
                 QStringLiteral("insert into kimlik (id, odano, adi, soyadi, durumu, gelistarihi) "
                                "values (900100, '101', 'ŞÜKRÜ', 'ÖZ', 0, ?)"),
                 {Clock::today()});
        dm->Transaction.commitRetaining();
        wirePrinting();
        QStringList printed;
        // The hook collects each printed row's first name and checks that the title is one of the
        // notification lists.
        ReportPreview::setShowHook([&](ReportPreview *preview) {
            const ReportRows &r = preview->report().rows();
            for (const auto &row : r.rows) printed << row.value(r.columns.indexOf(QStringLiteral("ADI"))).toString();
            QVERIFY(preview->report().title().contains(QStringLiteral("Bildirim")));
        });
        {
            // The inner scope destroys the wizard before TEMP is counted.
            TFrm_Gonderim w(nullptr, dm);
            w.findChild<QLineEdit *>(QStringLiteral("edtTesisAdi"))->setText(QStringLiteral("54321"));
            w.forward();
            QCOMPARE(w.currentPage(), int(TFrm_Gonderim::PageKisiler));
            QPushButton *print = w.findChild<QPushButton *>(QStringLiteral("btnYazdir"));
            QVERIFY(print->isEnabled());
            print->click();
        }
        // The preview must print exactly as many rows as TEMP holds.
        const int inTemp = fb::queryValue(dm->Transaction, QStringLiteral("select count(*) from temp")).toInt();
        QVERIFY(inTemp >= 1);
        QCOMPARE(printed.size(), inTemp);
        QVERIFY(printed.contains(QStringLiteral("ŞÜKRÜ")));

        // A change saved in the wizard's designer shows in every print of the template.
        TFrm_Tasarim::setShowHook([](TFrm_Tasarim *designer) {
            QVERIFY(designer->fields().contains(QStringLiteral("TCKIMLIKNO")));
            QVERIFY(designer->fields().contains(QStringLiteral("Fr_Firma.UNVANI")));
            QString text = designer->source()->toPlainText();
            text.replace(QStringLiteral("<title>Günlük Kimlik Bildirim Listesi</title>"),
                         QStringLiteral("<title>Gece Listesi</title>"));
            designer->source()->setPlainText(text);
            designer->source()->moveCursor(QTextCursor::End);
            designer->insertField(QStringLiteral("Fr_Firma.UNVANI"));
            QVERIFY(designer->save());
        });
        {
            TFrm_Gonderim w(nullptr, dm);
            QPushButton *design = w.findChild<QPushButton *>(QStringLiteral("btnTasarla"));
            QVERIFY(design->isEnabled());
            design->click();
        }
        // The guest list's "Listeyi Yazdır" prints its rows with that template.
        QString title;
        qsizetype listed = -1;
        ReportPreview::setShowHook([&](ReportPreview *preview) {
            title = preview->report().title();
            listed = preview->report().rows().rows.size();
        });
        {
            GuestListPage list(GuestListPage::Mode::Guests, dm->Tbl_KRaporlar);
            auto *print = qobject_cast<QPushButton *>(list.control(QStringLiteral("Listeyi Yazdır")));
            // The print button stays disabled until wireListPrint ties the page to a template.
            QVERIFY(print && !print->isEnabled());
            wireListPrint(&list, QStringLiteral("Egm.fr3"));
            QVERIFY(print->isEnabled());
            list.enter();
            print->click();
        }
        // The list is tied to Egm.fr3, and its title is the one the wizard's designer saved, so
        // that designer wrote the same file.
        QCOMPARE(title, QStringLiteral("Gece Listesi"));
        // Every row of kimlik is printed.
        QCOMPARE(listed, fb::queryValue(dm->Transaction, QStringLiteral("select count(*) from kimlik")).toLongLong());
        QVERIFY(readFile(egm).endsWith("{{Fr_Firma.UNVANI}}"));

        // "Çıktı Tasarla" starts in the template folder (made when missing) and prints the chosen file.
        QVERIFY(QDir(folder).removeRecursively());
        {
            TFRMTANIMLIRAPOR screen(nullptr);
            QCOMPARE(QDir::fromNativeSeparators(screen.currentFolder()), QDir(folder).absolutePath());
            QVERIFY(QDir(folder).exists());
            QVERIFY(screen.files().isEmpty());
            QVERIFY(Report::installDefaults(folder, nullptr));
            // Once the defaults are installed, the screen lists the three templates in name order.
            QCOMPARE(screen.files(), (QStringList{QStringLiteral("Ayrılanlar_Listesi.fr3"), QStringLiteral("Egm.fr3"),
                                                  QStringLiteral("Konaklama_Listesi.fr3")}));
            QCOMPARE(screen.fileName(), QStringLiteral("*.fr3"));
            log.clear();
            // "-" is a marker: an empty title afterwards shows that the preview ran with an empty
            // report.
            title = QStringLiteral("-");
            screen.print(); // no file chosen: an empty report, no message
            QVERIFY(title.isEmpty());
            screen.chooseFile(QStringLiteral("Konaklama_Listesi.fr3"));
            screen.print();
            QCOMPARE(title, QStringLiteral("Konaklayan Misafirler Listesi"));
            QVERIFY(log.messages.isEmpty());
        }
        dm->disconnectDatabase();
        reg->disconnectDatabase();
    }

    // kimlik-cli yazdir writes each list with every listed person and the page numbers, and
    // refuses wrong options and broken templates without leaving a file.
    void printsWithoutADisplay()
    {
        TempInstallation inst;
        QVERIFY2(inst.ok(), qPrintable(inst.error()));
        // The real date is used here, because the fixed clock from init belongs to this process
        // only, not to the command-line program.
        const QDate today = QDate::currentDate();
        {
            fb::Attachment guest;
            guest.attach(inst.installation().connection(inst.demoDatabase()));
            fb::Transaction tr(guest);
            const QString insert = QStringLiteral(
                "insert into kimlik (id, odano, adi, soyadi, durumu, gelistarihi, gelissaati, ayrilistarihi) "
                "values (?, '101', ?, ?, ?, ?, '10:00:00', ?)");
            // The first guest is still staying, with no departure date; the second left today. So
            // the day list holds both, the staying list only the first, and the departure list for
            // today only the second.
            fb::exec(tr, insert, {900001, QStringLiteral("ŞÜKRÜ"), QStringLiteral("ÇAĞLAR"), 0, today, QVariant()});
            fb::exec(tr, insert, {900002, QStringLiteral("İLKNUR"), QStringLiteral("ÖĞÜTÇÜ"), 1, today, today});
            tr.commit();
            guest.detach();
        }
        QTemporaryDir out;
        // Runs the command-line printer on the temporary installation and the DEMO company. It
        // returns -1 on a timeout, otherwise the exit code, and stores standard error when asked.
        auto run = [&](const QStringList &args, QString *stdErr = nullptr) {
            QProcess cli;
            cli.start(QStringLiteral(KIMLIK_CLI),
                      QStringList{QStringLiteral("yazdir"), QStringLiteral("--kurulum"), inst.root(),
                                  QStringLiteral("--firma"), QStringLiteral("DEMO")} +
                          args);
            if (!cli.waitForFinished(120000)) return -1;
            if (stdErr) *stdErr = QString::fromUtf8(cli.readAllStandardError());
            return cli.exitCode();
        };
        const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
        struct Case {
            QStringList args;
            QStringList names;
        };
        const QList<Case> cases = {
            {{QStringLiteral("--liste"), QStringLiteral("gun"), QStringLiteral("--tarih"), day},
             {QStringLiteral("ŞÜKRÜ ÇAĞLAR"), QStringLiteral("İLKNUR ÖĞÜTÇÜ")}},
            {{QStringLiteral("--liste"), QStringLiteral("konaklayan")}, {QStringLiteral("ŞÜKRÜ ÇAĞLAR")}},
            {{QStringLiteral("--liste"), QStringLiteral("ayrilan"), QStringLiteral("--ilk"), day,
              QStringLiteral("--son"), day},
             {QStringLiteral("İLKNUR ÖĞÜTÇÜ")}},
        };
        for (const Case &c : cases) {
            // Each PDF is named after the list name, the argument after --liste.
            const QString pdf = out.filePath(c.args.at(1) + QStringLiteral(".pdf"));
            QString err;
            QCOMPARE(run(c.args + QStringList{QStringLiteral("--pdf"), pdf}, &err), 0);
            const QString text = pdfText(pdf);
            for (const QString &name : c.names) QVERIFY2(text.contains(name), qPrintable(c.args.at(1) + text));
            // All page stamps are collected: the first must be page 1, and the last must have
            // equal numbers, as in "Sayfa 3 / 3".
            static const QRegularExpression last(QStringLiteral("Sayfa (\\d+) / (\\d+)"));
            QStringList pages;
            for (auto it = last.globalMatch(text); it.hasNext();) pages << it.next().captured(0);
            QVERIFY2(!pages.isEmpty() && pages.first().startsWith(QStringLiteral("Sayfa 1 / ")), qPrintable(text));
            const QRegularExpressionMatch m = last.match(pages.last());
            QCOMPARE(m.captured(1), m.captured(2));
            QVERIFY(text.contains(QStringLiteral("Demo Otel")));
        }
        // A list of hundreds of guests runs over several pages, each numbered.
        {
            fb::Attachment guest;
            guest.attach(inst.installation().connection(inst.demoDatabase()));
            fb::Transaction tr(guest);
            // 120 more staying guests push the list over more than one page.
            for (int i = 0; i < 120; ++i)
                fb::exec(tr,
                         QStringLiteral("insert into kimlik (id, odano, adi, soyadi, durumu, gelistarihi) "
                                        "values (?, '102', ?, 'ÇOK', 0, ?)"),
                         {910000 + i, QStringLiteral("KİŞİ%1").arg(i), today});
            tr.commit();
            guest.detach();
        }
        const QString many = out.filePath(QStringLiteral("cok.pdf"));
        QCOMPARE(run({QStringLiteral("--liste"), QStringLiteral("konaklayan"), QStringLiteral("--pdf"), many}), 0);
        const QString text = pdfText(many);
        QVERIFY(text.contains(QStringLiteral("KİŞİ0 ÇOK")) && text.contains(QStringLiteral("KİŞİ119 ÇOK")));
        QVERIFY2(text.contains(QStringLiteral("Sayfa 2 / ")), qPrintable(text));

        // Wrong options: 2; a broken template: 1 with its message, and no file.
        QString err;
        // Exit code 2 for a list name it does not know, for a date not written as yyyy-MM-dd, and
        // for a missing --pdf.
        QCOMPARE(run({QStringLiteral("--liste"), QStringLiteral("hepsi"), QStringLiteral("--pdf"), many}), 2);
        QCOMPARE(run({QStringLiteral("--liste"), QStringLiteral("gun"), QStringLiteral("--tarih"),
                      QStringLiteral("14.03.2026"), QStringLiteral("--pdf"), many}),
                 2);
        QCOMPARE(run({QStringLiteral("--liste"), QStringLiteral("gun")}), 2);
        QVERIFY(writeFile(inst.installation().reportFolder() + QStringLiteral("/Bozuk.fr3"), "<p>{{#Fr_Rapor}}</p>"));
        const QString none = out.filePath(QStringLiteral("yok.pdf"));
        // A template that cannot be read gives exit code 1, names the file and line on standard
        // error, and writes no PDF.
        QCOMPARE(run({QStringLiteral("--liste"), QStringLiteral("gun"), QStringLiteral("--sablon"),
                      QStringLiteral("Bozuk.fr3"), QStringLiteral("--pdf"), none},
                     &err),
                 1);
        QVERIFY2(err.contains(QStringLiteral("Bozuk.fr3")) && err.contains(QStringLiteral("satır 1")), qPrintable(err));
        QVERIFY(!QFile::exists(none));
    }
};

QTEST_MAIN(TestPrint)
#include "test_print.moc"
