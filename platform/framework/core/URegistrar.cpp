/*
 * Keeps the map from class ids to creators and builds object trees from layout streams with it.
 * ReadObjects hands the stream to a LayoutReader, which walks the tagged records with a stack of
 * levels; each level says which host, view and commander new objects go into. Before each creator
 * runs, that view and commander become the process-wide defaults, by which constructors find their
 * place. Classes must therefore be registered before a layout naming them is read. The reader
 * keeps track of what nothing else owns, so a failure can delete it all.
 */
#include "platform/framework/core/URegistrar.h"

#include <map>
#include <vector>

#include "platform/framework/core/LAttachable.h"
#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/LView.h"
#include "platform/resources/Resources.h"

namespace {

// A local static is built on first use, so classes can be registered even from static initialisers
// in other files.
std::map<ClassIDT, ClassCreatorFunc>& ClassCreators() {
  static std::map<ClassIDT, ClassCreatorFunc> creators;
  return creators;
}

enum : UInt32 {
  kTagObjectData = FourCC("objd"),
  kTagBeginSubs = FourCC("begs"),
  kTagEndSubs = FourCC("ends"),
  kTagComment = FourCC("comm"),
  kTagEnd = FourCC("end."),
};

// Layouts nest a window, its views and their panes; deeper than this is a
// damaged layout, not a design.
constexpr size_t kMaxNesting = 32;

// Bytes outside printable ASCII become '?', so a damaged tag still gives a readable message:
// 0x61620063 gives 'ab?c'.
std::string FourCharText(UInt32 code) {
  std::string text = "'";
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char((code >> shift) & 0xFF);
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return text + "'";
}

[[noreturn]] void ThrowBadLayout(ResIDT layoutID, const std::string& what) {
  throw LayoutError(kBadLayoutError, "layout " + std::to_string(layoutID) + ": " + what);
}

// The default view and commander are process-wide: the objects being read
// go into them. They are put back however the reading ends.
class StDefaults {
 public:
  StDefaults() : mView(LPane::GetDefaultView()), mCommander(LCommander::GetDefaultCommander()) {}
  ~StDefaults() {
    LPane::SetDefaultView(mView);
    LCommander::SetDefaultCommander(mCommander);
  }
  StDefaults(const StDefaults&) = delete;
  StDefaults& operator=(const StDefaults&) = delete;

 private:
  LView* mView;
  LCommander* mCommander;
};

// One level of nesting: where its objects go.
struct Level {
  LAttachable* host = nullptr;  // what attachments at this level attach to
  LView* view = nullptr;
  LCommander* commander = nullptr;
};

// Reads one layout. It never deletes what it made: ReadObjects does that from TopLevel and
// LooseAttachments, so the reader must outlive the failure handling.
class LayoutReader {
 public:
  LayoutReader(LStream& stream, ResIDT layoutID) : mStream(stream), mLayoutID(layoutID) {}

  LAttachable* Read(LCommander* superCommander, LView* superView) {
    SInt16 version = 0;
    mStream >> version;
    if (version != UReanimator::kLayoutVersion) ThrowBadLayout(mLayoutID, "unknown version " + std::to_string(version));
    // The bottom level has no host; a null host is how ReadObject and Attach recognise the top of
    // the layout.
    std::vector<Level> levels{{nullptr, superView, superCommander}};
    LAttachable* last = nullptr;
    for (;;) {
      UInt32 tag = 0;
      mStream >> tag;
      switch (tag) {
        case kTagObjectData: last = ReadObject(levels.back()); break;
        case kTagBeginSubs:
          if (!last) ThrowBadLayout(mLayoutID, "'begs' before any object");
          // The bottom level counts too, so at most 31 'begs' can be open at once.
          if (levels.size() >= kMaxNesting) ThrowBadLayout(mLayoutID, "nested too deeply");
          levels.push_back(LevelInside(last, levels.back()));
          break;
        case kTagEndSubs:
          // The bottom level must stay, as levels.back() is used for every record.
          if (levels.size() == 1) ThrowBadLayout(mLayoutID, "'ends' without 'begs'");
          levels.pop_back();
          last = levels.back().host;
          break;
        case kTagComment: SkipRecord(); break;
        case kTagEnd:
          if (mMade.empty()) ThrowBadLayout(mLayoutID, "no object");
          return mMade.front();
        default: ThrowBadLayout(mLayoutID, "unknown tag " + FourCharText(tag));
      }
    }
  }

  // Everything made so far, for the caller to delete on failure.
  const std::vector<LAttachable*>& TopLevel() const { return mMade; }
  std::vector<LAttachment*>& LooseAttachments() { return mLoose; }

 private:
  static Level LevelInside(LAttachable* object, const Level& outer) {
    // Starts from the outer level, so an object that is a view but no commander changes only the
    // view, and commanders inside it still go under the outer commander.
    Level inner = outer;
    inner.host = object;
    if (auto* view = dynamic_cast<LView*>(object)) inner.view = view;
    if (auto* commander = dynamic_cast<LCommander*>(object)) inner.commander = commander;
    return inner;
  }

  static bool IsOwned(LAttachable* object) {
    // A pane without a super view may still be owned as a commander, so the second test follows.
    if (auto* pane = dynamic_cast<LPane*>(object); pane && pane->GetSuperView()) return true;
    auto* commander = dynamic_cast<LCommander*>(object);
    return commander && commander->GetSuperCommander();
  }

  SInt32 ReadLength() {
    SInt32 length = 0;
    mStream >> length;
    // Limits the length to what is left of the stream, so marker plus length can neither overflow
    // nor pass the end.
    if (length < 0 || length > mStream.GetLength() - mStream.GetMarker())
      ThrowBadLayout(mLayoutID, "a record longer than the layout");
    return length;
  }

  void SkipRecord() { mStream.SetMarker(ReadLength(), EStreamFrom::Marker); }

  LAttachable* ReadObject(const Level& level) {
    const SInt32 length = ReadLength();
    // Taken before the class id is read, as the record's length includes the id.
    const SInt32 end = mStream.GetMarker() + length;
    ClassIDT classID = 0;
    mStream >> classID;
    const ClassCreatorFunc creator = URegistrar::FindCreator(classID);
    if (!creator)
      throw LayoutError(kUnknownClassError, "no class registered for " + FourCharText(classID) + " in layout " +
                                                std::to_string(mLayoutID));
    // Set again for every object, because the object before may have been at another level.
    LPane::SetDefaultView(level.view);
    LCommander::SetDefaultCommander(level.commander);
    const SReanimated made = creator(&mStream);
    if (made.attachment) return Attach(made.attachment, level);
    if (!made.object) ThrowBadLayout(mLayoutID, "the creator of " + FourCharText(classID) + " made nothing");
    // Inner objects belong to their view or commander, and so do top-level
    // ones given a view or commander to go into; the first is the caller's.
    const bool owned = IsOwned(made.object);
    // An inner object with an owner is left out, as deleting its owner deletes it; listing it
    // would delete it twice.
    if (level.host == nullptr || !owned) mMade.push_back(made.object);
    // Checked after the object is listed, so that it is deleted when this throws. Only the first
    // object may be without an owner.
    if (!owned && mMade.size() > 1) ThrowBadLayout(mLayoutID, FourCharText(classID) + " has nothing to hold it");
    if (mStream.GetMarker() > end) ThrowBadLayout(mLayoutID, FourCharText(classID) + " read past its record");
    // A constructor may read less than its record holds: if 40 bytes are given and 36 read, the
    // last 4 are skipped.
    mStream.SetMarker(end);
    return made.object;
  }

  LAttachable* Attach(LAttachment* attachment, const Level& level) {
    if (!level.host) {
      // Kept before the throw, since no host owns the attachment yet and ReadObjects must delete
      // it.
      mLoose.push_back(attachment);
      ThrowBadLayout(mLayoutID, "an attachment outside any object");
    }
    level.host->AddAttachment(attachment);
    // Returns the host, so `last` in Read never stands for an attachment.
    return level.host;
  }

  LStream& mStream;
  ResIDT mLayoutID;
  std::vector<LAttachable*> mMade;
  std::vector<LAttachment*> mLoose;
};

}  // namespace

// ---- The registry ------------------------------------------------------------------------

void URegistrar::RegisterClass(ClassIDT id, ClassCreatorFunc creator) { ClassCreators()[id] = creator; }

void URegistrar::UnregisterClass(ClassIDT id) { ClassCreators().erase(id); }

ClassCreatorFunc URegistrar::FindCreator(ClassIDT id) {
  const auto found = ClassCreators().find(id);
  return found == ClassCreators().end() ? nullptr : found->second;
}

void URegistrar::Reset() { ClassCreators().clear(); }

// ---- The reanimator ---------------------------------------------------------------------------

LAttachable* UReanimator::ReadObjects(ResIDT layoutID, LCommander* superCommander, LView* superView) {
  Handle resource = GetResource(kLayoutType, layoutID);
  if (!resource) LException::Throw(resNotFound);
  Handle copy = resource;
  // HandToHand replaces the handle with a new one holding the same bytes, so the stream works on
  // its own copy and not on the resource's handle.
  if (HandToHand(&copy) != noErr) throw MemoryFullError();
  LHandleStream stream(copy);
  return ReadObjects(stream, layoutID, superCommander, superView);
}

LAttachable* UReanimator::ReadObjects(LStream& stream, ResIDT layoutID, LCommander* superCommander,
                                      LView* superView) {
  // Declared first and so destroyed last: the caller's defaults return after the reading,
  // FinishCreate and any deletion are over.
  StDefaults restore;
  LayoutReader reader(stream, layoutID);
  LAttachable* first = nullptr;
  try {
    first = reader.Read(superCommander, superView);
    // Cleared so that panes or commanders made during FinishCreate don't land in the level read
    // last.
    LPane::SetDefaultView(nullptr);
    LCommander::SetDefaultCommander(nullptr);
    // Runs only when the whole layout is read, so a pane can count on its inner panes being there.
    // A throw here also deletes everything.
    for (LAttachable* object : reader.TopLevel())
      if (auto* pane = dynamic_cast<LPane*>(object)) pane->FinishCreate();
  } catch (...) {
    const auto& made = reader.TopLevel();
    for (auto it = made.rbegin(); it != made.rend(); ++it) delete *it;
    for (LAttachment* attachment : reader.LooseAttachments()) delete attachment;
    throw;
  }
  return first;
}

namespace reanimator_detail {

// These three are defined here because the header only declares the two classes, and deleting
// through an incomplete type would skip the destructor.
SReanimated Made(LAttachable* object) { return {object, nullptr}; }
SReanimated Made(LAttachment* attachment) { return {nullptr, attachment}; }
void Discard(LAttachable* object) { delete object; }

}  // namespace reanimator_detail
