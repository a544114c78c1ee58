// Cost of the amounts the game handles most: 40-digit coins, damage and prices, formatted
// for the title bar and combined in the battle's arithmetic.
#include <benchmark/benchmark.h>

#include "game/core/BigInteger.h"
#include "game/core/StringTools.h"

namespace {
// Times one big-number operation per benchmark on shared constants, which are built before main
// and so stay out of the measurements. Each result goes through DoNotOptimize, which keeps the
// compiler from dropping the work.
const BigInteger kA("1234567890123456789012345678901234567890");
const BigInteger kB("9876543210987654321098765432109876543210");
const BigInteger kSmall(123456789);

void BM_BigintToFormatString(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(StringTools::BigintToFormatString(kA));
}
BENCHMARK(BM_BigintToFormatString);

void BM_ToString(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kA.ToString());
}
BENCHMARK(BM_ToString);

void BM_Parse(benchmark::State& state) {
    // The text is made once outside the loop, leaving only construction and destruction of the
    // number to be timed.
    const std::string text = kA.ToString();
    for (auto _ : state) benchmark::DoNotOptimize(BigInteger(text));
}
BENCHMARK(BM_Parse);

void BM_Add(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kA + kB);
}
BENCHMARK(BM_Add);

void BM_AddInPlace(benchmark::State& state) {
    // The sum carries over between iterations. Each adds about 1.2e8 to 1.2e39, so the total keeps
    // its 40 digits in any practical run.
    BigInteger coins = kA;
    for (auto _ : state) {
        coins += kSmall;
        benchmark::DoNotOptimize(coins);
    }
}
BENCHMARK(BM_AddInPlace);

void BM_Multiply(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kA * kB);
}
BENCHMARK(BM_Multiply);

void BM_Divide(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kB / kSmall);
}
BENCHMARK(BM_Divide);

void BM_Compare(benchmark::State& state) {
    // Both have 40 digits and already differ in the first, 1 against 9.
    for (auto _ : state) benchmark::DoNotOptimize(kA < kB);
}
BENCHMARK(BM_Compare);
}  // namespace

BENCHMARK_MAIN();
