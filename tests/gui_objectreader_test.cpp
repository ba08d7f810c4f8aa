// The object reader when memory runs out while the window creates it: start-up goes on
// and a sequel park with packed objects is still described.
#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "browser/main.h"
#include "expected_reports.h"
#include "gui_support.h"
#include "object_fixtures.h"
#include "sequel_fixture.h"

namespace {
// The next allocation of exactly this many bytes fails; 0 fails none.
std::atomic<std::size_t> FailingSize{0};
}  // namespace

// Replaced for this test program only, so a chosen allocation can fail as it would
// when memory runs out. Every form that pairs with a plain delete is replaced, so that
// each block is freed by the allocator that made it.
namespace {
void* Allocate(std::size_t n) {
  std::size_t armed = n;
  if (n != 0 && FailingSize.compare_exchange_strong(armed, 0)) throw std::bad_alloc();
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void* AllocateOrNull(std::size_t n) noexcept {
  try {
    return Allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct FaultCase {
  const char* name;
  std::size_t size;  // of the allocation that fails
  bool reported;     // by the reader's own box
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

// The scenario built here; any other park is a real file.
constexpr const char* BuiltPark = "built.SC6";

// A scenario of known figures with one custom object: water with a picture, which the
// reader draws, and keeps when its picture store is there.
Bytes BuiltScenario() {
  ObjectBytes water;
  water.flags = 9;
  water.name = "WTRFROST";
  water.tables = {Table({{0, "Frosty Water"}})};
  water.directory = {Entry(0, 2, 2, ImageRaw)};
  water.imageData = {10, 11, 12, 13};
  TChunkStreams chunks = ParkChunks(Scenario);
  chunks[0].SetSize(32);
  Put16(chunks[0], 2, 1);
  return ScenarioFile(chunks, {water.Build()});
}

std::vector<std::string> BuiltScenarioReport() {
  std::vector<std::string> lines = {"File Name : built.SC6", "   Version: RCT2"};
  lines.insert(lines.end(), ParkLines.begin(), ParkLines.end() - 1);
  lines.insert(lines.end(), {"Custom Objects: 1", "1) WTRFROST  Frosty Water"});
  return lines;
}

class ReaderCreationFails : public ::testing::TestWithParam<std::tuple<FaultCase, std::string>> {};

TEST_P(ReaderCreationFails, StartUpGoesOnAndSequelParksAreDescribed) {
  const auto& [fault, park] = GetParam();
  TempDir dir;
  std::vector<std::string> expected;
  if (park == BuiltPark) {
    CreateFile(dir / park, BuiltScenario());
    expected = BuiltScenarioReport();
  } else {
    SKIP_WITHOUT_TEST_DATA(park);
    CopyTestData(dir, {park});
    expected = ExpectedReportOf(park);
  }
  IsolatedStart start;
  RecordingUi ui;

  FailingSize = fault.size;
  auto form = std::make_unique<TMainForm>();
  FailingSize = 0;
  // The reader's own box when it could not build itself, once; never an empty reader.
  EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
  if (fault.reported)
    EXPECT_EQ(ui.Messages, std::vector<std::string>{"DATobject creation error"});
  else
    EXPECT_TRUE(ui.Messages.empty()) << ui.Messages.front();
  ASSERT_TRUE(ObjectReader);
  EXPECT_TRUE(TrackImageBitmap && ObjectImageBitmap && ChunkStreams);

  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), FaultLimitMs));
  form->ShellTreeView1()->SetPath(dir.Path().string());
  ASSERT_TRUE(WaitUntilIdle());
  TShellListView* list = form->ShellListView1();
  ClickRow(list, RowOf(list, park));
  EXPECT_EQ(MemoLines(*form), expected);
  EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    OutOfMemory, ReaderCreationFails,
    ::testing::Combine(
        ::testing::Values(FaultCase{"TheReaderItself", sizeof(TDATObject), false},
                          FaultCase{"ItsPictureStore", std::size_t{TDATObject::MaxEntries} *
                                                           TDATObject::MaxImageHeight * TDATObject::MaxImageWidth,
                                    true}),
        ::testing::Values(std::string(BuiltPark), std::string("Jolly Jingle Jamboree.sc6"))),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == BuiltPark ? "_BuiltScenario" : "_RealScenario");
    });

TEST(ReaderCreation, WithoutAFaultNothingIsShown) {
  IsolatedStart start;
  RecordingUi ui;
  TMainForm form;
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_TRUE(ui.Errors.empty());
  EXPECT_TRUE(ObjectReader);
}

}  // namespace
