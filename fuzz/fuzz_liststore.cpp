// The list store through a sequence of changes the input chooses (rows of
// every form, edits, inserts and removals, blank rows, chunked appends,
// checks, column changes, clearing, rows built aside and taken over, a match
// list that shares the store's text), read back after every change against
// plain rows of strings, with Qt's model tester checking every signal the
// views rely on. The same scenario runs in tests/logic/test_liststore.
#include "controls/liststore.h"
#include "fuzzcheck.h"
#include "storescenario.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>

namespace {

// The input's bytes as choices, little by little; zeros once it runs out.
class ByteChoices : public StoreScenario::Choices {
public:
    ByteChoices(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    uint32_t next(uint32_t bound) override
    {
        if (bound <= 1)
            return 0;
        uint32_t value = 0;
        for (uint32_t reach = 1; reach < bound && reach < (1u << 24); reach <<= 8)
            value = (value << 8) | (m_at < m_size ? m_data[m_at++] : 0);
        return value % bound;
    }
    bool exhausted() const { return m_at >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_liststore";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);

    ByteChoices choices(data, size);
    StoreScenario::Run run(choices);
    QAbstractItemModelTester tester(&run.store(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    run.start(StoreScenario::Form(choices.next(StoreScenario::kForms)));
    FUZZ_CHECK_EQUAL(run.mismatch(), QString());
    for (int step = 0; step < 64 && !choices.exhausted(); ++step) {
        run.step();
        FUZZ_CHECK_EQUAL(run.mismatch(), QString());
    }
    return 0;
}
