/*
 * Fills and reads the keyed parameters of an event, and gives model objects a handler that refuses
 * by throwing. The Put calls make a key's entry or reuse the one there, while Find and CodeOr read
 * without adding any.
 */
#include "platform/framework/core/LModelObject.h"

#include "platform/base/LException.h"

const AEDesc* AppleEvent::Find(AEKeyword key) const {
  const auto found = params.find(key);
  return found == params.end() ? nullptr : &found->second;
}

FourCharCode AppleEvent::CodeOr(AEKeyword key, FourCharCode otherwise) const {
  const AEDesc* desc = Find(key);
  return desc && (desc->descriptorType == typeEnumerated || desc->descriptorType == typeType) ? desc->code
                                                                                             : otherwise;
}

void AppleEvent::PutFiles(AEKeyword key, std::vector<FSSpec> files) {
  // A second put under the same key sets the type and its own field alone; what another kind of
  // put left stays.
  AEDesc& desc = params[key];
  desc.descriptorType = typeAEList;
  desc.files = std::move(files);
}

void AppleEvent::PutCode(AEKeyword key, DescType type, FourCharCode code) {
  AEDesc& desc = params[key];
  desc.descriptorType = type;
  desc.code = code;
}

void AppleEvent::PutText(AEKeyword key, std::string text) {
  AEDesc& desc = params[key];
  desc.descriptorType = typeChar;
  desc.data = std::move(text);
}

void LModelObject::HandleAppleEvent(const AppleEvent&, AppleEvent&, AEDesc&, SInt32) {
  LException::Throw(errAEEventNotHandled);
}
