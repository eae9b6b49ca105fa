// Apple events, small: an event is the framework's event number and its
// keyed parameters (a file list, an enumerated or type code such as the save
// option, or bytes). The desktop backend and the command line deliver the
// program's system events (open, print, quit, save in a type) in this form
// to LApplication::ReceiveAppleEvent.
//
// Model objects are what events are addressed to: the application, and the
// documents it finds by name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/MacTypes.h"
#include "platform/folders/Files.h"

using AEKeyword = FourCharCode;
using DescType = FourCharCode;

enum : AEKeyword {
  keyDirectObject = FourCC("----"),
  keyAESaveOptions = FourCC("savo"),
  keyAEFileType = FourCC("fltp"),
  keyAEFile = FourCC("kfil"),
  keyAEData = FourCC("data"),
};

enum : DescType {
  typeNull = FourCC("null"),
  typeAEList = FourCC("list"),
  typeEnumerated = FourCC("enum"),
  typeType = FourCC("type"),
  typeChar = FourCC("TEXT"),
};

// The save options of quit and close.
enum : FourCharCode { kAEAsk = FourCC("ask "), kAEYes = FourCC("yes "), kAENo = FourCC("no  ") };

enum : OSErr {
  errAEDescNotFound = -1701,
  errAEEventNotHandled = -1708,
  errAENoSuchObject = -1728,
  errAEEventFailed = -10000,
  userCanceledErr = -128,
};

// The framework's event numbers.
enum : SInt32 {
  ae_OpenApp = 1001,
  ae_OpenDoc = 1002,
  ae_PrintDoc = 1003,
  ae_Quit = 1004,
  ae_ReopenApp = 1005,
  ae_Preferences = 1006,
  ae_Close = 2002,
  ae_GetData = 2008,
  ae_GetDataSize = 2009,
  ae_Print = 2013,
  ae_Save = 2014,
  ae_ApplicationDied = 3001,
  ae_SwitchTellTarget = 3018,
};

struct AEDesc {
  DescType descriptorType = typeNull;
  std::vector<FSSpec> files;  // typeAEList: file specifications
  FourCharCode code = 0;      // typeEnumerated, typeType
  std::string data;           // any other type: its bytes (typeChar: Mac OS Roman text)
};

struct AppleEvent {
  SInt32 number = 0;
  std::map<AEKeyword, AEDesc> params;

  const AEDesc* Find(AEKeyword key) const;
  // The code of an enumerated or type parameter, or `otherwise`.
  FourCharCode CodeOr(AEKeyword key, FourCharCode otherwise) const;
  void PutFiles(AEKeyword key, std::vector<FSSpec> files);
  void PutCode(AEKeyword key, DescType type, FourCharCode code);
  void PutText(AEKeyword key, std::string text);
};

class LModelObject {
 public:
  LModelObject() = default;
  virtual ~LModelObject() = default;
  LModelObject(const LModelObject&) = delete;
  LModelObject& operator=(const LModelObject&) = delete;

  // Handles an event addressed to the object; the base refuses it
  // (LException errAEEventNotHandled).
  virtual void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, SInt32 number);
  // The element of that name (a document of the application), or null.
  virtual LModelObject* GetModelByName(const std::string& name) { return nullptr; }
};
