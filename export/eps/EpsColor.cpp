/*
 * Turns a colour table entry into the PostScript that sets it. epsf_save_color looks the id up and
 * takes the first case that fits: gray mode, a gray colour, RGB by option, then CMYK or a
 * separation built on eps_color_cmyk. Above a zero threshold, Overprint adds its line, judged by a
 * darkness each case works out its own way.
 */
#include "export/eps/EpsColor.h"

#include "export/eps/EpsWriter.h"
#include "export/eps/PsText.h"
#include "model/ColorConvert.h"
#include "platform/draw/ColorSync.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"

namespace {

std::string C(double v) { return ps::Short(v); }
double Unit(UInt16 v) { return v / 65535.0; }

// The overprint setting of a colour inking with that darkness (0 white, 1
// full ink) under threshold t.
std::string Overprint(const COLOR_UNIT& c, double darkness, double t) {
  bool on = darkness >= t;
  if (c.overprint == kOverprintNever || c.kind == kColorKindCustom) on = false;
  // Tested last, so "always" wins over the threshold and also turns overprint on for a custom
  // colour.
  if (c.overprint == kOverprintAlways) on = true;
  return on ? "true setoverprint\r" : "false setoverprint\r";
}

}  // namespace

bool eps_colour_mode(const CEqn& doc) { return ExportEpsf_getEPSMode() == 2 && doc.m_gray_display == 0; }

CMColor eps_color_cmyk(const COLOR_UNIT& c) {
  CMColor out;
  switch (c.model) {
    case kColorModelRGB:
    case kColorModelWeb: {
      const CMColor rgb{{c.components[0], c.components[1], c.components[2], 0}};
      ConvertRGBtoCMYK(&rgb, &out);
      break;
    }
    case kColorModelCMYK: out = CMColor{{c.components[0], c.components[1], c.components[2], c.components[3]}}; break;
    // The component is a lightness: 49151 leaves 16384, about 25% black.
    default: out.component[3] = UInt16(65535 - c.components[0]); break;  // gray: black ink only
  }
  return out;
}

std::string epsf_save_color(const CEqn& doc, UInt32 id) {
  COLOR_UNIT c{};
  if (doc.m_colors == nullptr || doc.m_colors->getByUID(id, &c) < 0) return "0 setgray\r";
  const double t = doc.spacing(Sp::kOverprintInkLevel).value() / 100.0;
  auto gray = [&](double level) {
    std::string s = C(level) + " setgray\r";
    return t > 0 ? s + Overprint(c, 1 - level, t) : s;
  };
  if (!eps_colour_mode(doc)) return gray(Unit(CMConvertRGBToGray(c.rgb)));
  if (c.model == kColorModelGray) return gray(Unit(c.components[0]));
  const bool rgb = CEqPref::sImpExpOptions != nullptr && CEqPref::sImpExpOptions->epsUseRGB != 0;
  // A custom colour passes this by even with the RGB option on, so it stays a separation.
  if (rgb && c.kind != kColorKindCustom) {
    std::string s = C(Unit(c.rgb.red)) + " " + C(Unit(c.rgb.green)) + " " + C(Unit(c.rgb.blue)) + " setrgbcolor\r";
    return t > 0 ? s + Overprint(c, 1 - Unit(CMConvertRGBToGray(c.rgb)), t) : s;
  }
  const CMColor k = eps_color_cmyk(c);
  std::string s;
  for (UInt16 v : k.component) s += C(Unit(v)) + " ";
  if (c.kind == kColorKindCustom) {
    // The name is the user's: a PostScript string, never bare text.
    const std::string name(reinterpret_cast<const char*>(c.name + 1), std::min<size_t>(c.name[0], 63));
    s += ps::String(name) + " findcmykcustomcolor 1 setcustomcolor\r";
  } else {
    s += "setcmykcolor\r";
  }
  // Only the black ink counts as darkness here: full cyan without black stays below a threshold of
  // 0.95.
  return t > 0 ? s + Overprint(c, Unit(k.component[3]), t) : s;
}
