// The image-and-text button: what it draws, its colours, hover, clicks and cleanup.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "support/temp_folder.h"
#include "support/tk_harness.h"
#include "test_pictures.h"
#include "themed/image_text_button.h"
#include "themed/rounded_face.h"
#include "tk/background_error.h"
#include "tk/widget.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
using themed::ButtonOptions;
using themed::ImageTextButton;

// Fixture for the button tests. SetUp writes a 64x64 red/blue PNG into a temporary folder and
// packs a frame with background #204060 into the root window. Buttons are placed in that frame,
// which is why their outer colour comes out as #204060.
class ThemedButton : public GuiTest {
 protected:
  // The base SetUp runs first so that tcl() is ready before the picture and the frame are made.
  void SetUp() override {
    GuiTest::SetUp();
    write_two_colour_picture(picture_, 64, 64, "red", "blue");
    parent_ = tk::Widget::create(tcl(), "frame", ".", {"-background", "#204060"});
    tcl().call({"pack", parent_.path()});
  }

  // The picture is scaled to 40x40 and the face is white. PictureStandsAbove checks those 40
  // pixels, and the pixel tests compare the face centre with kWhite.
  ButtonOptions picture_and_text(const std::string& text = "排程") {
    ButtonOptions o;
    o.text = text;
    o.image = themed::ScalableImage::from_file(picture_.string(), 40, 40);
    o.face_color = "#ffffff";
    return o;
  }
  // The check is EXPECT rather than ASSERT, so the button is still returned when it is never
  // shown, and only that test is marked failed.
  ImageTextButton place(ButtonOptions options) {
    ImageTextButton b(tcl(), parent_.path(), std::move(options));
    tcl().call({"pack", b.path()});
    // Clicks and sizes are those of a button on the screen.
    EXPECT_TRUE(wait_shown(b.path())) << "the button was never shown";
    return b;
  }
  // Items of the button's canvas: the face image first, then picture and text.
  std::vector<std::string> items(const ImageTextButton& b) {
    std::vector<std::string> out;
    // "find all" lists the canvas items in stacking order, so index 0 is the bottom item.
    for (const auto& i : b.widget()("find", "all").elements())
      out.push_back(i.str());
    return out;
  }
  std::string face_photo(const ImageTextButton& b) {
    // Returns the Tk photo name held in the first item's -image option. Hover swaps in a different
    // name, while recolouring keeps the same one.
    return b.widget()("itemcget", items(b).at(0), "-image").str();
  }
  std::vector<int> pixel(const std::string& photo, int x, int y) {
    std::vector<int> rgb;
    // A photo's "get x y" gives three integers, R G B, which makes the result directly comparable
    // with kWhite and kOuter.
    for (const auto& v : tcl().call({photo, "get", x, y}).elements())
      rgb.push_back(static_cast<int>(v.to_int()));
    return rgb;
  }
  std::vector<double> bbox(const ImageTextButton& b, const std::string& item) {
    std::vector<double> out;
    // A canvas bbox is x1 y1 x2 y2, so an item's width is [2]-[0] and its height is [3]-[1].
    for (const auto& v : b.widget()("bbox", item).elements())
      out.push_back(v.to_double());
    return out;
  }
  // Counts every image in the interpreter, not just this button's, so it is only useful as a
  // before/after difference.
  std::size_t image_count() { return tcl().call({"image", "names"}).elements().size(); }

  TempFolder folder_{"tv_button"};
  // Declared after folder_, so the folder already exists when this path is built from it.
  fs::path picture_ = folder_ / "button.png";
  tk::Widget parent_;
};

// kOuter is the parent frame's #204060 split into its three bytes.
const std::vector<int> kWhite{255, 255, 255}, kOuter{0x20, 0x40, 0x60};

TEST_F(ThemedButton, DrawsASmoothRoundedFaceOnItsOuterColour) {
  ImageTextButton b = place(picture_and_text());
  EXPECT_EQ(b.outer_color(), "#204060");  // taken from what it stands on
  EXPECT_EQ(b.widget().cget("-background").str(), "#204060");
  const std::string face = face_photo(b);
  EXPECT_EQ(pixel(face, b.width() / 2, b.height() / 2), kWhite);
  EXPECT_EQ(pixel(face, 0, 0), kOuter);
  EXPECT_EQ(pixel(face, b.width() - 1, b.height() - 1), kOuter);
  // Along the rounding some pixel is a blend of the two: the edge is anti-aliased.
  bool blended = false;
  // Scans the top-left square of side kDefaultCornerRadius and stops at the first pixel that is
  // neither white nor the outer colour.
  for (int y = 0; y < themed::kDefaultCornerRadius && !blended; ++y) {
    for (int x = 0; x < themed::kDefaultCornerRadius && !blended; ++x) {
      const auto p = pixel(face, x, y);
      blended = p != kWhite && p != kOuter;
    }
  }
  EXPECT_TRUE(blended);
}

// The face, pixel for pixel, as the distance to its rounded outline gives it, worked
// out for every pixel (the renderer works out only the corners).
TEST(RoundedFace, IsTheOutlineDistanceAtEveryPixel) {
  const themed::Rgb face{250, 240, 10}, outer{3, 60, 200};
  struct Case {
    int width, height, radius;
  };
  // Radius 0 gives a square face. In 7x9 r100 the radius is larger than half the shorter side, and
  // 1x1 is a single pixel.
  for (const Case c : {Case{160, 150, 12}, Case{40, 40, 0}, Case{41, 17, 8}, Case{7, 9, 100},
                       Case{1, 1, 0}, Case{30, 20, 1}, Case{25, 64, 3}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " r" +
                 std::to_string(c.radius));
    const imaging::Rgba drawn =
        themed::render_rounded_face(c.width, c.height, c.radius, face, outer);
    // The radius is clamped to half the shorter side. For example, 7x9 r100 gives min(7,9)/2 =
    // 3.5.
    const double r = std::clamp<double>(c.radius, 0.0, std::min(c.width, c.height) / 2.0);
    const double hw = c.width / 2.0, hh = c.height / 2.0;
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // Signed distance from the pixel centre (x+0.5) to a rounded rectangle, negative inside.
        // For 40x40 r0 at pixel (0,0): qx = qy = |0.5-20|-20 = -0.5, so distance = 0 + (-0.5) - 0
        // = -0.5.
        const double qx = std::abs(x + 0.5 - hw) - (hw - r);
        const double qy = std::abs(y + 0.5 - hh) - (hh - r);
        const double distance =
            std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
        // The weight 0.5-distance is clamped to 0..1. It is 1 once the centre lies at least half a
        // pixel inside, 0 at least half a pixel outside, and linear in between. So the 40x40 r0
        // corner pixel gets weight 1.
        const themed::Rgb want = themed::mix(outer, face, std::clamp(0.5 - distance, 0.0, 1.0));
        // Pixels are stored row-major RGBA, four bytes each, and every pixel must be fully opaque.
        const unsigned char* got = &drawn.data[(static_cast<std::size_t>(y) * c.width + x) * 4];
        if (got[0] != want.r || got[1] != want.g || got[2] != want.b || got[3] != 255) ++wrong;
      }
    }
    // Mismatches are counted rather than reported one by one, so each case fails with a single
    // message.
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(ThemedButton, PictureStandsAboveTheTextBothCentred) {
  ImageTextButton b = place(picture_and_text());
  const auto all = items(b);
  // Three items: the face, then the picture, then the text.
  ASSERT_EQ(all.size(), 3u);
  const auto picture = bbox(b, all[1]), text = bbox(b, all[2]);
  EXPECT_EQ(picture[2] - picture[0], 40);
  EXPECT_EQ(picture[3] - picture[1], 40);
  // The picture's bottom edge at or above the text's top edge means it stands above the text.
  EXPECT_LE(picture[3], text[1]);
  EXPECT_NEAR((picture[0] + picture[2]) / 2, b.width() / 2.0, 1.0);
  EXPECT_NEAR((text[0] + text[2]) / 2, b.width() / 2.0, 2.0);
  EXPECT_EQ(b.widget()("itemcget", all[2], "-text").str(), "排程");
}

TEST_F(ThemedButton, GrowsToItsContentButKeepsTheAskedMinimum) {
  ImageTextButton small = place(picture_and_text("a"));
  // A one-letter text fits within the minimum, so the width stays at kDefaultButtonWidth. A long
  // text widens the button, and Tk's requested width agrees with the reported width.
  EXPECT_EQ(small.width(), themed::kDefaultButtonWidth);
  EXPECT_GT(small.height(), 40);
  ImageTextButton wide = place(picture_and_text("a rather long text for one button face"));
  EXPECT_GT(wide.width(), themed::kDefaultButtonWidth);
  EXPECT_EQ(tcl().call({"winfo", "reqwidth", wide.path()}).to_int(), wide.width());
}

TEST_F(ThemedButton, FaceAndOuterColourChangeAfterCreation) {
  ImageTextButton b = place(picture_and_text());
  // The photo name is taken before recolouring and read afterwards, which shows the same photo is
  // redrawn with the new colours.
  const std::string face = face_photo(b);
  b.set_face_color("#09ff00");
  b.set_outer_color("yellow");
  EXPECT_EQ(b.face_color(), "#09ff00");
  EXPECT_EQ(b.outer_color(), "yellow");
  EXPECT_EQ(b.widget().cget("-background").str(), "yellow");
  // #09ff00 is 9,255,0, and yellow is 255,255,0 in the corner.
  EXPECT_EQ(pixel(face, b.width() / 2, b.height() / 2), (std::vector<int>{9, 255, 0}));
  EXPECT_EQ(pixel(face, 0, 0), (std::vector<int>{255, 255, 0}));
  // A colour Tk does not know changes nothing.
  EXPECT_THROW(b.set_face_color("not-a-colour"), tk::TclError);
  EXPECT_THROW(b.set_outer_color("#12"), tk::TclError);
  // Both bad colours threw, and the getters still hold the last good values.
  EXPECT_EQ(b.face_color(), "#09ff00");
  EXPECT_EQ(b.outer_color(), "yellow");
}

TEST_F(ThemedButton, HoverShowsTheHoverFaceUntilThePointerLeaves) {
  ButtonOptions o = picture_and_text();
  // place takes its options by value, so o can still be changed and reused for the second button,
  // this time with a fixed red hover.
  ImageTextButton automatic = place(o);
  o.hover_color = "#ff0000";
  ImageTextButton fixed = place(o);
  EXPECT_NE(automatic.hover_color(), "#ffffff");  // a shade of the face, not the face
  for (ImageTextButton* b : {&automatic, &fixed}) {
    const std::string normal = face_photo(*b);
    // <Enter> swaps the canvas to another photo, and <Leave> restores the original name.
    tcl().call({"event", "generate", b->path(), "<Enter>"});
    const std::string hovered = face_photo(*b);
    EXPECT_NE(hovered, normal);
    const auto centre = pixel(hovered, b->width() / 2, b->height() / 2);
    EXPECT_NE(centre, kWhite);
    tcl().call({"event", "generate", b->path(), "<Leave>"});
    EXPECT_EQ(face_photo(*b), normal);
  }
  // The hover change touches only the face, since the corner of the fixed-hover button still shows
  // the outer colour.
  EXPECT_EQ(pixel(face_photo(fixed), 0, 0), kOuter);
}

TEST_F(ThemedButton, AClickRunsTheCommandOnlyWhenReleasedOverTheButton) {
  int runs = 0;
  ButtonOptions o = picture_and_text();
  o.command = [&] { ++runs; };
  ImageTextButton b = place(std::move(o));
  // A press and release at (5,5) inside the button runs the command once. A release at width+20,
  // outside the button, does not. invoke() runs it directly.
  tcl().call({"event", "generate", b.path(), "<ButtonPress-1>", "-x", 5, "-y", 5});
  tcl().call({"event", "generate", b.path(), "<ButtonRelease-1>", "-x", 5, "-y", 5});
  EXPECT_EQ(runs, 1);
  tcl().call({"event", "generate", b.path(), "<ButtonPress-1>", "-x", 5, "-y", 5});
  tcl().call({"event", "generate", b.path(), "<ButtonRelease-1>", "-x", b.width() + 20, "-y", 5});
  EXPECT_EQ(runs, 1);
  b.invoke();
  EXPECT_EQ(runs, 2);
}

TEST_F(ThemedButton, ACommandMayDestroyItsOwnButton) {
  ButtonOptions o = picture_and_text();
  std::string path;
  // path is captured by reference and filled in only after place, because the widget path is not
  // known until the button is constructed.
  o.command = [&] { tcl().call({"destroy", path}); };
  ImageTextButton b = place(std::move(o));
  path = b.path();
  tcl().call({"event", "generate", b.path(), "<ButtonRelease-1>", "-x", 5, "-y", 5});
  // The destroy is only checked after the pending events have been processed.
  run_ready_events();
  EXPECT_FALSE(b.exists());
}

TEST_F(ThemedButton, ShowsAHandOnceShownAndADestroyedOneLeavesNoError) {
  ImageTextButton shown = place(picture_and_text());
  // The hand cursor appears only after the button is shown, so the test polls for it.
  EXPECT_TRUE(pump_until([&] { return shown.widget().cget("-cursor").str() == "hand2"; }));
  // Destroyed before the loop was idle: setting its hand fails quietly.
  BackgroundErrors errors;
  // This button is never packed and is destroyed at once. "update idletasks" then runs its pending
  // idle work, and BackgroundErrors must capture nothing.
  ImageTextButton gone(tcl(), parent_.path(), picture_and_text());
  gone.widget().destroy();
  tcl().call({"update", "idletasks"});
  run_ready_events();
  EXPECT_EQ(errors.text(), "");
}

TEST_F(ThemedButton, DestroyingButtonsFreesTheirPhotos) {
  // The baseline is taken before any button exists. After all five are destroyed, the count must
  // return to it.
  const std::size_t before = image_count();
  for (int i = 0; i < 5; ++i) {
    ImageTextButton b = place(picture_and_text());
    EXPECT_GT(image_count(), before);
    b.widget().destroy();
  }
  EXPECT_TRUE(pump_until([&] { return image_count() == before; }))
      << image_count() << " images, " << before << " before the buttons";
}

TEST_F(ThemedButton, AnUnknownColourIsRefusedBeforeAnythingIsMade) {
  // The parent's child count before construction must be unchanged after the constructor throws.
  const std::size_t children = tcl().call({"winfo", "children", parent_.path()}).elements().size();
  ButtonOptions o = picture_and_text();
  o.face_color = "nocolour";
  EXPECT_THROW(ImageTextButton(tcl(), parent_.path(), std::move(o)), tk::TclError);
  EXPECT_EQ(tcl().call({"winfo", "children", parent_.path()}).elements().size(), children);
}

}  // namespace
}  // namespace tv::test
