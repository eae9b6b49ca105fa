#include "platform/base/LException.h"

#include <cctype>
#include <typeinfo>

namespace {

// A code that spells four printable characters reads as them, else as a number.
std::string CodeText(SInt32 code) {
  const UInt32 bits = UInt32(code);
  std::string chars;
  for (int shift = 24; shift >= 0; shift -= 8) chars += char(bits >> shift);
  for (const unsigned char c : chars)
    if (!std::isprint(c)) return std::to_string(code);
  return "'" + chars + "'";
}

// The memory functions throw the bare number of their failure.
std::string NumberText(long code) {
  return code == kMemoryFullError ? MemoryFullError().what() : "error " + std::to_string(code);
}

}  // namespace

std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const LException& e) {
    // The program's own failures say what they are; the framework's only their code.
    if (typeid(e) != typeid(LException)) return e.what();
    return std::string(e.what()) + " " + CodeText(e.GetErrorCode());
  } catch (const std::exception& e) {
    return e.what();
  } catch (SInt16 code) {
    return NumberText(code);
  } catch (int code) {
    return NumberText(code);
  } catch (long code) {
    return NumberText(code);
  } catch (...) {
    return "an unknown failure";
  }
}
