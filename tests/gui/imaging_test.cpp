// Picture files into Tk photos: exact stretching, the formats read and refused, the
// cache, window icons, and that photos are freed.
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <list>

#include "imaging/formats.h"
#include "imaging/photo.h"
#include "imaging/picture.h"
#include "imaging/window_icon.h"
#include "support/big_pictures.h"
#include "support/temp_folder.h"
#include "support/tk_harness.h"
#include "test_pictures.h"
#include "tk/widget.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

class Imaging : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    imaging::clear_picture_cache();
  }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  std::vector<int> pixel(const std::string& photo, int x, int y) {
    std::vector<int> rgb;
    for (const auto& v : tcl().call({photo, "get", x, y}).elements())
      rgb.push_back(static_cast<int>(v.to_int()));
    return rgb;
  }
  int photo_width(const std::string& p) {
    return static_cast<int>(tcl().call({"image", "width", p}).to_int());
  }
  int photo_height(const std::string& p) {
    return static_cast<int>(tcl().call({"image", "height", p}).to_int());
  }
  std::size_t image_count() { return tcl().call({"image", "names"}).elements().size(); }

  TempFolder dir_{"tv_imaging"};
};

const std::vector<int> kRed{255, 0, 0}, kBlue{0, 0, 255};

TEST_F(Imaging, StretchesToTheExactSizeWithEitherFilterWithoutLetterboxing) {
  write_two_colour_picture(file("wide.png"), 600, 400, "red", "blue");
  for (imaging::Filter filter : {imaging::Filter::lanczos, imaging::Filter::bicubic}) {
    const std::string photo = imaging::resize_picture(tcl(), file("wide.png"), 1280, 750, filter);
    EXPECT_EQ(photo_width(photo), 1280);
    EXPECT_EQ(photo_height(photo), 750);
    // The picture reaches every edge: no bars above, below or beside it.
    EXPECT_EQ(pixel(photo, 0, 0), kRed);
    EXPECT_EQ(pixel(photo, 10, 749), kRed);
    EXPECT_EQ(pixel(photo, 1279, 0), kBlue);
    EXPECT_EQ(pixel(photo, 1270, 749), kBlue);
    imaging::delete_photo(tcl(), photo);
  }
}

TEST_F(Imaging, KeepsTransparencyAsRgba) {
  init_magick_for_tests();
  Magick::Image clear(Magick::Geometry(40, 40), Magick::Color("transparent"));
  clear.magick("PNG");
  clear.write(file("clear.png"));
  const std::string photo = imaging::resize_picture(tcl(), file("clear.png"), 80, 60);
  EXPECT_TRUE(tcl().call({photo, "transparency", "get", 40, 30}).to_bool());
  imaging::delete_photo(tcl(), photo);

  write_two_colour_picture(file("solid.png"), 40, 40, "red", "blue");
  const std::string solid = imaging::resize_picture(tcl(), file("solid.png"), 80, 60);
  EXPECT_FALSE(tcl().call({solid, "transparency", "get", 40, 30}).to_bool());
  imaging::delete_photo(tcl(), solid);
}

TEST_F(Imaging, TellsTheFormatByContentAndTakesAnyPathLiterally) {
  // A JPEG under a PNG name, in a path full of Tcl and image-library syntax.
  const std::string odd = file("a [0] $x {b} |c;d.png");
  write_two_colour_picture(odd, 60, 40, "red", "blue", "JPEG");
  const imaging::Picture picture = imaging::open_picture(odd);
  EXPECT_EQ(picture.width(), 60);
  EXPECT_EQ(picture.height(), 40);
  const imaging::Rgba rgba = picture.resampled(6, 4);
  ASSERT_EQ(rgba.data.size(), 6u * 4u * 4u);
  EXPECT_GT(rgba.data[0], 200);                // red at the left
  EXPECT_GT(rgba.data[(6 - 1) * 4 + 2], 200);  // blue at the right
}

TEST_F(Imaging, AnIconWithSeveralSizesGivesItsLargest) {
  init_magick_for_tests();
  std::list<Magick::Image> sizes;
  for (int side : {16, 48, 32}) {
    sizes.emplace_back(Magick::Geometry(side, side), Magick::Color("green"));
    sizes.back().magick("ICO");
  }
  Magick::Blob blob;
  Magick::writeImages(sizes.begin(), sizes.end(), &blob, true);
  std::ofstream(file("multi.ico"), std::ios::binary)
      .write(static_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.length()));
  const imaging::Picture picture = imaging::open_picture(file("multi.ico"));
  EXPECT_EQ(picture.width(), 48);
  EXPECT_EQ(picture.height(), 48);
}

// An icon file of the PNG entries `pngs`, with the sides its directory gives them.
std::string png_icon(const std::vector<std::string>& pngs, const std::vector<int>& sides) {
  auto le = [](std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
      out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    return out;
  };
  std::string directory = le(0, 2) + le(1, 2) + le(static_cast<std::uint32_t>(pngs.size()), 2);
  std::string data;
  std::size_t offset = 6 + 16 * pngs.size();
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    const std::uint32_t side = sides[i] == 256 ? 0 : static_cast<std::uint32_t>(sides[i]);
    directory += le(side, 1) + le(side, 1) + le(0, 2) + le(1, 2) + le(32, 2) +
                 le(static_cast<std::uint32_t>(pngs[i].size()), 4) +
                 le(static_cast<std::uint32_t>(offset + data.size()), 4);
    data += pngs[i];
  }
  return directory + data;
}

TEST_F(Imaging, AnIconOfPngEntriesGivesItsLargestAndADamagedOneIsRefused) {
  std::vector<std::string> pngs;
  for (const auto& [side, colour] : {std::pair{16, "green"}, {64, "red"}, {32, "blue"}}) {
    write_two_colour_picture(file("entry.png"), side, side, colour, colour);
    pngs.push_back(read_bytes(file("entry.png")));
  }
  write_bytes(file("app.ico"), png_icon(pngs, {16, 64, 32}));
  const imaging::Rgba largest = imaging::open_picture(file("app.ico")).pixels();
  EXPECT_EQ(largest.width, 64);
  EXPECT_EQ(largest.height, 64);
  EXPECT_EQ(std::vector<int>(largest.data.begin(), largest.data.begin() + 4),
            (std::vector<int>{255, 0, 0, 255}));

  std::string damaged = png_icon(pngs, {16, 64, 32});
  damaged[6 + 16 + 12] = '\x7f';  // the largest entry's data lies far past the end
  write_bytes(file("damaged.ico"), damaged);
  EXPECT_THROW(imaging::open_picture(file("damaged.ico")), imaging::PictureError);
  const std::string cut = png_icon(pngs, {16, 64, 32});
  write_bytes(file("cut.ico"), cut.substr(0, cut.size() - pngs[2].size() - pngs[1].size() / 2));
  EXPECT_THROW(imaging::open_picture(file("cut.ico")), imaging::PictureError);
}

// A CMYK JPEG (from print work) is converted by the image library, not decoded as RGB.
TEST_F(Imaging, ACmykJpegShowsItsColours) {
  init_magick_for_tests();
  Magick::Image picture(Magick::Geometry(20, 10), Magick::Color("red"));
  picture.colorSpace(Magick::CMYKColorspace);
  picture.magick("JPEG");
  Magick::Blob blob;
  picture.write(&blob);
  write_bytes(file("print.jpg"), std::string(static_cast<const char*>(blob.data()), blob.length()));
  const imaging::Rgba rgba = imaging::open_picture(file("print.jpg")).pixels();
  ASSERT_EQ(rgba.width, 20);
  EXPECT_GT(rgba.data[0], 200);
  EXPECT_LT(rgba.data[1], 60);
  EXPECT_LT(rgba.data[2], 60);
}

TEST_F(Imaging, RefusesWhatIsNoPicture) {
  write_two_colour_picture(file("whole.png"), 300, 300, "red", "blue");
  const std::string png = read_bytes(file("whole.png"));
  write_two_colour_picture(file("whole.jpg"), 300, 300, "red", "blue", "JPEG");
  const std::string jpeg = read_bytes(file("whole.jpg"));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"notes.txt", "hello\nnot a picture\n"},
      {"fake.png", "this text only pretends to be a PNG"},
      {"empty.png", ""},
      {"cut.png", png.substr(0, png.size() / 2)},
      {"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
      {"script.msl", "<?xml version=\"1.0\"?><image><read filename=\"whole.png\"/></image>"},
      {"vector.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>"},
  };
  for (const Case& c : cases) {
    write_text_file(file(c.name), c.bytes);
    try {
      imaging::open_picture(file(c.name));
      ADD_FAILURE() << c.name << " was read as a picture";
    } catch (const imaging::PictureFileMissing&) {
      ADD_FAILURE() << c.name << " reported as missing";
    } catch (const imaging::PictureError&) {
    }
  }
  EXPECT_THROW(imaging::open_picture(dir_.path().string()), imaging::PictureError);
  EXPECT_THROW(imaging::open_picture(file("nowhere.png")), imaging::PictureFileMissing);
  EXPECT_THROW(imaging::resize_picture(tcl(), file("nowhere.png"), 10, 10),
               imaging::PictureFileMissing);
}

TEST_F(Imaging, TheCacheDecodesAChangedFileAgain) {
  write_two_colour_picture(file("w.png"), 20, 20, "red", "red");
  EXPECT_EQ(imaging::open_picture_cached(file("w.png")).resampled(2, 2).data[0], 255);
  write_two_colour_picture(file("w.png"), 30, 20, "blue", "blue");
  fs::last_write_time(file("w.png"), fs::last_write_time(file("w.png")) + std::chrono::seconds(5));
  const imaging::Picture again = imaging::open_picture_cached(file("w.png"));
  EXPECT_EQ(again.width(), 30);
  EXPECT_EQ(again.resampled(2, 2).data[2], 255);  // blue now
}

TEST_F(Imaging, ReadableExtensionsAreLowerCasePictureExtensions) {
  const auto& all = imaging::readable_extensions();
  for (const char* expected : {".png", ".jpg", ".jpeg", ".gif", ".bmp", ".ico"})
    EXPECT_TRUE(imaging::is_readable_extension(expected)) << expected;
  for (const std::string& ext : all) {
    ASSERT_GE(ext.size(), 2u);
    EXPECT_EQ(ext[0], '.');
    EXPECT_TRUE(std::none_of(ext.begin(), ext.end(), [](unsigned char c) {
      return std::isupper(c);
    })) << ext;
  }
  for (const char* refused : {".PNG", ".Jpg", ".txt", ".svg", ".pdf", ".msl", "png", ""})
    EXPECT_FALSE(imaging::is_readable_extension(refused)) << refused;
}

TEST_F(Imaging, WindowIconFromAnIcoFileLeavesNoPhotoBehind) {
  write_two_colour_picture(file("icon.png"), 256, 256, "red", "blue");
  fs::rename(file("icon.png"), file("icon.ico"));  // a PNG-in-ICO as the assets carry
  tk::Widget top = tk::Widget::create(tcl(), "toplevel", ".");
  const std::size_t before = image_count();
  EXPECT_NO_THROW(imaging::set_window_icon(tcl(), top.path(), file("icon.ico")));
  EXPECT_EQ(image_count(), before);
  write_text_file(file("bad.ico"), "no icon");
  EXPECT_THROW(imaging::set_window_icon(tcl(), top.path(), file("bad.ico")), imaging::PictureError);
  EXPECT_EQ(image_count(), before);
}

struct KeptSizeCase {
  const char* name;
  const char* format;  // "JPEG" is decoded scaled down, others whole and then reduced
  int width, height;
  imaging::DrawSize largest;
  int kept_width, kept_height;  // what the decoded copy must be, or 0: in a range
};
void PrintTo(const KeptSizeCase& c, std::ostream* out) { *out << c.name; }

class ImagingKeptSize : public Imaging, public ::testing::WithParamInterface<KeptSizeCase> {};

// A picture opened for drawing keeps no more than about twice the largest size it
// will be drawn at, and never less than that size, so it is drawn in full quality.
TEST_P(ImagingKeptSize, KeepsAtLeastTheDrawSizeAndAtMostTwiceIt) {
  const KeptSizeCase& c = GetParam();
  const std::string path = file(std::string(c.name) + ".pic");
  if (std::string(c.format) == "JPEG")
    write_photo_jpeg(path, c.width, c.height);
  else
    write_two_colour_picture(path, c.width, c.height, "red", "blue", c.format);

  const imaging::Picture kept = imaging::open_picture_cached(path, c.largest);
  if (c.kept_width) {
    EXPECT_EQ(kept.width(), c.kept_width);
    EXPECT_EQ(kept.height(), c.kept_height);
  } else {
    EXPECT_GE(kept.width(), std::min(c.width, c.largest.width));
    EXPECT_GE(kept.height(), std::min(c.height, c.largest.height));
    EXPECT_LE(kept.width(), 2 * c.largest.width);
    EXPECT_LE(kept.height(), 2 * c.largest.height);
  }
  EXPECT_EQ(kept.whole(), kept.width() == c.width && kept.height() == c.height);
  const imaging::Rgba drawn = kept.resampled(c.largest.width, c.largest.height);
  EXPECT_EQ(drawn.width, c.largest.width);
  EXPECT_EQ(drawn.height, c.largest.height);

  // The same size again, or a smaller one, is served by the kept copy; the whole
  // picture is decoded anew only when asked for.
  EXPECT_EQ(imaging::open_picture_cached(path, {c.largest.width / 2, c.largest.height / 2}).width(),
            kept.width());
  const imaging::Picture whole = imaging::open_picture_cached(path);
  EXPECT_EQ(whole.width(), c.width);
  EXPECT_EQ(whole.height(), c.height);
  EXPECT_TRUE(whole.whole());
}

INSTANTIATE_TEST_SUITE_P(
    Imaging, ImagingKeptSize,
    ::testing::Values(
        // 4000/1600 and 3000/1000 allow a JPEG scale of 1/2 at most.
        KeptSizeCase{"camera_jpeg", "JPEG", 4000, 3000, {1600, 1000}, 2000, 1500},
        KeptSizeCase{"wide_jpeg", "JPEG", 6000, 2000, {1600, 1000}, 0, 0},
        KeptSizeCase{"small_jpeg", "JPEG", 800, 600, {1600, 1000}, 800, 600},
        // A PNG decodes whole; more than twice the size, it is reduced to cover it.
        KeptSizeCase{"large_png", "PNG", 2400, 1200, {1000, 300}, 1000, 500},
        KeptSizeCase{"tall_png", "PNG", 300, 2400, {1000, 500}, 300, 1000},
        KeptSizeCase{"fitting_png", "PNG", 1500, 900, {1000, 600}, 1500, 900}),
    [](const auto& info) { return std::string(info.param.name); });

// The image library spills a picture it cannot hold in memory into a temporary file
// of its own, and may take a minute filling it; within the tool's limits it refuses
// such a picture at once and never writes that file.
TEST_F(Imaging, PicturesBeyondTheLimitsAreRefusedWithoutASpillFile) {
  const TempFolder spill("tv_magick_tmp");
  setenv("MAGICK_TEMPORARY_PATH", spill.path().c_str(), 1);
  write_blank_png(file("huge.png"), 11000, 11000);
  write_blank_png(file("bomb.png"), 30000, 30000);
  write_photo_jpeg(file("large.jpg"), 7000, 5000);
  std::vector<imaging::Picture> held;  // a spill file lives as long as its picture
  for (const char* name : {"huge.png", "bomb.png", "large.jpg"}) {
    SCOPED_TRACE(name);
    try {
      held.push_back(imaging::open_picture(file(name)));
      ADD_FAILURE() << "decoded beyond the limits";
    } catch (const imaging::PictureError& e) {
      EXPECT_EQ(dynamic_cast<const imaging::PictureFileMissing*>(&e), nullptr) << e.what();
    }
    EXPECT_TRUE(fs::is_empty(spill.path()));
  }
  EXPECT_THROW(imaging::open_picture(file("huge.png"), {1600, 1000}), imaging::PictureError);
  // A JPEG decoded for the screen stays well within them.
  const imaging::Picture scaled = imaging::open_picture(file("large.jpg"), {1600, 1000});
  EXPECT_EQ(scaled.width(), 1750);
  EXPECT_EQ(scaled.height(), 1250);
  EXPECT_TRUE(fs::is_empty(spill.path()));
  unsetenv("MAGICK_TEMPORARY_PATH");
}

TEST_F(Imaging, TheLibrarysTemporaryFilesCanBeRemovedWithoutItsShutdown) {
  imaging::remove_picture_library_files();  // nothing made yet: harmless
  const TempFolder spill("tv_magick_tmp");
  setenv("MAGICK_TEMPORARY_PATH", spill.path().c_str(), 1);
  // A GIF is read by the image library (PNG and JPEG are not), which starts it.
  write_two_colour_picture(file("p.gif"), 20, 20, "red", "blue", "GIF");
  imaging::open_picture(file("p.gif"));
  char name[MagickPathExtent] = "";
  const int fd = MagickCore::AcquireUniqueFileResource(name);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_TRUE(fs::exists(name));
  imaging::remove_picture_library_files();
  EXPECT_FALSE(fs::exists(name));
  unsetenv("MAGICK_TEMPORARY_PATH");
}

TEST_F(Imaging, DeletedPhotosAreGone) {
  write_two_colour_picture(file("p.png"), 20, 20, "red", "blue");
  const std::size_t before = image_count();
  for (int i = 0; i < 5; ++i)
    imaging::delete_photo(tcl(), imaging::resize_picture(tcl(), file("p.png"), 30 + i, 30));
  EXPECT_EQ(image_count(), before);
  imaging::delete_photo(tcl(), "no_such_photo");  // harmless
}

}  // namespace
}  // namespace tv::test
