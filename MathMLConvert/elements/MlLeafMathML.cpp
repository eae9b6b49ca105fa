#include "MathMLConvert/elements/MlLeafMathML.h"

#include "MathMLConvert/core/MlError.h"

namespace {

bool IsPaddingStrut(int strutKind) { return strutKind >= 4 && strutKind <= 6; }

}  // namespace

CMlXMLElement MlStrutTarget(CMlBase& leaf, int strutKind, bool& contentMarkup, CMlXMLDocument& doc,
                            CMlXMLElement& parent) {
  if (!IsPaddingStrut(strutKind)) return parent;
  CMlXMLElement semantics = leaf.MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement padded = doc.CreateElement("mpadded");
  semantics.AppendChild(padded);
  if (strutKind == 4) padded.SetAttribute("lspace", ".5 width");
  if (strutKind == 4 || strutKind == 5) padded.SetAttribute("width", "2 width");
  if (strutKind == 6) padded.SetAttribute("lspace", "1 width");
  contentMarkup = false;
  return padded;
}

void MlWriteEntityToken(CMlBase& leaf, int strutKind, std::string entity, const std::string& message, int number,
                        CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, const st_export_param& params) {
  if (entity == "?") {
    if (params.nWarningComment == 1) leaf.AppendWarningComment(message, number, doc, parent);
    CMlSingleton<CMlWarning>::GetInstance()->SetWarning(message, number);
    entity = "#x003F";
  }
  CMlXMLElement target = MlStrutTarget(leaf, strutKind, contentMarkup, doc, parent);
  CMlXMLElement token = doc.CreateElement(contentMarkup ? "ci" : "mo");
  target.AppendChild(token);
  bool colourChanged, sizeChanged, faceChanged;
  leaf.CheckAttributeChange(colourChanged, sizeChanged, faceChanged, false);
  if (contentMarkup && (colourChanged || sizeChanged || faceChanged)) {
    CMlXMLElement inner = doc.CreateElement("mi");
    token.AppendChild(inner);
    token = inner;
  }
  if (faceChanged && !leaf.GetFontFace().empty()) token.SetAttribute("mathvariant", leaf.GetFontFace());
  if (sizeChanged) token.SetAttribute("mathsize", leaf.GetFontSize());
  if (colourChanged && leaf.m_Attribute.m_uiColor != 0) token.SetAttribute("mathcolor", leaf.GetColor());
  leaf.AppendEntityReference(entity, doc, token);
}
