// Throughput of the checksum, the run-length decoder and the chunk splitter, each beside
// a memcpy of the same number of bytes timed right after every run, and the whole
// description of every real game file (load, version test, decoding, report lines; for a
// sequel's park also beside its SplitChunks alone). The ratios, fastest run to fastest
// run, and the goals are printed after the results (the counters x_memcpy and x_split
// are each repetition's own):
//   SplitChunks of a .SV6 within 4 x a memcpy of its decoded chunks,
//   DecodeRLE within 3 x a memcpy of its output,
//   the description of a .SV6 under 4 x its SplitChunks alone.
// The files come from RIDESCOPE_TESTDATA (the CMake cache variable), or from the folder
// given by the environment variable of the same name. On a shared machine run it with
// --benchmark_repetitions=N: the ratios then take the fastest runs of all repetitions.
// With the browser built, --selectall=N,... and RIDESCOPE_BENCH_FOLDER add the "Select All"
// commands over whole folders (selectall.h).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browser/report/describe.h"
#include "decoding/rle.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#ifdef RIDESCOPE_BENCH_SELECTALL
#include "selectall.h"
#endif

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Load(const fs::path& p) {
  TMemoryStream s;
  s.LoadFromFile(p.string());
  return Bytes(s.Bytes().begin(), s.Bytes().end());
}

std::string Ext(const fs::path& p) { return UpperCase(p.extension().string()); }

using Clock = std::chrono::steady_clock;

// A memcpy of a given number of bytes between two buffers that were touched before,
// timed right after each run of the operation it stands beside, so that both see the
// same machine. On a shared machine either may be slowed by other work at any moment,
// so each keeps its fastest run (counters best_us and memcpy_us): their ratio is the
// operation's cost in memcpys (x_memcpy).
class TMemcpyBeside {
 public:
  void Size(std::int64_t bytes) {
    from_.assign(static_cast<std::size_t>(std::max<std::int64_t>(bytes, 0)), 0x5A);
    to_.assign(from_.size(), 0);
  }
  // Times the operation, then the memcpy; the operation's time is the iteration's.
  template <class F>
  void Run(benchmark::State& state, F&& operation) {
    const auto t0 = Clock::now();
    operation();
    const double op = std::chrono::duration<double>(Clock::now() - t0).count();
    // Once to bring the buffers back into the caches the operation took them from, then
    // timed: the ratio is to a memcpy at its best.
    std::memcpy(to_.data(), from_.data(), from_.size());
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to_.data(), from_.data(), from_.size());
    benchmark::DoNotOptimize(to_.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    operation_ = std::min(operation_, op);
    memcpy_ = std::min(memcpy_, std::chrono::duration<double>(t2 - t1).count());
    state.SetIterationTime(op);
  }
  void Report(benchmark::State& state) const { ReportBest(state, operation_, "memcpy_us", memcpy_, "x_memcpy"); }

  // Fastest runs of an operation and of the one beside it, and their ratio.
  static void ReportBest(benchmark::State& state, double operation, const char* besideName, double beside,
                         const char* ratioName) {
    state.counters["best_us"] = operation * 1e6;
    state.counters[besideName] = beside * 1e6;
    state.counters[ratioName] = beside > 0 ? operation / beside : 0;
  }

 private:
  std::vector<std::uint8_t> from_, to_;
  double operation_ = 1e30, memcpy_ = 1e30;
};

void BM_Checksum(benchmark::State& state, const fs::path& file) {
  TMemoryStream s;
  s.LoadFromFile(file.string());
  TMemcpyBeside memcpy;
  memcpy.Size(s.Size() - 4);
  for (auto _ : state) memcpy.Run(state, [&] { benchmark::DoNotOptimize(Checksum(s, true)); });
  memcpy.Report(state);
  state.SetBytesProcessed(state.iterations() * std::max<std::int64_t>(s.Size() - 4, 0));
}

// Into one destination that keeps its room from run to run: the decoder alone.
void BM_DecodeRLE(benchmark::State& state, const fs::path& file) {
  TMemoryStream source, dest;
  source.LoadFromFile(file.string());
  DecodeRLE(source, dest);
  TMemcpyBeside memcpy;
  memcpy.Size(dest.Size());
  for (auto _ : state)
    memcpy.Run(state, [&] {
      DecodeRLE(source, dest);
      benchmark::DoNotOptimize(dest.Memory());
    });
  memcpy.Report(state);
  state.SetBytesProcessed(state.iterations() * dest.Size());
}

std::int64_t SlotBytes(const TChunkStreams& slots) {
  std::int64_t total = 0;
  for (const auto& s : slots) total += s.Size();
  return total;
}

// The slots are kept from split to split as the main window keeps them; the source,
// which a split empties, is refilled before the timing.
void BM_SplitChunks(benchmark::State& state, const fs::path& file) {
  const Bytes bytes = Load(file);
  const bool scenario = Ext(file) == ".SC6";
  TMemoryStream source;
  TChunkStreams slots;
  source.Vector().assign(bytes.begin(), bytes.end());
  SplitChunks(source, scenario, slots);
  TMemcpyBeside memcpy;
  memcpy.Size(SlotBytes(slots));
  for (auto _ : state) {
    source.Vector().assign(bytes.begin(), bytes.end());
    source.SetPosition(0);
    memcpy.Run(state, [&] {
      SplitChunks(source, scenario, slots);
      benchmark::DoNotOptimize(slots[0].Memory());
    });
  }
  memcpy.Report(state);
  state.SetBytesProcessed(state.iterations() * SlotBytes(slots));
}

// With `besideSplit`, SplitChunks of the same file alone is timed after each description
// (x_split: the fastest description in fastest splits); without, nothing else is held, so that
// the peak memory of a run filtered to it is the description's.
void BM_Describe(benchmark::State& state, const fs::path& file, bool besideSplit) {
  auto s = std::make_unique<TDescribeState>();
  TStringList lines;
  TDescribeContext ctx = s->Context(lines);
  const Bytes bytes = besideSplit ? Load(file) : Bytes{};
  TMemoryStream source;
  TChunkStreams slots;
  double describing = 1e30, splitting = 1e30;
  for (auto _ : state) {
    lines.Clear();
    const auto t0 = Clock::now();
    try {
      benchmark::DoNotOptimize(DescribeFileAt(ctx, file.string(), TShowFlags{}, false));
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(took);
    describing = std::min(describing, took);
    if (besideSplit) {
      source.Vector().assign(bytes.begin(), bytes.end());
      source.SetPosition(0);
      const auto t2 = Clock::now();
      SplitChunks(source, Ext(file) == ".SC6", slots);
      splitting = std::min(splitting, std::chrono::duration<double>(Clock::now() - t2).count());
    }
  }
  if (besideSplit && state.iterations() > 0) TMemcpyBeside::ReportBest(state, describing, "split_us", splitting, "x_split");
  state.SetLabel(std::to_string(lines.Lines.size()) + " lines");
}

// Prints, after the results, each ratio of a benchmark's fastest run (best_us) to the
// fastest run of what was measured beside it, with its goal where there is one. Both are
// the fastest over all repetitions: the machine's other work only ever slows a run down.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  struct TRatio {
    std::string Label, Benchmark, Counter;
    double Goal;  // 0: no goal
  };
  std::vector<TRatio> Ratios;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the fastest stands for the benchmark; without, its one run.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
      if (!single && !(r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")) continue;
      const auto best = r.counters.find("best_us");
      if (best == r.counters.end()) continue;
      for (const auto& [name, counter] : r.counters)
        if (counter.value > 0) values_[r.run_name.function_name + "|" + name] = best->second.value / counter.value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const TRatio& ratio : Ratios) {
      const auto v = values_.find(ratio.Benchmark + "|" + ratio.Counter);
      if (v == values_.end()) continue;
      if (!header) {
        std::printf("\n%-62s %8s %6s\n", "ratio, measured side by side", "ratio", "goal");
        header = true;
      }
      if (ratio.Goal > 0)
        std::printf("%-62s %8.2f  <%-4.0f %s\n", ratio.Label.c_str(), v->second, ratio.Goal,
                    v->second < ratio.Goal ? "met" : "MISSED");
      else
        std::printf("%-62s %8.2f\n", ratio.Label.c_str(), v->second);
    }
  }

 private:
  std::map<std::string, double> values_;
};

}  // namespace

int main(int argc, char** argv) {
  const char* fromEnv = std::getenv("RIDESCOPE_TESTDATA");
  const fs::path folder = fromEnv && *fromEnv ? fromEnv : RIDESCOPE_TESTDATA;
#ifdef RIDESCOPE_BENCH_SELECTALL
  struct End {
    ~End() { EndSelectAll(); }
  } endSelectAll;
  if (!RegisterSelectAll(argc, argv, folder)) return 1;
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(folder, ec))
    if (item.is_regular_file() && Ext(item.path()) != ".MD") files.push_back(item.path());
  if (files.empty()) {
    std::fprintf(stderr, "no game files in %s\n", folder.string().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());

  TRatioReporter reporter;
  auto add = [](const std::string& name, auto fn) {
    benchmark::RegisterBenchmark(name.c_str(), fn)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
  };
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    const std::string ext = Ext(file);
    const bool runLength = ext == ".TD4" || ext == ".TD6" || ext == ".SV4" || ext == ".SC4";
    const bool chunked = ext == ".SV6" || ext == ".SC6";
    const bool sv6 = ext == ".SV6";
    if (runLength || chunked) {
      add("Checksum/" + name, [file](benchmark::State& s) { BM_Checksum(s, file); });
      reporter.Ratios.push_back({"Checksum / memcpy of its bytes, " + name, "Checksum/" + name, "memcpy_us", 0});
    }
    if (runLength) {
      add("DecodeRLE/" + name, [file](benchmark::State& s) { BM_DecodeRLE(s, file); });
      reporter.Ratios.push_back({"DecodeRLE / memcpy of its output, " + name, "DecodeRLE/" + name, "memcpy_us", 3});
    }
    if (chunked) {
      add("SplitChunks/" + name, [file](benchmark::State& s) { BM_SplitChunks(s, file); });
      reporter.Ratios.push_back(
          {"SplitChunks / memcpy of its chunks, " + name, "SplitChunks/" + name, "memcpy_us", sv6 ? 4.0 : 0.0});
      add("DescribeBesideSplit/" + name, [file](benchmark::State& s) { BM_Describe(s, file, true); });
      reporter.Ratios.push_back(
          {"Describe / SplitChunks, " + name, "DescribeBesideSplit/" + name, "split_us", sv6 ? 4.0 : 0.0});
    }
    add("Describe/" + name, [file](benchmark::State& s) { BM_Describe(s, file, false); });
  }

  benchmark::RunSpecifiedBenchmarks(&reporter);
#ifdef RIDESCOPE_BENCH_SELECTALL
  PrintSelectAllSummary();
#endif
  benchmark::Shutdown();
  return 0;
}
