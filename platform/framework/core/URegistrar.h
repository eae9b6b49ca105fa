// The class registry and the reanimator: windows, dialogs and panes built
// from layouts ('PPob' resources) by class id.
//
// A layout is a stream: a 16-bit version (2), then tagged records up to the
// end tag. An object record ('objd') holds its byte length, its class id and
// the fields its class's LStream constructor reads; 'begs' and 'ends' put the
// objects between them inside the object before 'begs' (panes into a view,
// commanders under a commander, attachments on their host); 'comm' records
// are skipped. The text form of layouts is described in resources/README.md.
#pragma once

#include <string>
#include <type_traits>

#include "platform/base/LException.h"
#include "platform/framework/core/FrameworkTypes.h"

class LAttachable;
class LAttachment;
class LCommander;
class LStream;
class LView;

// What a creator made: an object that panes and commanders derive from, or
// an attachment for the object the layout puts it on. Exactly one is set.
struct SReanimated {
  LAttachable* object = nullptr;
  LAttachment* attachment = nullptr;
};

using ClassCreatorFunc = SReanimated (*)(LStream* stream);

class URegistrar {
 public:
  // Registering an id again replaces its creator: the last registration
  // wins. Ids are compared as they are: 'capt' and 'cAPt' are two classes.
  static void RegisterClass(ClassIDT id, ClassCreatorFunc creator);
  // The creator of T from a stream (T(LStream*)).
  template <class T>
  static void RegisterClass(ClassIDT id);
  static void UnregisterClass(ClassIDT id);
  // The creator of an id, or null.
  static ClassCreatorFunc FindCreator(ClassIDT id);
  // Empties the registry (tests).
  static void Reset();
};

// A layout that names an unregistered class, or is malformed.
inline constexpr SInt32 kUnknownClassError = SInt32(FourCC("ucls"));
inline constexpr SInt32 kBadLayoutError = SInt32(FourCC("bppb"));
class LayoutError : public LException {
 public:
  LayoutError(SInt32 code, std::string what) : LException(code), m_what(std::move(what)) {}
  const char* what() const noexcept override { return m_what.c_str(); }

 private:
  std::string m_what;
};

class UReanimator {
 public:
  inline static constexpr ResType kLayoutType = FourCC("PPob");
  inline static constexpr SInt16 kLayoutVersion = 2;

  // Builds the objects of layout resource `layoutID`: commanders under
  // `superCommander`, top-level panes into `superView` (null: none, as for a
  // window), then FinishCreate on the first object when it is a pane. The
  // first object, which the caller owns; on any failure (an unknown class
  // id, a malformed layout, a throwing constructor) every object made so far
  // is deleted and the exception passes on. A missing layout throws
  // resNotFound.
  static LAttachable* ReadObjects(ResIDT layoutID, LCommander* superCommander, LView* superView = nullptr);
  // The same from a stream positioned at the version; `layoutID` only names
  // the layout in messages.
  static LAttachable* ReadObjects(LStream& stream, ResIDT layoutID, LCommander* superCommander,
                                  LView* superView = nullptr);

  // The first object as a T; an object of another class is deleted and
  // throws 'nilP', as a missing object does.
  template <class T>
  static T* CreateObject(ResIDT layoutID, LCommander* superCommander, LView* superView = nullptr);
};

// ---- Implementation of the templates ---------------------------------------------

namespace reanimator_detail {
SReanimated Made(LAttachable* object);
SReanimated Made(LAttachment* attachment);
void Discard(LAttachable* object);
}  // namespace reanimator_detail

// The creator of T from a stream: new T(stream).
template <class T>
SReanimated CreateFromStream(LStream* stream) {
  return reanimator_detail::Made(new T(stream));
}

template <class T>
void URegistrar::RegisterClass(ClassIDT id) {
  RegisterClass(id, &CreateFromStream<T>);
}

template <class T>
T* UReanimator::CreateObject(ResIDT layoutID, LCommander* superCommander, LView* superView) {
  LAttachable* object = ReadObjects(layoutID, superCommander, superView);
  T* typed = dynamic_cast<T*>(object);
  if (!typed) {
    reanimator_detail::Discard(object);
    LException::Throw(kNilPointerError);
  }
  return typed;
}
