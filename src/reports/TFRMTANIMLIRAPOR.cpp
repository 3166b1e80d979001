/*
 * Provides the template picker dialog and the template designer. The picker browses folders and
 * *.fr3 files, starting in the report template folder, and hands the chosen path with the guest
 * dataset's rows either to the designer or to ReportPrinting::preview. In the designer the source
 * editor holds the template: readColumns reads the column table and page settings from it, while
 * writeColumns and writePage rebuild it through ReportColumns and replaceSource, with m_syncing
 * keeping those reads and writes from triggering each other. Source edits restart a single-shot
 * timer whose refresh fills m_live with the preview rows and repaints the preview. Saving compares
 * the file on disk with what was read at opening before writing over it.
 */
#include "reports/TFRMTANIMLIRAPOR.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QSyntaxHighlighter>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/FaultText.h"
#include "data/DataModules.h"
#include "data/fb/Attachment.h"
#include "data/queries/ReportQueries.h"
#include "reports/ReportColumns.h"
#include "reports/ReportGroups.h"
#include "reports/ReportPreview.h"
#include "ui/Messages.h"
#include "ui/Style.h"
#include "ui_TFrm_Tasarim.h"

namespace {

// When set, TFrm_Tasarim::open passes the dialog to this function instead of running its modal
// loop.
std::function<void(TFrm_Tasarim *)> g_designerHook;

// Returns no rows when there is no guest module; otherwise every row of Tbl_Kimlik.
ReportRows guestRows()
{
    TFrm_DataModule *dm = DataModules::guest();
    if (!dm) return {};
    ReportRows rows = ReportPrinting::rowsOf(dm->Tbl_Kimlik);
    // A closed guest dataset still lends its columns to the field list and the field check.
    if (rows.columns.isEmpty() && dm->Database.isAttached())
        rows.columns = dm->Database.tableColumns(dm->Transaction, QStringLiteral("KIMLIK"));
    return rows;
}

// Mustache tags in one colour, HTML tags in another.
class TagHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        // The expressions are compiled once. The field pattern takes an optional third closing
        // brace, so a tag such as {{{ADI}}} is coloured as a whole.
        static const QRegularExpression html(QStringLiteral("<[^>]*>"));
        static const QRegularExpression field(QStringLiteral("\\{\\{[^}]*\\}\\}\\}?"));
        QTextCharFormat markup;
        markup.setForeground(QColor(0x1f, 0x4e, 0x79));
        QTextCharFormat tag;
        tag.setForeground(QColor(0xa0, 0x30, 0x00));
        tag.setFontWeight(QFont::Bold);
        for (auto it = html.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), markup);
        }
        // Fields are formatted after HTML tags, so a field inside a tag's attribute ends up in the
        // field colour, since a later setFormat overrides an earlier one.
        for (auto it = field.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), tag);
        }
    }
};

ReportRows latestGuests()
{
    TFrm_DataModule *dm = DataModules::guest();
    // Without an attached guest database there is nothing to query and no rows are returned.
    if (!dm || !dm->Database.isAttached()) return {};
    return ReportRows::fromQuery(dm->Transaction, ReportQueries::designerSample());
}

} // namespace

void TFrm_Tasarim::setShowHook(std::function<void(TFrm_Tasarim *)> hook) { g_designerHook = std::move(hook); }

void TFrm_Tasarim::open(const QString &path, const ReportRows &rows, QWidget *owner)
{
    // The dialog lives on the stack, so a hook gets a dialog that is destroyed as soon as open
    // returns and must not keep the pointer.
    TFrm_Tasarim designer(path, rows, owner);
    if (g_designerHook) {
        g_designerHook(&designer);
        return;
    }
    designer.exec();
}

TFRMTANIMLIRAPOR::TFRMTANIMLIRAPOR(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Çıktı Tasarla"));
    // The title bar is given no close button; Kapat closes the dialog with accept.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Style::apply(this);

    m_drives = new QComboBox(this);
    for (const QFileInfo &drive : QDir::drives())
        m_drives->addItem(QDir::toNativeSeparators(drive.absolutePath()).toUpper());
    m_path = new QLabel(this);
    m_folders = new QFileSystemModel(this);
    // The folder model shows directories and drives only, no files.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QString());
    m_tree = new QTreeView(this);
    m_tree->setModel(m_folders);
    // Every column except the name is hidden, so the tree shows folder names alone.
    for (int c = 1; c < m_folders->columnCount(); ++c) m_tree->hideColumn(c);
    m_tree->header()->hide();
    m_files = new QFileSystemModel(this);
    m_files->setFilter(QDir::Files);
    m_files->setNameFilters({QStringLiteral("*.fr3")});
    // Files not matching *.fr3 are hidden rather than shown greyed.
    m_files->setNameFilterDisables(false);
    m_list = new QListView(this);
    m_list->setModel(m_files);
    // The hidden editor holds the chosen file name that chosenPath joins to the folder; until a
    // file is clicked it holds the filter text.
    m_name = new QLineEdit(QStringLiteral("*.fr3"), this);
    m_name->setObjectName(QStringLiteral("edtDosya"));
    m_name->hide();

    auto *tasarla = new QPushButton(QStringLiteral("Tasarla"), this);
    tasarla->setObjectName(QStringLiteral("btnTasarla"));
    auto *ciktiAl = new QPushButton(QStringLiteral("Çıktı Al"), this);
    ciktiAl->setObjectName(QStringLiteral("btnCiktiAl"));
    auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("btnKapat"));

    auto *left = new QVBoxLayout;
    left->addWidget(m_drives);
    left->addWidget(m_path);
    left->addWidget(m_tree, 1);
    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(tasarla);
    buttons->addWidget(ciktiAl);
    buttons->addWidget(kapat);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(m_name);
    layout->addLayout(buttons);

    // setCurrentFolder blocks the tree's selection model while it moves the tree, so this
    // connection does not call back into itself.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { setCurrentFolder(m_folders->filePath(index)); });
    connect(m_drives, &QComboBox::textActivated, this, [this](const QString &drive) { setCurrentFolder(drive); });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { chooseFile(m_files->fileName(index)); });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        // The file is chosen before design() runs because design reads the name from m_name.
        chooseFile(m_files->fileName(index));
        design();
    });
    connect(tasarla, &QPushButton::clicked, this, &TFRMTANIMLIRAPOR::design);
    connect(ciktiAl, &QPushButton::clicked, this, &TFRMTANIMLIRAPOR::print);
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);

    const QString start = ReportPrinting::templateFolder();
    // The template folder is created when missing, so the dialog opens in a folder that exists.
    QDir().mkpath(start);
    setCurrentFolder(start);
    setFixedSize(640, 440);
}

TFRMTANIMLIRAPOR::~TFRMTANIMLIRAPOR() = default;

void TFRMTANIMLIRAPOR::open(QWidget *owner)
{
    // Construction and the modal loop both run inside Messages::guard.
    Messages::guard(owner, [owner] {
        TFRMTANIMLIRAPOR screen(owner);
        screen.exec();
    });
}

QString TFRMTANIMLIRAPOR::currentFolder() const { return m_path->text(); }

void TFRMTANIMLIRAPOR::setCurrentFolder(const QString &folder)
{
    // The path is made absolute and shown in native separators; currentFolder() reads it back from
    // the label, which is why files() and chosenPath() convert it with fromNativeSeparators.
    const QString path = QDir(folder).absolutePath();
    m_path->setText(QDir::toNativeSeparators(path));
    // setRootPath returns the index of the folder, used as the list's root so the list shows that
    // folder's files.
    m_list->setRootIndex(m_files->setRootPath(path));
    const QModelIndex index = m_folders->index(path);
    // The tree is moved only when the folder is known to the model and differs from its current
    // index; blocking the selection model keeps currentChanged from calling setCurrentFolder
    // again.
    if (index.isValid() && m_tree->currentIndex() != index) {
        const QSignalBlocker block(m_tree->selectionModel());
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
}

QString TFRMTANIMLIRAPOR::fileName() const { return m_name->text(); }

void TFRMTANIMLIRAPOR::chooseFile(const QString &name) { m_name->setText(name); }

QStringList TFRMTANIMLIRAPOR::files() const
{
    // Lists the folder straight from disk, sorted by name, independent of the file system model's
    // loading.
    return QDir(QDir::fromNativeSeparators(currentFolder()))
        .entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
}

QString TFRMTANIMLIRAPOR::chosenPath() const
{
    return QDir(QDir::fromNativeSeparators(currentFolder())).filePath(fileName());
}

void TFRMTANIMLIRAPOR::design() { TFrm_Tasarim::open(chosenPath(), guestRows(), this); }

// guardEmpty is false, so an empty guest list is still previewed.
void TFRMTANIMLIRAPOR::print() { ReportPrinting::preview(this, chosenPath(), guestRows(), false); }

QString TFrm_Tasarim::newTemplate()
{
    // The starting source for a template that cannot be read: a table with SIRA, ADI and SOYADI
    // cells inside the Fr_Rapor section, which repeats one table row for each record.
    return QStringLiteral("<html>\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"sayfa\" content=\"dikey\">\n"
                          "<meta name=\"kenar\" content=\"10\">\n<title>Yeni Liste</title>\n"
                          "<style>\nbody { font-family: Arial; font-size: 9pt; }\n</style>\n</head>\n<body>\n"
                          "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
                          "<thead><tr><th>Sıra</th><th>Adı</th><th>Soyadı</th></tr></thead>\n<tbody>\n"
                          "{{#Fr_Rapor}}\n<tr><td>{{SIRA}}</td><td>{{ADI}}</td><td>{{SOYADI}}</td></tr>\n"
                          "{{/Fr_Rapor}}\n</tbody>\n</table>\n</body>\n</html>\n");
}

TFrm_Tasarim::TFrm_Tasarim(const QString &path, const ReportRows &rows, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::TFrm_Tasarim>()), m_path(path), m_rows(rows),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Tasarım - %1").arg(QFileInfo(path).fileName()));
    Style::apply(this);
    // The live preview lays out the first rows only, so that it follows typing.
    m_previewRows = {m_rows.columns, m_rows.rows.mid(0, 100)};
    // Given no rows, it shows the latest guests, so that a layout is seen with real values.
    if (m_previewRows.rows.isEmpty()) Messages::guard(this, [this] { m_previewRows = latestGuests(); });
    // The caption shows the actual number of preview rows, which can be below 100.
    ui->lblOnizleme->setText(QStringLiteral("Önizleme (ilk %1 kayıt)").arg(m_previewRows.rows.size()));

    QPlainTextEdit *source = ui->memKaynak;
    source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    new TagHighlighter(source->document());
    QFile f(path);
    // nullopt marks a file that could not be read, kept apart from an empty file; save compares
    // the disk against this value.
    m_onDisk = f.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(f.readAll()) : std::nullopt;
    source->setPlainText(m_onDisk ? QString::fromUtf8(*m_onDisk) : newTemplate());
    // Loading text is not an edit, so reject only asks to save after the clerk has changed
    // something.
    source->document()->setModified(false);

    ui->lstAlanlar->addItems(fields());
    connect(ui->lstAlanlar, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // On the list tab a double-clicked field becomes a new column; on any other tab it is
        // typed into the source at the cursor.
        if (ui->tabs->currentWidget() == ui->tabListe)
            addColumn(item->text());
        else
            insertField(item->text());
    });

    QHeaderView *header = ui->tblSutunlar->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->tblSutunlar->setColumnWidth(0, 140);
    ui->tblSutunlar->setColumnWidth(2, 80);
    ui->tblSutunlar->setColumnWidth(3, 80);
    ui->tblSutunlar->setColumnWidth(4, 130);
    // readColumns blocks the table's signals while it fills it, so only edits by the clerk reach
    // writeColumns.
    connect(ui->tblSutunlar, &QTableWidget::itemChanged, this, [this] { writeColumns(); });
    connect(ui->edtBaslik, &QLineEdit::textEdited, this, &TFrm_Tasarim::writePage);
    connect(ui->cmbYon, &QComboBox::activated, this, &TFrm_Tasarim::writePage);
    connect(ui->spnKenar, &QSpinBox::valueChanged, this, &TFrm_Tasarim::writePage);
    connect(ui->spnYazi, &QSpinBox::valueChanged, this, &TFrm_Tasarim::writePage);
    connect(ui->cmbGrup, &QComboBox::activated, this, &TFrm_Tasarim::writePage);
    connect(ui->btnEkle, &QPushButton::clicked, this, [this] {
        const QListWidgetItem *item = ui->lstAlanlar->currentItem();
        // With no field selected, the new column shows ADI.
        addColumn(item ? item->text() : QStringLiteral("ADI"));
    });
    connect(ui->btnSil, &QPushButton::clicked, this, [this] {
        const int row = ui->tblSutunlar->currentRow();
        if (row < 0) return;
        ui->tblSutunlar->removeRow(row);
        writeColumns();
    });
    connect(ui->btnYukari, &QPushButton::clicked, this, [this] { moveColumn(-1); });
    connect(ui->btnAsagi, &QPushButton::clicked, this, [this] { moveColumn(1); });

    m_view = new QPrintPreviewWidget(m_printer.get(), ui->pnlOnizleme);
    ui->layOnizleme->addWidget(m_view, 1);
    // The preview is painted only when the last refresh succeeded; otherwise its pages stay blank.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        if (m_liveReady) m_live.paint(printer);
    });
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // Each source change restarts the timer, so refresh runs 600 ms after the last keystroke
    // rather than on each one.
    m_timer->setInterval(600);
    connect(m_timer, &QTimer::timeout, this, &TFrm_Tasarim::refresh);
    connect(source, &QPlainTextEdit::textChanged, this, [this] {
        // replaceSource sets m_syncing during its edit and starts the timer itself afterwards.
        if (!m_syncing) m_timer->start();
    });

    connect(ui->btnOnizle, &QPushButton::clicked, this, &TFrm_Tasarim::preview);
    connect(ui->btnKaydet, &QPushButton::clicked, this, &TFrm_Tasarim::save);
    connect(ui->btnKapat, &QPushButton::clicked, this, &TFrm_Tasarim::reject);
    ui->splitter->setStretchFactor(0, 0);
    ui->splitter->setStretchFactor(1, 1);
    ui->splitter->setStretchFactor(2, 1);
    // The .ui size, within the screen of a small desk.
    if (const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        resize(size().boundedTo(screen->availableGeometry().size() - QSize(40, 60)));
    const int w = width();
    // The splitter gets 14, 50 and 36 percent of the width: a width of 1000 gives 140, 500 and
    // 360.
    ui->splitter->setSizes({w * 14 / 100, w * 50 / 100, w * 36 / 100});
    // Refreshing now fills the table and preview at opening without waiting for the timer.
    refresh();
    // A template that is no list (or cannot be read) opens in its source.
    if (!ui->tblSutunlar->isEnabled() || !problem().isEmpty()) ui->tabs->setCurrentWidget(ui->tabKaynak);
}

TFrm_Tasarim::~TFrm_Tasarim() = default;

QPlainTextEdit *TFrm_Tasarim::source() const { return ui->memKaynak; }
QTableWidget *TFrm_Tasarim::columns() const { return ui->tblSutunlar; }
// An empty string when the error label is hidden.
QString TFrm_Tasarim::problem() const { return ui->lblHata->isHidden() ? QString() : ui->lblHata->text(); }
int TFrm_Tasarim::previewPages() const { return m_view->pageCount(); }

QStringList TFrm_Tasarim::fields() const
{
    // SIRA first, then the dataset's columns, the company fields prefixed with Fr_Firma., then
    // Tarih, Saat and Kayit_Sayisi.
    QStringList list = {QStringLiteral("SIRA")};
    list += m_rows.columns;
    for (const QString &name : ReportPrinting::signedInCompany().names) list << QStringLiteral("Fr_Firma.") + name;
    list << QStringLiteral("Tarih") << QStringLiteral("Saat") << QStringLiteral("Kayit_Sayisi");
    return list;
}

void TFrm_Tasarim::insertField(const QString &field)
{
    ui->memKaynak->insertPlainText(QStringLiteral("{{%1}}").arg(field));
    ui->memKaynak->setFocus();
}

void TFrm_Tasarim::refresh()
{
    // Stopping the timer drops a pending tick, so a direct call is not followed by a second
    // refresh.
    m_timer->stop();
    m_live.setRows(m_previewRows);
    m_live.setCompany(ReportPrinting::signedInCompany());
    // prepare() is only called when the template text was taken; m_liveReady is true only when
    // both succeed.
    m_liveReady = m_live.setTemplateText(ui->memKaynak->toPlainText(), m_path) && m_live.prepare();
    ui->lblHata->setText(m_live.problem());
    ui->lblHata->setVisible(!m_live.problem().isEmpty());
    readColumns();
    // The template's page layout is set on the printer before updatePreview, so the preview pages
    // follow its orientation and margins.
    m_printer->setPageLayout(m_live.pageLayout());
    m_view->updatePreview();
}

void TFrm_Tasarim::setColumnRow(int row, const ReportColumn &column)
{
    QTableWidget *t = ui->tblSutunlar;
    t->setItem(row, 0, new QTableWidgetItem(column.caption));
    t->setItem(row, 1, new QTableWidgetItem(column.content));
    // A width of 0 or below shows an empty cell.
    t->setItem(row, 2, new QTableWidgetItem(column.width > 0 ? QString::number(column.width) : QString()));
    auto *align = new QComboBox(t);
    align->addItem(QStringLiteral("Sola"), QStringLiteral("left"));
    align->addItem(QStringLiteral("Ortaya"), QStringLiteral("center"));
    align->addItem(QStringLiteral("Sağa"), QStringLiteral("right"));
    // findData returns -1 for an unknown value, which qMax turns into the first entry, Sola here
    // and Yok for the total.
    align->setCurrentIndex(qMax(0, align->findData(column.align)));
    // The combo boxes are connected after their index is set, so filling a row does not call
    // writeColumns.
    connect(align, &QComboBox::currentIndexChanged, this, [this] { writeColumns(); });
    t->setCellWidget(row, 3, align);
    auto *total = new QComboBox(t);
    total->addItem(QStringLiteral("Yok"), QString());
    total->addItem(QStringLiteral("Kayıt sayısı"), QStringLiteral("say"));
    total->addItem(QStringLiteral("Sayıların toplamı"), QStringLiteral("topla"));
    total->setCurrentIndex(qMax(0, total->findData(column.total)));
    connect(total, &QComboBox::currentIndexChanged, this, [this] { writeColumns(); });
    t->setCellWidget(row, 4, total);
}

void TFrm_Tasarim::readColumns()
{
    // nullopt means the template is not a column list: the table is disabled with no rows and the
    // column buttons are disabled.
    const std::optional<QList<ReportColumn>> columns = ReportColumns::read(ui->memKaynak->toPlainText());
    QTableWidget *t = ui->tblSutunlar;
    const QSignalBlocker block(t);
    // The page controls below emit their change signals when set here; m_syncing makes writePage
    // and writeColumns return instead of rewriting the source from half-filled controls.
    m_syncing = true;
    t->setEnabled(columns.has_value());
    t->setRowCount(columns ? int(columns->size()) : 0);
    for (int r = 0; columns && r < columns->size(); ++r) setColumnRow(r, columns->at(r));
    for (QPushButton *b : {ui->btnEkle, ui->btnSil, ui->btnYukari, ui->btnAsagi}) b->setEnabled(columns.has_value());
    const ReportPage page = ReportColumns::readPage(ui->memKaynak->toPlainText());
    // The title is not overwritten while its editor has focus, so a refresh does not disturb
    // typing.
    if (!ui->edtBaslik->hasFocus()) ui->edtBaslik->setText(page.title);
    ui->cmbYon->setCurrentIndex(page.landscape ? 1 : 0);
    ui->spnKenar->setValue(page.margin);
    ui->spnYazi->setValue(page.fontSize);
    // Grouping by one of the list's columns: the field its content starts with.
    QComboBox *group = ui->cmbGrup;
    group->clear();
    group->addItem(QStringLiteral("(Gruplama yok)"), QString());
    // A column is offered for grouping when its content names a field of the dataset that is not
    // SIRA and not offered yet; when its caption differs from the field it reads as "Uyruk
    // (UYRUK)".
    for (const ReportColumn &c : columns.value_or(QList<ReportColumn>{})) {
        const QString field = ReportColumns::fieldOf(c.content);
        if (field.isEmpty() || field == QLatin1String("SIRA") || !m_rows.columns.contains(field) ||
            group->findData(field) >= 0)
            continue;
        const QString caption = ReportGroups::captionOf(*columns, field);
        group->addItem(caption == field ? field : QStringLiteral("%1 (%2)").arg(caption, field), field);
    }
    // A group named in the template but not among the choices is still added, so it is shown and
    // kept.
    if (!page.group.isEmpty() && group->findData(page.group) < 0) group->addItem(page.group, page.group);
    // A group not found gives index -1, which qMax turns into "(Gruplama yok)".
    group->setCurrentIndex(qMax(0, group->findData(page.group)));
    group->setEnabled(columns.has_value());
    ui->lblListe->setText(columns ? QStringLiteral("Her satır listenin bir sütunudur: başlığı, her kişi için yazılan "
                                                   "içeriği, sayfa genişliğinden payı (%), hizası ve grupların ve "
                                                   "listenin altına yazılan toplamı.")
                                  : QStringLiteral("Bu şablon bir sütun listesi değil; kaynağından düzenlenebilir."));
    m_syncing = false;
}

void TFrm_Tasarim::writeColumns()
{
    if (m_syncing) return;
    QTableWidget *t = ui->tblSutunlar;
    QList<ReportColumn> columns;
    for (int r = 0; r < t->rowCount(); ++r) {
        ReportColumn c;
        c.caption = t->item(r, 0) ? t->item(r, 0)->text().trimmed() : QString();
        c.content = t->item(r, 1) ? t->item(r, 1)->text().trimmed() : QString();
        // The percent sign is dropped before conversion: "25%" gives 25, an empty cell 0.
        c.width = t->item(r, 2) ? t->item(r, 2)->text().remove(QLatin1Char('%')).trimmed().toInt() : 0;
        if (auto *align = qobject_cast<QComboBox *>(t->cellWidget(r, 3)))
            c.align =
                align->currentData().toString() == QLatin1String("left") ? QString() : align->currentData().toString();
        if (auto *total = qobject_cast<QComboBox *>(t->cellWidget(r, 4))) c.total = total->currentData().toString();
        columns << c;
    }
    const QString text = ReportColumns::write(ui->memKaynak->toPlainText(), columns);
    // An empty result from ReportColumns::write leaves the source untouched.
    if (text.isEmpty()) return;
    replaceSource(text);
}

// The list view's change, put into the source as one edit (undone with one Ctrl+Z); the
// preview follows.
void TFrm_Tasarim::replaceSource(const QString &text)
{
    // m_syncing keeps textChanged from starting the timer in the middle of the edit; the timer is
    // started once afterwards so refresh reads the table back from the new source.
    m_syncing = true;
    QTextCursor all(ui->memKaynak->document());
    all.select(QTextCursor::Document);
    all.insertText(text);
    m_syncing = false;
    m_timer->start();
}

// The page settings of the list view, written into the template's head.
void TFrm_Tasarim::writePage()
{
    if (m_syncing) return;
    ReportPage page;
    page.title = ui->edtBaslik->text().trimmed();
    page.landscape = ui->cmbYon->currentIndex() == 1;
    page.margin = ui->spnKenar->value();
    page.fontSize = ui->spnYazi->value();
    page.group = ui->cmbGrup->currentData().toString();
    const QString text = ReportColumns::writePage(ui->memKaynak->toPlainText(), page);
    // Unchanged text is not written, so no undo step or refresh follows.
    if (text == ui->memKaynak->toPlainText()) return;
    replaceSource(text);
}

void TFrm_Tasarim::addColumn(const QString &field)
{
    QTableWidget *t = ui->tblSutunlar;
    if (!t->isEnabled()) return;
    // The new column goes after the current row, or at the end when no row is current.
    const int row = t->currentRow() < 0 ? t->rowCount() : t->currentRow() + 1;
    {
        const QSignalBlocker block(t);
        m_syncing = true;
        t->insertRow(row);
        // The new row shows the field as caption and {{field}} as content, with no width,
        // alignment or total; writeColumns then writes the table into the source.
        setColumnRow(row, {field, QStringLiteral("{{%1}}").arg(field), 0, {}, {}});
        m_syncing = false;
    }
    t->setCurrentCell(row, 0);
    writeColumns();
}

void TFrm_Tasarim::moveColumn(int by)
{
    QTableWidget *t = ui->tblSutunlar;
    const int row = t->currentRow(), to = row + by;
    if (row < 0 || to < 0 || to >= t->rowCount()) return;
    // Columns are read from the source rather than the table, and the move only goes ahead when
    // both have the same number of rows.
    std::optional<QList<ReportColumn>> columns = ReportColumns::read(ui->memKaynak->toPlainText());
    if (!columns || columns->size() != t->rowCount()) return;
    columns->swapItemsAt(row, to);
    const QString text = ReportColumns::write(ui->memKaynak->toPlainText(), *columns);
    replaceSource(text);
    // The table is read back at once rather than on the timer, so the moved row can be selected at
    // its new index: row 2 moved by -1 ends at row 1.
    readColumns();
    t->setCurrentCell(to, 0);
}

bool TFrm_Tasarim::save()
{
    const QByteArray text = ui->memKaynak->toPlainText().toUtf8();
    // Another desk (or another window) may have saved the template since it was opened here:
    // its work is not written over without a word.
    QFile current(m_path);
    const std::optional<QByteArray> now =
        current.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(current.readAll()) : std::nullopt;
    current.close();
    // The clerk is asked only when the disk differs both from what was read at opening or last
    // saving and from the text being saved; a file missing both then and now gives no question.
    // Any answer but Üzerine Yaz cancels the save.
    if (now != m_onDisk && now != text &&
        Messages::choose(this,
                         QStringLiteral("%1 şablonu siz açtıktan sonra başka bir yerden değiştirilmiş. Sizin "
                                        "değişiklikleriniz onun yerine yazılsın mı?")
                             .arg(QFileInfo(m_path).fileName()),
                         QStringLiteral("Tasarım"), {QStringLiteral("Üzerine Yaz"), QStringLiteral("İptal")}) != 0)
        return false;
    // QSaveFile writes to a temporary file and replaces the template only on commit.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0 || !f.commit()) {
        Messages::error(this, FaultText::fileWrite(f, m_path));
        return false;
    }
    // The saved text becomes the new reference for the next save's comparison.
    m_onDisk = text;
    ui->memKaynak->document()->setModified(false);
    return true;
}

void TFrm_Tasarim::reject()
{
    if (ui->memKaynak->document()->isModified()) {
        const int choice = Messages::choose(
            this, QStringLiteral("%1 şablonundaki değişiklikler kaydedilsin mi?").arg(QFileInfo(m_path).fileName()),
            QStringLiteral("Tasarım"), {QStringLiteral("Kaydet"), QStringLiteral("Kaydetme"), QStringLiteral("İptal")});
        // Kaydet saves and stays open if saving fails, Kaydetme closes without saving, İptal stays
        // open.
        if (choice == 2 || (choice == 0 && !save())) return;
    }
    QDialog::reject();
}

void TFrm_Tasarim::preview()
{
    // Unlike the live preview, this report is filled with all the given rows, not the first 100.
    Report report;
    report.setRows(m_rows);
    report.setCompany(ReportPrinting::signedInCompany());
    if (!report.setTemplateText(ui->memKaynak->toPlainText(), m_path) || !report.prepare()) {
        Messages::error(this, report.problem());
        return;
    }
    ReportPrinting::show(report, this);
}
