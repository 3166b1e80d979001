// Every input the fuzzers kept (tests/fuzz/corpus/<target>/), crashes they found included, run
// again through the same functions.
#include <QDir>
#include <QtTest>

#include "FuzzTargets.h"

class TestFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    // Adds one data row per corpus file, named target/file, with the files in name order so every
    // run lists the same rows. A target with no files fails the data function.
    void replay_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        const QDir root(QStringLiteral(KIMLIK_FUZZ_CORPUS));
        for (const Fuzz::Target &t : Fuzz::targets()) {
            const QDir dir(root.filePath(t.name));
            const QStringList files = dir.entryList(QDir::Files, QDir::Name);
            QVERIFY2(!files.isEmpty(), qPrintable(QStringLiteral("no corpus for ") + t.name));
            for (const QString &f : files)
                QTest::addRow("%s/%s", qPrintable(t.name), qPrintable(f)) << t.name << dir.filePath(f);
        }
    }
    void replay()
    {
        QFETCH(QString, target);
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Nothing is checked afterwards: a broken property aborts inside the target, so a replayed
        // crash input fails the test binary. The lookup cannot miss, since every name comes from
        // targets().
        Fuzz::target(target)(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "test_fuzz_corpus.moc"
