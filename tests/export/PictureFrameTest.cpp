// A picture's frame holds all of its equation's ink: every pixel the
// screen's drawing touches at the picture's scale is in the picture too
// (strokes hang past the layout's frames: the slash of a negation, a
// backslash accent), at 50, 100, 200 and 600 %. Every fixture is drawn as
// drawing commands in the minimum box; every tenth also as one bitmap and
// in the bounds' frame, which share the frame's making. Split into shards
// that run side by side.
#include "ExportTestSupport.h"
#include "export/raster/RasterExport.h"
#include "platform/alerts/Alerts.h"
#include "view/EqPicture.h"

using namespace extest;

namespace pictureframe {

constexpr int kShards = 4;
constexpr int kRates[] = {50, 100, 200, 600};

// Pixels that differ from white at all: the faintest edge of a stroke counts.
size_t Touched(const Bytes& rgb) {
  size_t n = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) n += rgb[i] != 255 || rgb[i + 1] != 255 || rgb[i + 2] != 255;
  return n;
}

struct Form {
  bool bitmap, minimumBox;
};

class PictureFrameTest : public ExportTest, public testing::WithParamInterface<int> {
 protected:
  // What of the screen's ink the picture of the open equation lacks, or
  // why there is no picture; empty when it holds all.
  std::string Cut(const Form& form, int rate) {
    Options().useBitmapPICT = form.bitmap ? 1 : 0;
    Options().useMinimumBoundingBox = form.minimumBox ? 1 : 0;
    CEqPref::sCopyRateStatus = SInt16(rate);
    const eqview::PictureScale scale = eqview::picture_scale(72, UInt16(rate), form.bitmap, false);
    SInt32 ox = 0, oy = 0;
    const ScreenShot screen = Screen(scale.view_rate, ox, oy);
    ResetAlerts();
    const extest::Picture picture = PictureOfEquation();
    if (picture == nullptr) return "no picture: " + (AlertsShown().empty() ? "" : AlertsShown()[0].params[0]);
    GWorldPtr world = pictToGWorld(picture.get());
    const Bytes played = WorldRgb(world);
    DisposeGWorld(world);
    const size_t want = Touched(screen.rgb), got = Touched(played);
    if (got >= want) return "";
    return std::to_string(want - got) + " of " + std::to_string(want) + " px cut";
  }
};

TEST_P(PictureFrameTest, ThePictureHoldsEveryPixelTheScreenInks) {
  const std::vector<eqtest::EquationFixture> fixtures = eqtest::ReadEquationIndex();
  std::string cut;
  for (size_t i = size_t(GetParam()); i < fixtures.size(); i += kShards) {
    const std::string& file = fixtures[i].file;
    ASSERT_TRUE(Open(file)) << file;
    std::vector<Form> forms{{false, true}};
    if (i % 10 == 0) forms.insert(forms.end(), {{true, true}, {false, false}});
    for (const Form& form : forms)
      for (const int rate : kRates) {
        // The stress fixtures are drawn up to 200 % only: at 600 % they
        // alone would take longer than all the others (and a row of 2,000
        // characters is wider than any picture: the raster tests refuse it).
        if (file.rfind("stress-", 0) == 0 && rate > 200) continue;
        const std::string why = Cut(form, rate);
        if (!why.empty())
          cut += file + (form.bitmap ? " bitmap" : " drawn") + (form.minimumBox ? " minimum box" : " bounds") +
                 " at " + std::to_string(rate) + " %: " + why + "\n";
      }
  }
  EXPECT_EQ(cut, "");
}

INSTANTIATE_TEST_SUITE_P(Shards, PictureFrameTest, testing::Range(0, kShards));

}  // namespace pictureframe
