// Throughput of the checksum, the run-length decoder and the chunk splitter, each beside
// a memcpy of the same number of bytes in the same run, and the whole description of
// every real game file (load, version test, decoding, report lines). The ratios and the
// goals are printed after the results:
//   SplitChunks of a .SV6 within 4 x a memcpy of its decoded chunks,
//   DecodeRLE within 3 x a memcpy of its output,
//   the description of a .SV6 under 4 x its SplitChunks alone.
// The files come from RIDESCOPE_TESTDATA (the CMake cache variable), or from the folder
// given by the environment variable of the same name.

#include <benchmark/benchmark.h>

#include <algorithm>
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

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Load(const fs::path& p) {
  TMemoryStream s;
  s.LoadFromFile(p.string());
  return Bytes(s.Bytes().begin(), s.Bytes().end());
}

std::string Ext(const fs::path& p) { return UpperCase(p.extension().string()); }

// A memcpy of `bytes` between two buffers that were touched before the timing.
void BM_Memcpy(benchmark::State& state, std::int64_t bytes) {
  std::vector<std::uint8_t> from(static_cast<std::size_t>(bytes), 0x5A), to(static_cast<std::size_t>(bytes), 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_Checksum(benchmark::State& state, const fs::path& file) {
  TMemoryStream s;
  s.LoadFromFile(file.string());
  for (auto _ : state) benchmark::DoNotOptimize(Checksum(s, true));
  state.SetBytesProcessed(state.iterations() * std::max<std::int64_t>(s.Size() - 4, 0));
}

// Into one destination that keeps its room from run to run: the decoder alone.
void BM_DecodeRLE(benchmark::State& state, const fs::path& file) {
  TMemoryStream source, dest;
  source.LoadFromFile(file.string());
  for (auto _ : state) {
    DecodeRLE(source, dest);
    benchmark::DoNotOptimize(dest.Memory());
  }
  state.SetBytesProcessed(state.iterations() * dest.Size());
}

std::int64_t SlotBytes(const TChunkStreams& slots) {
  std::int64_t total = 0;
  for (const auto& s : slots) total += s.Size();
  return total;
}

// The slots are kept from split to split as the main window keeps them; the source,
// which a split empties, is refilled outside the timing.
void BM_SplitChunks(benchmark::State& state, const fs::path& file) {
  const Bytes bytes = Load(file);
  const bool scenario = Ext(file) == ".SC6";
  TMemoryStream source;
  TChunkStreams slots;
  for (auto _ : state) {
    state.PauseTiming();
    source.Vector().assign(bytes.begin(), bytes.end());
    source.SetPosition(0);
    state.ResumeTiming();
    SplitChunks(source, scenario, slots);
    benchmark::DoNotOptimize(slots[0].Memory());
  }
  state.SetBytesProcessed(state.iterations() * SlotBytes(slots));
}

std::int64_t DecodedRLEBytes(const fs::path& file) {
  TMemoryStream source, dest;
  source.LoadFromFile(file.string());
  DecodeRLE(source, dest);
  return dest.Size();
}

std::int64_t DecodedChunkBytes(const fs::path& file) {
  TMemoryStream source;
  source.LoadFromFile(file.string());
  TChunkStreams slots;
  SplitChunks(source, Ext(file) == ".SC6", slots);
  return SlotBytes(slots);
}

// What the main window owns for its descriptions, kept from call to call as there.
struct TDescribeState {
  TStringList Lines;
  TDATObject ObjectReader;
  TBitmap TrackImage, ObjectImage;
  int PreviewKind = 0;
  TChunkStreams Chunks;
  TDescribeContext Ctx{Lines, ObjectReader, TrackImage, ObjectImage, PreviewKind, Chunks, SeparatorLineText, {}};
};

void BM_Describe(benchmark::State& state, const fs::path& file) {
  auto s = std::make_unique<TDescribeState>();
  for (auto _ : state) {
    s->Lines.Clear();
    try {
      benchmark::DoNotOptimize(DescribeFileAt(s->Ctx, file.string(), TShowFlags{}, false));
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  state.SetLabel(std::to_string(s->Lines.Lines.size()) + " lines");
}

// Collects the time per iteration of every benchmark and prints the ratios at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  struct TRatio {
    std::string Label, Numerator, Denominator;
    double Goal;  // 0: no goal
  };
  std::vector<TRatio> Ratios;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the benchmark; without, its one run.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        times_[r.run_name.function_name] = r.GetAdjustedRealTime();
      else if (r.run_type == Run::RT_Iteration && r.repetitions <= 1)
        times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const TRatio& ratio : Ratios) {
      const auto n = times_.find(ratio.Numerator), d = times_.find(ratio.Denominator);
      if (n == times_.end() || d == times_.end() || d->second <= 0) continue;
      if (!header) {
        std::printf("\n%-58s %8s %6s\n", "ratio (time per run, same run)", "ratio", "goal");
        header = true;
      }
      const double value = n->second / d->second;
      if (ratio.Goal > 0)
        std::printf("%-58s %8.2f  <%-4.0f %s\n", ratio.Label.c_str(), value, ratio.Goal,
                    value < ratio.Goal ? "met" : "MISSED");
      else
        std::printf("%-58s %8.2f\n", ratio.Label.c_str(), value);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const char* fromEnv = std::getenv("RIDESCOPE_TESTDATA");
  const fs::path folder = fromEnv && *fromEnv ? fromEnv : RIDESCOPE_TESTDATA;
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
  auto add = [](const std::string& name, auto fn) { benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMicrosecond); };
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    const std::string ext = Ext(file);
    const bool runLength = ext == ".TD4" || ext == ".TD6" || ext == ".SV4" || ext == ".SC4";
    const bool chunked = ext == ".SV6" || ext == ".SC6";
    const auto size = static_cast<std::int64_t>(fs::file_size(file));
    if (runLength || chunked) {
      add("Checksum/" + name, [file](benchmark::State& s) { BM_Checksum(s, file); });
      add("Memcpy/Checksum/" + name, [size](benchmark::State& s) { BM_Memcpy(s, std::max<std::int64_t>(size - 4, 0)); });
      reporter.Ratios.push_back({"Checksum / memcpy of its bytes, " + name, "Checksum/" + name, "Memcpy/Checksum/" + name, 0});
    }
    if (runLength) {
      add("DecodeRLE/" + name, [file](benchmark::State& s) { BM_DecodeRLE(s, file); });
      add("Memcpy/DecodeRLE/" + name, [file](benchmark::State& s) { BM_Memcpy(s, DecodedRLEBytes(file)); });
      reporter.Ratios.push_back({"DecodeRLE / memcpy of its output, " + name, "DecodeRLE/" + name, "Memcpy/DecodeRLE/" + name, 3});
    }
    if (chunked) {
      add("SplitChunks/" + name, [file](benchmark::State& s) { BM_SplitChunks(s, file); });
      add("Memcpy/SplitChunks/" + name, [file](benchmark::State& s) { BM_Memcpy(s, DecodedChunkBytes(file)); });
      reporter.Ratios.push_back({"SplitChunks / memcpy of its chunks, " + name, "SplitChunks/" + name,
                                 "Memcpy/SplitChunks/" + name, ext == ".SV6" ? 4.0 : 0.0});
      reporter.Ratios.push_back({"Describe / SplitChunks, " + name, "Describe/" + name, "SplitChunks/" + name,
                                 ext == ".SV6" ? 4.0 : 0.0});
    }
    add("Describe/" + name, [file](benchmark::State& s) { BM_Describe(s, file); });
  }

  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
