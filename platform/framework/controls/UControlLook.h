// The look every control shares, in one place: the look of a current
// desktop, with 1-pixel borders, rounded buttons, a focus ring, greyed parts
// when disabled, and antialiased text in one interface font taken from the
// program's own fonts (so that pictures of controls are the same on every
// machine).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/Quickdraw.h"
#include "platform/icons/Icons.h"

namespace UControlLook {

// How a control is to be drawn now.
struct State {
  bool enabled = true;   // enabled, and its window active
  bool pressed = false;  // the pointer is down on it, inside
  bool focused = false;  // it takes the keys
};

// Colours of the look, as 0xRRGGBB.
enum : UInt32 {
  kWindowBack = 0xF6F5F4,
  kFace = 0xFFFFFF,
  kFacePressed = 0xD6D1CD,
  kBorder = 0x9A9996,
  kBorderDisabled = 0xCDC7C2,
  kText = 0x241F31,
  kTextDisabled = 0x9A9996,
  kAccent = 0x3584E4,      // checked boxes, chosen radios, default buttons, selections
  kAccentPressed = 0x1C71D8,
  kFocusRing = 0x62A0EA,
  kSelectionBack = 0xC0D9F7,
};

inline constexpr SInt16 kFontSize = 12;
inline constexpr SInt16 kCornerRadius = 6;
inline constexpr SInt16 kLineHeight = 16;

// Sets the fore colour.
void Colour(UInt32 rgb);
// Makes the interface font current in the port (kFontSize, plain unless a
// face is given).
void UseInterfaceFont(Style face = normal);
SInt16 TextWidthOf(std::string_view macRoman);

// A rounded, bordered face (push buttons, bevel buttons, pop-ups); small
// faces get smaller corners.
void DrawButtonFace(const Rect& frame, const State& state, bool accented = false);
// A ring just outside a rectangle, rounded as the face inside it.
void DrawFocusRing(const Rect& frame, SInt16 radius = kCornerRadius);
// A plain bordered box (edit texts, list boxes, group boxes).
void DrawBox(const Rect& frame, const State& state, UInt32 back = kFace);

// One line of Mac OS Roman text: vertically centred in `box`, and placed in
// it by `justification` (teJustLeft, teJustCenter, teJustRight).
enum Justification : SInt16 { teJustLeft = 0, teJustCenter = 1, teJustRight = -1 };
void DrawLine(std::string_view macRoman, const Rect& box, Justification justification, bool enabled,
              UInt32 colour = kText, Style face = normal);
// The same in the port's font and fore colour as they are.
void DrawLineInPortFont(std::string_view macRoman, const Rect& box, Justification justification);
// The text broken into lines no wider than `width` at spaces (a word wider
// than the width stands alone) and at line breaks (CR or LF).
std::vector<std::string> WrapLines(std::string_view macRoman, SInt16 width);
// Wrapped lines from the top of `box`, clipped to it.
void DrawWrapped(std::string_view macRoman, const Rect& box, Justification justification, bool enabled);

// The marks of check boxes and radio buttons, in a square of `box`.
void DrawCheckMark(const Rect& box, SInt32 value, const State& state);
void DrawRadioMark(const Rect& box, bool on, const State& state);
// A menu item's mark centred in `box`: kCheckMark as a tick, another
// character as itself, kNoMark as nothing.
void DrawMenuMark(const Rect& box, UInt8 mark, bool enabled);
// A small triangle pointing that way, centred in `box`.
enum class Direction { Up, Down, Left, Right };
void DrawArrow(const Rect& box, Direction direction, bool enabled);
// The window's background over a rectangle (what a pane shows under its parts).
void EraseBackground(const Rect& r);
// Greys what is drawn in a rectangle: it is seen through the window's colour
// (disabled picture and icon controls).
void VeilDisabled(const Rect& r);

}  // namespace UControlLook

namespace UControlLook {

// The 'cicn' icon of that id, its top-left at `topLeft`, blended over white;
// false when there is no such icon.
bool DrawIcon(SInt16 cicnID, Point topLeft);
// The same for an icon in hand (32-bit icons); false for none.
bool DrawIcon(CIconHandle icon, Point topLeft);
// The 'PICT' picture of that id, its top-left at `topLeft` at its own size;
// false when there is no such picture.
bool DrawPictureResource(SInt16 pictID, Point topLeft);
// Their sizes, from (0, 0); an empty rectangle when there is no such resource.
Rect IconBounds(SInt16 cicnID);
Rect PictureResourceBounds(SInt16 pictID);
// Where an image of that size sits centred in `box` (its top-left).
Point CentredTopLeft(const Rect& image, const Rect& box);

}  // namespace UControlLook
