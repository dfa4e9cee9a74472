// The day's tooltip (DayDescription, with its almanac block) and the almanac alone, on dates spread
// over the whole table in random order, as a pointer moving over months of many years would ask.
#include "calendar/Lunar.h"
#include "monthview/DayText.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace almanova {
namespace {

std::vector<AbmCell> RandomCells()
{
    const TDateTime first = EncodeDate(QDate(FirstLunarYear, 1, 1));
    const TDateTime last = EncodeDate(QDate(LastLunarYear, 12, 31));
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(last - first));
    std::vector<AbmCell> cells(1 << 14);
    for (AbmCell& cell : cells)
        cell.Date = first + pick(random);
    return cells;
}

void BM_DayDescription(benchmark::State& state)
{
    const std::vector<AbmCell> cells = RandomCells();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DayDescription(cells[next], {}));
        next = (next + 1) & (cells.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DayDescription);

void BM_DayAlmanacText(benchmark::State& state)
{
    const std::vector<AbmCell> cells = RandomCells();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DayAlmanacText(cells[next].Date));
        next = (next + 1) & (cells.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DayAlmanacText);

} // namespace
} // namespace almanova

BENCHMARK_MAIN();
