/*
 * Tests that turn guest records into an ISO-8859-9 notification file, write it to a folder and
 * read it back. Each test builds a file with NotificationWriter::build from a list of persons, a
 * facility code and a moment, then checks the bytes, the body lines and the digest it returns. The
 * write tests check that a failed write leaves any earlier file as it was and creates nothing new.
 * The read tests feed those bytes, or broken copies of them, to NotificationReader and check the
 * rows, warnings and errors it gives back.
 */
#include <QtTest>

#include "TestSupport.h"
#include "core/Iso88599.h"
#include "core/NotificationReader.h"
#include "core/NotificationWriter.h"
#include "core/TextDigest.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Builds a person from column/value pairs, turning each column name into the map key, so a fixture
// can list only the columns it needs.
NotificationPerson person(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    NotificationPerson p;
    for (const auto &[column, value] : values) p.values.insert(QLatin1StringView(column), value);
    return p;
}

// A default-constructed QVariant, so a column set to it holds no value at all, unlike a column set
// to an empty string.
const QVariant null;

// The persons of tests/fixtures/notification_2026-03-14.xml.
QList<NotificationPerson> fixturePersons()
{
    // The order here is the row order in the file, which the read tests rely on when they take
    // r.rows.at(0) as the first person and r.rows.at(1) as the second.
    return {
        // departed with date and time; Turkish letters; quote, ampersand and angle brackets
        person({{"TCKIMLIKNO", "10000000146"},
                {"ADI", "Gülşen İpek"},
                {"SOYADI", "Işıkoğlu"},
                {"BABAADI", "Ağah"},
                {"ANAADI", "Şükran"},
                {"DOGUMYERI", "İzmir"},
                {"DOGUMTARIHI", QDate(1985, 2, 7)},
                {"UYRUK", "TC"},
                {"KIMLIKBELGESITURU", "N"},
                {"SERINO", "A12 345678"},
                {"NUFKAYIL", "İZMİR"},
                {"NUFKAYILCE", "KARŞIYAKA"},
                {"NUFKAYKOY", "DAĞKENT"},
                {"CINSIYET", "K"},
                {"MESLEGI", "Öğretmen"},
                {"IKAMETADRESI", "Atatürk Cad. \"Yeni\" Apt. No:5 & 7 <B> Blok"},
                {"GELISTARIHI", QDate(2026, 3, 10)},
                {"GELISSAATI", QTime(14, 5, 9)},
                {"DURUMU", "1"},
                {"AYRILISTARIHI", QDate(2026, 3, 14)},
                {"AYRILISSAATI", QTime(10, 30, 0)},
                {"ODANO", "101"},
                {"ARABAPLAKASI", "35 ABC 123"},
                {"CILTNO", "12"},
                {"AILENO", "34"},
                {"SIRANO", "56"},
                {"MEDENIHALI", "Evli"}}),
        // departed without a departure date (a time alone does not count); no mother's name,
        // birth date or arrival time; an apostrophe; columns missing altogether
        person({{"TCKIMLIKNO", ""},
                {"ADI", "Sean"},
                {"SOYADI", "O'Brien"},
                {"BABAADI", "John"},
                {"ANAADI", null},
                {"DOGUMYERI", "Dublin"},
                {"DOGUMTARIHI", null},
                {"UYRUK", "IRL"},
                {"KIMLIKBELGESITURU", "P"},
                {"SERINO", "PX998877"},
                {"CINSIYET", "E"},
                {"MESLEGI", "Mühendis"},
                {"IKAMETADRESI", "1 > 0 Street"},
                {"GELISTARIHI", QDate(2026, 3, 12)},
                {"GELISSAATI", null},
                {"DURUMU", "1"},
                {"AYRILISTARIHI", null},
                {"AYRILISSAATI", QTime(9, 0, 0)},
                {"ODANO", "102"},
                {"ARABAPLAKASI", ""},
                {"MEDENIHALI", "Bekar"}}),
        // in house (state as a number) with a planned departure; empty mother's name;
        // Cyrillic letters and the euro sign
        person({{"ADI", "Иван"},
                {"SOYADI", "Petrov"},
                {"BABAADI", "Sergey"},
                {"ANAADI", ""},
                {"DOGUMYERI", "Moskova"},
                {"DOGUMTARIHI", QDate(1990, 12, 31)},
                {"UYRUK", "RUS"},
                {"KIMLIKBELGESITURU", "P"},
                {"SERINO", "75 1234567"},
                {"CINSIYET", "E"},
                {"MESLEGI", "Satıcı"},
                {"IKAMETADRESI", "Oda fiyatı 100€ + KDV"},
                {"GELISTARIHI", QDate(2026, 3, 13)},
                {"GELISSAATI", QTime(22, 15, 0)},
                {"DURUMU", 0},
                {"AYRILISTARIHI", QDate(2026, 3, 20)},
                {"ODANO", "201"},
                {"MEDENIHALI", "Evli"}}),
        // no state: no departure line; birth date given as text; a character outside the
        // basic plane
        person({{"TCKIMLIKNO", "23456789012"},
                {"ADI", "Ayşe"},
                {"SOYADI", "Yıldız"},
                {"BABAADI", "Ali"},
                {"ANAADI", "Fatma"},
                {"DOGUMYERI", "Sivas"},
                {"DOGUMTARIHI", "01.01.2000"},
                {"UYRUK", "TC"},
                {"KIMLIKBELGESITURU", "N"},
                {"SERINO", "B01 112233"},
                {"NUFKAYIL", "SİVAS"},
                {"NUFKAYILCE", "ŞARKIŞLA"},
                {"NUFKAYKOY", "ÇAY"},
                {"CINSIYET", "K"},
                {"MESLEGI", "Aşçı 😀"},
                {"IKAMETADRESI", "Sivas"},
                {"GELISTARIHI", QDate(2026, 3, 14)},
                {"GELISSAATI", QTime(8, 0, 0)},
                {"DURUMU", null},
                {"AYRILISTARIHI", QDate(2026, 3, 15)},
                {"ODANO", "202"},
                {"ARABAPLAKASI", "58 S 1"},
                {"CILTNO", "7"},
                {"AILENO", "8"},
                {"SIRANO", "9"},
                {"MEDENIHALI", "Bekar"}}),
        // departed with a date but no time; a Latin-1 letter that ISO-8859-9 lacks; line
        // breaks and a tab inside a value
        person({{"TCKIMLIKNO", "10000000145"},
                {"ADI", "Mehmet"},
                {"SOYADI", "Aydýn"},
                {"BABAADI", "Hasan"},
                {"ANAADI", "Emine"},
                {"DOGUMYERI", "Rize"},
                {"DOGUMTARIHI", QDate(1970, 6, 15)},
                {"UYRUK", "TC"},
                {"KIMLIKBELGESITURU", "E"},
                {"SERINO", "E-4455"},
                {"NUFKAYIL", "RİZE"},
                {"NUFKAYILCE", "ÇAYELİ"},
                {"NUFKAYKOY", ""},
                {"CINSIYET", "E"},
                {"MESLEGI", null},
                {"IKAMETADRESI", "Cumhuriyet Mah.\r\nGül Sok.\tNo:3"},
                {"GELISTARIHI", QDate(2026, 3, 11)},
                {"GELISSAATI", QTime(12, 0, 0)},
                {"DURUMU", "1"},
                {"AYRILISTARIHI", QDate(2026, 3, 13)},
                {"AYRILISSAATI", null},
                {"ODANO", "103"},
                {"MEDENIHALI", "Dul"}}),
    };
}

// Build and the byte-for-byte comparison must use this moment and the code below, because both are
// written into the file's header attributes.
const QDateTime fixtureMoment(QDate(2026, 3, 14), QTime(23, 45, 7));
const QString fixtureCode = QStringLiteral("06123");

// Uses the same persons, code and moment that matchesFixtureByteForByte compares against the
// committed file, so every test that takes this file works on those exact bytes.
NotificationFile fixtureFile() { return NotificationWriter::build(fixturePersons(), fixtureCode, fixtureMoment); }

} // namespace

// The data-driven tests pair a name_data slot, which adds rows, with a slot of the same name that
// takes each row through QFETCH.
class TestNotificationWriter : public QObject {
    Q_OBJECT
private slots:
    // The writer's output for the fixture persons must equal the committed file exactly, including
    // the CRLF line ends and the digest line.
    void matchesFixtureByteForByte()
    {
        // Checking that the file is not empty stops a path that could not be read from looking
        // like empty output.
        const QByteArray expected = readFile(QStringLiteral(KIMLIK_FIXTURES "/notification_2026-03-14.xml"));
        QVERIFY(!expected.isEmpty());
        const NotificationFile file = fixtureFile();
        if (file.bytes != expected) {
            // Point at the first differing line before failing on the whole.
            const QList<QByteArray> got = file.bytes.split('\n'), want = expected.split('\n');
            // QCOMPARE returns at the first mismatch, so this names the first line that differs;
            // if all shared lines match but the counts differ, the whole-file comparison below
            // still fails.
            for (qsizetype i = 0; i < qMin(got.size(), want.size()); ++i) QCOMPARE(got.at(i), want.at(i));
        }
        QCOMPARE(file.bytes, expected);

        // The summary lines are the file's lines from the third on, as text.
        QStringList fileLines = Iso88599::decode(expected).split(QStringLiteral("\r\n"));
        // The file ends in CRLF, so splitting leaves one empty string at the end; it is taken off
        // here so only real lines are compared.
        QCOMPARE(fileLines.takeLast(), QString());
        // The first two lines are the XML declaration and the hash line, so the body starts at
        // index 2.
        QCOMPARE(fileLines.mid(2), file.bodyLines);
        // The second line carries the digest as a processing instruction, in the same form as
        // file.digest.
        QCOMPARE(fileLines.at(1), QStringLiteral("<?hash %1?>").arg(file.digest));
        // bodyText is the body lines joined by CRLF with one more CRLF at the end, which is also
        // the text the digest is taken over.
        QCOMPARE(file.bodyText, file.bodyLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    // With no persons the body is just the opening Konaklama element and its closing tag, so this
    // pins down the exact header layout and indentation.
    void noPersons()
    {
        const NotificationFile file =
            NotificationWriter::build({}, QStringLiteral("12345"), QDateTime(QDate(2018, 7, 19), QTime(8, 5, 0)));
        const QStringList body = {
            QStringLiteral("<Konaklama"),
            QStringLiteral("   TesisKodu=\"12345\""),
            QStringLiteral("   Tarih=\"2018-07-19 08:05:00\""),
            QStringLiteral("   GonderenProgram=\"ZeravOtel\""),
            QStringLiteral("   GonderenProgramVersiyon=\"4.0.3\">"),
            QStringLiteral("       </Konaklama>"),
        };
        QCOMPARE(file.bodyLines, body);
        const QString text = body.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QCOMPARE(file.bodyText, text);
        // The digest is taken over the body text alone, not over the declaration or the hash line,
        // and is written in upper case.
        QCOMPARE(file.digest, TextDigest::digest(text).toUpper());
        // toLatin1 gives the exact bytes here only because this body is all ASCII; the file is the
        // declaration line, the hash line, then the body.
        QCOMPARE(file.bytes, QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\r\n<?hash ") +
                                 file.digest.toLatin1() + "?>\r\n" + text.toLatin1());
    }

    // The facility code goes into an attribute, so it is escaped like any person's value.
    void facilityCodeIsEscaped()
    {
        const NotificationFile file = NotificationWriter::build({}, QStringLiteral("A&B\"Ş"), fixtureMoment);
        // Ş is kept as a literal letter because ISO-8859-9 can hold it, while the ampersand and
        // the quote become entity references.
        QCOMPARE(file.bodyLines.at(1), QStringLiteral("   TesisKodu=\"A&amp;B&quot;Ş\""));
    }

    // Each row gives a value and the exact text escaped() must return for it.
    void escaping_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("nothing to escape") << "Gül Sok. No:3"
                                           << "Gül Sok. No:3";
        QTest::newRow("lone TAB") << "\t"
                                  << "&#9;";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a&#13;&#10;b";
        QTest::newRow("special characters") << "<&\"'>"
                                            << "&lt;&amp;&quot;&apos;&gt;";
        QTest::newRow("outside the code page") << "€"
                                               << "&#8364;";
        // A character outside the basic plane becomes one reference to its code point (128512),
        // not two references to its surrogate halves.
        QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U0001F600") << "&#128512;";
        // An unpaired surrogate cannot be encoded, so it is written as the replacement character,
        // 65533.
        QTest::newRow("half a surrogate pair") << QString(QChar(0xD800)) << "&#65533;";
        // XML 1.0 forbids these even as references: a space keeps the file readable.
        QTest::newRow("group separator") << "AY\x1dŞE"
                                         << "AY ŞE";
        QTest::newRow("lone control character") << "\x01"
                                                << " ";
        // fromUtf16 is given the length 8 because the first character is NUL, which would end a
        // read that stops at a terminator; eight forbidden characters give eight spaces.
        QTest::newRow("every forbidden one")
            << QString::fromUtf16(u"\x00\x08\x0b\x0c\x0e\x1f\xfffe\xffff", 8) << "        ";
        // DEL and the C1 control U+0085 are legal in XML 1.0, so they pass through unchanged.
        QTest::newRow("DEL and C1 are allowed") << "\x7f\u0085"
                                                << "\x7f\u0085";
    }
    void escaping()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(NotificationWriter::escaped(value), written);
    }

    // A stored value with a forbidden character is written with a space, under the digest.
    void forbiddenCharacterInAPerson()
    {
        QList<NotificationPerson> persons = fixturePersons();
        // Replaces the first person's name with one holding a group separator (0x1D), which
        // escaped() turns into a space.
        persons[0].values.insert(QStringLiteral("ADI"), QStringLiteral("AH\x1dMET"));
        // The literal is split in two because F and A are hex digits, and "\x0bFATMA" would be
        // read as one longer hex escape.
        persons[0].values.insert(QStringLiteral("ANAADI"), QStringLiteral("\x0b"
                                                                          "FATMA"));
        const NotificationFile file = NotificationWriter::build(persons, fixtureCode, fixtureMoment);
        QVERIFY(file.bodyLines.contains(QStringLiteral("       Adi=\"AH MET\"")));
        QVERIFY(file.bodyLines.contains(QStringLiteral("       AnaAdi=\" FATMA\"")));
        // The digest must match the body as written with spaces, so a reader of the file sees a
        // digest that agrees.
        QCOMPARE(file.digest, TextDigest::digest(file.bodyText).toUpper());
        // Every byte must be printable or part of a CRLF; bytes of 0x80 and above pass because the
        // ISO-8859-9 letters use them.
        for (const char b : file.bytes) QVERIFY(uchar(b) >= 0x20 || b == '\r' || b == '\n');
        // Forbidden characters are reported by the attribute names used in the file (Adi, AnaAdi),
        // not by the column names (ADI, ANAADI); the second person has none, so the list is empty.
        QCOMPARE(NotificationWriter::attributesWithForbiddenCharacters(persons[0]), (QStringList{"Adi", "AnaAdi"}));
        QCOMPARE(NotificationWriter::attributesWithForbiddenCharacters(persons[1]), QStringList());
    }

    // reorderedDate is expected to rearrange characters without checking that the text is a date.
    void dateReordering_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reordered");
        QTest::newRow("date") << "19.07.2018"
                              << "2018-07-19";
        QTest::newRow("empty") << ""
                               << "--";
        // Taking positions 6–9, then 3–4, then 0–1 of "5.3.2026" gives "26", ".2" and "5.", hence
        // "26-.2-5."; an empty text gives just the two dashes.
        QTest::newRow("by position, not by meaning") << "5.3.2026"
                                                     << "26-.2-5.";
    }
    void dateReordering()
    {
        QFETCH(QString, text);
        QFETCH(QString, reordered);
        QCOMPARE(NotificationWriter::reorderedDate(text), reordered);
    }

    // The file name is the day as yyyy-MM-dd plus .xml, and a trailing separator on the folder
    // must not give a doubled one.
    void filePath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("folder") << "/var/kbs"
                                << "/var/kbs/2018-07-19.xml";
        QTest::newRow("folder with a trailing separator") << "/var/kbs/"
                                                          << "/var/kbs/2018-07-19.xml";
    }
    void filePath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        // The writer is expected to return the path with native separators, so the expected path
        // is converted the same way.
        QCOMPARE(NotificationWriter::filePath(folder, QDate(2018, 7, 19)), QDir::toNativeSeparators(path));
    }

    // Writing twice for the same day must leave one file, holding the second content.
    void writeCreatesAndReplaces()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDate day(2026, 3, 14);
        const NotificationFile first = NotificationWriter::build({}, fixtureCode, fixtureMoment);
        NotificationWriteResult result = NotificationWriter::write(dir.path(), day, first);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.path, QDir::toNativeSeparators(dir.filePath(QStringLiteral("2026-03-14.xml"))));
        QCOMPARE(readFile(result.path), first.bytes);

        const NotificationFile second = fixtureFile();
        result = NotificationWriter::write(dir.path(), day, second);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(readFile(result.path), second.bytes);
        // Hidden entries are listed too, so a temporary or backup file left by the writer,
        // dot-named or not, would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("2026-03-14.xml")});
    }

    // cutShort picks whether the failure comes from a file size limit or from a folder the writer
    // may not write in.
    void failedWriteKeepsEarlierFile_data()
    {
        QTest::addColumn<bool>("cutShort");
        QTest::addColumn<QString>("reason"); // in Turkish, never the system's "Unknown error" alone
        QTest::newRow("folder not writable") << false << "Klasöre yazma izni yok";
        QTest::newRow("disk refuses the bytes mid-write") << true << "Disk dolu";
    }
    void failedWriteKeepsEarlierFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs POSIX permissions and resource limits");
#else
        QFETCH(bool, cutShort);
        QFETCH(QString, reason);
        // Only the permission case is skipped for root; the file size case runs for any user.
        if (!cutShort && geteuid() == 0) QSKIP("permissions do not bind the superuser");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDate day(2026, 3, 14);
        const NotificationFile earlier = NotificationWriter::build({}, fixtureCode, fixtureMoment);
        // An earlier file must exist first, so the test can check that a failed write leaves it
        // unchanged.
        QVERIFY(NotificationWriter::write(dir.path(), day, earlier).ok);

        // The folder's permissions are saved so they can be put back after the failing write.
        QFile::Permissions folderPermissions = QFile::permissions(dir.path());
        NotificationWriteResult result;
        if (cutShort) {
            // A file size limit below the new file's size makes the write fail part-way.
            const FileSizeLimit limit(256);
            // The limit is held only inside this block, so reading the file back below is not
            // limited.
            QVERIFY(limit.ok());
            result = NotificationWriter::write(dir.path(), day, fixtureFile());
        } else {
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            result = NotificationWriter::write(dir.path(), day, fixtureFile());
            // Permissions are restored before any check, because a failing QVERIFY returns at once
            // and the temporary folder could then not be cleaned up.
            QFile::setPermissions(dir.path(), folderPermissions);
        }

        QVERIFY(!result.ok);
        // The error must name the file's path as well as a Turkish reason, not only a system
        // message.
        QVERIFY(result.error.contains(result.path));
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        // The old bytes are still in place after the failure, so the writer must not have cut or
        // replaced the file before the new bytes were all written.
        QCOMPARE(readFile(result.path), earlier.bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("2026-03-14.xml")});
#endif
    }

    // A real full disk (a small tmpfs) and a read-only one (a read-only bind mount), where the
    // test may mount (as the superuser, for whom permissions do not count).
    void mountedFaultKeepsEarlierFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << "full"
                                   << "Disk dolu";
        QTest::newRow("read-only disk") << "readonly"
                                        << "Disk salt okunur";
    }
    // Runs only as root on Linux, and skips rather than fails when mount does not succeed.
    void mountedFaultKeepsEarlierFile()
    {
#ifndef Q_OS_LINUX
        QSKIP("needs Linux mounts");
#else
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        if (geteuid() != 0) QSKIP("mounting needs the superuser");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString disk = dir.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(disk));
        const auto mount = [](const QStringList &args) {
            return QProcess::execute(QStringLiteral("mount"), args) == 0;
        };
        const bool full = fault == QLatin1String("full");
        // A 64 KB tmpfs is small enough to fill quickly; the read-only case bind-mounts the folder
        // onto itself so that it can later be remounted read-only.
        if (full ? !mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=64k"), QStringLiteral("tmpfs"), disk})
                 : !mount({QStringLiteral("--bind"), disk, disk}))
            QSKIP("this machine does not let the test mount");
        // The guard unmounts when the function leaves, also on an early return from a failed
        // check; it is declared after dir, so it runs before the folder is removed.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {disk}); });

        const QDate day(2026, 3, 14);
        const NotificationFile earlier = NotificationWriter::build({}, fixtureCode, fixtureMoment);
        // The earlier file is written while the disk still has room and is still writable.
        QVERIFY(NotificationWriter::write(disk, day, earlier).ok);
        if (full) {
            QFile filler(QDir(disk).filePath(QStringLiteral("dolgu")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // Writes 4 KB blocks until a write comes up short or a flush fails, which means the
            // tmpfs is full; flushing makes each block reach the disk so the failure shows here.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        } else {
            // Remounting the bind read-only keeps the earlier file readable but refuses any new
            // write.
            QVERIFY(mount({QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), disk}));
        }

        // The filler file is still on the disk, so unlike the earlier test no check is made that
        // the folder holds only one entry.
        const NotificationWriteResult result = NotificationWriter::write(disk, day, fixtureFile());
        QVERIFY(!result.ok);
        QVERIFY(result.error.contains(result.path));
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        QCOMPARE(readFile(result.path), earlier.bytes);
#endif
    }

    // The writer must not create a missing folder, here two levels deep, and must fail when the
    // folder path names a plain file.
    void failedWriteCreatesNothing_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::newRow("missing folder") << "yok/alt";
        QTest::newRow("folder is a file") << "dosya";
    }
    void failedWriteCreatesNothing()
    {
        QFETCH(QString, folderName);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile plain(dir.filePath(QStringLiteral("dosya")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        const NotificationWriteResult result =
            NotificationWriter::write(dir.filePath(folderName), QDate(2026, 3, 14), fixtureFile());
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        // result.path is still filled in for a failed write, and no file may exist there.
        QVERIFY(!QFileInfo::exists(result.path));
        // Only the plain file made above may remain, so no folder or partial file was created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("dosya")});
    }

    // An empty folder string is refused with a message instead of being turned into a path.
    void emptyFolderIsRefused()
    {
        const NotificationWriteResult result = NotificationWriter::write(QString(), QDate(2026, 3, 14), fixtureFile());
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
    }
    // What the writer writes, the reader gives back: every value as it was, references decoded.
    void readBack()
    {
        QList<NotificationPerson> persons = fixturePersons();
        persons[1].values.insert(QStringLiteral("ADI"), QStringLiteral("Fiyat 5 € & 'tek' \"çift\" <açı>"));
        persons[1].values.insert(QStringLiteral("SOYADI"), QStringLiteral("ĞÜŞİÖÇ ğüşıöç"));
        const NotificationFile file = NotificationWriter::build(persons, fixtureCode, fixtureMoment);
        // The euro sign is outside ISO-8859-9, so it must reach the file as a numeric reference,
        // which the reader then has to decode.
        QVERIFY(file.bytes.contains("&#8364;"));
        const NotificationReadResult r = NotificationReader::read(file.bytes);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.warning, QString());
        QCOMPARE(r.rows.size(), persons.size());

        // Each row against the file's own body lines: attribute by attribute, as escaped there.
        const QStringList &fields = NotificationReader::fields();
        // row starts at -1, so the first Kisi line makes it 0; attribute lines before that belong
        // to Konaklama and are skipped.
        int row = -1;
        for (const QString &line : file.bodyLines) {
            if (line.trimmed() == QLatin1StringView("<Kisi")) ++row;
            // Person attributes are indented by seven spaces; the optional "/>" takes in the last
            // attribute, which closes the element. The expression is static so it is compiled
            // once.
            static const QRegularExpression attr(QStringLiteral("^       (\\w+)=\"(.*)\"(/>)?$"));
            const QRegularExpressionMatch m = attr.match(line);
            if (row < 0 || !m.hasMatch()) continue;
            const int i = fields.indexOf(m.captured(1));
            QVERIFY2(i >= 0, qPrintable(m.captured(1)));
            // Escaping the value read back must give the text exactly as written, so decoding and
            // escaping undo each other.
            QCOMPARE(NotificationWriter::escaped(r.rows.at(row).at(i)), m.captured(2));
        }
        const NotificationRow &first = r.rows.at(0);
        QCOMPARE(first.at(NotificationReader::fieldIndex(QStringLiteral("Adi"))), QStringLiteral("Gülşen İpek"));
        QCOMPARE(first.at(NotificationReader::fieldIndex(QStringLiteral("IkametAdresi"))),
                 QStringLiteral("Atatürk Cad. \"Yeni\" Apt. No:5 & 7 <B> Blok"));
        // The arrival date and time are written as one attribute, "2026-03-10 14:05:09".
        QCOMPARE(first.at(NotificationReader::fieldIndex(QStringLiteral("GelisTarihi"))),
                 QStringLiteral("2026-03-10 14:05:09"));
        const NotificationRow &second = r.rows.at(1);
        QCOMPARE(second.at(NotificationReader::fieldIndex(QStringLiteral("Adi"))),
                 QStringLiteral("Fiyat 5 € & 'tek' \"çift\" <açı>"));
        QCOMPARE(second.at(NotificationReader::fieldIndex(QStringLiteral("Soyadi"))), QStringLiteral("ĞÜŞİÖÇ ğüşıöç"));
        // The second person's mother's name is a null value in the fixture, and it reads back as
        // "yok".
        QCOMPARE(second.at(NotificationReader::fieldIndex(QStringLiteral("AnaAdi"))), QStringLiteral("yok"));

        // The committed fixture reads the same way.
        const NotificationReadResult fixture =
            NotificationReader::readFile(QStringLiteral(KIMLIK_FIXTURES "/notification_2026-03-14.xml"));
        QVERIFY2(fixture.ok, qPrintable(fixture.error));
        QCOMPARE(fixture.warning, QString());
        QCOMPARE(fixture.rows.size(), fixturePersons().size());
    }

    // A changed byte or a missing digest line is a warning; the rows still come.
    void digestWarning()
    {
        // Each tampered copy starts from the exact bytes the writer gives for the fixture.
        const QByteArray good = fixtureFile().bytes;
        QByteArray changed = good;
        // The text "VerilenOdaNo=\"" is 14 characters long, so at points to the first digit of
        // "101"; at + 2 is its last digit, which becomes '2', making "102".
        const qsizetype at = changed.indexOf("VerilenOdaNo=\"101\"") + 14;
        QVERIFY(at > 0);
        changed[at + 2] = changed.at(at + 2) == '1' ? '2' : 'X';
        const NotificationReadResult c = NotificationReader::read(changed);
        QVERIFY2(c.ok, qPrintable(c.error));
        QVERIFY(c.warning.contains(QStringLiteral("uyuşmuyor")));
        QCOMPARE(c.rows.size(), fixturePersons().size());

        QByteArray noLine = good;
        // Removes from the hash line's start up to the Konaklama element, so its CRLF goes too and
        // the declaration is followed straight by the body.
        noLine.remove(good.indexOf("<?hash"), good.indexOf("<Konaklama") - good.indexOf("<?hash"));
        const NotificationReadResult n = NotificationReader::read(noLine);
        QVERIFY2(n.ok, qPrintable(n.error));
        QVERIFY(n.warning.contains(QStringLiteral("özet (hash) satırı yok")));
    }

    // Each row holds input the reader must refuse, with part of the error message it must give.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = fixtureFile().bytes;
        const QByteArray decl = "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\r\n";
        QByteArray badDate = good;
        badDate.replace("DogumTarihi=\"1985-02-07\"", "DogumTarihi=\"2026-02-30\"");
        QVERIFY(badDate != good);
        QByteArray badArrival = good;
        badArrival.replace("GelisTarihi=\"2026-03-10 14:05:09\"", "GelisTarihi=\"10.03.2026\"");
        QVERIFY(badArrival != good);
        QByteArray utf8 = good;
        utf8.replace("iso-8859-9", "UTF-8");
        // maxBytes + 1 spaces with the good file written over the start keep the length at one
        // byte over the limit, while the start is still a valid file.
        QByteArray huge(NotificationReader::maxBytes + 1, ' ');
        huge.replace(0, good.size(), good);

        QTest::newRow("not XML") << QByteArray("Ad;Soyad\r\nAli;Veli\r\n") << "bir XML dosyası değil";
        QTest::newRow("empty") << QByteArray() << "bir XML dosyası değil";
        QTest::newRow("cut short") << good.left(good.size() / 2) << "sonu kesilmiş";
        // With a declared encoding the message shows the name in lower case; without a
        // declaration, XML's default UTF-8 is reported.
        QTest::newRow("other encoding") << utf8 << "ISO-8859-9 değil (utf-8)";
        QTest::newRow("no declaration") << good.mid(decl.size()) << "ISO-8859-9 değil (UTF-8)";
        QTest::newRow("no Konaklama") << decl + "<Bildirim><Kisi Adi=\"A\"/></Bildirim>\r\n"
                                      << "Konaklama öğesi yok";
        // A DOCTYPE with nested entities must be refused as a DOCTYPE before any entity is
        // expanded.
        QTest::newRow("billion laughs")
            << decl + "<!DOCTYPE Konaklama [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\r\n"
                      "<Konaklama><Kisi Adi=\"&b;\"/></Konaklama>\r\n"
            << "DOCTYPE veya varlık";
        // A lower-case doctype pointing at an outside file is refused with the same message, so
        // the check does not depend on case.
        QTest::newRow("external entity") << decl +
                                                "<!doctype Konaklama SYSTEM \"file:///etc/passwd\">\r\n<Konaklama/>\r\n"
                                         << "DOCTYPE veya varlık";
        // An entity that was never declared is a plain XML error, not the DOCTYPE message.
        QTest::newRow("undeclared entity") << decl + "<Konaklama><Kisi Adi=\"&x;\"/></Konaklama>\r\n"
                                           << "XML hatası";
        QTest::newRow("not well-formed") << decl + "<Konaklama><Kisi Adi=\"A\"></Konaklama>\r\n"
                                         << "XML hatası";
        QTest::newRow("larger than 50 MB") << huge << "çok büyük";
        // The message numbers persons from 1 and names them by first name and surname before the
        // attribute.
        QTest::newRow("day that does not exist") << badDate << "1. kişi (Gülşen İpek Işıkoğlu): DogumTarihi";
        // Only the year-first form is read, so the dotted form is refused.
        QTest::newRow("date in another form") << badArrival << "GelisTarihi geçerli bir tarih değil";
    }

    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const NotificationReadResult r = NotificationReader::read(bytes);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        QVERIFY(r.rows.isEmpty());
    }

    // Each row gives a text, whether date() should accept it, and the date expected; empty texts
    // and the writer's dashes count as valid empty dates.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QDate>("date");
        QTest::newRow("date") << "2026-03-14" << true << QDate(2026, 3, 14);
        QTest::newRow("with time") << "2026-03-14 10:30:00" << true << QDate(2026, 3, 14);
        QTest::newRow("hours and minutes") << "2026-03-14 10:30" << true << QDate(2026, 3, 14);
        QTest::newRow("trailing blank") << "2026-03-14 " << true << QDate(2026, 3, 14);
        QTest::newRow("empty") << "" << true << QDate();
        QTest::newRow("writer's empty date") << "--" << true << QDate();
        QTest::newRow("writer's empty date and time") << "-- " << true << QDate();
        QTest::newRow("no such day") << "2026-02-30" << false << QDate();
        QTest::newRow("no such time") << "2026-03-14 25:00" << false << QDate();
        QTest::newRow("other form") << "14.03.2026" << false << QDate();
    }

    void dates()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QDate, date);
        // gotOk starts as the opposite of the expected value, so the test fails if date() never
        // sets the flag.
        bool gotOk = !ok;
        QCOMPARE(NotificationReader::date(text, &gotOk), date);
        QCOMPARE(gotOk, ok);
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestNotificationWriter)
#include "test_notificationwriter.moc"
