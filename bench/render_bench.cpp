// What presenting a frame costs, in output bytes and time, for the kinds of
// change the programs make. Argument 0: 16 colours, 1: 24-bit colour.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/render.h"

namespace {

using platform::kCols;
using platform::kRows;
using platform::VideoMemory;

// A busy screen: text in several colours, a framed panel, a bright title row.
VideoMemory busy_screen(std::uint8_t seed) {
  VideoMemory vm;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      vm.ch(r, c) = static_cast<std::uint8_t>('A' + (r * 7 + c + seed) % 26);
      vm.attr(r, c) = static_cast<std::uint8_t>(r == 0 ? 0x1E : (c / 10 % 2 ? 0x07 : 0x03) + seed % 3);
    }
  }
  for (int r = 5; r <= 15; ++r)
    for (int c = 20; c <= 60; ++c) {
      const bool edge = r == 5 || r == 15 || c == 20 || c == 60;
      vm.ch(r, c) = edge ? (r == 5 || r == 15 ? 0xCD : 0xBA) : ' ';
      vm.attr(r, c) = 0x4E;
    }
  return vm;
}

platform::Renderer make_renderer(const benchmark::State& state) {
  return platform::Renderer(state.range(0) ? platform::ColorDepth::TrueColor : platform::ColorDepth::Ansi16,
                            platform::BlinkMode::Software);
}

template <class Change>
void present(benchmark::State& state, VideoMemory vm, Change change) {
  platform::Renderer r = make_renderer(state);
  r.frame(vm, true);
  const auto before = r.stats();
  std::int64_t step = 0;
  for (auto _ : state) {
    change(vm, step++);
    benchmark::DoNotOptimize(r.frame(vm, true));
  }
  const double bytes = static_cast<double>(r.stats().bytes - before.bytes);
  const double cells = static_cast<double>(r.stats().cells - before.cells);
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
  state.counters["cells"] = benchmark::Counter(cells, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_OneCell(benchmark::State& state) {
  present(state, busy_screen(0), [](VideoMemory& vm, std::int64_t step) {
    vm.ch(12, 40) = step % 2 ? 'x' : 'y';
    vm.attr(12, 40) = step % 2 ? 0x1F : 0x70;
  });
}

// The same with the cursor hidden, as on the door sign and in most waits: the
// cursor is not brought back, and the next change starts from where the
// last one left it.
void BM_OneCellHiddenCursor(benchmark::State& state) {
  VideoMemory vm = busy_screen(0);
  vm.shape = {0x27, 7};
  present(state, vm, [](VideoMemory& v, std::int64_t step) {
    v.ch(12, 40) = step % 2 ? 'x' : 'y';
    v.attr(12, 40) = step % 2 ? 0x1F : 0x70;
  });
}

// A field editor: a character typed at the cursor, then Backspace (the cell
// blanked, the cursor one back). Bytes are per pair.
void BM_TypeAndBackspace(benchmark::State& state) {
  VideoMemory vm = busy_screen(0);
  vm.cursor_row = 16, vm.cursor_col = 30;
  platform::Renderer r = make_renderer(state);
  r.frame(vm, true);
  const auto before = r.stats();
  for (auto _ : state) {
    vm.ch(16, 30) = 'k', vm.cursor_col = 31;
    benchmark::DoNotOptimize(r.frame(vm, true));
    vm.ch(16, 30) = ' ', vm.cursor_col = 30;
    benchmark::DoNotOptimize(r.frame(vm, true));
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(r.stats().bytes - before.bytes),
                                               benchmark::Counter::kAvgIterations);
}

void BM_OneRow(benchmark::State& state) {
  present(state, busy_screen(0), [](VideoMemory& vm, std::int64_t step) {
    for (int c = 0; c < kCols; ++c) {
      vm.ch(20, c) = static_cast<std::uint8_t>('a' + (c + step) % 26);
      vm.attr(20, c) = step % 2 ? 0x70 : 0x0F;
    }
  });
}

void BM_WholeScreen(benchmark::State& state) {
  const VideoMemory screens[2] = {busy_screen(0), busy_screen(1)};
  present(state, screens[0], [&](VideoMemory& vm, std::int64_t step) { vm = screens[(step + 1) % 2]; });
}

// One step of a wipe across the screen: two full-height columns recoloured.
void BM_WipeStep(benchmark::State& state) {
  present(state, busy_screen(0), [](VideoMemory& vm, std::int64_t step) {
    const int col = static_cast<int>(step % 40) * 2;
    const std::uint8_t attr = (step / 40) % 2 ? 0x1F : 0x4E;
    for (int r = 0; r < kRows; ++r) vm.attr(r, col) = vm.attr(r, col + 1) = attr;
  });
}

BENCHMARK(BM_OneCell)->ArgName("truecolor")->Arg(0)->Arg(1);
BENCHMARK(BM_OneCellHiddenCursor)->ArgName("truecolor")->Arg(0)->Arg(1);
BENCHMARK(BM_TypeAndBackspace)->ArgName("truecolor")->Arg(0)->Arg(1);
BENCHMARK(BM_OneRow)->ArgName("truecolor")->Arg(0)->Arg(1);
BENCHMARK(BM_WholeScreen)->ArgName("truecolor")->Arg(0)->Arg(1);
BENCHMARK(BM_WipeStep)->ArgName("truecolor")->Arg(0)->Arg(1);

}  // namespace
