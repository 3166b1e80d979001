/*
 * Shows a fixed notice in a modal dialog. The heading lines and the numbered rules are kept as
 * UTF-8 C strings. noticeHtml escapes each one and assembles HTML: the heading bold and centred,
 * and each rule a paragraph with a hanging number. showNotice builds the dialog on the stack, puts
 * the HTML into a read-only QTextBrowser and returns once Kapat or Escape closes it.
 */
#include "ui/Notice.h"

#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// An empty entry gives a blank line inside the bold heading block; the trailing spaces of some
// entries are kept as written.
const char *const heading[] = {
    "ÖNEMLİ UYARI LÜTFEN OKUYUNUZ !",
    "",
    "GEÇİCİ İKAMET YERLERİ KİMLİK BİLDİRME PROJESİ KAPSAMINDAKİ TESİSLERİN DİKKAT ETMESİ ",
    "GEREKEN HUSUSLAR ",
};

// Each entry becomes one numbered paragraph in order, so inserting an entry renumbers all that
// follow it.
const char *const rules[] = {
    "Tesise gelen her kişinin doldurulması zorunlu kimlik bilgileri, geliş saati itibarıyla, noktalama "
    "işaretleri de dahil olmak üzere eksiksiz ve doğru olarak bilgisayara girilecektir.",
    "Yabancı uyruklu kişiler için T.C. Kimlik No alanı boş bırakılacak, kimlik belgesi türü olarak "
    "pasaport seçilecek ve seri no alanına pasaport numarasının yalnızca rakamlardan oluşan kısmı "
    "yazılacaktır.",
    "Grup ve aile halinde gelenlerin tamamının bilgileri ayrı ayrı girilecek, araç plakaları boşluk "
    "bırakılmadan yazılacaktır.",
    "Günlük liste her gün saat 24:00 ile 01:30 arasında internet üzerinden gönderilecektir. Saat 24:00'ten "
    "sonra gönderim yapıldıktan sonra tesise yeni gelen olursa, liste saat 01:30'a kadar tamamıyla yeniden "
    "gönderilecektir.",
    "Tesiste konaklayan kişiler, tesisten ayrıldıkları güne kadar her gün gönderilecektir.",
    "Faaliyette olan tesis, konaklayan kimse bulunmadığında da boş liste gönderecektir.",
    "Günlük gönderilen listelerin çıktıları tesis yetkilisi tarafından onaylanarak beş yıl süreyle "
    "saklanacaktır.",
    "Donanım, yazılım veya bağlantı arızaları 72 saat içinde giderilecek; arıza nedeniyle gönderilemeyen "
    "listeler bir üst yazı ekinde aynı gece saat 03:00'e kadar tesisin bağlı bulunduğu polis merkezine "
    "veya jandarma karakoluna teslim edilecektir.",
    "Sezonluk çalışan veya tadilat nedeniyle kapanan tesisler açılış ve kapanış tarihlerini yazılı olarak "
    "bildireceklerdir.",
    "Bilgisayarın arızalı olduğu süre içinde konaklayanlar konaklama kayıt defterine yazılacaktır.",
    "Gerekli donanıma sahip olmayan tesislere idari para cezası uygulanacak, tekrarı halinde işletme "
    "izinleri iptal edilecektir.",
    "İhmal veya kasıt sonucu yanlış bilgi gönderen tesislere idari para cezası uygulanacaktır.",
    "Mazeretsiz olarak gönderim yapmayan, saat 01:30'dan sonra gönderim yapan veya arıza süresince "
    "listelerini teslim etmeyen tesislere her gün için ayrı ayrı idari para cezası uygulanacaktır.",
};

QString noticeHtml()
{
    QString html = QStringLiteral("<p align=\"center\"><b>");
    // fromUtf8 is needed because the literals hold non-ASCII letters, and toHtmlEscaped keeps
    // characters such as < or & from being read as markup.
    for (const char *line : heading) html += QString::fromUtf8(line).toHtmlEscaped() + QStringLiteral("<br>");
    html += QStringLiteral("</b></p>");
    int number = 0;
    // A text-indent of minus the left margin hangs the number in the margin, so a wrapped rule's
    // later lines line up under its first word. Numbers run from 1 to 13, one per entry in rules.
    for (const char *rule : rules)
        html += QStringLiteral("<p style=\"margin-left:24px; text-indent:-24px\"><b>%1-</b> %2</p>")
                    .arg(++number)
                    .arg(QString::fromUtf8(rule).toHtmlEscaped());
    return html;
}

} // namespace

void showNotice(QWidget *parent)
{
    QDialog dialog(parent);
    // Fixed object names let the dialog and its widgets be found by name, for example with
    // findChild.
    dialog.setObjectName(QStringLiteral("TFrm_Okuyunuz"));
    dialog.setWindowTitle(QStringLiteral("Lütfen Okuyunuz "));
    dialog.resize(720, 560);
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QTextBrowser(&dialog);
    text->setObjectName(QStringLiteral("memNotice"));
    text->setReadOnly(true);
    // With link opening off, clicking an anchor cannot replace the shown text.
    text->setOpenLinks(false);
    text->setHtml(noticeHtml());
    layout->addWidget(text);
    auto *close = new QPushButton(QStringLiteral("&Kapat"), &dialog);
    close->setObjectName(QStringLiteral("btnKapat"));
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    // exec blocks until the dialog closes; the layout, browser and button are its children and are
    // destroyed with it on return.
    dialog.exec();
}
