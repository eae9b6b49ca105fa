/*
 * Records what each equation node draws and names the characters that nodes and font bytes stand
 * for. While a MarkRecorder lives, the drawer reports nodes beginning and ending and the port
 * reports its drawing operations; OnDraw copies each operation, with the port's state at that
 * moment, into the entry of the innermost open node. The functions at the end are independent of
 * the recorder and map glyph bytes and stretchy nodes to Unicode.
 */
#include "export/marks/Marks.h"

#include <algorithm>

#include "MathMLConvert/core/MlEntities.h"
#include "model/EqSymbolTable.h"
#include "platform/base/LException.h"
#include "platform/fonts/QuickDrawText.h"

namespace {

std::vector<Point> PolygonPoints(PolyHandle poly) {
  if (poly == nullptr || *poly == nullptr) return {};
  // polySize counts a 10-byte header, the size and the bounds, and then 4 bytes a point, so 26
  // means 4 points.
  const long count = std::max(0, ((*poly)->polySize - 10) / 4);
  const long room = (GetHandleSize(reinterpret_cast<Handle>(poly)) - long(offsetof(Polygon, polyPoints))) /
                    long(sizeof(Point));
  // The count is held to what the handle really has room for, so a polySize that is too large
  // cannot make the copy read past the block.
  const long n = std::clamp(count, 0L, std::max(room, 0L));
  return std::vector<Point>((*poly)->polyPoints, (*poly)->polyPoints + n);
}

// A region's rectangles; framed, those of its outline (the region minus the
// region inset by the pen).
std::vector<Rect> RegionParts(RgnHandle region, bool frame, Point pen) {
  RgnHandle rgn = NewRgn();
  if (rgn == nullptr) throw MemoryFullError();
  // Works on a copy, because the region belongs to the operation and must come out unchanged.
  CopyRgn(region, rgn);
  if (frame) {
    RgnHandle inner = NewRgn();
    if (inner == nullptr) {
      // Region handles are not released by unwinding, so the first one is disposed by hand before
      // the throw.
      DisposeRgn(rgn);
      throw MemoryFullError();
    }
    CopyRgn(region, inner);
    InsetRgn(inner, pen.h, pen.v);
    DiffRgn(rgn, inner, rgn);
    DisposeRgn(inner);
  }
  std::vector<Rect> parts;
  const long n = GetRegionRectCount(rgn);
  for (long i = 0; i < n; ++i) {
    Rect r;
    if (GetRegionRect(rgn, i, &r)) parts.push_back(r);
  }
  DisposeRgn(rgn);
  return parts;
}

// The port's clip as rectangles, when it cuts into the port (a drawer
// narrowed it to an outline); none when it holds the whole port.
std::vector<Rect> ClipOf(CGrafPtr port) {
  RgnHandle clip = NewRgn();
  if (clip == nullptr) throw MemoryFullError();
  GetPortClipRegion(port, clip);
  Rect bounds, port_bounds, clip_bounds;
  GetPortBounds(port, &port_bounds);
  GetRegionBounds(clip, &clip_bounds);
  std::vector<Rect> parts;
  // A clip counts as whole only when it is a single rectangle reaching every edge of the port. The
  // list then stays empty, which means that nothing is cut.
  const bool whole = IsRegionRectangular(clip) && clip_bounds.left <= port_bounds.left &&
                     clip_bounds.top <= port_bounds.top && clip_bounds.right >= port_bounds.right &&
                     clip_bounds.bottom >= port_bounds.bottom;
  if (!whole) {
    const long n = GetRegionRectCount(clip);
    for (long i = 0; i < n; ++i)
      if (GetRegionRect(clip, i, &bounds)) parts.push_back(bounds);
    // An empty list would read as no clipping at all, so an empty rectangle stands for a clip that
    // lets nothing through.
    if (parts.empty()) parts.push_back(Rect{0, 0, 0, 0});  // clipped to nothing
  }
  DisposeRgn(clip);
  return parts;
}

// The source pixels of a copy, read through the drawing library.
void CopyPixels(const QDDrawOp& op, Mark& mark) {
  // Without a source the mark keeps its kind but gets no pixels.
  if (op.src == nullptr || op.src->owner == nullptr) return;
  const Rect& s = op.srcRect;
  mark.width = std::max(0, s.right - s.left);
  mark.height = std::max(0, s.bottom - s.top);
  mark.rgb.reserve(size_t(mark.width) * size_t(mark.height) * 3);
  for (int v = s.top; v < s.bottom; ++v)
    for (int h = s.left; h < s.right; ++h) {
      const UInt32 px = QDGetPixel(op.src->owner, SInt16(h), SInt16(v));
      // Three bytes a pixel, row by row from the top: 0x336699 is stored as 0x33, 0x66, 0x99.
      mark.rgb.insert(mark.rgb.end(), {UInt8(px >> 16), UInt8(px >> 8), UInt8(px)});
    }
}

// The pattern and transfer mode an operation inks with.
void InkOf(CGrafPtr port, const QDDrawOp& op, Mark& mark) {
  PenState pen;
  // GetPenState takes no port and reads the current one, so the observed port has to be current
  // while it draws.
  GetPenState(&pen);
  mark.pen = pen.pnSize;
  switch (op.verb) {
    case QDDrawOp::kFrame:
    case QDDrawOp::kPaint:
      mark.pattern = pen.pnPat;
      mark.mode = pen.pnMode;
      break;
    case QDDrawOp::kErase: QDGetPortBackPattern(port, &mark.pattern); mark.mode = patCopy; break;
    case QDDrawOp::kFill: mark.pattern = op.pat; mark.mode = patCopy; break;
    case QDDrawOp::kInvert: mark.mode = patXor; break;
  }
  // Lines and text take the pen's pattern whatever the verb chose above. Text is recorded in or
  // mode, so its background is left alone, and the port's own text mode is not consulted.
  if (op.kind == QDDrawOp::kLine || op.kind == QDDrawOp::kText) {
    mark.pattern = pen.pnPat;
    mark.mode = op.kind == QDDrawOp::kLine ? pen.pnMode : SInt16(patOr);
  }
  if (op.kind == QDDrawOp::kBits) mark.mode = op.mode;
}

constexpr UInt32 kRadical = 0x221A, kLongDivision = 0x27CC;

// The stretchy kinds that draw a bar or decorate a box from above or below
// rather than stand in a row as a sign.
bool IsBarOrDecoration(SInt32 kind) {
  switch (kind) {
    case EQVARIABLE_LINE2:
    case EQVARIABLE_HORIZONTAL_DOUBLE_LINE:
    case EQVARIABLE_HORIZONTAL_TRIPLE_LINE:
    case EQVARIABLE_HORIZONTAL_TRIPLE_LINE + 1:  // the transparent line
    case EQVARIABLE_OVERBRACE:
    case EQVARIABLE_UNDERBRACE:
    case EQVARIABLE_OVERBRACKET:
    case EQVARIABLE_UNDERBRACKET:
    case EQVARIABLE_OVERPAREN:
    case EQVARIABLE_UNDERPAREN:
    case EQVARIABLE_BOX:
    case EQVARIABLE_OVERTILDE:
    case EQVARIABLE_OVERHAT: return true;
    // A range test: a kind numbered from EQVARIABLE_UNDERBBRACKET upwards counts as a decoration,
    // so a new sign placed there would need a case of its own.
    default: return kind >= EQVARIABLE_UNDERBBRACKET;  // the model's own decorations
  }
}

// An integral sign of a kind (EQINTEGRAL) and a number of signs: the
// contour integrals with an arrow have a character only as one sign.
UInt32 IntegralCharacter(SInt32 kind, SInt32 signs) {
  // A node whose count is 0 or negative is treated as one sign.
  signs = std::max<SInt32>(signs, 1);
  switch (kind) {
    case EQINTEGRAL_PLAIN:
    // The plain and contour kinds are passed as they are, with true; the arrowed ones are passed
    // as their EQVARIABLE numbers, with false. The flag and the numbering have to change together.
    case EQINTEGRAL_CONTOUR: return UInt32(CMlEntities::GetIntegralCharacter(int(kind), int(signs), true));
    case EQINTEGRAL_CONTOUR_CLOCKWISE:
      return UInt32(CMlEntities::GetIntegralCharacter(EQVARIABLE_OINT_ARROWR, int(signs), false));
    case EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE:
      return UInt32(CMlEntities::GetIntegralCharacter(EQVARIABLE_OINT_ARROWL, int(signs), false));
    default: return 0;
  }
}

}  // namespace

bool Mark::solid() const {
  return std::all_of(std::begin(pattern.pat), std::end(pattern.pat), [](UInt8 row) { return row == 0xFF; });
}

// Registers with both sources, so the port and the drawer must outlive the recorder.
MarkRecorder::MarkRecorder(CGrafPtr port, CEqPortDraw& drawer) : m_port(port), m_drawer(drawer) {
  QDAddPortObserver(m_port, this);
  m_drawer.WatchNodes(this);
}

MarkRecorder::~MarkRecorder() {
  // This clears the drawer's watcher and does not restore an earlier one, so a drawer can serve
  // one recorder at a time.
  m_drawer.WatchNodes(nullptr);
  QDRemovePortObserver(m_port, this);
}

void MarkRecorder::eq_node_begins(CEq* node) {
  m_drawing.push_back(node);
  // A node that begins again goes back on the stack but keeps its first entry, so its new marks
  // join the old ones, and its place and bounds stay those of the first time. Entries therefore
  // stand in the order the nodes first began, which DisplayList relies on for its fills.
  if (m_index.count(node) != 0) return;
  m_index[node] = m_nodes.size();
  m_nodes.push_back({node, node->m_bounds, {}});
}

void MarkRecorder::eq_node_ends(CEq*) {
  if (!m_drawing.empty()) m_drawing.pop_back();
}

void MarkRecorder::OnDraw(CGrafPtr port, const QDDrawOp& op) {
  // Drawing outside every node has no entry to go to and is dropped; picture comments put down no
  // ink.
  if (m_drawing.empty() || op.kind == QDDrawOp::kComment) return;
  Mark mark;
  mark.kind = op.kind;
  mark.verb = op.verb;
  mark.rect = op.rect;
  mark.from = op.from;
  mark.to = op.to;
  mark.a = op.a;
  mark.b = op.b;
  // Colours, pen, clip and font are read now because the port may change them before the next
  // operation.
  GetPortForeColor(port, &mark.fore);
  GetPortBackColor(port, &mark.back);
  InkOf(port, op, mark);
  mark.smooth = QDGetPortSmoothShapes(port);
  mark.clip = ClipOf(port);
  switch (op.kind) {
    case QDDrawOp::kPoly: mark.points = PolygonPoints(op.poly); break;
    case QDDrawOp::kRgn:
      mark.parts = RegionParts(op.rgn, op.verb == QDDrawOp::kFrame && mark.pen.h > 0 && mark.pen.v > 0, mark.pen);
      break;
    case QDDrawOp::kText:
      mark.text.assign(op.text, size_t(std::max<SInt16>(op.count, 0)));
      mark.font = GetPortTextFont(port);
      mark.face = GetPortTextFace(port);
      mark.size = GetPortTextSize(port);
      mark.numer = op.numer;
      mark.denom = op.denom;
      mark.advances.assign(mark.text.size(), 0);
      // When the measuring fails the advances are emptied; their number then differs from the
      // text's, and mark_text_run refuses the mark.
      if (OutlineMetrics(SInt16(mark.text.size()), mark.text.data(), op.numer, op.denom, nullptr, nullptr,
                         mark.advances.data(), nullptr, nullptr) != noErr)
        mark.advances.clear();
      break;
    case QDDrawOp::kBits: CopyPixels(op, mark); break;
    default: break;
  }
  // The lookup cannot fail, since eq_node_begins gives each node on the stack an entry. A parent
  // receives only what it draws while none of its children is open.
  m_nodes[m_index.at(m_drawing.back())].marks.push_back(std::move(mark));
}

UInt32 mark_glyph_character(FMFont font, std::string_view family, UInt8 code) {
  // For the program's own fonts the symbol table is asked first; a 0 from it means no entry, and
  // the font's byte mapping answers instead.
  if (FMIsOwnFont(font))
    if (const UInt32 meant = CEqnSymbolTables::eq_own_font_character(family, code)) return meant;
  return FMGetUnicodeForByte(font, code);
}

MarkNodeText mark_node_text(const CEq& node) {
  // An integral node keeps its number of signs in parameter 1, while the stretchy integrals below
  // keep it in m_value.
  if (node.m_type == EQTYPE_INTEGRAL) return {IntegralCharacter(node.m_subtype, node.GetParamLong(1)), false};
  if (node.m_type != EQTYPE_VARIABLE) return {};
  const SInt32 kind = node.m_subtype;
  switch (kind) {
    case EQVARIABLE_INTEGRAL: return {IntegralCharacter(EQINTEGRAL_PLAIN, node.m_value), false};
    case EQVARIABLE_OINTEGRAL: return {IntegralCharacter(EQINTEGRAL_CONTOUR, node.m_value), false};
    case EQVARIABLE_OINT_ARROWR: return {IntegralCharacter(EQINTEGRAL_CONTOUR_CLOCKWISE, node.m_value), false};
    case EQVARIABLE_OINT_ARROWL: return {IntegralCharacter(EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE, node.m_value), false};
    // The engine's table has no character for the radical sign, and gives
    // the long division's bracket as the division sign.
    case EQVARIABLE_SQRT:
    case EQVARIABLE_RSQRT: return {kRadical, true};
    case EQVARIABLE_DIVISION: return {kLongDivision, true};
    default: break;
  }
  const bool rule = node.m_parent != nullptr && node.m_parent->m_type == EQTYPE_TEMPLATE &&
                    node.m_parent->m_subtype == EQTEMP_MATRIX;  // a line between a matrix's cells
  // A line directly under a matrix template gives false even when its kind is not listed as a bar,
  // because it separates cells.
  return {UInt32(CMlEntities::GetVariableCharacter(int(kind))), !rule && !IsBarOrDecoration(kind)};
}
