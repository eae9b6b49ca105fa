// Pictures: drawing recorded as version 2 PICT data and played back.
//
// While a picture is open on a port, every drawing call made on it is
// recorded (the pen is hidden meanwhile, so nothing is drawn, except pixel
// copies). The picture handle holds the real bytes of a PICT version 2
// picture: a 10-byte header (size, frame) followed by opcodes, big-endian.
#pragma once

#include <cstddef>

#include "platform/draw/QDRecording.h"
#include "platform/draw/Quickdraw.h"

// The picture's bytes are big-endian; read its frame with QDGetPictureBounds.
struct Picture {
  UInt8 header[10];
};
using PicPtr = Picture*;
using PicHandle = Picture**;

struct OpenCPicParams {
  Rect srcRect;              // the frame, in the resolution below
  Fixed hRes = 72 << 16;     // dots per inch, 16.16
  Fixed vRes = 72 << 16;
  SInt16 version = -2;
  SInt16 reserved1 = 0;
  SInt32 reserved2 = 0;
};

enum : OSErr { pictInfoVersionErr = -11000, pictureDataErr = -11005 };

// Opens a picture on the current port; null when one is open there already
// or memory runs out.
PicHandle OpenCPicture(const OpenCPicParams* params);
PicHandle OpenPicture(const Rect* picFrame);
// Ends the current port's picture and fills its handle.
void ClosePicture();
void KillPicture(PicHandle pic);

// Plays the picture into dstRect of the current port, scaling it from its
// frame; the port's pen, colours, text settings and clip are kept.
void DrawPicture(PicHandle pic, const Rect* dstRect);
// Plays picture bytes that come from outside. Every opcode and length is
// checked against the data; noErr, or pictureDataErr when the data is
// malformed (what came before the fault stays drawn).
OSErr DrawPictureData(const void* data, size_t size, const Rect* dstRect);
// The result of the last DrawPicture.
OSErr QDError();

// The frame recorded in the picture's header (72 dots per inch).
Rect* QDGetPictureBounds(PicHandle pic, Rect* bounds);
// The horizontal resolution a version 2 picture's extended header records
// (dots per inch, 16.16): the scale its pixels were drawn at. 0 for a
// picture without that header.
Fixed QDGetPictureResolution(PicHandle pic);
