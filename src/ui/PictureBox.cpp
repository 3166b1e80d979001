/*
 * Keeps a record's picture as JPEG bytes and shows it in a frame. Picture::fromFile checks a
 * file's size and readability, keeps a JPEG byte for byte and re-encodes any other picture with
 * Picture::jpeg; paste also goes through jpeg. PictureBox holds the bytes and their decoded image
 * together through setPicture. Each changing command passes mayChange, which needs
 * setChangesOffered and the change guard, before change() replaces the bytes and emits changed.
 * The file dialogs live in one static shared by every box, replaceable through setFileDialogs.
 */
#include "ui/PictureBox.h"

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>

#include "ui/Messages.h"

namespace Picture {

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Quality 100 keeps the loss of re-encoding as small as JPEG allows.
    writer.setQuality(100);
    // JPEG has no alpha channel, so a transparent image is converted to RGB32 first; a failed
    // write yields empty bytes, which fromFile treats as a refusal.
    if (!writer.write(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image)) return {};
    return bytes;
}

namespace {
// The picture the bytes hold, with the reader's name of its format; a null image when they
// hold none.
QImage decode(const QByteArray &bytes, QByteArray *format = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is taken from the reader before read(), by the reader's own name for it (e.g.
    // "jpeg"); fromFile compares it with "jpeg" to decide whether to keep the bytes.
    if (format) *format = reader.format();
    return reader.read();
}
} // namespace

Read fromFile(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    // The size on disk is checked before opening, so an oversized file is refused without being
    // read.
    if (!info.isFile()) return {{}, QStringLiteral("Resim dosyası bulunamadı :\n%1").arg(shown)};
    if (info.size() > kMaxFileSize)
        return {{}, QStringLiteral("Resim dosyası 20 MB'tan büyük olamaz :\n%1").arg(shown)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, QStringLiteral("Resim dosyası okunamadı :\n%1").arg(shown)};
    // Reading at most one byte past the limit catches a file that grew after the size check
    // without reading all of it: 20 MB plus one byte read means too large.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        return {{}, QStringLiteral("Resim dosyası 20 MB'tan büyük olamaz :\n%1").arg(shown)};
    QByteArray format;
    const QImage image = decode(bytes, &format);
    if (image.isNull()) return {{}, QStringLiteral("Seçilen dosya okunabilen bir resim değil :\n%1").arg(shown)};
    // A JPEG is stored exactly as read, avoiding a second lossy compression.
    if (format == "jpeg") return {bytes, {}};
    const QByteArray converted = jpeg(image);
    if (converted.isEmpty()) return {{}, QStringLiteral("Resim JPEG biçimine çevrilemedi :\n%1").arg(shown)};
    return {converted, {}};
}

} // namespace Picture

namespace {
PictureBox::FileDialogs g_dialogs;
}

// The menu is a child of the box and is destroyed with it.
PictureBox::PictureBox(QWidget *parent) : QFrame(parent), m_menu(new QMenu(this))
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setMinimumSize(160, 120);
    m_cut = m_menu->addAction(QStringLiteral("Kes"), this, &PictureBox::cut);
    m_copy = m_menu->addAction(QStringLiteral("Kopyala"), this, &PictureBox::copy);
    m_paste = m_menu->addAction(QStringLiteral("Yapıştır"), this, &PictureBox::paste);
    m_delete = m_menu->addAction(QStringLiteral("Sil"), this, &PictureBox::remove);
    m_menu->addSeparator();
    m_load = m_menu->addAction(QStringLiteral("Dosyadan Yükle..."), this, &PictureBox::load);
    m_save = m_menu->addAction(QStringLiteral("Dosyaya Kaydet..."), this, &PictureBox::save);
    // All six actions must exist before this call, since updateActions touches each of them.
    updateActions();
}

PictureBox::~PictureBox() = default;

void PictureBox::setFileDialogs(FileDialogs dialogs) { g_dialogs = std::move(dialogs); }

void PictureBox::setPicture(const QByteArray &bytes)
{
    // The bytes are kept even when they do not decode: hasPicture is then true while m_image is
    // null, which paintEvent reports as a picture that cannot be shown.
    m_bytes = bytes;
    m_image = QImage();
    if (!bytes.isEmpty()) m_image = QImage::fromData(bytes);
    updateActions();
    update();
}

void PictureBox::setHint(const QString &hint)
{
    m_hint = hint;
    setToolTip(hint);
    update();
}

void PictureBox::setChangesOffered(bool offered)
{
    m_changesOffered = offered;
    updateActions();
}

void PictureBox::updateActions()
{
    // Paste and load need only the right to change; cut and delete also need a picture; copy and
    // save need only a picture.
    for (QAction *a : {m_paste, m_load}) a->setEnabled(m_changesOffered);
    for (QAction *a : {m_cut, m_delete}) a->setEnabled(m_changesOffered && hasPicture());
    for (QAction *a : {m_copy, m_save}) a->setEnabled(hasPicture());
}

// An empty guard allows the change; the guard is asked only when changes are offered at all.
bool PictureBox::mayChange() { return m_changesOffered && (!m_guard || m_guard()); }

void PictureBox::change(const QByteArray &bytes)
{
    setPicture(bytes);
    // changed is emitted only from here, so a setPicture call from outside never signals it.
    emit changed();
}

bool PictureBox::cut()
{
    if (!hasPicture() || !mayChange()) return false;
    // Copying first keeps the picture on the clipboard after cut clears the box.
    copy();
    change({});
    return true;
}

bool PictureBox::copy()
{
    // Copy goes by the decoded image, not the bytes, so bytes that do not decode cannot be copied.
    if (m_image.isNull()) return false;
    QGuiApplication::clipboard()->setImage(m_image);
    return true;
}

bool PictureBox::paste()
{
    // The clipboard is checked before the guard, so an empty clipboard is reported without
    // starting an edit.
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        Messages::information(this, QStringLiteral("Panoda yapıştırılacak bir resim yok."));
        return false;
    }
    if (!mayChange()) return false;
    change(Picture::jpeg(image));
    return true;
}

bool PictureBox::remove()
{
    if (!hasPicture() || !mayChange()) return false;
    change({});
    return true;
}

bool PictureBox::loadFile(const QString &path)
{
    // The file is read and converted before the guard is asked, so a refused file never starts an
    // edit.
    const Picture::Read read = Picture::fromFile(path);
    if (!read.error.isEmpty()) {
        Messages::warning(this, read.error);
        return false;
    }
    if (!mayChange()) return false;
    change(read.bytes);
    return true;
}

bool PictureBox::saveFile(const QString &path)
{
    if (!hasPicture()) return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_bytes) != m_bytes.size() || !file.commit()) {
        Messages::warning(this, QStringLiteral("Resim dosyaya kaydedilemedi :\n%1\n%2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

bool PictureBox::load()
{
    // Only the right to change is checked here; the guard is asked in loadFile once a file has
    // been chosen and read.
    if (!m_changesOffered) return false;
    const QString path = g_dialogs.open
                             ? g_dialogs.open(this)
                             : QFileDialog::getOpenFileName(this, QStringLiteral("Resim Dosyası Seçiniz"), QString(),
                                                            QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp *.gif);;"
                                                                           "Tüm Dosyalar (*)"));
    return !path.isEmpty() && loadFile(path);
}

bool PictureBox::save()
{
    if (!hasPicture()) return false;
    const QString path =
        g_dialogs.save ? g_dialogs.save(this)
                       : QFileDialog::getSaveFileName(this, QStringLiteral("Resmi Kaydet"), QStringLiteral("resim.jpg"),
                                                      QStringLiteral("JPEG Resmi (*.jpg *.jpeg)"));
    // The stored bytes are written unchanged, whatever extension the chosen path has.
    return !path.isEmpty() && saveFile(path);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    // A 2-pixel inset keeps the picture clear of the frame.
    const QRect area = contentsRect().adjusted(2, 2, -2, -2);
    if (!m_image.isNull()) {
        QSize size = m_image.size();
        // The picture is scaled to fit in both directions, small pictures enlarged too: a 400x300
        // picture in a 200x200 area becomes 200x150, centred with 25 pixels above and below.
        size.scale(area.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(area.center());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_image);
        return;
    }
    p.setPen(palette().color(QPalette::PlaceholderText));
    // With bytes that did not decode, a "cannot show" text replaces the hint.
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
               hasPicture() ? QStringLiteral("Resim gösterilemiyor.") : m_hint);
}

void PictureBox::contextMenuEvent(QContextMenuEvent *event)
{
    // Refreshing right before exec keeps each action's enabled state in step with the current
    // picture and rights.
    updateActions();
    m_menu->exec(event->globalPos());
}
