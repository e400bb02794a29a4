// Work spread over chunks of rows on several threads gives exactly what one
// thread gives: the imported rows, the records with their statistics, value
// list and graph values, and the matches of a search, on a file of some
// tens of thousands of lines cut into several chunks, with chunk borders
// inside runs of unchecked rows.
#include "app/lingua.h"
#include "app/parallel.h"
#include "controls/listbox.h"
#include "editing/findmatch.h"
#include "mainwindow/windowmain.h"
#include "recordfixture.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

namespace {

constexpr int kLines = 50000;

// Everything a protocol choice and a search leave behind.
struct Outcome {
    QList<QStringList> editor;
    QList<QStringList> records;
    QStringList values;
    QStringList statistics;
    QList<QStringList> matches;
    QString status;
};

QList<QStringList> allCells(const ListBox* list)
{
    QList<QStringList> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->cell(r, c);
        rows << cells;
    }
    return rows;
}

void useThreads(int threads)
{
    qputenv("MESOLYN_THREADS", QByteArray::number(threads));
}

} // namespace

class TestParallelRows : public WindowTest {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
    QList<int> starts; // where chunks begin with four threads

    // The rows where chunks of `minimum` rows begin, for the thread count
    // now asked for.
    static QList<int> borders(int rows, qint64 minimum)
    {
        QList<int> starts;
        for (const Parallel::Chunk& chunk : Parallel::chunks(rows, minimum))
            starts << int(chunk.begin);
        return starts;
    }

    Outcome run()
    {
        Outcome out;
        if (!w->importCSVFile(path, QStringLiteral(";")))
            return out;
        stampsInColumnOne(w);
        // Runs of unchecked rows: every seventh block of 300 rows, and 200
        // rows on each side of every place where a chunk of the import,
        // the records or the search begins with four threads.
        setRowChecks(w, [this](int row) {
            bool unchecked = (row / 300) % 7 == 3;
            for (int start : starts)
                unchecked = unchecked || (start > 0 && row >= start - 200 && row < start + 200);
            return !unchecked;
        });
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        assign(w, 1, QStringLiteral("3"), QStringLiteral("°F"));
        assign(w, 2, QStringLiteral("5"), QStringLiteral("K"));
        w->chooseProtocol(Lingua::kProtocolATM());
        out.editor = allCells(w->lstImport);
        out.records = allCells(w->lstExport);
        for (int r = 0; r < w->lstValues->rowCount(); ++r)
            out.values << w->lstValues->cell(r, 0) + QLatin1Char('|') + w->lstValues->cell(r, 1);
        for (int r = 0; r < w->lstStats->rowCount(); ++r)
            out.statistics << w->lstStats->cell(r, 2);
        out.status = w->lblStatus->text();

        w->popColumn->setCurrentIndex(0);
        w->popOperator->setCurrentIndex(int(Editing::FindOperator::EqualsNot));
        w->cmbFind->setEditText(QStringLiteral("1.5"));
        w->findString(w->cmbFind->currentText());
        out.matches = allCells(w->lstMatches);
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openWindow());
        QVERIFY(dir.isValid());
        path = dir.filePath(QStringLiteral("rows.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray text;
        for (int i = 0; i < kLines; ++i) {
            // A time stamp, readings with decimal commas, some missing or not
            // numbers, and now and then a cell the search passes over.
            text += QByteArray("2024")
                + QByteArray::number(100000000 + (i % 28 + 1) * 10000 + (i / 60 % 24) * 100 + i % 60)
                      .right(8);
            text += ';'
                + (i % 13 == 0 ? QByteArray()
                               : QByteArray::number(i % 40 - 10) + ',' + QByteArray::number(i % 10));
            text += ';' + (i % 17 == 0 ? QByteArray("n/a") : QByteArray::number(i % 90));
            text += ';' + (i % 11 == 0 ? QByteArray("1.5") : QByteArray::number(i % 300) + ",25");
            text += ';' + QByteArray::number(i % 1013) + '\n';
        }
        QVERIFY(file.write(text) == text.size());
        useThreads(4);
        for (qint64 minimum : { 4096, 8192, 16384, 65536 })
            starts << borders(kLines, minimum);
    }

    void cleanupTestCase() { qunsetenv("MESOLYN_THREADS"); }

    void init() { startTest(); }

    void sameAsOneThread()
    {
        useThreads(1);
        const Outcome serial = run();
        QCOMPARE(serial.editor.size(), kLines);
        QVERIFY(serial.records.size() > kLines / 2 && serial.records.size() < kLines);
        QVERIFY(serial.matches.size() > kLines);
        useThreads(4);
        if (Parallel::chunks(kLines, 16384).size() < 2)
            QSKIP("this machine has a single core");
        const Outcome spread = run();
        QCOMPARE(spread.editor, serial.editor);
        QCOMPARE(spread.records, serial.records);
        QCOMPARE(spread.values, serial.values);
        QCOMPARE(spread.statistics, serial.statistics);
        QCOMPARE(spread.status, serial.status);
        QCOMPARE(spread.matches, serial.matches);
    }

    // The chunks cover the rows once, in order, and their number follows
    // the thread cap.
    void chunksCoverTheRows_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<int>("expected");
        QTest::newRow("one thread") << 1 << qint64(100000) << qint64(1000) << 1;
        QTest::newRow("too few rows for two") << 4 << qint64(1999) << qint64(1000) << 1;
        QTest::newRow("rows for two") << 4 << qint64(2000) << qint64(1000) << 2;
        QTest::newRow("capped by the threads") << 2 << qint64(100000) << qint64(1000) << 2;
        QTest::newRow("no rows") << 4 << qint64(0) << qint64(1000) << 0;
    }
    void chunksCoverTheRows()
    {
        QFETCH(int, threads);
        QFETCH(qint64, rows);
        QFETCH(qint64, minimum);
        QFETCH(int, expected);
        useThreads(threads);
        const std::vector<Parallel::Chunk> chunks = Parallel::chunks(rows, minimum);
        QCOMPARE(int(chunks.size()), std::min(expected, Parallel::threadCount()));
        qint64 next = 0;
        for (const Parallel::Chunk& chunk : chunks) {
            QCOMPARE(chunk.begin, next);
            QVERIFY(chunk.end > chunk.begin);
            next = chunk.end;
        }
        QCOMPARE(next, chunks.empty() ? 0 : rows);
    }
};

MESOLYN_TEST_MAIN(TestParallelRows)
#include "test_parallelrows.moc"
