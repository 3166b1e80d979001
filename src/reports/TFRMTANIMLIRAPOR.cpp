#include "reports/TFRMTANIMLIRAPOR.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QSyntaxHighlighter>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/FaultText.h"
#include "data/DataModules.h"
#include "data/fb/Attachment.h"
#include "reports/ReportPreview.h"
#include "ui/Messages.h"
#include "ui/Style.h"

namespace {

std::function<void(TFrm_Tasarim *)> g_designerHook;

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
        for (auto it = field.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), tag);
        }
    }
};

} // namespace

void TFrm_Tasarim::setShowHook(std::function<void(TFrm_Tasarim *)> hook) { g_designerHook = std::move(hook); }

void TFrm_Tasarim::open(const QString &path, const ReportRows &rows, QWidget *owner)
{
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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Style::apply(this);

    m_drives = new QComboBox(this);
    for (const QFileInfo &drive : QDir::drives())
        m_drives->addItem(QDir::toNativeSeparators(drive.absolutePath()).toUpper());
    m_path = new QLabel(this);
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QString());
    m_tree = new QTreeView(this);
    m_tree->setModel(m_folders);
    for (int c = 1; c < m_folders->columnCount(); ++c) m_tree->hideColumn(c);
    m_tree->header()->hide();
    m_files = new QFileSystemModel(this);
    m_files->setFilter(QDir::Files);
    m_files->setNameFilters({QStringLiteral("*.fr3")});
    m_files->setNameFilterDisables(false);
    m_list = new QListView(this);
    m_list->setModel(m_files);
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

    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { setCurrentFolder(m_folders->filePath(index)); });
    connect(m_drives, &QComboBox::textActivated, this, [this](const QString &drive) { setCurrentFolder(drive); });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { chooseFile(m_files->fileName(index)); });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        chooseFile(m_files->fileName(index));
        design();
    });
    connect(tasarla, &QPushButton::clicked, this, &TFRMTANIMLIRAPOR::design);
    connect(ciktiAl, &QPushButton::clicked, this, &TFRMTANIMLIRAPOR::print);
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);

    const QString start = ReportPrinting::templateFolder();
    QDir().mkpath(start);
    setCurrentFolder(start);
    setFixedSize(640, 440);
}

TFRMTANIMLIRAPOR::~TFRMTANIMLIRAPOR() = default;

void TFRMTANIMLIRAPOR::open(QWidget *owner)
{
    Messages::guard(owner, [owner] {
        TFRMTANIMLIRAPOR screen(owner);
        screen.exec();
    });
}

QString TFRMTANIMLIRAPOR::currentFolder() const { return m_path->text(); }

void TFRMTANIMLIRAPOR::setCurrentFolder(const QString &folder)
{
    const QString path = QDir(folder).absolutePath();
    m_path->setText(QDir::toNativeSeparators(path));
    m_list->setRootIndex(m_files->setRootPath(path));
    const QModelIndex index = m_folders->index(path);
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
    return QDir(QDir::fromNativeSeparators(currentFolder()))
        .entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
}

QString TFRMTANIMLIRAPOR::chosenPath() const
{
    return QDir(QDir::fromNativeSeparators(currentFolder())).filePath(fileName());
}

void TFRMTANIMLIRAPOR::design() { TFrm_Tasarim::open(chosenPath(), guestRows(), this); }

void TFRMTANIMLIRAPOR::print() { ReportPrinting::preview(this, chosenPath(), guestRows(), false); }

QString TFrm_Tasarim::newTemplate()
{
    return QStringLiteral("<html>\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"sayfa\" content=\"dikey\">\n"
                          "<meta name=\"kenar\" content=\"10\">\n<title>Yeni Liste</title>\n"
                          "<style>\nbody { font-family: Arial; font-size: 9pt; }\n</style>\n</head>\n<body>\n"
                          "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
                          "<thead><tr><th>Sıra</th><th>Adı</th><th>Soyadı</th></tr></thead>\n<tbody>\n"
                          "{{#Fr_Rapor}}\n<tr><td>{{SIRA}}</td><td>{{ADI}}</td><td>{{SOYADI}}</td></tr>\n"
                          "{{/Fr_Rapor}}\n</tbody>\n</table>\n</body>\n</html>\n");
}

TFrm_Tasarim::TFrm_Tasarim(const QString &path, const ReportRows &rows, QWidget *owner)
    : QDialog(owner), m_path(path), m_rows(rows)
{
    setWindowTitle(QStringLiteral("Tasarım - %1").arg(QFileInfo(path).fileName()));
    Style::apply(this);
    m_source = new QPlainTextEdit(this);
    m_source->setObjectName(QStringLiteral("memKaynak"));
    m_source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_source->setLineWrapMode(QPlainTextEdit::NoWrap);
    new TagHighlighter(m_source->document());
    QFile f(path);
    m_source->setPlainText(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : newTemplate());
    m_source->document()->setModified(false);

    m_fields = new QListWidget(this);
    m_fields->addItems(fields());
    connect(m_fields, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { insertField(item->text()); });

    auto *onizle = new QPushButton(QStringLiteral("Önizle"), this);
    auto *kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
    connect(onizle, &QPushButton::clicked, this, &TFrm_Tasarim::preview);
    connect(kaydet, &QPushButton::clicked, this, &TFrm_Tasarim::save);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto *split = new QSplitter(this);
    auto *side = new QWidget(split);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(new QLabel(QStringLiteral("Alanlar (çift tıklayınca imlecin yerine eklenir)"), side));
    sideLayout->addWidget(m_fields);
    split->addWidget(side);
    split->addWidget(m_source);
    split->setStretchFactor(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(onizle);
    buttons->addWidget(kaydet);
    buttons->addWidget(kapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(1000, 650);
}

QStringList TFrm_Tasarim::fields() const
{
    QStringList list = {QStringLiteral("SIRA")};
    list += m_rows.columns;
    for (const QString &name : ReportPrinting::signedInCompany().names) list << QStringLiteral("Fr_Firma.") + name;
    list << QStringLiteral("Tarih") << QStringLiteral("Saat") << QStringLiteral("Kayit_Sayisi");
    return list;
}

void TFrm_Tasarim::insertField(const QString &field)
{
    m_source->insertPlainText(QStringLiteral("{{%1}}").arg(field));
    m_source->setFocus();
}

bool TFrm_Tasarim::save()
{
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(m_source->toPlainText().toUtf8()) < 0 || !f.commit()) {
        Messages::error(this, FaultText::fileWrite(f, m_path));
        return false;
    }
    m_source->document()->setModified(false);
    return true;
}

void TFrm_Tasarim::preview()
{
    Report report;
    report.setRows(m_rows);
    report.setCompany(ReportPrinting::signedInCompany());
    if (!report.setTemplateText(m_source->toPlainText(), m_path) || !report.prepare()) {
        Messages::error(this, report.problem());
        return;
    }
    ReportPrinting::show(report, this);
}
