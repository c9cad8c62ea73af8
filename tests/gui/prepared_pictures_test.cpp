// The pictures made while Tk starts: what a window takes from them is what it would
// have made itself, each once; what was not asked for or failed is made as always;
// and a window waits for a picture still being opened into the cache.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "imaging/picture.h"
#include "imaging/prepared_pictures.h"
#include "platform/screen.h"
#include "support/temp_folder.h"
#include "support/tk_harness.h"
#include "test_pictures.h"
#include "themed/scalable_image.h"

namespace tv::test {
namespace {

using imaging::Filter;
using imaging::PictureRequest;

class PreparedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    imaging::clear_picture_cache();
    write_two_colour_picture(file("a.png"), 64, 40, "red", "blue");
    write_two_colour_picture(file("b.jpg"), 90, 30, "green", "yellow", "JPEG");
  }
  void TearDown() override { imaging::prepare_pictures({}, {}); }  // nothing left to take
  std::string file(const std::string& name) const { return (dir_.path() / name).string(); }

  TempFolder dir_{"tv_prepared"};
};

TEST_F(PreparedPictures, TakesWhatItWouldHaveMadeEachOnce) {
  const std::vector<PictureRequest> requests{{file("a.png"), 20, 10, Filter::lanczos},
                                             {file("a.png"), 20, 10, Filter::bicubic},
                                             {file("b.jpg"), 45, 60, Filter::lanczos}};
  imaging::prepare_pictures({}, requests);
  for (const PictureRequest& r : requests) {
    SCOPED_TRACE(r.path + " " + std::to_string(static_cast<int>(r.filter)));
    const auto taken = imaging::take_prepared_picture(r);
    ASSERT_TRUE(taken.has_value());
    const imaging::Rgba made = imaging::open_picture(r.path).resampled(r.width, r.height, r.filter);
    EXPECT_EQ(taken->width, r.width);
    EXPECT_EQ(taken->height, r.height);
    EXPECT_EQ(taken->data, made.data);
    EXPECT_FALSE(imaging::take_prepared_picture(r).has_value()) << "taken twice";
  }
}

TEST_F(PreparedPictures, WhatWasNotAskedForOrFailedIsNotThere) {
  const PictureRequest missing{file("missing.png"), 10, 10};
  imaging::prepare_pictures({}, {missing, {file("a.png"), 10, 10}});
  EXPECT_FALSE(imaging::take_prepared_picture(missing).has_value());
  // Another size or filter of a prepared picture is another picture.
  EXPECT_FALSE(imaging::take_prepared_picture({file("a.png"), 11, 10}).has_value());
  EXPECT_FALSE(imaging::take_prepared_picture({file("a.png"), 10, 10, Filter::bicubic}));
  // A later start of preparing drops what the earlier one left.
  imaging::prepare_pictures({}, {});
  EXPECT_FALSE(imaging::take_prepared_picture({file("a.png"), 10, 10}).has_value());
}

TEST_F(PreparedPictures, AButtonPictureComesFromThemOrFromTheFileAlike) {
  imaging::prepare_pictures({}, {{file("a.png"), 32, 32}});
  const themed::ScalableImage prepared = themed::ScalableImage::from_file(file("a.png"), 32, 32);
  // Taken already: this one is made from the file.
  const themed::ScalableImage made = themed::ScalableImage::from_file(file("a.png"), 32, 32);
  EXPECT_EQ(prepared.width(), 32);
  EXPECT_EQ(made.height(), 32);
  // A missing file still fails where the button is made, as without preparing.
  imaging::prepare_pictures({}, {{file("missing.png"), 32, 32}});
  EXPECT_THROW(themed::ScalableImage::from_file(file("missing.png"), 32, 32),
               imaging::PictureFileMissing);
}

TEST_F(PreparedPictures, AWindowWaitsForAPictureStillBeingOpened) {
  // The bound is asked on the picture thread; holding it there holds the opening.
  std::mutex mutex;
  std::condition_variable released_changed;
  bool released = false;
  std::atomic<bool> asked{false};
  imaging::prepare_pictures({{file("b.jpg"),
                              [&] {
                                asked = true;
                                std::unique_lock<std::mutex> lock(mutex);
                                released_changed.wait(lock, [&] { return released; });
                                return imaging::DrawSize{45, 15};
                              },
                              std::nullopt}},
                            {});
  auto waited =
      std::async(std::launch::async, [&] { imaging::wait_for_prepared_picture(file("b.jpg")); });
  ASSERT_TRUE(pump_until([&] { return asked.load(); }));
  // Another picture is not waited for.
  imaging::wait_for_prepared_picture(file("a.png"));
  EXPECT_EQ(waited.wait_for(std::chrono::seconds(1)), std::future_status::timeout);
  {
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
  }
  released_changed.notify_all();
  EXPECT_EQ(waited.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST_F(PreparedPictures, AFirstDrawIsWhatTheWindowWouldHaveDrawnOnce) {
  const PictureRequest first_draw{file("b.jpg"), 30, 10};
  imaging::prepare_pictures({{file("b.jpg"),
                              [] {
                                return imaging::DrawSize{45, 15};
                              },
                              first_draw}},
                            {});
  const auto taken = imaging::take_prepared_picture(first_draw);
  ASSERT_TRUE(taken.has_value());
  const imaging::Rgba drawn =
      imaging::open_picture_cached(file("b.jpg"), {45, 15}).resampled(30, 10, Filter::lanczos);
  EXPECT_EQ(taken->width, 30);
  EXPECT_EQ(taken->height, 10);
  EXPECT_EQ(taken->data, drawn.data);
  EXPECT_FALSE(imaging::take_prepared_picture(first_draw).has_value()) << "taken twice";
  // One that fails leaves the window to meet the error itself.
  imaging::prepare_pictures({{file("missing.png"), {}, PictureRequest{file("missing.png"), 5, 5}}},
                            {});
  EXPECT_FALSE(imaging::take_prepared_picture({file("missing.png"), 5, 5}).has_value());
}

TEST(ScreenSize, IsWhatTkReportsAsTheScreen) {
  const auto size = platform::screen_size();
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, interp().call({"winfo", "screenwidth", "."}).to_int());
  EXPECT_EQ(size->height, interp().call({"winfo", "screenheight", "."}).to_int());
}

}  // namespace
}  // namespace tv::test
