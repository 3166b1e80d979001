/*
 * Lists the audit table Tbl_Islem_Gecmisi in a grid, filtered by guest text, date range, user and
 * operation. A side table splits the current entry's stored change text into field, old value and
 * new value. The constructor builds the grid over a DatasetModel wrapped in ShownText, wires the
 * buttons through Messages::guard, fills the user combo and then lists once. list() rebuilds the
 * dataset's SQL from filter() and reopens it. Each grid row change moves the dataset cursor and
 * calls showChanges(). Both summary() and shownChanges() decode through AuditLog::changes and
 * label with caption() and shown().
 */
#include "stays/AuditLogWindow.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QRegularExpression>

#include "core/Clock.h"
#include "core/Formats.h"
#include "data/AuditLog.h"
#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/UserRights.h"
#include "data/fb/Statement.h"
#include "stays/GuestLists.h"
#include "ui/DataGrid.h"
#include "ui/GridExport.h"
#include "ui/Messages.h"
#include "ui/Style.h"
#include "ui_AuditLogWindow.h"

namespace {

// First item of both combos. filter() treats user index 0 as no user filter. This operation item
// is added without data, so currentData() gives an empty code, and setFilter() maps an empty code
// back to index 0.
const QString kAll = QStringLiteral("(Tümü)");

// The captions of the guest list, and of the columns it does not show.
QString caption(const QString &column)
{
    // Built once, on the first call. It starts from the guest list's non-empty captions, then adds
    // fixed captions for columns that list does not show. QHash::insert replaces, so a fixed
    // caption wins over a guest-list caption with the same name.
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> c;
        for (const GuestLists::Column &col : GuestLists::columns(GuestLists::List::Guests))
            if (!col.caption.isEmpty()) c.insert(col.name, col.caption);
        c.insert(QStringLiteral("ISLEMNO"), QStringLiteral("İşlem No"));
        c.insert(QStringLiteral("ILEV"), QStringLiteral("Ev İli"));
        c.insert(QStringLiteral("ILCEEV"), QStringLiteral("Ev İlçesi"));
        c.insert(QStringLiteral("DINI"), QStringLiteral("Dini"));
        c.insert(QStringLiteral("MAHALLEKOY"), QStringLiteral("Mahalle / Köy"));
        c.insert(QStringLiteral("VERILDIGIYER"), QStringLiteral("Verildiği Yer"));
        c.insert(QStringLiteral("VERILISTARIHI"), QStringLiteral("Veriliş Tarihi"));
        c.insert(QStringLiteral("KAYDIALANKISI"), QStringLiteral("Kaydı Alan Kişi"));
        c.insert(QStringLiteral("VELIDAHILI"), QStringLiteral("Veli Dahili"));
        c.insert(QStringLiteral("SOKAK"), QStringLiteral("Sokak"));
        c.insert(QStringLiteral("EVNO"), QStringLiteral("Ev No"));
        c.insert(QStringLiteral("KACINCISIRA"), QStringLiteral("Kaçıncı Sıra"));
        c.insert(QStringLiteral("DURUMU"), QStringLiteral("Durumu"));
        c.insert(QStringLiteral("ODA_ID"), QStringLiteral("Oda Kaydı"));
        c.insert(QStringLiteral("BILGI_KONTROL"), QStringLiteral("Bilgi Kontrol"));
        return c;
    }();
    // A column with no caption is shown under its raw name.
    return captions.value(column, column);
}

// Stored dates (YYYY-MM-DD) as the program shows dates.
QString shown(const QString &stored)
{
    // Only a value that is exactly four digits, dash, two, dash, two is reformatted. A timestamp
    // or any other text passes through unchanged.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (iso.match(stored).hasMatch()) return Formats::date(QDate::fromString(stored, Qt::ISODate));
    return stored;
}

// The operation by its caption and the change text as one line, also for "Excel'e Aktar",
// which writes what the model holds.
class ShownText : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display and edit roles are rewritten; every other role passes through. The column
    // is recognised by comparing the source model's horizontal header text with ISLEM and
    // DEGISIKLIK. The grid and its export both read through this proxy.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (role != Qt::DisplayRole && role != Qt::EditRole) return v;
        const QString column = sourceModel()->headerData(index.column(), Qt::Horizontal).toString();
        if (column == QLatin1String("ISLEM")) return AuditLog::operationCaption(v.toString());
        if (column == QLatin1String("DEGISIKLIK")) return AuditLogWindow::summary(v.toString());
        return v;
    }
};

} // namespace

AuditLogWindow::AuditLogWindow(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::AuditLogWindow>())
{
    ui->setupUi(this);
    Style::apply(this);
    // Adds a maximize button to the dialog's title bar.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    ui->cmbIslem->addItem(kAll);
    for (const AuditLog::Operation &o : AuditLog::operations()) ui->cmbIslem->addItem(o.caption, o.code);
    // The default range is the last seven days up to today, so the list() run at the end of the
    // constructor shows only that week.
    ui->edtIlk->setDate(Clock::today().addDays(-7));
    ui->edtSon->setDate(Clock::today());

    // The log is read on the guest data module's Tr2 transaction. fillUsers() runs its user query
    // on this same transaction.
    m_entries = new Dataset(QStringLiteral("Tbl_Islem_Gecmisi"), DataModules::guest()->Tr2, this);
    m_model = new DatasetModel(m_entries, this);
    DataGrid *g = ui->grdGecmis;
    g->setColumns({{QStringLiteral("ZAMAN"), QStringLiteral("Zaman"), 140},
                   {QStringLiteral("ISLEM"), QStringLiteral("İşlem"), 80},
                   {QStringLiteral("KIMLIK_ID"), QStringLiteral("Kayıt No"), 70},
                   {QStringLiteral("ODANO"), QStringLiteral("Oda No"), 60},
                   {QStringLiteral("ADI"), QStringLiteral("Adı"), 110},
                   {QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 110},
                   {QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı"), 90},
                   {QStringLiteral("MASA"), QStringLiteral("Masa"), 110},
                   {QStringLiteral("DEGISIKLIK"), QStringLiteral("Değişiklikler"), 400}});
    g->setSummary(QStringLiteral("ZAMAN"), DataGrid::Summary::Count);
    auto *shown = new ShownText(this);
    shown->setSourceModel(m_model);
    g->setModel(shown);
    // The dataset cursor is moved only when the grid row differs from it, and the move is guarded,
    // so a failure is reported. showChanges() runs either way, so the side table follows the grid
    // even when no move was needed.
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0 && m_entries->isOpen() && row != m_entries->position())
            Messages::guard(this, [this, row] { m_entries->setPosition(row); });
        showChanges();
    });

    QTableWidget *t = ui->tblDegisiklik;
    t->setColumnCount(3);
    t->setHorizontalHeaderLabels({QStringLiteral("Alan"), QStringLiteral("Eski Değer"), QStringLiteral("Yeni Değer")});
    t->horizontalHeader()->setStretchLastSection(true);
    // The old-value column stretches and, through setStretchLastSection, so does the new-value
    // column. The field column is fixed at 180 pixels.
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    t->verticalHeader()->hide();
    t->setColumnWidth(0, 180);
    // The grid gets three parts of the extra height for every one part the change table gets.
    ui->splitter->setStretchFactor(0, 3);
    ui->splitter->setStretchFactor(1, 1);

    // Turns a member-function pointer into a slot that runs it inside Messages::guard, so errors
    // from list() or excelAktar() are handled there.
    auto guarded = [this](void (AuditLogWindow::*command)()) {
        return [this, command] { Messages::guard(this, [this, command] { (this->*command)(); }); };
    };
    connect(ui->btnListele, &QPushButton::clicked, this, guarded(&AuditLogWindow::list));
    connect(ui->edtMisafir, &QLineEdit::returnPressed, this, guarded(&AuditLogWindow::list));
    connect(ui->btnAktar, &QPushButton::clicked, this, guarded(&AuditLogWindow::excelAktar));
    connect(ui->btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    // Makes Enter in the dialog run Listele.
    ui->btnListele->setDefault(true);
    // The user combo must be filled before list(), because filter() reads its current text.
    fillUsers();
    list();
}

AuditLogWindow::~AuditLogWindow() = default;

void AuditLogWindow::open(QWidget *parent)
{
    // A user without the Yonetici right gets no window and no message.
    if (!UserRights::currentHas(Right::Yonetici)) return;
    AuditLogWindow w(parent);
    w.exec();
}

DataGrid *AuditLogWindow::grid() const { return ui->grdGecmis; }

// Rebuilds the user combo from the kUsers query and keeps the previous choice by its text. If that
// user is no longer returned, the choice falls back to index 0, (Tümü).
void AuditLogWindow::fillUsers()
{
    const QString current = ui->cmbKullanici->currentText();
    ui->cmbKullanici->clear();
    ui->cmbKullanici->addItem(kAll);
    fb::Statement s(m_entries->transaction(), AuditQueries::kUsers);
    s.open();
    QVector<QVariant> row;
    while (s.fetch(row)) ui->cmbKullanici->addItem(row[0].toString());
    s.closeCursor();
    const int i = ui->cmbKullanici->findText(current);
    ui->cmbKullanici->setCurrentIndex(i < 0 ? 0 : i);
}

// The guest text is trimmed. A user is set only when an entry other than (Tümü) is chosen. The
// operation is the chosen item's code.
AuditQueries::Filter AuditLogWindow::filter() const
{
    AuditQueries::Filter f;
    f.guest = ui->edtMisafir->text().trimmed();
    f.from = ui->edtIlk->date();
    f.to = ui->edtSon->date();
    if (ui->cmbKullanici->currentIndex() > 0) f.user = ui->cmbKullanici->currentText();
    f.operation = ui->cmbIslem->currentData().toString();
    return f;
}

// A user or operation code not found in its combo selects (Tümü) rather than keeping the previous
// selection.
void AuditLogWindow::setFilter(const AuditQueries::Filter &f)
{
    ui->edtMisafir->setText(f.guest);
    ui->edtIlk->setDate(f.from);
    ui->edtSon->setDate(f.to);
    const int u = f.user.isEmpty() ? 0 : ui->cmbKullanici->findText(f.user);
    ui->cmbKullanici->setCurrentIndex(u < 0 ? 0 : u);
    const int o = f.operation.isEmpty() ? 0 : ui->cmbIslem->findData(f.operation);
    ui->cmbIslem->setCurrentIndex(o < 0 ? 0 : o);
}

void AuditLogWindow::list()
{
    const AuditQueries::Filter f = filter();
    // A reversed range warns and leaves the current list as it is. If either date is invalid, the
    // range check is skipped.
    if (f.from.isValid() && f.to.isValid() && f.from > f.to) {
        Messages::warning(this, QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz."));
        return;
    }
    // The dataset is closed before its SQL is replaced. Parameters are bound after setSelectSql,
    // so they attach to the new statement.
    m_entries->close();
    const ListQueries::Query q = AuditQueries::entries(f);
    m_entries->setSelectSql(q.text());
    q.bind(*m_entries);
    m_entries->open();
    // Refreshes the side table for whichever row is current after reopening.
    showChanges();
}

void AuditLogWindow::excelAktar()
{
    // A closed or empty log reports "Kayıt bulunamadı !" instead of exporting.
    if (!m_entries->isOpen() || m_entries->isEmpty()) {
        Messages::information(this, QStringLiteral("Kayıt bulunamadı !"));
        return;
    }
    GridExport::run(this, ui->grdGecmis);
}

// Each change becomes "caption: before → after", and the changes are joined with "; ". Dates are
// reformatted by shown() on both sides.
QString AuditLogWindow::summary(const QString &stored)
{
    QStringList parts;
    for (const AuditLog::Change &c : AuditLog::changes(stored))
        parts << QStringLiteral("%1: %2 → %3").arg(caption(c.column), shown(c.before), shown(c.after));
    return parts.join(QStringLiteral("; "));
}

QList<QStringList> AuditLogWindow::shownChanges() const
{
    QList<QStringList> rows;
    // Returns no rows while the log is closed or has no current row.
    if (!m_entries->isOpen() || m_entries->position() < 0) return rows;
    for (const AuditLog::Change &c : AuditLog::changes(m_entries->text(QStringLiteral("DEGISIKLIK"))))
        rows << QStringList{caption(c.column), shown(c.before), shown(c.after)};
    return rows;
}

void AuditLogWindow::showChanges()
{
    const QList<QStringList> rows = shownChanges();
    QTableWidget *t = ui->tblDegisiklik;
    // The row count follows the current entry: rows from a previous entry beyond the new count are
    // dropped. Every cell gets a fresh item.
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c) t->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    // The label counts the changes of the current entry, not log entries. It is blank while the
    // log is closed.
    ui->lblSayi->setText(m_entries->isOpen() ? QStringLiteral("%1 değişiklik").arg(rows.size()) : QString());
}
