// Lists that own what their elements point to and store their contents in
// forms of their own: HHandleMgr (relocatable blocks), HCIconMgr (colour
// icons), HStrMgr (strings, ordered by text). HStHandle and HStPtr, which own
// one block for a scope, are in HArray.h.
//
// Every removed element is released exactly once: by Delete (Delete_Content),
// Destroy and a replacing Read (Destroy_Content), and destruction.
#pragma once

#include "foundation/HArray.h"
#include "foundation/HString.h"
#include "platform/icons/Icons.h"

class HHandleMgr : public HArray<char**> {
 public:
  ~HHandleMgr() override { Destroy(); }

  bool Destroy_Content() override;
  bool Delete_Content(UInt32 index, UInt32 n) override;
  // Replaces the contents from the compressed handle-list resource (type, id)
  // of the current file; returns the number of blocks taken.
  UInt32 Read(ResType type, ResID id) override;
  bool Write(ResType type, ResID id, ConstStr255Param name) override;
  // The same, uncompressed.
  virtual UInt32 Read2(ResType type, ResID id);
  // Read and Read2, saying what they found: a damaged list keeps the blocks
  // that read before the damage.
  StoredList ReadChecked(ResType type, ResID id);
  StoredList Read2Checked(ResType type, ResID id);
  // Loads resources (type, first) to (type, first + n - 1) from any open file,
  // detached; entry i is resource first + i, null when it is missing; returns n.
  virtual UInt32 Read3(ResType type, ResID first, SInt16 n);
  virtual bool Write2(ResType type, ResID id, ConstStr255Param name);

 protected:
  // Releases one element (a block here; an icon and its parts in HCIconMgr).
  virtual void Release(Handle element) { dispose_handle(element); }

 private:
  // The blocks taken; whole says whether the list read to its count.
  UInt32 ReadList(Handle data, UInt64 length, ResType type, ResID id, bool* whole = nullptr);
  // The list of a compressed or an uncompressed resource, as ReadList.
  UInt32 ReadStored(ResType type, ResID id, bool compressed, bool* whole);
  StoredList ReadStoredChecked(ResType type, ResID id, bool compressed);
  bool WriteList(ResType type, ResID id, ConstStr255Param name, bool compress);
};

class HCIconMgr : public HHandleMgr {
 public:
  ~HCIconMgr() override { Destroy(); }

  bool Destroy_Content() override;
  bool Delete_Content(UInt32 index, UInt32 n) override;
  // Replaces the contents from the icon-list resource; returns the stored count.
  UInt32 Read(ResType type, ResID id) override;
  bool Write(ResType type, ResID id, ConstStr255Param name) override;
  // Loads the colour icons first to first + n - 1; entry i is icon first + i,
  // null when it is missing; returns n.
  virtual UInt32 Read_n(ResType type, ResID first, SInt16 n);

  CIconHandle Icon(UInt32 i) const { return reinterpret_cast<CIconHandle>(*Element(i)); }

 protected:
  void Release(Handle element) override { DisposeCIcon(reinterpret_cast<CIconHandle>(element)); }
};

class HStrMgr : public HArray<HString*> {
 public:
  ~HStrMgr() override { Destroy(); }

  bool Destroy_Content() override;
  bool Delete_Content(UInt32 index, UInt32 n) override;
  // By text (HString::compare), so Sort orders the list alphabetically.
  SInt8 Compare(HString* const* a, HString* const* b) const override;
  // Replaces the contents from the string-list resource; returns the number read.
  UInt32 Read(ResType type, ResID id) override;
  bool Write(ResType type, ResID id, ConstStr255Param name) override;
};
