#include <QtTest>

#include "app/parallel.h"

#include <stdexcept>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// [0, count) in order, each chunk holding at least one row.
bool coversInOrder(const std::vector<Parallel::Chunk>& chunks, qint64 count)
{
    qint64 next = 0;
    for (const Parallel::Chunk& chunk : chunks) {
        if (chunk.begin != next || chunk.end <= chunk.begin)
            return false;
        next = chunk.end;
    }
    return next == count;
}

// Sets MESOLYN_THREADS (or unsets it for an empty value) and puts back what
// was there on leaving.
class ThreadCap {
public:
    explicit ThreadCap(const QByteArray& value)
        : m_had(qEnvironmentVariableIsSet("MESOLYN_THREADS"))
        , m_old(qgetenv("MESOLYN_THREADS"))
    {
        set(value, !value.isEmpty());
    }
    ~ThreadCap() { set(m_old, m_had); }

private:
    static void set(const QByteArray& value, bool present)
    {
        if (present)
            qputenv("MESOLYN_THREADS", value);
        else
            qunsetenv("MESOLYN_THREADS");
    }
    bool m_had;
    QByteArray m_old;
};

// Serial chunks for as long as it lives.
struct SerialChunks {
    explicit SerialChunks(int count) { Parallel::setSerialChunks(count); }
    ~SerialChunks() { Parallel::setSerialChunks(0); }
};

} // namespace

class TestParallel : public QObject {
    Q_OBJECT
private slots:
    // The work goes to as many threads as the process has CPUs to run on,
    // not to all of the machine's, and MESOLYN_THREADS still caps it.
    void followsTheAffinity_data()
    {
        QTest::addColumn<int>("cpus");
        QTest::addColumn<QByteArray>("cap");
        QTest::addColumn<int>("expected");
        QTest::newRow("one CPU") << 1 << QByteArray() << 1;
        QTest::newRow("two CPUs") << 2 << QByteArray() << 2;
        QTest::newRow("two CPUs, cap above") << 2 << QByteArray("8") << 2;
        QTest::newRow("three CPUs, cap below") << 3 << QByteArray("2") << 2;
    }
    void followsTheAffinity()
    {
#ifdef __linux__
        QFETCH(int, cpus);
        QFETCH(QByteArray, cap);
        QFETCH(int, expected);
        cpu_set_t all;
        CPU_ZERO(&all);
        QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
        if (CPU_COUNT(&all) < cpus)
            QSKIP("this process may run on fewer CPUs than the case narrows to");
        // The first `cpus` CPUs the process may run on.
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu) {
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &narrowed);
                ++taken;
            }
        }
        QCOMPARE(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
        struct Restore {
            const cpu_set_t& set;
            ~Restore() { sched_setaffinity(0, sizeof set, &set); }
        } restore { all };
        const ThreadCap threadCap(cap);

        QCOMPARE(Parallel::threadCount(), expected);
        const std::vector<Parallel::Chunk> chunks = Parallel::chunks(1000000, 1000);
        QCOMPARE(int(chunks.size()), expected);
        QVERIFY(coversInOrder(chunks, 1000000));
#else
        QSKIP("the CPU affinity is read on Linux only");
#endif
    }

    // Serial chunks cut even a few rows into the set number of chunks, and
    // run them in order on the caller's thread; a chunk that throws stops
    // none of the others, and its exception comes out at the end.
    void serialChunks()
    {
        const ThreadCap threadCap("8");
        {
            const SerialChunks serial(3);
            QCOMPARE(Parallel::threadCount(), 1);
            for (const qint64 count : { 0, 1, 2, 3, 5, 100000 }) {
                const std::vector<Parallel::Chunk> chunks = Parallel::chunks(count, 16384);
                QCOMPARE(qint64(chunks.size()), std::min<qint64>(count, 3));
                QVERIFY(coversInOrder(chunks, count));
            }

            std::vector<size_t> order;
            std::vector<std::thread::id> threads;
            bool thrown = false;
            try {
                Parallel::forEachChunk(3, [&](size_t c) {
                    order.push_back(c);
                    threads.push_back(std::this_thread::get_id());
                    if (c == 0)
                        throw std::runtime_error("chunk 0");
                });
            } catch (const std::runtime_error&) {
                thrown = true;
            }
            QVERIFY(thrown);
            QCOMPARE(order, (std::vector<size_t> { 0, 1, 2 }));
            for (const std::thread::id id : threads)
                QCOMPARE(id, std::this_thread::get_id());
        }
        // Back to the cores: a few rows stay in one chunk.
        QCOMPARE(Parallel::chunks(5, 16384).size(), size_t(1));
    }
};

QTEST_APPLESS_MAIN(TestParallel)
#include "test_parallel.moc"
