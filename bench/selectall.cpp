/*
 * Runs one of the main window's "Select All" commands over whole folders and times it against
 * DescribeFileAt called directly on the same paths. RegisterSelectAll reads the options, builds
 * folders under a temporary root, creates the application and registers a benchmark per folder.
 * BM_SelectAll keeps its fastest times in `results`, which PrintSelectAllSummary turns into a
 * table and goals. They share the globals below, so the order is register, run, print, and
 * EndSelectAll last.
 */
#include "selectall.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "browser/main.h"
#include "browser/report/describe.h"
#include "platform/qt/application.h"
#include "platform/qt/shelllistview.h"
#include "platform/qt/shelltreeview.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Indexed by `version`, as is kVersions. BM_SelectAll compares the same number with what
// DescribeFileAt returns and derives the TShowFlags from it, so the four entries must keep this
// order.
const char* const kActions[] = {"SelectAllOriginalRCTfiles1", "SelectAllCFAAfiles1", "SelectAllLLfiles1",
                                "SelectAllRCT2files1"};
const char* const kVersions[] = {"Original RCT", "CF/AA", "LL", "RCT2"};

// The real cursor and event processing; a box is noted instead of shown, since it would
// wait for a click that never comes.
class TBenchUi final : public TUi {
 public:
  void ShowMessage(const std::string& text) override { Errors.push_back(text); }
  bool WarningYesNo(const std::string& text) override {
    Errors.push_back(text);
    return false;
  }
  void ShowError(const std::string& text) override { Errors.push_back(text); }
  TCursor Cursor() const override { return qt_.Cursor(); }
  void SetCursor(TCursor cursor) override { qt_.SetCursor(cursor); }
  void ProcessMessages() override { qt_.ProcessMessages(); }

  std::vector<std::string> Errors;

 private:
  TQtUi qt_;
};

// Notes the time of every turn of the event loop through a 0 ms timer, which fires once
// per turn; the longest time between two turns, the start and the end included.
class TLoopProbe {
 public:
  TLoopProbe() {
    timer_.setInterval(0);
    // The lambda holds this object's address, so a probe must stay where it was built. The command
    // is triggered synchronously, so a turn is noted during it only when it lets events be
    // processed.
    QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(); });
  }
  void Start() {
    longest_ = 0;
    turns_ = 0;
    last_ = Clock::now();
    timer_.start();
  }
  void Stop() {
    timer_.stop();
    // Closes the last interval, from the final timer turn to the end of the run. It counts as a
    // turn too, which Turns() takes off again: three timer turns leave turns_ at 4 and Turns() at
    // 3.
    Turn();
  }
  double Longest() const { return longest_; }
  int Turns() const { return turns_ - 1; }

 private:
  void Turn() {
    const auto now = Clock::now();
    longest_ = std::max(longest_, Seconds(now - last_));
    last_ = now;
    ++turns_;
  }
  QTimer timer_;
  Clock::time_point last_;
  double longest_ = 0;
  int turns_ = 0;
};

struct TFolder {
  std::string Name;
  fs::path Path;
};

// 1e30 stands for "no run finished": the first real time is smaller and replaces it, and the
// summary leaves out a folder still holding it. Gap is that of the fastest run, not the longest of
// all runs.
struct TResult {
  int Files = 0;
  double Run = 1e30, Describe = 1e30, Gap = 0;
};

int version = 3;
// Complete before the first benchmark is registered: the registered lambdas refer to its elements,
// which a later push_back could move.
std::vector<TFolder> folders;
std::map<std::string, TResult> results;  // by folder name, fastest run over all repetitions
std::vector<std::string> order;
fs::path builtRoot;
// Qt's application object keeps referring to the argument count and array it was given, so these
// must outlive `app`.
int appArgc = 1;
char appName[] = "ridescope_bench";
char* appArgv[] = {appName, nullptr};
std::unique_ptr<TApplication> app;
std::unique_ptr<TBenchUi> ui;

// The sequel's files of the real test data, copied N times under distinct names: the
// list's sorting by name interleaves the copies.
bool BuildFolder(const fs::path& testdata, int n, fs::path& out) {
  std::vector<fs::path> sequel;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(testdata, ec)) {
    const std::string ext = UpperCase(item.path().extension().string());
    if (item.is_regular_file() && (ext == ".TD6" || ext == ".SV6" || ext == ".SC6")) sequel.push_back(item.path());
  }
  if (sequel.empty()) {
    std::fprintf(stderr, "no sequel files (.TD6, .SV6, .SC6) in %s\n", testdata.string().c_str());
    return false;
  }
  std::sort(sequel.begin(), sequel.end());
  out = builtRoot / std::to_string(n);
  fs::create_directories(out, ec);
  // Goes round the sorted files, numbering each round in the name: with 3 files, k = 7 takes
  // sequel[1] with the prefix "00002 ". N is at most 100000, so the round number fits its five
  // digits.
  for (int k = 0; k < n; ++k) {
    const fs::path& from = sequel[static_cast<std::size_t>(k) % sequel.size()];
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%05zu ", static_cast<std::size_t>(k) / sequel.size());
    const fs::path to = out / (prefix + from.filename().string());
    // A link is the same bytes under another name; copied where links cannot be made.
    std::error_code linkError, copyError;
    fs::create_hard_link(from, to, linkError);
    if (linkError && !fs::copy_file(from, to, fs::copy_options::overwrite_existing, copyError)) {
      std::fprintf(stderr, "cannot copy %s: %s\n", from.string().c_str(), copyError.message().c_str());
      return false;
    }
  }
  return true;
}

// The reported time is that of action->trigger() alone. Each repetition calls this anew for one
// iteration, so it opens a new window, and `results` carries the best times from one repetition to
// the next.
void BM_SelectAll(benchmark::State& state, const TFolder& folder) {
  auto form = std::make_unique<TMainForm>();
  form->show();
  QApplication::processEvents();
  form->ShellTreeView1()->SetPath(folder.Path.string());
  QApplication::processEvents();
  TShellListView* list = form->ShellListView1();
  std::vector<std::string> paths;
  for (int i = 0; i < list->Count(); ++i) paths.push_back(list->PathName(i));
  QAction* action = form->findChild<QAction*>(kActions[version]);
  auto free = std::make_unique<TDescribeState>();
  TStringList freeLines;
  TDescribeContext freeCtx = free->Context(freeLines);
  const TShowFlags show{version == 0, version == 1, version == 2, version == 3};
  TLoopProbe probe;
  TResult& best = results[folder.Name];
  best.Files = static_cast<int>(paths.size());
  // One run untimed first: the first in a window pays once for what every later run finds
  // ready (the files read into the cache, the text area's first layout), and the
  // window-free description it is compared with runs on warm files too.
  action->trigger();

  for (auto _ : state) {
    ui->Errors.clear();
    probe.Start();
    const auto t0 = Clock::now();
    action->trigger();
    const double run = Seconds(Clock::now() - t0);
    probe.Stop();
    if (!ui->Errors.empty()) {
      state.SkipWithError(("the run stopped: " + ui->Errors.front()).c_str());
      break;
    }
    int selected = 0;
    for (int i = 0; i < list->Count(); ++i) selected += list->Selected(i) ? 1 : 0;
    const QTextDocument* doc = form->Memo1()->document();
    // An empty document still has one block, which would count as a line.
    const int shownLines = doc->isEmpty() ? 0 : doc->blockCount();

    // The same files in the list's order, as the run describes them.
    freeLines.Clear();
    int matched = 0;
    const auto t1 = Clock::now();
    try {
      // The last argument turns true after the first match: results 3, 2, 3 with version 3 are
      // described with false, true, true and give matched = 2.
      for (const std::string& path : paths)
        if (DescribeFileAt(freeCtx, path, show, matched > 0) == version) ++matched;
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    const double describe = Seconds(Clock::now() - t1);
    // The two times can be compared only if both did the same work, so the numbers of matching
    // files and of lines must agree. The text itself is not compared.
    if (matched != selected || static_cast<std::size_t>(shownLines) != freeLines.Lines.size()) {
      state.SkipWithError("the run and the window-free description differ");
      break;
    }

    state.SetIterationTime(run);
    if (run < best.Run) {
      best.Run = run;
      best.Gap = probe.Longest();
    }
    best.Describe = std::min(best.Describe, describe);
    state.counters["selected"] = selected;
    state.counters["turns"] = probe.Turns();
  }
  if (best.Run < 1e30 && best.Files > 0) {
    state.counters["per_file_ms"] = best.Run * 1e3 / best.Files;
    state.counters["describe_ms"] = best.Describe * 1e3;
    state.counters["x_describe"] = best.Describe > 0 ? best.Run / best.Describe : 0;
    state.counters["gap_ms"] = best.Gap * 1e3;
  }
  state.SetLabel(std::to_string(best.Files) + " files");
}

// "10,200" gives 10 and 200, the second ending at the text's end for want of a comma. `at` may
// equal the size, so that the empty item after a trailing comma is seen and refused. On false,
// `sizes` may hold the items before the bad one.
bool ParseSizes(const std::string& text, std::vector<int>& sizes) {
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    char* end = nullptr;
    const long n = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || n < 1 || n > 100000) return false;
    sizes.push_back(static_cast<int>(n));
    at = comma + 1;
  }
  return !sizes.empty();
}

}  // namespace

bool RegisterSelectAll(int& argc, char** argv, const fs::path& testdata) {
  std::vector<int> sizes;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--selectall=", 0) == 0) {
      if (!ParseSizes(arg.substr(12), sizes)) {
        std::fprintf(stderr, "--selectall takes file counts from 1 to 100000, separated by commas\n");
        return false;
      }
    } else if (arg.rfind("--selectall_version=", 0) == 0) {
      const std::string v = arg.substr(20);
      if (v.size() != 1 || v[0] < '0' || v[0] > '3') {
        std::fprintf(stderr, "--selectall_version takes 0 (Original RCT), 1 (CF/AA), 2 (LL) or 3 (RCT2)\n");
        return false;
      }
      version = v[0] - '0';
    } else {
      // Other arguments move down over those taken out: with --selectall=5 at 1 and another option
      // at 2, that option ends at 1 and argc becomes 2.
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;

  const char* given = std::getenv("RIDESCOPE_BENCH_FOLDER");
  if (sizes.empty() && !(given && *given)) return true;

  std::string root = (fs::temp_directory_path() / "ridescope_bench_XXXXXX").string();
  // mkdtemp writes the final name into the string. builtRoot is set only once it has succeeded, so
  // EndSelectAll deletes nothing but a folder made here.
  if (!mkdtemp(root.data())) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return false;
  }
  builtRoot = root;
  for (int n : sizes) {
    fs::path path;
    if (!BuildFolder(testdata, n, path)) return false;
    folders.push_back({std::to_string(n), path});
  }
  if (given && *given) {
    std::error_code ec;
    if (!fs::is_directory(given, ec)) {
      std::fprintf(stderr, "RIDESCOPE_BENCH_FOLDER: no folder %s\n", given);
      return false;
    }
    const fs::path path(given);
    folders.push_back({(path.has_filename() ? path : path.parent_path()).filename().string(), path});
  }

  // The window is made offscreen, with a registry of the run's own: the game's recorded
  // folder on this machine plays no part.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const fs::path prefix = builtRoot / "prefix";
  fs::create_directories(prefix);
  setenv("WINEPREFIX", prefix.c_str(), 1);
  // The environment must be set by now, as Qt chooses its platform plugin while the application
  // object is constructed.
  app = std::make_unique<TApplication>(appArgc, appArgv);
  app->SetTitle(QStringLiteral("Ridescope"));
  ui = std::make_unique<TBenchUi>();
  SetUi(ui.get());

  for (const TFolder& folder : folders) {
    order.push_back(folder.Name);
    benchmark::RegisterBenchmark(("SelectAll/" + folder.Name).c_str(),
                                 [&folder](benchmark::State& s) { BM_SelectAll(s, folder); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  }
  return true;
}

void PrintSelectAllSummary() {
  std::vector<std::pair<std::string, TResult>> done;
  // Follows `order`, not the map, which sorts names as text and would put "1000" before "200".
  // Folders without a finished run or without files drop out, so the divisions by Files below have
  // a divisor.
  for (const std::string& name : order) {
    const auto r = results.find(name);
    if (r != results.end() && r->second.Run < 1e30 && r->second.Files > 0) done.emplace_back(name, r->second);
  }
  if (done.empty()) return;
  std::printf("\n\"Select All %s files\" offscreen, fastest runs\n", kVersions[version]);
  std::printf("%-20s %7s %9s %11s %13s %13s %15s\n", "folder", "files", "run s", "per file ms", "window-free s",
              "x window-free", "longest gap ms");
  for (const auto& [name, r] : done)
    std::printf("%-20s %7d %9.2f %11.2f %13.2f %13.2f %15.1f\n", name.c_str(), r.Files, r.Run, r.Run * 1e3 / r.Files,
                r.Describe, r.Describe > 0 ? r.Run / r.Describe : 0, r.Gap * 1e3);

  auto goal = [](const std::string& label, double value, double limit, const char* unit) {
    std::printf("%-62s %8.2f%s <%-4g %s\n", label.c_str(), value, unit, limit, value < limit ? "met" : "MISSED");
  };
  std::printf("\n");
  // The largest folder's per-file time to the smallest's.
  const auto small = std::min_element(done.begin(), done.end(), [](auto& a, auto& b) { return a.second.Files < b.second.Files; });
  const auto large = std::max_element(done.begin(), done.end(), [](auto& a, auto& b) { return a.second.Files < b.second.Files; });
  // Needs two folders of different sizes. With 100 files in 0.2 s and 1000 in 2.2 s, 2 ms and 2.2
  // ms per file give 1.10, under the goal of 1.2.
  if (large->second.Files > small->second.Files)
    goal("per file, " + std::to_string(large->second.Files) + " files / " + std::to_string(small->second.Files) + " files",
         (large->second.Run / large->second.Files) / (small->second.Run / small->second.Files), 1.2, "");
  for (const auto& [name, r] : done) goal("run / window-free description, " + name, r.Run / r.Describe, 1.5, "");
  for (const auto& [name, r] : done) goal("longest time between two turns of the event loop, " + name, r.Gap * 1e3, 50, "ms");
}

// Also runs when registration stopped early, so it copes with nothing having been made. The global
// pointer is cleared before the TBenchUi behind it is destroyed, and that goes before the
// application. Removing a hard link drops only the extra name; the real test file stays.
void EndSelectAll() {
  SetUi(nullptr);
  ui.reset();
  app.reset();
  if (!builtRoot.empty()) {
    std::error_code ec;
    fs::remove_all(builtRoot, ec);
  }
}
