// The picture archive and the camera window on the demo company's guest database: pictures
// kept byte for byte, files that are not pictures refused, nothing left pending when the
// window closes, and the camera window without a camera.
#include <QtTest>

#include <QAction>
#include <QBuffer>
#include <QCameraDevice>
#include <QImageReader>
#include <QImageWriter>
#include <QMediaDevices>
#include <QMenu>
#include <QPushButton>
#include <QVideoFrame>
#include <QVideoSink>

#include "TestSupport.h"
#include "app/Screens.h"
#include "app/TFRMANAFORM.h"
#include "data/DataModules.h"
#include "data/UserRights.h"
#include "data/fb/Statement.h"
#include "stays/RoomBoard.h"
#include "stays/TFrm_Kamera.h"
#include "stays/TFrm_Resim.h"
#include "ui/DataGrid.h"
#include "ui/PictureBox.h"

namespace {
QImage sample(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x * 4 % 256, y * 5 % 256, 90));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(85); // not what the program writes, so that a re-encoding would show
    writer.write(image);
    return bytes;
}

// A frame as a camera would give it to the preview.
QVideoFrame frameOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    QVideoFrame frame(QVideoFrameFormat(rgb.size(), QVideoFrameFormat::Format_BGRA8888));
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < rgb.height(); ++y)
        memcpy(frame.bits(0) + y * frame.bytesPerLine(0), rgb.constScanLine(y), size_t(rgb.width()) * 4);
    frame.unmap();
    return frame;
}
} // namespace

class TestPhotos : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    TFrm_DataModule *dm = nullptr;
    std::unique_ptr<MessageLog> log;
    QTemporaryDir files;
    QString openPath, savePath; // what the file dialogs answer

    // The committed state, after committing whatever a window left pending in Tr2 so that a
    // leftover would show.
    QVariant committed(const QString &sql, const QVariantList &params = {})
    {
        dm->Tr2.commitRetaining();
        return fb::queryValue(dm->Tr2, sql, params);
    }
    int entries() { return committed(QStringLiteral("select count(*) from resim_dosya")).toInt(); }
    QByteArray storedPicture(const QString &text)
    {
        return committed(QStringLiteral("select resim from resim_dosya where aciklama=?"), {text}).toByteArray();
    }
    QString file(const QString &name) const { return files.filePath(name); }

    // A saved entry with the picture of the file.
    void addEntry(const QString &text, const QString &picturePath, const QDate &date, const QTime &time)
    {
        TFrm_Resim w;
        w.ekle();
        w.setFields(date, time, text);
        QVERIFY(w.pictureBox()->loadFile(picturePath));
        QVERIFY(w.kaydet());
        QVERIFY(!w.isEditing());
    }

private slots:
    void initTestCase()
    {
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        dm = connectDemoDesk(*inst);
        PictureBox::setFileDialogs({[this](QWidget *) { return openPath; }, [this](QWidget *) { return savePath; }});
        QVERIFY(writeFile(file(QStringLiteral("yuz.jpg")), encoded(sample(QSize(64, 48)), "jpeg")));
        QVERIFY(writeFile(file(QStringLiteral("yuz.png")), encoded(sample(QSize(40, 30)), "png")));
    }
    void init() { log = std::make_unique<MessageLog>(); }
    void cleanup()
    {
        log.reset();
        UserRights::setCurrent(UserRights::all());
        TFrm_Resim::setCameraOpener({});
    }

    // A JPEG file is stored byte for byte and saved back to a file byte for byte; another
    // picture format is stored as a JPEG. The list is in date and time order.
    void pictureStoredAndReadBack()
    {
        const QByteArray jpeg = readFile(file(QStringLiteral("yuz.jpg")));
        addEntry(QStringLiteral("Çağrı Öztürk"), file(QStringLiteral("yuz.jpg")), QDate(2026, 3, 2), QTime(14, 5));
        addEntry(QStringLiteral("Şule İnce"), file(QStringLiteral("yuz.png")), QDate(2026, 3, 1), QTime(9, 30));
        QCOMPARE(storedPicture(QStringLiteral("Çağrı Öztürk")), jpeg);
        const QByteArray converted = storedPicture(QStringLiteral("Şule İnce"));
        QVERIFY(converted.startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(converted).size(), QSize(40, 30));

        TFrm_Resim w;
        QCOMPARE(w.grid()->cellText(0, w.grid()->columnIndex(QStringLiteral("TARIH"))), QStringLiteral("01.03.2026"));
        QVERIFY(dm->Tbl_Resim->locate(QStringLiteral("ACIKLAMA"), QStringLiteral("Çağrı Öztürk")));
        QCOMPARE(w.pictureBox()->picture(), jpeg);
        savePath = file(QStringLiteral("geri.jpg"));
        QVERIFY(w.pictureBox()->save());
        QCOMPARE(readFile(savePath), jpeg);
        QVERIFY(!w.isEditing()); // reading and saving to a file change nothing
        QVERIFY(log->messages.isEmpty());
    }

    // Files that are not pictures are refused with a Turkish message; the entry keeps its
    // picture and nothing is written.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("size"); // grown to this size when larger than the content
        QTest::addColumn<QString>("message");
        const QByteArray png = encoded(sample(QSize(40, 30)), "png");
        const QString notPicture = QStringLiteral("Seçilen dosya okunabilen bir resim değil");
        QTest::newRow("text") << "metin.jpg" << QByteArray("'; drop table resim_dosya; --") << qint64(0) << notPicture;
        QTest::newRow("empty") << "bos.jpg" << QByteArray() << qint64(0) << notPicture;
        QTest::newRow("truncated") << "yarim.png" << png.left(40) << qint64(0) << notPicture;
        QTest::newRow("binary") << "ikili.bmp" << QByteArray(300, '\x01') << qint64(0) << notPicture;
        QTest::newRow("over 20 MB") << "buyuk.jpg" << readFile(file(QStringLiteral("yuz.jpg")))
                                    << qint64(Picture::kMaxFileSize + 1) << "Resim dosyası 20 MB'tan büyük olamaz";
        QTest::newRow("missing") << "" << QByteArray() << qint64(0) << "Resim dosyası bulunamadı";
    }
    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        openPath = file(name.isEmpty() ? QStringLiteral("yok.jpg") : name);
        if (!name.isEmpty()) {
            QVERIFY(writeFile(openPath, content));
            if (size > 0) QVERIFY(QFile::resize(openPath, size));
        }
        const int before = entries();
        {
            TFrm_Resim w;
            w.ekle();
            w.setFields(QDate(2026, 3, 3), QTime(10, 0), QStringLiteral("Reddedilen"));
            QVERIFY(w.pictureBox()->loadFile(file(QStringLiteral("yuz.jpg"))));
            QVERIFY(!w.pictureBox()->load());
            QCOMPARE(log->messages.size(), 1);
            QVERIFY2(log->messages.first().text.startsWith(message), qPrintable(log->messages.first().text));
            QCOMPARE(w.pictureBox()->picture(), readFile(file(QStringLiteral("yuz.jpg"))));
        }
        QCOMPARE(entries(), before);
    }

    // Whatever the window did and did not save is gone once it closes: "İptal", "Kapat" and
    // the window destroyed while editing, after "Ekle", "Düzenle" or a picture command.
    void closingLeavesNothingPending_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("how"); // iptal, kapat, destroy
        for (const bool add : {true, false})
            for (const QString how : {"iptal", "kapat", "destroy"})
                QTest::addRow("%s, %s", add ? "Ekle" : "picture command", qPrintable(how)) << add << how;
    }
    void closingLeavesNothingPending()
    {
        QFETCH(bool, add);
        QFETCH(QString, how);
        const QString kept = QStringLiteral("Çağrı Öztürk");
        const QByteArray keptPicture = storedPicture(kept);
        QVERIFY(!keptPicture.isEmpty());
        const int before = entries();
        {
            TFrm_Resim w;
            if (add) {
                w.ekle();
                w.setFields(QDate(2026, 3, 4), QTime(8, 0), QStringLiteral("Bırakılan"));
                QVERIFY(w.pictureBox()->loadFile(file(QStringLiteral("yuz.png"))));
            } else {
                // A changing command outside an edit opens the focused entry for editing.
                QVERIFY(dm->Tbl_Resim->locate(QStringLiteral("ACIKLAMA"), kept));
                QVERIFY(w.pictureBox()->remove());
                QVERIFY(w.isEditing());
                w.setFields(QDate(2026, 3, 4), QTime(8, 0), QStringLiteral("Değişen"));
            }
            if (how == QLatin1String("iptal")) {
                w.iptal();
                QVERIFY(!w.isEditing());
                if (!add) QCOMPARE(w.pictureBox()->picture(), keptPicture);
            } else if (how == QLatin1String("kapat")) {
                w.reject();
            }
        }
        QCOMPARE(entries(), before);
        QCOMPARE(storedPicture(kept), keptPicture);
        QVERIFY(log->messages.isEmpty());
    }

    // Without a camera "Kameraya Bağlan" says so, "Fotograf Çek" does nothing and the window
    // stays usable; a frame the preview shows becomes the entry's picture as a JPEG.
    void cameraWithoutCamera()
    {
        if (!QMediaDevices::videoInputs().isEmpty()) QSKIP("a camera is attached to this machine");
        QList<QByteArray> taken;
        TFrm_Kamera k(nullptr, [&taken](const QByteArray &jpeg) { taken << jpeg; });
        k.show();
        QCOMPARE(k.windowTitle(), QStringLiteral("Kamera"));
        QCOMPARE(k.previewText(), QStringLiteral("Kamera seçim için <Kameraya Bağlan> tıklayınız."));
        for (int attempt = 0; attempt < 2; ++attempt) {
            QVERIFY(!k.kameraBaglan());
            QVERIFY(!k.fotografCek());
        }
        QCOMPARE(log->texts(), QStringList(2, QStringLiteral("Bilgisayara bağlı bir kamera bulunamadı.\nKamerayı "
                                                             "takıp \"Kameraya Bağlan\" düğmesine yeniden "
                                                             "tıklayınız.")));
        QCOMPARE(k.previewText(), QStringLiteral("Bilgisayara bağlı bir kamera bulunamadı."));
        QVERIFY(taken.isEmpty());
        QVERIFY(k.isVisible());
        for (QPushButton *b : k.findChildren<QPushButton *>()) QVERIFY(b->isEnabled());

        // "Ekle", "Kameradan Resim Çek", a photograph, "Kapat", then "Kaydet".
        log->clear();
        const QImage shown = sample(QSize(80, 60));
        TFrm_Resim::setCameraOpener([&](QWidget *parent, const std::function<void(const QByteArray &)> &done) {
            TFrm_Kamera camera(parent, done);
            camera.videoSink()->setVideoFrame(frameOf(shown));
            QVERIFY(camera.fotografCek());
        });
        {
            TFrm_Resim w;
            w.ekle();
            w.setFields(QDate(2026, 3, 5), QTime(11, 15), QStringLiteral("Kameradan"));
            w.kameradan();
            QVERIFY(w.kaydet());
        }
        QCOMPARE(log->texts(), QStringList{QStringLiteral("Fotograf Kaydedildi.")});
        const QByteArray photo = storedPicture(QStringLiteral("Kameradan"));
        QVERIFY(photo.startsWith("\xFF\xD8"));
        const QImage back = QImage::fromData(photo);
        QCOMPARE(back.size(), shown.size());
        QVERIFY(qAbs(qRed(back.pixel(40, 30)) - qRed(shown.pixel(40, 30))) < 8);
    }

    // Adding needs EKLE, changing DEGISTIR (the picture commands too), deleting SIL.
    void rights_data()
    {
        QTest::addColumn<QList<Right>>("granted");
        QTest::newRow("all") << QList<Right>{Right::Ekle, Right::Degistir, Right::Sil};
        QTest::newRow("view only") << QList<Right>{Right::Incele};
        QTest::newRow("add only") << QList<Right>{Right::Ekle};
        QTest::newRow("delete only") << QList<Right>{Right::Sil};
    }
    void rights()
    {
        QFETCH(QList<Right>, granted);
        UserRights r;
        for (Right g : granted) r.set(g, true);
        UserRights::setCurrent(r);
        TFrm_Resim w;
        QVERIFY(dm->Tbl_Resim->position() >= 0);
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("btnEkle"))->isEnabled(), granted.contains(Right::Ekle));
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("btnDuzenle"))->isEnabled(),
                 granted.contains(Right::Degistir));
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("btnSil"))->isEnabled(), granted.contains(Right::Sil));
        QCOMPARE(w.pictureBox()->remove(), granted.contains(Right::Degistir));
        QCOMPARE(w.isEditing(), granted.contains(Right::Degistir));
        QAction *load = nullptr;
        for (QAction *a : w.pictureBox()->menu()->actions())
            if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Dosyadan Yükle...")) load = a;
        QVERIFY(load);
        QCOMPARE(load->isEnabled(), granted.contains(Right::Degistir));
    }

    // "Kayıt Sil" asks first and commits at once; with nothing left it says so.
    void deletion()
    {
        const int before = entries();
        TFrm_Resim w;
        log->answers = {false};
        w.kayitSil();
        QCOMPARE(entries(), before);
        for (int i = 0; i < before; ++i) w.kayitSil();
        dm->Tr2.rollbackRetaining(); // committed already: another tool's "İptal" brings nothing back
        QCOMPARE(entries(), 0);
        log->clear();
        w.kayitSil();
        QCOMPARE(log->texts(), QStringList{QStringLiteral("Kayıt bulunumadı !")});
        QCOMPARE(log->messages.first().title, QStringLiteral("Bilgi"));
    }

    // The board's "Kamera / Resim" opens the archive.
    void boardOpensTheArchive()
    {
        TFRMANAFORM window;
        RoomBoard *board = wireStays(&window);
        QAction *kamera = board->action(QStringLiteral("Kamera\nResim"));
        QVERIFY(kamera);
        QTRY_VERIFY(kamera->isEnabled());
        QString title;
        QTimer::singleShot(0, [&title] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<TFrm_Resim *>(top)) {
                    title = w->windowTitle();
                    w->reject();
                }
        });
        kamera->trigger();
        QCOMPARE(title, QStringLiteral("Resim Dosyası"));
    }
};

QTEST_MAIN(TestPhotos)
#include "test_photos.moc"
