// The object reader when memory runs out while the window creates it: start-up goes on
// and a sequel park with packed objects is still described.
#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "browser/main.h"
#include "expected_reports.h"
#include "gui_support.h"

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

namespace fs = std::filesystem;

struct FaultCase {
  const char* name;
  std::size_t size;  // of the allocation that fails
  bool reported;     // by the reader's own box
};

class ReaderCreationFails : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ReaderCreationFails, StartUpGoesOnAndSequelParksAreDescribed) {
  const char* park = "Jolly Jingle Jamboree.sc6";
  SKIP_WITHOUT_TEST_DATA(park);
  IsolatedStart start;
  RecordingUi ui;
  TempDir dir;
  CopyTestData(dir, {park});

  FailingSize = GetParam().size;
  auto form = std::make_unique<TMainForm>();
  FailingSize = 0;
  // The reader's own box when it could not build itself, once; never an empty reader.
  EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
  if (GetParam().reported)
    EXPECT_EQ(ui.Messages, std::vector<std::string>{"DATobject creation error"});
  else
    EXPECT_TRUE(ui.Messages.empty()) << ui.Messages.front();
  ASSERT_TRUE(ObjectReader);
  EXPECT_TRUE(TrackImageBitmap && ObjectImageBitmap && ChunkStreams);

  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->ShellTreeView1()->SetPath(dir.Path().string());
  QApplication::processEvents();
  TShellListView* list = form->ShellListView1();
  ClickRow(list, RowOf(list, park));
  EXPECT_EQ(MemoLines(*form), ExpectedReportOf(park));
  EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    OutOfMemory, ReaderCreationFails,
    ::testing::Values(FaultCase{"TheReaderItself", sizeof(TDATObject), false},
                      FaultCase{"ItsPictureStore", std::size_t{TDATObject::MaxEntries} * TDATObject::MaxImageHeight *
                                                       TDATObject::MaxImageWidth,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderCreation, WithoutAFaultNothingIsShown) {
  IsolatedStart start;
  RecordingUi ui;
  TMainForm form;
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_TRUE(ui.Errors.empty());
  EXPECT_TRUE(ObjectReader);
}

}  // namespace
