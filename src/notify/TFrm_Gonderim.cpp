#include "notify/TFrm_Gonderim.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "notify/Desktop.h"
#include "notify/FacilitySettings.h"
#include "notify/NotificationJob.h"
#include "notify/NotificationSelection.h"
#include "notify/WebAddresses.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Notice.h"

namespace {

QLabel *textLine(const QString &text, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Lines that belong together, set without space between them.
QVBoxLayout *lines(QWidget *parent, const QStringList &texts, QVBoxLayout *into = nullptr)
{
    auto *box = into ? into : new QVBoxLayout;
    box->setSpacing(0);
    for (const QString &t : texts) box->addWidget(textLine(t, parent));
    return box;
}

QLabel *link(const QString &text, const QString &color, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::RichText);
    l->setText(QStringLiteral("<a href=\"#\" style=\"color:%1; text-decoration:none\">%2</a>")
                   .arg(color, text.toHtmlEscaped()));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

const QString kTempSql = QStringLiteral("select * from temp order by id");

} // namespace

TFrm_Gonderim::TFrm_Gonderim(QWidget *owner, TFrm_DataModule *dm) : QDialog(owner), m_dm(dm ? dm : DataModules::guest())
{
    setObjectName(QStringLiteral("TFrm_Gonderim"));
    setWindowTitle(QStringLiteral("EGM Dosyası Oluşturma"));
    // Fixed frame, no close button in the title bar: the wizard is left through "&Kapat".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    SettingsRow settings(m_dm);
    settings.open();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 8);
    root->addWidget(buildHeader());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 4, 8, 4);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgResim"));
    picture->setPixmap(uiIcon(QStringLiteral("emniyet_xml")).pixmap(QSize(120, 120)));
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture->setFixedWidth(150);
    picture->setMargin(12);
    picture->setStyleSheet(QStringLiteral("QLabel { background: #e8eef6; border: 1px solid #b8c6d8; }"));
    body->addWidget(picture);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pgSayfalar"));
    m_pages->addWidget(buildTesisPage());
    m_pages->addWidget(buildKisilerPage());
    m_pages->addWidget(buildKlasorPage());
    m_pages->addWidget(buildSonPage());
    body->addWidget(m_pages, 1);
    root->addLayout(body, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    root->addWidget(line);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    const auto button = [&](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1StringView(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_yazdir = button(QStringLiteral("&Yazdır"), "btnYazdir");
    m_yazdir->setIcon(uiIcon(QStringLiteral("yazdir")));
    m_tasarla = button(QStringLiteral("Çıktı &Tasarla"), "btnTasarla");
    m_calistir = button(QStringLiteral("Gönderim Programını Çalıştır"), "btnCalistir");
    buttons->addStretch(1);
    m_geri = button(QStringLiteral("<< &Geri"), "btnGeri");
    m_ileri = button(QStringLiteral("&İleri >>"), "btnIleri");
    m_kapat = button(QStringLiteral("&Kapat"), "btnKapat");
    m_kapat->setIcon(uiIcon(QStringLiteral("kapat")));
    root->addLayout(buttons);

    // Printing the list and designing its template come with the printed lists.
    connect(m_calistir, &QPushButton::clicked, this, &TFrm_Gonderim::startProgram);
    connect(m_geri, &QPushButton::clicked, this, &TFrm_Gonderim::back);
    connect(m_ileri, &QPushButton::clicked, this, &TFrm_Gonderim::forward);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::accept);

    // Opening: today, an empty summary, page 1.
    m_tesisAdi->setText(settings.text(QStringLiteral("TESIS_ADI")));
    m_xmlDizin->setText(settings.text(QStringLiteral("XML_DIZIN")));
    m_tarih->setDate(Clock::today());
    m_bodyLines.clear();
    m_pages->setCurrentIndex(PageTesis);
    m_geri->setEnabled(false);
    m_ileri->setText(QStringLiteral("&İleri >>"));
    m_yazdir->setEnabled(false);
    m_calistir->setEnabled(false);
    m_tasarla->setEnabled(true);

    setFixedSize(820, 560);
}

TFrm_Gonderim::~TFrm_Gonderim() = default;

void TFrm_Gonderim::open(QWidget *owner, TFrm_DataModule *dm)
{
    Messages::guard(owner, [owner, dm] {
        auto wizard = std::make_unique<TFrm_Gonderim>(owner, dm);
        wizard->exec();
    });
}

QWidget *TFrm_Gonderim::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("pnlBaslik"));
    header->setStyleSheet(QStringLiteral("#pnlBaslik { background: white; border-bottom: 1px solid #c0c8d4; }"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 10, 16, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLine(QStringLiteral("EGM Dosyası Oluşturma :"), header, true));
    auto *sub = new QVBoxLayout;
    sub->setContentsMargins(16, 0, 0, 0);
    lines(header,
          {QStringLiteral("Bu ekranda emniyetin istemiş olduğu egm dosyası oluşturulur."),
           QStringLiteral("Dosyayı oluşturmak için yönergeleri takip ediniz.")},
          sub);
    texts->addLayout(sub);
    layout->addLayout(texts, 1);
    auto *icon = new QLabel(header);
    icon->setPixmap(uiIcon(QStringLiteral("emniyet_xml")).pixmap(QSize(40, 40)));
    layout->addWidget(icon);
    return header;
}

QWidget *TFrm_Gonderim::buildTesisPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgTesis"));
    auto *v = new QVBoxLayout(page);
    v->addWidget(textLine(QStringLiteral("EGM Dosyası Oluşturma (XML) :"), page, true));
    v->addLayout(lines(page, {QStringLiteral("Bu bölüm EGM dosyası (XML) oluşturmanızı sağlayacaktır."),
                              QStringLiteral("Tesis Adını aşağıdaki alana giriş yapınız. Daha sonra \"İleri\" "
                                             "butonuna tıklayınız.")}));
    v->addSpacing(6);

    auto *explain = new QFrame(page);
    explain->setFrameShape(QFrame::StyledPanel);
    auto *ev = new QVBoxLayout(explain);
    ev->setSpacing(0);
    ev->addWidget(textLine(QStringLiteral("Tesis Adı;"), explain, true));
    lines(explain,
          {QStringLiteral("Emniyet Gn. Md. tarafından işletmenize verilen 5 rakamdan oluşan koddur."),
           QStringLiteral("Hazırlanacak XML dosyasının AKBS/KBS programı tarafından gönderilmesi için"),
           QStringLiteral("Tesis Adı  alanının doğru olarak giriş yapılması gereklidir."),
           QStringLiteral("Eğer Tesis Adınızı bilmiyorsanız Emniyet tarafından size verilen "),
           QStringLiteral("ADB-GİYKİMBİL-FORM ' bakınız.")},
          ev);
    v->addWidget(explain);
    v->addSpacing(6);

    auto *fields = new QHBoxLayout;
    fields->addWidget(textLine(QStringLiteral("Tesis Adı :"), page, true));
    m_tesisAdi = new QLineEdit(page);
    m_tesisAdi->setObjectName(QStringLiteral("edtTesisAdi"));
    m_tesisAdi->setMaxLength(20);
    m_tesisAdi->setFixedWidth(140);
    fields->addWidget(m_tesisAdi);
    fields->addSpacing(20);
    fields->addWidget(textLine(QStringLiteral("Gönderim Tarihi :"), page, true));
    m_tarih = new DateField(page);
    m_tarih->setObjectName(QStringLiteral("edtTarih"));
    m_tarih->setFixedWidth(120);
    fields->addWidget(m_tarih);
    fields->addStretch(1);
    v->addLayout(fields);
    v->addSpacing(6);

    v->addLayout(lines(page, {QStringLiteral("Bu programla EGM dosyası oluşturduktan sonra  XML dosyasını"),
                              QStringLiteral("Emniyet veya Jandarma AKBS uç birim programı ile merkeze göndermeniz "),
                              QStringLiteral("gerekmektedir."),
                              QStringLiteral("Eğer AKBS programı sisteminizde yüklü değilse aşağıdaki adresten indip "),
                              QStringLiteral("yükleyebilirsiniz.")}));
    const QUrl download = WebAddresses::policeDownloadPage();
    auto *downloadLink = link(download.toString(), QStringLiteral("#0645ad"), page);
    downloadLink->setObjectName(QStringLiteral("lblIndir"));
    connect(downloadLink, &QLabel::linkActivated, this, [download] { Desktop::openUrl(download); });
    v->addWidget(downloadLink);
    v->addStretch(1);

    auto *notice = link(QStringLiteral("Lütfen Okuyunuz !"), QStringLiteral("red"), page);
    notice->setObjectName(QStringLiteral("lblOkuyunuz"));
    QFont f = notice->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    notice->setFont(f);
    connect(notice, &QLabel::linkActivated, this, [this] { showNotice(this); });
    v->addWidget(notice, 0, Qt::AlignRight);

    connect(m_tesisAdi, &QLineEdit::textEdited, this, [this](const QString &text) {
        Messages::guard(this, [&] { SettingsRow(m_dm).set(QStringLiteral("TESIS_ADI"), text); });
    });
    return page;
}

QWidget *TFrm_Gonderim::buildKisilerPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgKisiler"));
    auto *v = new QVBoxLayout(page);
    v->addLayout(
        lines(page, {QStringLiteral("EGM dosyasının içerisinde olacak kişileri seçiniz."),
                     QStringLiteral("\"Kayıt Sil\" butonuna tıklayarak istediğiniz kişileri listeden "
                                    "çıkarabilirsiniz."),
                     QStringLiteral("Sildiğiniz kişiler sadece listeden silinecektir ana kayıttan silinmez.")}));
    m_grid = new DataGrid(page);
    m_grid->setObjectName(QStringLiteral("grdKisiler"));
    m_grid->setReadOnly(true);
    m_grid->setFilterRowVisible(false);
    m_model = new DatasetModel(m_dm->Tbl_Temp, this);
    m_grid->setModel(m_model);
    m_grid->setColumns({{QStringLiteral("DURUMU"), QStringLiteral(" "), 28},
                        {QStringLiteral("ADI"), QStringLiteral("Adı"), 170},
                        {QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 170},
                        {QStringLiteral("GELISTARIHI"), QStringLiteral("Geliş Tarihi"), 100},
                        {QStringLiteral("GELISSAATI"), QStringLiteral("Geliş Saati"), 90}});
    m_grid->setColumnIcon(QStringLiteral("DURUMU"), [](const QVariant &v) {
        const QString state = v.toString();
        if (state == QLatin1String("1")) return uiIcon(QStringLiteral("ayrilanlar"));
        if (state == QLatin1String("0")) return uiIcon(QStringLiteral("konaklayanlar"));
        return QIcon();
    });
    m_grid->setSummary(QStringLiteral("ADI"), DataGrid::Summary::Count, QStringLiteral("Kayıt Sayısı : "));
    v->addWidget(m_grid, 1);
    auto *remove = new QPushButton(uiIcon(QStringLiteral("sil")), QStringLiteral("Kayıt &Sil"), page);
    remove->setObjectName(QStringLiteral("btnKayitSil"));
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &TFrm_Gonderim::removePerson);
    v->addWidget(remove, 0, Qt::AlignLeft);
    return page;
}

QWidget *TFrm_Gonderim::buildKlasorPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgKlasor"));
    auto *v = new QVBoxLayout(page);
    v->addLayout(lines(page, {QStringLiteral("EGM dosyasının oluşturulacağı klasörü seçiniz."),
                              QStringLiteral("EGM dosyası belirttiğiniz konuma günün tarihi ismiyle kaydedilecektir."),
                              QStringLiteral("(Örnek: C:\\26.05.2008.xml)")}));
    v->addSpacing(12);
    v->addWidget(textLine(QStringLiteral("Oluşturulacak XML dosya yolu :"), page, true));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    m_xmlDizin = new QLineEdit(page);
    m_xmlDizin->setObjectName(QStringLiteral("edtXmlDizin"));
    m_xmlDizin->setMaxLength(500);
    row->addWidget(m_xmlDizin, 1);
    auto *ellipsis = new QToolButton(page);
    ellipsis->setObjectName(QStringLiteral("btnXmlDizinSec"));
    ellipsis->setText(QStringLiteral("..."));
    row->addWidget(ellipsis);
    row->addSpacing(8);
    auto *choose = new QPushButton(uiIcon(QStringLiteral("klasor")), QStringLiteral("Klasör Seç"), page);
    choose->setObjectName(QStringLiteral("btnKlasorSec"));
    choose->setAutoDefault(false);
    row->addWidget(choose);
    v->addLayout(row);
    v->addStretch(1);
    connect(ellipsis, &QToolButton::clicked, this, &TFrm_Gonderim::pickFolder);
    connect(choose, &QPushButton::clicked, this, &TFrm_Gonderim::pickFolder);
    connect(m_xmlDizin, &QLineEdit::textEdited, this, [this](const QString &text) {
        Messages::guard(this, [&] { SettingsRow(m_dm).set(QStringLiteral("XML_DIZIN"), text); });
    });
    return page;
}

QWidget *TFrm_Gonderim::buildSonPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgSon"));
    auto *v = new QVBoxLayout(page);
    v->addLayout(lines(page, {QStringLiteral("EGM dosyası oluşturmak için gerekli adımlar sona erdi."),
                              QStringLiteral("İşlemi Sonlandırmak ve EGM dosyası oluşturmak için \"Son\" butonuna "
                                             "tıklayınız.")}));
    m_ozet = new QPlainTextEdit(page);
    m_ozet->setObjectName(QStringLiteral("memOzet"));
    m_ozet->setReadOnly(true);
    m_ozet->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_ozet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ozet->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    v->addWidget(m_ozet, 1);
    v->addWidget(
        textLine(QStringLiteral("AKBS gönderim programı için oluşturulan XML dosyasının adı ve klasör yolu :"), page));
    m_yol = textLine(QStringLiteral("..."), page, true);
    m_yol->setObjectName(QStringLiteral("lblYol"));
    m_yol->setStyleSheet(QStringLiteral("color: red;"));
    m_yol->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_yol);
    auto *openFolder = new QPushButton(uiIcon(QStringLiteral("klasor")),
                                       QStringLiteral("XML Dosyasının Kaydedildiği Klasörü Aç"), page);
    openFolder->setObjectName(QStringLiteral("btnKlasorAc"));
    openFolder->setAutoDefault(false);
    connect(openFolder, &QPushButton::clicked, this, &TFrm_Gonderim::openFolder);
    v->addWidget(openFolder, 0, Qt::AlignLeft);
    return page;
}

int TFrm_Gonderim::currentPage() const { return m_pages->currentIndex(); }

QDate TFrm_Gonderim::day() const { return m_tarih->date(); }

void TFrm_Gonderim::setDay(const QDate &day) { m_tarih->setDate(day); }

void TFrm_Gonderim::showPage(int page) { m_pages->setCurrentIndex(page); }

void TFrm_Gonderim::updateForwardCaption()
{
    m_ileri->setText(currentPage() == PageSon ? QStringLiteral("&Son") : QStringLiteral("&İleri >>"));
}

void TFrm_Gonderim::forward()
{
    const int from = currentPage();
    if (from == PageTesis) m_geri->setEnabled(false);
    if (from != PageSon) {
        if (from == PageTesis) {
            if (SettingsRow(m_dm).text(QStringLiteral("TESIS_ADI")).isEmpty()) {
                Messages::warning(this, QStringLiteral("Emniyetten Alınan Tesis Adını Giriniz."));
                m_tesisAdi->setFocus();
                return;
            }
            if (!day().isValid()) {
                Messages::warning(this, QStringLiteral("Gönderim Tarihini giriniz."));
                m_tarih->setFocus();
                return;
            }
            showPage(from + 1);
            m_geri->setEnabled(true);
            m_yazdir->setEnabled(true);
        } else {
            showPage(from + 1);
            m_geri->setEnabled(true);
            m_yazdir->setEnabled(true);
            m_calistir->setEnabled(true);
        }
    }
    if (from == PageTesis && currentPage() == PageKisiler) select();
    updateForwardCaption();
    if (currentPage() == PageSon) writeFile();
}

void TFrm_Gonderim::back()
{
    if (currentPage() > PageTesis) showPage(currentPage() - 1);
    m_geri->setEnabled(currentPage() != PageTesis);
    updateForwardCaption();
}

void TFrm_Gonderim::select()
{
    Messages::guard(this, [this] {
        Dataset *temp = m_dm->Tbl_Temp;
        temp->setSelectSql(kTempSql);
        NotificationSelection(m_dm->Transaction).select(day());
        temp->open();
        m_grid->setCurrentRow(temp->position());
    });
}

void TFrm_Gonderim::removePerson()
{
    Messages::guard(this, [this] {
        Dataset *temp = m_dm->Tbl_Temp;
        if (!temp->isOpen()) {
            temp->setSelectSql(kTempSql);
            temp->open();
        }
        if (temp->isEmpty()) {
            Messages::warning(this, QStringLiteral("Silinecek kayıt bulunamadı !"));
            return;
        }
        if (!Messages::question(this, QStringLiteral("Seçili Kişiyi silmek istiyor musunuz?"), QStringLiteral("Dikkat"),
                                Messages::Icon::Warning))
            return;
        const int row = m_grid->currentRow();
        if (row >= 0) temp->setPosition(row);
        temp->remove();
        m_grid->setCurrentRow(temp->position());
    });
}

void TFrm_Gonderim::writeFile()
{
    if (!Messages::guard(this, [this] { SettingsRow(m_dm).save(); })) return;
    m_bodyLines.clear();
    m_ozet->clear();
    NotificationJob job(m_dm->Transaction);
    const NotificationJobResult r = job.writeSelected(day(), m_tesisAdi->text(), m_xmlDizin->text());
    m_bodyLines = r.file.bodyLines;
    m_ozet->setPlainText(m_bodyLines.join(QLatin1Char('\n')));
    if (!r.ok) {
        Messages::error(this, r.error);
        return;
    }
    Messages::information(this, r.path + QStringLiteral(" dosyası Oluşturuldu.\n\n"
                                                        "Yazdırmak İçin \"Yazdır\" butonuna tıklayınız"));
    m_writtenPath = r.path;
    m_yol->setText(r.path);
}

void TFrm_Gonderim::pickFolder()
{
    const QString folder =
        Desktop::pickFolder(this, QStringLiteral("EGM dosyası oluşturulacak klasörü seçiniz:"), m_xmlDizin->text());
    if (folder.isEmpty()) return;
    Messages::guard(this, [&] {
        SettingsRow(m_dm).set(QStringLiteral("XML_DIZIN"), folder);
        m_xmlDizin->setText(folder);
    });
}

void TFrm_Gonderim::openFolder() { Desktop::openUrl(QUrl::fromLocalFile(m_xmlDizin->text())); }

void TFrm_Gonderim::startProgram()
{
    QString path;
    if (!Messages::guard(this, [&] { path = FacilitySettings::read(m_dm->Tr2).programDizin; })) return;
    Desktop::startPoliceProgram(this, path);
}

void TFrm_Gonderim::keyPressEvent(QKeyEvent *event)
{
    // Left through its buttons only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
