// The month view converts every visible day several times per repaint; these measure one call on
// dates spread over the whole table in random order, so neither the branch predictor nor the cache
// sees the same year twice in a row.
#include "calendar/CalendarText.h"
#include "calendar/Lunar.h"
#include "calendar/SolarTerm.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace almanova {
namespace {

std::vector<TDateTime> RandomDates()
{
    const TDateTime first = EncodeDate(QDate(FirstLunarYear, 1, 1));
    const TDateTime last = EncodeDate(QDate(LastLunarYear, 12, 31));
    std::mt19937 random(20190205);
    std::uniform_real_distribution<TDateTime> pick(first, last + 1);
    std::vector<TDateTime> dates(1 << 16);
    for (TDateTime& date : dates)
        date = pick(random);
    return dates;
}

template <typename TFunction>
void RunOverRandomDates(benchmark::State& state, TFunction function)
{
    const std::vector<TDateTime> dates = RandomDates();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function(dates[next]));
        next = (next + 1) & (dates.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SolarToLunar(benchmark::State& state)
{
    RunOverRandomDates(state, SolarToLunar);
}
BENCHMARK(BM_SolarToLunar);

void BM_LunarCellText(benchmark::State& state)
{
    RunOverRandomDates(state, LunarCellText);
}
BENCHMARK(BM_LunarCellText);

void BM_SolarTermName(benchmark::State& state)
{
    RunOverRandomDates(state, SolarTermName);
}
BENCHMARK(BM_SolarTermName);

} // namespace
} // namespace almanova

BENCHMARK_MAIN();
